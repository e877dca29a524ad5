/*
 * Decides what the status icon and its popover menu show and carries out what is chosen there.
 * State is read afresh from the configuration, switch history and workspace into a snapshot, which
 * the popover model holds for the view. Choices come back through the model's callbacks, change
 * the store and end in the refresh hook. Drawing is left to hooks such as presentPopover and
 * closePopover, which the shell sets.
 */
#include "App/MenuController.h"

#include "UI/RoleNames.h"

namespace orvane {

namespace {

const QString kFailureSymbol = QStringLiteral("keyboard.badge.exclamationmark");
const QString kEnabledSymbol = QStringLiteral("keyboard");
const QString kDisabledSymbol = QStringLiteral("keyboard.badge.ellipsis");

} // namespace

// m_self is the one lasting strong pointer to the controller's address. Callbacks and delayed
// tasks hold weak copies, so once the controller is destroyed their lock() fails and they do
// nothing instead of using a dead object.
MenuController::MenuController(Parts parts)
    : m_parts(std::move(parts))
    , m_self(std::make_shared<MenuController*>(this))
{
}

MenuController::~MenuController() = default;

// Hooks are optional: an unset std::function would throw when called, so it is skipped.
void MenuController::callHook(const std::function<void()>& hook) const
{
    if (hook)
        hook();
}

// Looks at the last record only, so a successful switch after a failure clears the warning at
// once, however recent the failure was.
std::optional<SwitchRecord> MenuController::recentFailure() const
{
    const QList<SwitchRecord>& records = m_parts.switchHistory.records();
    if (records.isEmpty() || records.last().ok)
        return std::nullopt;
    const double age = secondsBetween(records.last().date, m_parts.platform.clock.now());
    // A negative age means the clock was set back since the record was made; such a failure counts
    // as not recent. An age of exactly kRecentFailureSeconds still counts.
    if (age < 0 || age > kRecentFailureSeconds)
        return std::nullopt;
    return records.last();
}

StatusAppearance MenuController::statusAppearance() const
{
    const std::optional<SwitchRecord> failure = recentFailure();
    const bool enabled = m_parts.store.config().enabled;
    StatusAppearance appearance;
    // With canMakeSymbol unset the failure symbol is taken to exist. When it cannot be made, the
    // ordinary icon is used and the tooltip alone tells of the failure.
    if (failure && (!canMakeSymbol || canMakeSymbol(kFailureSymbol)))
        appearance.symbolName = kFailureSymbol;
    else
        appearance.symbolName = enabled ? kEnabledSymbol : kDisabledSymbol;
    appearance.accessibilityDescription = qtTrId("menu.accessibility");
    if (failure)
        appearance.tooltip = qtTrId("menu.last_switch_failed").arg(failure->appName);
    appearance.opacity = enabled ? 1.0 : kDisabledOpacity;
    return appearance;
}

MenuPopoverSnapshot MenuController::makePopoverSnapshot() const
{
    Workspace& workspace = m_parts.platform.workspace;
    const std::optional<QString> own = m_parts.platform.system.ownBundleID();
    std::optional<RunningApp> shown = workspace.frontmostApplication();
    // With Orvane's own window in front, the menu is about the application
    // the user came from, as long as it still runs.
    const std::optional<QString> frontID = shown ? shown->bundleID : std::nullopt;
    const std::optional<QString> last = m_parts.lastActivationBundle ? m_parts.lastActivationBundle() : std::nullopt;
    // Both sides are optional, so this also holds when neither the front application nor Orvane
    // has an id. If the last application no longer runs, the front one stays.
    if (frontID == own && last) {
        const QList<RunningApp> running = workspace.runningApplications(*last);
        if (!running.isEmpty())
            shown = running.first();
    }

    const AppConfig& config = m_parts.store.config();
    MenuPopoverSnapshot snapshot;
    // The name falls back step by step: an application with an id but no name is shown by its id,
    // and "?" stands for one with neither.
    snapshot.bundleID = shown ? shown->bundleID.value_or(QStringLiteral("?")) : QStringLiteral("?");
    snapshot.appName = shown ? shown->localizedName.value_or(snapshot.bundleID) : QStringLiteral("?");
    snapshot.appIcon = shown && !shown->iconName.isEmpty() ? shown->iconName : QString::fromLatin1(kOwnBundleID);
    // Nothing in front, or nothing that names itself: there is no
    // application to give a rule to, and a rule for "?" would be garbage.
    snapshot.isIgnored = (own && snapshot.bundleID == *own) || !shown || !shown->bundleID;
    snapshot.isExperimental = !snapshot.isIgnored && TierBList(m_parts.presets).contains(snapshot.bundleID);
    if (!snapshot.isIgnored) {
        // Without a rule rawRule stays empty, and menuRuleName is still asked for the name of that
        // case.
        const auto rule = config.rules.constFind(snapshot.bundleID);
        if (rule != config.rules.constEnd())
            snapshot.rawRule = *rule;
        snapshot.ruleName = menuRuleName(snapshot.rawRule);
    }
    for (const SourceInfo& source : m_parts.catalog.sources())
        snapshot.sources.append({source.id, source.name});
    snapshot.enabled = config.enabled;
    snapshot.managedAppCount = static_cast<int>(config.rules.size());
    return snapshot;
}

// Stores the rule chosen in the menu, where an empty value removes it, and resets what the
// learning policy holds for that application. The settings model is reloaded afterwards so that it
// reads the store with the change already in it.
void MenuController::applyMenuRule(const QString& bundleID, const QString& value)
{
    m_parts.store.setRule(bundleID, value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    m_parts.learningPolicy.reset(bundleID);
    if (m_parts.settingsModel)
        m_parts.settingsModel().reload();
    m_parts.logger.log(QStringLiteral("menu rule ") + bundleID + QStringLiteral(" -> ")
                       + (value.isEmpty() ? QStringLiteral("none") : value) + QStringLiteral(" experimental=false"));
    callHook(closePopover);
    // The new rule takes effect in that application at once, without
    // waiting for its next activation.
    std::weak_ptr<MenuController*> weak = m_self;
    // The controller may be gone before the delay ends, hence the weak pointer. The id is copied,
    // so the task concerns the application the rule was chosen for, even if the menu has since
    // moved on to another.
    m_parts.platform.scheduler.postDelayed(kReapplyDelay, [weak, bundleID] {
        const auto self = weak.lock();
        if (!self)
            return;
        MenuController& controller = **self;
        controller.m_parts.coordinator.handleActivation(bundleID, std::nullopt,
                                                        controller.m_parts.platform.system.ownBundleID());
    });
    callHook(refresh);
}

// Switching off also resets the learning policy for all applications; switching on leaves it
// alone.
void MenuController::setMenuEnabled(bool on)
{
    m_parts.store.setEnabled(on);
    if (!on)
        m_parts.learningPolicy.resetAll();
    m_parts.logger.log(QStringLiteral("enabled=") + (on ? QStringLiteral("true") : QStringLiteral("false")));
    callHook(refresh);
    if (m_popoverModel) {
        // Only the switch changes; nothing else of the open menu is rebuilt.
        MenuPopoverSnapshot snapshot = m_popoverModel->snapshot();
        snapshot.enabled = on;
        m_popoverModel->setSnapshot(std::move(snapshot));
    }
}

// The namespace is spelled out because the plain name would find this one-argument member and hide
// the free function.
QString MenuController::menuRuleName(const std::optional<QString>& raw) const
{
    return orvane::menuRuleName(m_parts.store.config(), m_parts.catalog, raw);
}

std::optional<QString> MenuController::resolvedRoleName(const QString& role) const
{
    return roleSourceName(m_parts.store.config(), m_parts.catalog, role);
}

// Closes an open popover, else opens it. Without the isPopoverShown hook it counts as closed, so a
// click goes on to the reopen guard.
void MenuController::togglePopover()
{
    if (m_popoverModel && isPopoverShown && isPopoverShown()) {
        callHook(closePopover);
        return;
    }
    // The click that closed the popover (outside it, on the icon) must not
    // open it again at once.
    if (secondsBetween(m_popoverClosedAt, m_parts.platform.clock.now()) < kReopenGuardSeconds)
        return;
    showPopover();
}

void MenuController::showPopover()
{
    // Built before Orvane activates itself, while the user's application is
    // still in front.
    MenuPopoverSnapshot snapshot = makePopoverSnapshot();
    // The model is made once and kept, since the view is bound to it; later openings only replace
    // its snapshot.
    if (!m_popoverModel)
        m_popoverModel = std::make_unique<MenuPopoverModel>(snapshot);
    m_popoverModel->setSnapshot(std::move(snapshot));
    // The callbacks belong to the kept model, so one assignment serves each later opening.
    if (!m_callbacksSet) {
        m_callbacksSet = true;
        std::weak_ptr<MenuController*> weak = m_self;
        m_popoverModel->onSelectRule = [weak](const QString& bundleID, const QString& value) {
            if (const auto self = weak.lock())
                (*self)->applyMenuRule(bundleID, value);
        };
        m_popoverModel->onToggleEnabled = [weak](bool on) {
            if (const auto self = weak.lock())
                (*self)->setMenuEnabled(on);
        };
        m_popoverModel->onOpenSettings = [weak] {
            // The popover is closed before the settings are shown, so the two are not open
            // together.
            if (const auto self = weak.lock()) {
                (*self)->callHook((*self)->closePopover);
                (*self)->callHook((*self)->showSettings);
            }
        };
        m_popoverModel->onQuit = [weak] {
            if (const auto self = weak.lock())
                (*self)->callHook((*self)->quit);
        };
    }
    m_parts.platform.workspace.activateSelf();
    // Comes last because the shell's handler takes the popover model from this controller, and the
    // model must exist and hold the new snapshot by then.
    callHook(presentPopover);
}

// The shell reports here when the popover is dismissed. togglePopover compares this time with the
// clock and ignores a click that follows within kReopenGuardSeconds.
void MenuController::popoverDidClose()
{
    m_popoverClosedAt = m_parts.platform.clock.now();
}

} // namespace orvane
