/*
 * Simulates a desktop in memory: input sources, running and installed applications, windows, the
 * login item and settings links. platform() hands out this one object for the services other than
 * clock and scheduler, so what a control method changes is what the service methods then report.
 * Source changes and activations reach their handlers through tasks posted to m_scheduler, so
 * nothing arrives until the scheduler runs them, while launch handlers and the login item callback
 * run inside the call that causes them. The installed applications and the window list have a
 * mutex each; the other state is used without a lock.
 */
#include "Platform/Sim/SimPlatform.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace orvane::sim {

namespace {
// Any stable address serves as the type id of simulated source handles.
const char kSourceTypeTag = 0;
} // namespace

// A source as it was when added. Handles are shared, so one that a caller still holds outlives its
// removal from m_sources, and the current source is compared by handle, not by id.
class SimPlatform::Handle final : public InputSourceHandle {
public:
    explicit Handle(SimSource spec) : m_spec(std::move(spec)) {}

    QVariant property(SourceProperty key) const override
    {
        // Overrides win over the plain fields, but only for readers of property(). The lists and
        // lookups in SimPlatform read spec() and do not see them: a source whose IsEnabled is
        // overridden to false is still listed as enabled if its spec says so.
        const auto it = m_spec.overrides.constFind(key);
        if (it != m_spec.overrides.constEnd())
            return *it;
        switch (key) {
        case SourceProperty::ID: return m_spec.id;
        case SourceProperty::LocalizedName: return m_spec.name;
        case SourceProperty::Type: return m_spec.type;
        case SourceProperty::Category: return m_spec.category;
        case SourceProperty::IsSelectCapable: return m_spec.selectCapable;
        case SourceProperty::IsEnabled: return m_spec.enabled;
        case SourceProperty::IsASCIICapable: return m_spec.asciiCapable;
        case SourceProperty::Languages: return m_spec.languages;
        }
        return {};
    }

    std::uintptr_t typeID() const override { return reinterpret_cast<std::uintptr_t>(&kSourceTypeTag); }

    const SimSource& spec() const { return m_spec; }

private:
    SimSource m_spec;
};

SimPlatform::SimPlatform() = default;

SimPlatform::~SimPlatform()
{
    // Without this the process-wide table would go on forwarding to a destroyed host. It does
    // nothing if another host has been installed since.
    privateservices::uninstall(m_textServices);
}

void SimPlatform::installTextServices(std::initializer_list<const char*> names)
{
    privateservices::install(m_textServices, names);
}

SourceRef SimPlatform::sourceWithID(const QString& id) const
{
    for (const auto& handle : m_sources) {
        if (handle->spec().id == id)
            return handle;
    }
    return nullptr;
}

Platform SimPlatform::platform()
{
    // The order must match the members of Platform: clock, scheduler, then nine references to this
    // object, which therefore has to outlive the result.
    return Platform{m_clock, m_scheduler, *this, *this, *this, *this, *this, *this, *this, *this, *this};
}

// --- TextInputSources -------------------------------------------------------

std::optional<QList<SourceRef>> SimPlatform::enabledSources()
{
    // Nothing means the list could not be read, which callers can tell from an empty list of
    // sources.
    if (!m_listAvailable)
        return std::nullopt;
    QList<SourceRef> out;
    for (const auto& handle : m_sources) {
        if (handle->spec().enabled)
            out.append(handle);
    }
    return out;
}

SourceRef SimPlatform::currentSource()
{
    return m_current;
}

SourceRef SimPlatform::currentASCIICapableSource()
{
    // The current source is preferred and is not asked whether it is enabled; the fallback is the
    // first enabled one in the order of adding.
    if (m_current && m_current->spec().asciiCapable)
        return m_current;
    for (const auto& handle : m_sources) {
        if (handle->spec().enabled && handle->spec().asciiCapable)
            return handle;
    }
    return nullptr;
}

std::optional<QList<SourceRef>> SimPlatform::asciiCapableSources()
{
    if (!m_listAvailable)
        return std::nullopt;
    QList<SourceRef> out;
    for (const auto& handle : m_sources) {
        if (handle->spec().enabled && handle->spec().asciiCapable)
            out.append(handle);
    }
    return out;
}

