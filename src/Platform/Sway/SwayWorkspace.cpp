#include "Platform/Sway/SwayWorkspace.h"

#include "Platform/X11/WindowIdentity.h"

#include <QTimer>
#include <QUrl>

#include <unistd.h>

namespace orvane::sway {

std::unique_ptr<SwayWorkspace> SwayWorkspace::connect(const QString& socket, LogSink log, QString* error)
{
    std::unique_ptr<SwayConnection> commands = SwayConnection::open(socket, error);
    std::unique_ptr<SwayConnection> events = commands ? SwayConnection::open(socket, error) : nullptr;
    if (!events)
        return nullptr;
    std::unique_ptr<SwayWorkspace> workspace(new SwayWorkspace(std::move(commands), std::move(events), std::move(log)));
    SwayWorkspace* self = workspace.get();
    if (!workspace->m_events->subscribe(
            {QStringLiteral("window"), QStringLiteral("workspace"), QStringLiteral("shutdown")},
            [self](const Message& message) { self->onEvent(message); }, [self] { self->lost(); })) {
        if (error)
            *error = QStringLiteral("sway refused the subscription to window events on %1").arg(socket);
        return nullptr;
    }
    // What is in front already, and launchers already running.
    if (const std::optional<QList<View>> views = workspace->tree()) {
        for (const View& view : *views) {
            workspace->noteView(view);
            if (view.focused)
                workspace->focusChanged(view);
        }
    }
    return workspace;
}

SwayWorkspace::SwayWorkspace(std::unique_ptr<SwayConnection> commands, std::unique_ptr<SwayConnection> events,
                             LogSink log)
    : m_commands(std::move(commands))
    , m_events(std::move(events))
    , m_log(std::move(log))
    , m_launcherNames(x11::launcherClasses())
{
    m_name = QStringLiteral("sway");
    if (const std::optional<QByteArray> version = m_commands->request(7 /* get_version */)) {
        if (const std::optional<QJsonObject> object = parseObject(*version)) {
            const QString readable = object->value(QLatin1String("human_readable")).toString();
            if (!readable.isEmpty())
                m_name = QStringLiteral("sway %1").arg(readable.section(QLatin1Char(' '), 0, 0));
        }
    }
}

SwayWorkspace::~SwayWorkspace() = default;

std::optional<QList<View>> SwayWorkspace::tree()
{
    const std::optional<QByteArray> reply = m_commands->request(GetTree);
    return reply ? parseTree(*reply) : std::nullopt;
}

void SwayWorkspace::onEvent(const Message& message)
{
    switch (message.type) {
    case WindowEvent: {
        m_changes->fetch_add(1);
        const std::optional<WindowChange> event = parseWindowEvent(message.payload);
        if (!event) {
            if (m_log)
                m_log(QStringLiteral("sway: a window event that does not describe a window; ignored"));
            return;
        }
        if (event->change == QLatin1String("close")) {
            m_pidByView.remove(event->view.id);
            if (event->view.id == m_frontID)
                clearFront();
            return;
        }
        noteView(event->view);
        if (event->change == QLatin1String("focus")) {
            m_lastActivationEventAt = std::chrono::steady_clock::now();
            focusChanged(event->view);
        }
        return;
    }
    case WorkspaceEvent:
        m_changes->fetch_add(1);
        if (focusedWorkspaceIsEmpty(message.payload) == true)
            clearFront();
        return;
    case ShutdownEvent:
        lost();
        return;
    default:
        return;
    }
}

void SwayWorkspace::lost()
{
    if (m_lost)
        return;
    m_lost = true;
    if (m_onLost)
        m_onLost();
}

void SwayWorkspace::clearFront()
{
    // Nothing in front: the next window that comes is an activation, even
    // of the same application again.
    m_front.reset();
    m_frontID = 0;
    m_focused.reset();
}

void SwayWorkspace::noteView(const View& view)
{
    if (view.window.pid > 0)
        m_pidByView.insert(view.id, view.window.pid);
    if (view.window.pid <= 0 || m_launcherNames.isEmpty() || !wayland::isLauncher(view.window, m_launcherNames))
        return;
    const QString name = view.window.appID.isEmpty() && view.window.x11Class ? view.window.x11Class->className
                                                                              : view.window.appID;
    if (m_launcherPIDs.contains(view.window.pid))
        return;
    if (m_log)
        m_log(QStringLiteral("sway: launcher %1 (pid %2) stands for the search overlay").arg(name).arg(view.window.pid));
    m_launcherPIDs.insert(view.window.pid, name);
    const std::vector<LaunchHandler> handlers = m_launchHandlers;
    for (const LaunchHandler& handler : handlers)
        handler();
}

void SwayWorkspace::focusChanged(const View& view)
{
    m_focused = view.window;
    // A launcher taking focus does not change the front application; its
    // overlay is followed through the window list.
    if (view.window.pid > 0 && m_launcherPIDs.contains(view.window.pid))
        return;
    const RunningApp app = wayland::resolveApplication(view.window, m_entries);
    const bool changed = !m_front || !wayland::sameApplication(*m_front, app);
    m_front = app;
    m_frontID = view.id;
    if (!changed)
        return;
    const ActivationNotice notice{app};
    const std::vector<ActivationHandler> handlers = m_handlers;
    for (const ActivationHandler& handler : handlers)
        handler(notice);
}

bool SwayWorkspace::focusedWindowIsPasswordPrompt() const
{
    return m_focused && wayland::isPasswordPrompt(*m_focused);
}

std::int32_t SwayWorkspace::keyFocusProcessID()
{
    // Asked of sway, not of the last event: the activation library checks
    // that focus stayed while it switched, and events wait on the main loop.
    const std::optional<QByteArray> seats = m_commands->request(GetSeats);
    const std::optional<std::int64_t> focus = seats ? parseSeatFocus(*seats) : std::nullopt;
    if (!focus)
        return 0;
    if (const auto it = m_pidByView.constFind(*focus); it != m_pidByView.constEnd())
        return *it;
    if (const std::optional<QList<View>> views = tree()) {
        for (const View& view : *views) {
            if (view.id == *focus)
                return view.window.pid;
        }
    }
    return 0;
}

QList<RunningApp> SwayWorkspace::runningApplications()
{
    QList<RunningApp> out;
    for (const View& view : tree().value_or(QList<View>())) {
        RunningApp app = wayland::resolveApplication(view.window, m_entries);
        if (m_launcherPIDs.contains(app.pid))
            app.activationPolicy = ActivationPolicy::Accessory;
        const bool known = std::any_of(out.cbegin(), out.cend(),
                                       [&](const RunningApp& other) { return wayland::sameApplication(other, app); });
        if (!known)
            out.append(app);
    }
    return out;
}

QList<RunningApp> SwayWorkspace::runningApplications(const QString& bundleID)
{
    QList<RunningApp> out;
    if (bundleID == QLatin1String(kLauncherOverlayBundleID)) {
        // Asked ten times a second by the launcher poll: cheap when empty.
        if (m_launcherPIDs.isEmpty())
            return out;
        for (auto it = m_launcherPIDs.begin(); it != m_launcherPIDs.end();) {
            if (!wayland::processExists(it.key())) {
                it = m_launcherPIDs.erase(it);
                continue;
            }
            RunningApp app;
            app.bundleID = QString::fromLatin1(kLauncherOverlayBundleID);
            app.localizedName = it.value();
            app.pid = it.key();
            app.activationPolicy = ActivationPolicy::Accessory;
            out.append(app);
            ++it;
        }
        return out;
    }
    for (const RunningApp& app : runningApplications()) {
        if (app.bundleID == bundleID)
            out.append(app);
    }
    return out;
}

bool SwayWorkspace::addLaunchHandler(const QString& bundleID, LaunchHandler handler)
{
    if (bundleID != QLatin1String(kLauncherOverlayBundleID))
        return false;
    m_launchHandlers.push_back(std::move(handler));
    return true;
}

std::optional<QString> SwayWorkspace::applicationLocation(const QString& bundleID)
{
    const std::optional<QString> id = x11::applicationIDFrom(bundleID);
    const std::optional<x11::DesktopEntry> entry = id ? m_entries.byID(*id) : std::nullopt;
    if (!entry || entry->filename.isEmpty())
        return std::nullopt;
    return entry->filename;
}

bool SwayWorkspace::activate(const RunningApp& app)
{
    for (const View& view : tree().value_or(QList<View>())) {
        const bool match = app.pid > 0 ? view.window.pid == app.pid
                                       : app.bundleID && wayland::resolveApplication(view.window, m_entries).bundleID == app.bundleID;
        if (!match)
            continue;
        // By the container's number, never by a name a window chose: a
        // criteria string built from an app_id could carry a command.
        const std::optional<QByteArray> reply
            = m_commands->request(RunCommand, QByteArray("[con_id=") + QByteArray::number(view.id) + "] focus");
        return reply && commandSucceeded(*reply);
    }
    return false;
}

void SwayWorkspace::activateSelf()
{
    RunningApp self;
    self.pid = static_cast<std::int32_t>(::getpid());
    activate(self);
}

void SwayWorkspace::openApplication(const QString& location, OpenCompletion completion)
{
    std::optional<QString> error = x11::DesktopEntries::launch(location);
    if (!completion)
        return;
    QTimer::singleShot(0, m_events.get(), [completion = std::move(completion), error = std::move(error)] {
        completion(error);
    });
}

bool SwayWorkspace::openURL(const QUrl& url)
{
    return url.isValid() && x11::DesktopEntries::openURI(url.toString(QUrl::FullyEncoded));
}

DesktopLimits SwayWorkspace::limits()
{
    DesktopLimits limits;
    limits.notes = {QStringLiteral("secure input: password prompts in front only, not keyboard grabs or lock screens"),
                    QStringLiteral("launcher overlay: launchers that open windows only, not layer-shell ones")};
    return limits;
}

std::unique_ptr<SwayWindowList> SwayWindowList::connect(const QString& socket, const SwayWorkspace& workspace,
                                                        QString* error)
{
    std::unique_ptr<SwayConnection> connection = SwayConnection::open(socket, error);
    if (!connection)
        return nullptr;
    return std::unique_ptr<SwayWindowList>(new SwayWindowList(std::move(connection), workspace.changeCounter()));
}

std::optional<QList<WindowInfo>> SwayWindowList::onScreenWindows()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::optional<QByteArray> reply = m_connection->request(GetTree);
    const std::optional<QList<View>> views = reply ? parseTree(*reply) : std::nullopt;
    if (!views)
        return std::nullopt;
    QList<WindowInfo> out;
    for (const View& view : *views) {
        if (view.visible)
            out.append(WindowInfo{view.window.pid > 0 ? QVariant(view.window.pid) : QVariant(), QVariant()});
    }
    return out;
}

} // namespace orvane::sway