// Each call uses up one queued behaviour, or a default one when the queue is empty. Status and
// effect are independent: a behaviour with effect Late and a delay of 0.5 returns its status at
// once, and the source changes half a second later.
std::int32_t SimPlatform::select(const SourceRef& source)
{
    const std::optional<QString> id = stringProperty(source, SourceProperty::ID);
    // Attempts are logged before their outcome is known, so failed ones appear too, and a source
    // without an id appears as "?".
    m_selectionLog.append(id.value_or(QStringLiteral("?")));
    SelectionBehaviour behaviour;
    if (!m_behaviours.empty()) {
        behaviour = m_behaviours.front();
        m_behaviours.pop_front();
    }
    if (!id)
        return behaviour.status;
    switch (behaviour.effect) {
    case SelectionBehaviour::Effect::TakesEffect:
        makeCurrent(*id);
        break;
    case SelectionBehaviour::Effect::Late: {
        const QString target = *id;
        // The id is resolved when the task runs, so a source removed during the delay is not
        // selected.
        m_scheduler.postDelayed(behaviour.delay, [this, target] { makeCurrent(target); });
        break;
    }
    case SelectionBehaviour::Effect::Never:
        break;
    case SelectionBehaviour::Effect::SelectsOther:
        makeCurrent(behaviour.otherID);
        break;
    }
    return behaviour.status;
}

std::uintptr_t SimPlatform::inputSourceTypeID() const
{
    return reinterpret_cast<std::uintptr_t>(&kSourceTypeTag);
}

void SimPlatform::addSelectedSourceChangedHandler(ChangeHandler handler)
{
    m_sourceHandlers.push_back(std::move(handler));
}

void SimPlatform::makeCurrent(const QString& id)
{
    std::shared_ptr<Handle> found;
    for (const auto& handle : m_sources) {
        if (handle->spec().id == id) {
            found = handle;
            break;
        }
    }
    if (!found)
        return;
    // Selecting the source that is already current notifies nobody. If it was removed and added
    // again under the same id, its handle is new and counts as a change.
    const bool changed = found != m_current;
    m_current = found;
    if (changed)
        notifySourceChanged();
}

void SimPlatform::notifySourceChanged()
{
    // Delivered on a later turn of the main loop, as the desktop delivers it.
    m_scheduler.post([this] {
        // The copy lets a handler register another one without invalidating this loop; the new one
        // is first called at the next change. It is taken when the task runs, so handlers added
        // after the change but before delivery are included.
        const auto handlers = m_sourceHandlers;
        for (const auto& handler : handlers)
            handler();
    });
}

// --- Workspace ---------------------------------------------------------------

std::optional<RunningApp> SimPlatform::frontmostApplication()
{
    if (!m_frontPid)
        return std::nullopt;
    // A front pid with no running application behind it, which setFrontmost permits, gives
    // nothing.
    return runningApp(*m_frontPid);
}

QList<RunningApp> SimPlatform::runningApplications()
{
    return m_running;
}

QList<RunningApp> SimPlatform::runningApplications(const QString& bundleID)
{
    QList<RunningApp> out;
    for (const RunningApp& app : m_running) {
        if (app.bundleID == bundleID)
            out.append(app);
    }
    return out;
}

bool SimPlatform::addLaunchHandler(const QString& bundleID, LaunchHandler handler)
{
    if (!m_launchesObservable)
        return false;
    m_launchHandlers.emplace_back(bundleID, std::move(handler));
    return true;
}

void SimPlatform::addActivationHandler(ActivationHandler handler)
{
    m_activationHandlers.push_back(std::move(handler));
}

std::optional<QString> SimPlatform::applicationLocation(const QString& bundleID)
{
    std::lock_guard lock(m_installedMutex);
    for (const InstalledApp& app : m_installed) {
        if (app.bundleID == bundleID)
            return app.location;
    }
    return std::nullopt;
}

bool SimPlatform::activate(const RunningApp& app)
{
    if (!runningApp(app.pid))
        return false;
    bringToFront(app.pid);
    return true;
}

void SimPlatform::activateSelf()
{
    if (!m_ownBundleID)
        return;
    if (const auto self = runningAppByBundle(*m_ownBundleID))
        bringToFront(self->pid);
}

void SimPlatform::openApplication(const QString& location, OpenCompletion completion)
{
    // The exchange clears the prepared error, so it fails one call and the next proceeds normally.
    // Completions are posted on every path and do not run inside this function.
    if (const std::optional<QString> error = std::exchange(m_nextOpenError, std::nullopt)) {
        m_scheduler.post([completion, error] { completion(error); });
        return;
    }
    const std::optional<ApplicationEntry> entry = applicationAt(location);
    if (!entry) {
        m_scheduler.post([completion] { completion(QStringLiteral("no application at this location")); });
        return;
    }
    // The new pid is at least 1000 and above all running ones: with pids 40 and 1200 it is 1201,
    // with 40 alone it is 1000. It must be unused, because addRunningApp removes an application
    // that has the same pid.
    std::int32_t pid = 1000;
    for (const RunningApp& app : m_running)
        pid = std::max(pid, app.pid + 1);
    // The application must be running before bringToFront, which ignores unknown pids. Launch
    // handlers run during this call; the activation notice is posted next and the completion last,
    // so they arrive in that order.
    addRunningApp(RunningApp{entry->bundleID, entry->name, pid, ActivationPolicy::Regular, {}});
    bringToFront(pid);
    m_scheduler.post([completion] { completion(std::nullopt); });
}

bool SimPlatform::openURL(const QUrl& url)
{
    m_openedURLs.append(url);
    return m_openURLResult;
}

// --- WindowList --------------------------------------------------------------

std::optional<QList<WindowInfo>> SimPlatform::onScreenWindows()
{
    std::lock_guard lock(m_windowsMutex);
    return m_windows;
}

// --- LoginItem ---------------------------------------------------------------

std::optional<QString> SimPlatform::registerItem()
{
    // This error stays set, unlike the one in openApplication, so it fails each call and leaves
    // the status as it was.
    if (m_loginItemError)
        return m_loginItemError;
    m_loginItemStatus = m_loginItemNeedsApproval ? LoginItemStatus::RequiresApproval : LoginItemStatus::Enabled;
    return std::nullopt;
}

std::optional<QString> SimPlatform::unregisterItem()
{
    if (m_loginItemError)
        return m_loginItemError;
    m_loginItemStatus = LoginItemStatus::NotRegistered;
    return std::nullopt;
}

void SimPlatform::changeLoginItemByHand(LoginItemStatus status)
{
    // The callback runs at once and sees the new status. registerItem and unregisterItem do not
    // call it.
    m_loginItemStatus = status;
    if (m_loginItemChanged)
        m_loginItemChanged();
}

// --- SettingsLinks -----------------------------------------------------------

bool SimPlatform::open(const QString& link)
{
    if (!m_openingSettingsLinks.contains(link))
        return false;
    m_openedSettingsLinks.append(link);
    return true;
}

// --- InstalledApplications ---------------------------------------------------

QList<ApplicationEntry> SimPlatform::scanApplications()
{
    std::lock_guard lock(m_installedMutex);
    QList<ApplicationEntry> out;
    QSet<QString> seen;
    for (const InstalledApp& app : m_installed) {
        // The overlay is left out because launcherOverlayEntry reports it. Of several copies with
        // one bundle id, the first added is kept.
        if (app.bundleID == QLatin1String(kLauncherOverlayBundleID) || seen.contains(app.bundleID))
            continue;
        seen.insert(app.bundleID);
        out.append(ApplicationEntry{app.bundleID, app.name, app.location});
    }
    return out;
}

std::optional<ApplicationEntry> SimPlatform::launcherOverlayEntry()
{
    const QString overlay = QString::fromLatin1(kLauncherOverlayBundleID);
    // Both helpers lock m_installedMutex themselves, so it must not be held here.
    const auto location = applicationLocation(overlay);
    if (!location)
        return std::nullopt;
    return applicationAt(*location);
}

std::optional<ApplicationEntry> SimPlatform::applicationAt(const QString& location)
{
    std::lock_guard lock(m_installedMutex);
    for (const InstalledApp& app : m_installed) {
        if (app.location == location)
            return ApplicationEntry{app.bundleID, app.name, app.location};
    }
    return std::nullopt;
}

QList<SimPlatform::InstalledApp> SimPlatform::installedApps() const
{
    std::lock_guard lock(m_installedMutex);
    return m_installed;
}

// --- SimControl --------------------------------------------------------------

void SimPlatform::addSource(const SimSource& source)
{
    m_sources.push_back(std::make_shared<Handle>(source));
}

void SimPlatform::removeSource(const QString& id)
{
    // m_current is left alone, so a removed source stays current until something else is selected.
    std::erase_if(m_sources, [&](const auto& handle) { return handle->spec().id == id; });
}

void SimPlatform::clearSources()
{
    m_sources.clear();
}

void SimPlatform::setSourceListAvailable(bool available)
{
    m_listAvailable = available;
}

void SimPlatform::setCurrentSource(const QString& id)
{
    std::shared_ptr<Handle> found;
    for (const auto& handle : m_sources) {
        if (handle->spec().id == id)
            found = handle;
    }
    // Sets the state without notifying anyone, unlike userSelects. An unknown id changes nothing;
    // among duplicate ids the last added is taken, whereas makeCurrent takes the first.
    if (found)
        m_current = found;
}

void SimPlatform::setNoCurrentSource()
{
    m_current.reset();
}

void SimPlatform::pushSelectionBehaviour(const SelectionBehaviour& behaviour)
{
    m_behaviours.push_back(behaviour);
}

void SimPlatform::userSelects(const QString& id)
{
    makeCurrent(id);
}

QString SimPlatform::currentSourceID() const
{
    if (!m_current)
        return {};
    return stringProperty(m_current, SourceProperty::ID).value_or(QString());
}

void SimPlatform::addRunningApp(const RunningApp& app)
{
    // An application with the same pid is replaced, and loses the front position and key focus if
    // it had them.
    removeRunningApp(app.pid);
    m_running.append(app);
    // Handlers run after m_running is updated, so they already find the application there. The
    // copy allows them to add further handlers.
    const auto handlers = m_launchHandlers;
    for (const auto& [bundleID, handler] : handlers) {
        if (app.bundleID == bundleID)
            handler();
    }
}

void SimPlatform::removeRunningApp(std::int32_t pid)
{
    m_running.removeIf([pid](const RunningApp& app) { return app.pid == pid; });
    if (m_frontPid == pid)
        m_frontPid.reset();
    if (m_keyFocus == pid)
        m_keyFocus.reset();
}

void SimPlatform::addInstalledApp(const QString& bundleID, const QString& name, const QString& location)
{
    std::lock_guard lock(m_installedMutex);
    m_installed.append(InstalledApp{bundleID, name, location});
}

void SimPlatform::setWindows(std::optional<QList<WindowInfo>> windows)
{
    std::lock_guard lock(m_windowsMutex);
    m_windows = std::move(windows);
    // The count rises on each call, even for an equal list, and only after the new list is stored,
    // so a thread that sees the new count also reads a list at least that recent.
    m_windowChanges->fetch_add(1);
}

void SimPlatform::setFrontmost(std::optional<std::int32_t> pid)
{
    // Places the pid in front without checking that it runs and without a notice; bringToFront
    // does both.
    m_frontPid = pid;
    m_keyFocus = pid;
}

void SimPlatform::bringToFront(std::int32_t pid)
{
    const auto app = runningApp(pid);
    if (!app)
        return;
    m_frontPid = pid;
    m_keyFocus = pid;
    // The notice is posted even when the application was already in front.
    postActivation(ActivationNotice{app});
}

void SimPlatform::postActivation(const ActivationNotice& notice)
{
    // The notice is captured by value, so handlers get the application as it was at activation,
    // even if it has since quit.
    m_scheduler.post([this, notice] {
        const auto handlers = m_activationHandlers;
        for (const auto& handler : handlers)
            handler(notice);
    });
}

std::optional<RunningApp> SimPlatform::runningApp(std::int32_t pid) const
{
    for (const RunningApp& app : m_running) {
        if (app.pid == pid)
            return app;
    }
    return std::nullopt;
}

std::optional<RunningApp> SimPlatform::runningAppByBundle(const QString& bundleID) const
{
    for (const RunningApp& app : m_running) {
        if (app.bundleID == bundleID)
            return app;
    }
    return std::nullopt;
}

void SimPlatform::setKeyboardSettingsLinks(const QStringList& links, const QStringList& opening)
{
    m_settingsLinks = links;
    // open consults this second list alone, so a link that is offered but absent from it fails to
    // open.
    m_openingSettingsLinks = opening;
}

} // namespace orvane::sim
