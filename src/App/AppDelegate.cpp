/*
 * Builds the parts of an input source switcher on demand and routes platform events between them.
 * The lazy accessors build what they depend on, so asking for the coordinator also creates the
 * catalog and the store. Once applicationDidFinishLaunching has registered the handlers, an
 * activation goes through appActivated to the coordinator, whose switch records fill the history.
 * A source change goes through selectedSourceChanged to learnIfNeeded, which may store a rule.
 * That method judges the change by state the other handlers leave behind: the last activated app
 * and its time, the launcher flag, and the moment until which learning is paused.
 */
#include "App/AppDelegate.h"

#include "Activation/KerrowEngine.h"
#include "App/CompatibilityBannerWindow.h"
#include "App/OSCompatibility.h"
#include "Switching/SecureInput.h"


namespace orvane {

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A text in double quotes, escaped as a debugging description would, so
// that whatever the configuration holds stays on one log line.
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.category() == QChar::Other_Control)
                out += QStringLiteral("\\u{%1}").arg(c.unicode(), 0, 16);
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// ["key": "value", ...], or [:] when empty.
QString mappingText(const QMap<QString, QString>& mapping)
{
    if (mapping.isEmpty())
        return QStringLiteral("[:]");
    // QMap iterates in ascending key order, so the same mapping gives the same log text on each
    // run.
    QStringList entries;
    for (auto it = mapping.constBegin(); it != mapping.constEnd(); ++it)
        entries.append(quoted(it.key()) + QStringLiteral(": ") + quoted(it.value()));
    return QLatin1Char('[') + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

// The initializers read m_options, not the parameter, because options has been moved from by then.
// This relies on m_options being declared before m_logger and m_presets.
AppDelegate::AppDelegate(Platform platform, Options options)
    : m_platform(platform)
    , m_options(std::move(options))
    , m_logger(std::make_unique<Logger>(platform.clock, m_options.logPath, m_options.echo))
    , m_presets(m_options.presets ? *m_options.presets : PresetStore::bundled())
    , m_appNames(platform.workspace, platform.applications)
    , m_self(std::make_shared<AppDelegate*>(this))
{
    // Built in the body, when the logger and m_self already exist: the factory receives the
    // delegate itself and may call back into it, and the headless default needs the logger.
    m_shell = m_options.makeShell ? m_options.makeShell(*this) : std::make_unique<HeadlessShell>(*m_logger);
}

// m_self holds the only lasting strong reference, so after the reset each callback's lock() yields
// null and the callback returns without touching the delegate.
AppDelegate::~AppDelegate()
{
    // Nothing posted earlier may reach a half-destroyed delegate.
    m_self.reset();
}

InputSourceCatalog& AppDelegate::catalog()
{
    if (!m_catalog)
        m_catalog = std::make_unique<InputSourceCatalog>(m_platform.sources, m_platform.system);
    return *m_catalog;
}

RuleStore& AppDelegate::store()
{
    // The initial configuration wins over the path: when it is set, the store is built without any
    // file path. Either way catalog() runs first and creates the catalog if this is its first use.
    if (!m_store) {
        m_store = m_options.initialConfig
            ? std::make_unique<RuleStore>(catalog(), *m_logger, *m_options.initialConfig)
            : std::make_unique<RuleStore>(configPath(), catalog(), *m_logger, m_presets, m_appNames);
    }
    return *m_store;
}

SwitchCoordinator& AppDelegate::coordinator()
{
    if (!m_coordinator) {
        std::unique_ptr<SwitchEngine> engine = m_options.makeEngine
            ? m_options.makeEngine(m_platform)
            : std::make_unique<KerrowEngine>();
        // catalog() and store() may be evaluated in either order here. Both return the one cached
        // object, so the coordinator and the store work on the same catalog.
        m_coordinator = std::make_unique<SwitchCoordinator>(catalog(), store(), std::move(engine), *m_logger,
                                                            m_platform);
    }
    return *m_coordinator;
}

SpotlightWatcher& AppDelegate::spotlightWatcher()
{
    if (!m_spotlightWatcher) {
        // The queue is handed over to the watcher, unlike the installed-apps queue, which the
        // delegate keeps in a member of its own.
        std::unique_ptr<WorkQueue> queue = m_options.makeScanQueue
            ? m_options.makeScanQueue()
            : std::make_unique<SerialWorkQueue>(SpotlightWatcher::kQueueLabel);
        m_spotlightWatcher = std::make_unique<SpotlightWatcher>(m_platform, std::move(queue));
    }
    return *m_spotlightWatcher;
}

namespace {

// A callback that runs `member` on the delegate while it exists.
std::function<void()> whileAlive(std::weak_ptr<AppDelegate*> weak, void (AppDelegate::*member)())
{
    // The shared pointer holds an AppDelegate*, not a delegate, hence the double dereference.
    // Holding it during the call does not extend the delegate's life; it only shows that the
    // destructor has not started.
    return [weak, member] {
        if (const auto self = weak.lock())
            ((*self)->*member)();
    };
}

} // namespace

SettingsModel& AppDelegate::settingsModel()
{
    if (m_settingsModel)
        return *m_settingsModel;
    // Kept as a member declared before m_settingsModel, so it is destroyed after the model that
    // was given a reference to it.
    m_installedAppsQueue = m_options.makeInstalledAppsQueue
        ? m_options.makeInstalledAppsQueue()
        : std::make_unique<SerialWorkQueue>(QStringLiteral("Orvane.InstalledApps"));
    InstalledApps installed(m_platform.applications, presets());
    // Captures its own copy of the InstalledApps object and not the delegate, since it is meant to
    // run on the queue above, which by default is a worker thread, while the delegate belongs to
    // the main thread.
    SettingsModel::InstalledAppsScan scan = [installed] {
        QList<SettingsAppOption> options;
        for (const InstalledApp& app : installed.scan())
            options.append({app.bundleID, app.name});
        return options;
    };
    m_settingsModel = std::make_unique<SettingsModel>(SettingsModel::Parts{
        store(), catalog(), *m_logger, m_platform, presets(), appNames(), *m_installedAppsQueue, std::move(scan)});
    std::weak_ptr<AppDelegate*> weak = weakSelf();
    m_settingsModel->lastActiveBundleProvider = [weak]() -> std::optional<QString> {
        const auto self = weak.lock();
        return self ? (*self)->m_lastActivationBundle : std::nullopt;
    };
    m_settingsModel->switchHistoryProvider = [weak] {
        const auto self = weak.lock();
        return self ? (*self)->m_switchHistory.records() : QList<SwitchRecord>();
    };
    m_settingsModel->copyDiagnosticsAction = whileAlive(weak, &AppDelegate::copyDiagnostics);
    // A rule changed through the settings resets the learning policy for that app, just as
    // learnIfNeeded does after it records a last source.
    m_settingsModel->onRuleChanged = [weak](const QString& bundleID) {
        if (const auto self = weak.lock())
            (*self)->m_learningPolicy.reset(bundleID);
    };
    return *m_settingsModel;
}

MenuController& AppDelegate::menuController()
{
    if (m_menuController)
        return *m_menuController;
    std::weak_ptr<AppDelegate*> weak = weakSelf();
    // The settings model is passed as a function, so creating the menu controller does not yet
    // create the model and its queue. The bare this is enough there because the delegate owns the
    // controller.
    m_menuController = std::make_unique<MenuController>(MenuController::Parts{
        store(), catalog(), coordinator(), m_learningPolicy, m_switchHistory, *m_logger, m_platform, presets(),
        [this]() -> SettingsModel& { return settingsModel(); },
        [weak]() -> std::optional<QString> {
            const auto self = weak.lock();
            return self ? (*self)->m_lastActivationBundle : std::nullopt;
        }});
    m_menuController->refresh = whileAlive(weak, &AppDelegate::refresh);
    m_menuController->showSettings = whileAlive(weak, &AppDelegate::showSettings);
    return *m_menuController;
}

OnboardingController& AppDelegate::onboardingController()
{
    if (m_onboardingController)
        return *m_onboardingController;
    m_onboardingController = std::make_unique<OnboardingController>(OnboardingController::Parts{
        store(), catalog(), coordinator(), *m_logger, m_platform, presets(), appNames(),
        [this]() -> SettingsModel& { return settingsModel(); }});
    std::weak_ptr<AppDelegate*> weak = weakSelf();
    // Both members are released, and so become null, before this returns: onboardingModel()
    // reports no open window at once, although the objects live on until the posted closure runs.
    m_onboardingController->closeWindow = [weak] {
        const auto self = weak.lock();
        if (!self)
            return;
        AppDelegate& delegate = **self;
        if (delegate.m_onboardingWindowController)
            delegate.m_onboardingWindowController->close();
        // Destroyed on a later turn: the finish button of this window and
        // model is what called here.
        std::shared_ptr<ShellWindow> window(delegate.m_onboardingWindowController.release());
        std::shared_ptr<OnboardingModel> model(delegate.m_onboardingModel.release());
        // Shared pointers keep this closure copyable, which captured unique pointers would not. It
        // is mutable because reset() changes the captured copies, and the explicit resets fix an
        // order that captures alone do not guarantee.
        delegate.m_platform.scheduler.post([window, model]() mutable {
            // The window first: its bindings read the model until it is gone.
            window.reset();
            model.reset();
        });
    };
    m_onboardingController->refresh = whileAlive(weak, &AppDelegate::refresh);
    m_onboardingController->runCompatibilityCheck = whileAlive(weak, &AppDelegate::runCompatibilityCheck);
    return *m_onboardingController;
}

// --- Start-up ----------------------------------------------------------------

void AppDelegate::applicationDidFinishLaunching(const LaunchContext& launch)
{
    m_shell->setupStatusItem();
    registerNotifications();

    std::weak_ptr<AppDelegate*> weak = weakSelf();
    Scheduler& scheduler = m_platform.scheduler;
    // The record enters the history at once, so a report made right after a switch includes it.
    // Redrawing waits for a later turn, when the coordinator's call has unwound, and locks the
    // delegate again because it may be gone by then.
    coordinator().onSwitch = [weak, &scheduler](const SwitchRecord& record) {
        const auto self = weak.lock();
        if (!self)
            return;
        (*self)->m_switchHistory.append(record);
        scheduler.post([weak] {
            const auto later = weak.lock();
            if (!later)
                return;
            (*later)->refresh();
            // An open settings window follows the switches as they happen.
            if ((*later)->m_settingsModel)
                (*later)->m_settingsModel->refreshRecentSwitches();
        });
    };

    // Only the presence of the variable counts; its value is not looked at.
    const bool sandboxed = launch.environment.contains(kSandboxVariable);
    m_logger->log(QStringLiteral("started build=") + QStringLiteral("direct") + QStringLiteral(" sandboxed=")
                  + boolText(sandboxed) + QStringLiteral(" supportsElectron=") + QStringLiteral("true")
                  + QStringLiteral(" config=") + configPath());
    m_logger->log(QStringLiteral("rules=") + QString::number(store().config().rules.size())
                  + QStringLiteral(" sources=") + mappingText(store().config().sources));

    refresh();

    // Both callbacks are set before start(), so that the first time the launcher appears it
    // already finds its handlers.
    SpotlightWatcher& watcher = spotlightWatcher();
    watcher.onShow = [weak] {
        if (const auto self = weak.lock())
            (*self)->spotlightDidShow();
    };
    watcher.onHide = [weak] {
        if (const auto self = weak.lock())
            (*self)->spotlightDidHide();
    };
    watcher.start();

    // Whole arguments only: "--settings=x" or "--onboardingx" are not flags.
    const QStringList& args = launch.arguments;
    // Stays false when no onboarding window could be made, which lets the compatibility check at
    // the end of this method run now.
    bool onboardingShown = false;
    // Onboarding takes precedence: when it is due, the settings flag is not consulted, even if the
    // onboarding window then cannot be shown.
    if (args.contains(kOnboardingFlag) || !store().config().onboardingDone) {
        // Without a display the onboarding cannot run; onboardingDone stays
        // false, so the first start with a display shows it, and the check
        // below runs now instead of after an onboarding that never ends.
        onboardingShown = showOnboarding();
    } else if (args.contains(kSettingsFlag) || m_shell->statusItemMissing()) {
        // Without a status icon the settings window is the way in.
        showSettings();
    }

    // The sample replaces the real check for this start and appears even while onboarding is open.
    if (args.contains(kCompatBannerFlag)) {
        m_logger->log(QStringLiteral("sample compatibility banner (--compat-banner)"));
        const CompatibilityBannerWindow::Content content = CompatibilityBannerWindow::content(
            {CompatibilityIssue{QStringLiteral("Untested macOS version"), QString(), false}},
            m_platform.system.operatingSystem().majorVersion);
        showBanner(content.title, content.detail);
    } else if (!onboardingShown) {
        runCompatibilityCheck();
    }
}

// Three cases: an empty option gives the default location, "conf/" gives "conf/config.json", and
// "conf" is used unchanged as the file itself. A folder therefore needs its trailing slash.
QString AppDelegate::configPath() const
{
    if (m_options.configPath.isEmpty())
        return RuleStore::defaultURL();
    if (m_options.configPath.endsWith(QLatin1Char('/')))
        return m_options.configPath + QStringLiteral("config.json");
    return m_options.configPath;
}

void AppDelegate::registerNotifications()
{
    // This class does not unregister the handlers, so the weak reference is what makes a
    // notification arriving after the delegate's end do nothing.
    std::weak_ptr<AppDelegate*> weak = weakSelf();
    m_platform.workspace.addActivationHandler([weak](const ActivationNotice& notice) {
        if (const auto self = weak.lock())
            (*self)->appActivated(notice);
    });
    m_platform.sources.addSelectedSourceChangedHandler([weak] {
        if (const auto self = weak.lock())
            (*self)->selectedSourceChanged();
    });
    // The user added or removed layouts or input methods: rules must resolve
    // against what is enabled now.
    m_platform.sources.addSourcesChangedHandler([weak] {
        if (const auto self = weak.lock())
            (*self)->catalog().reload();
    });
}

void AppDelegate::refresh()
{
    m_shell->refresh();
}

// --- Activation intake and manual changes --------------------------------------

void AppDelegate::appActivated(const ActivationNotice& notice)
{
    // Without a bundle ID there is nothing to look a rule up by, so the notice is dropped before
    // it is logged.
    if (!notice.app || !notice.app->bundleID)
        return;
    const QString bundleID = *notice.app->bundleID;
    const std::optional<SourceInfo> current = catalog().current();
    // The three-argument arg() fills all places in one pass, so an app name that itself contains
    // "%2" is logged literally and not expanded.
    m_logger->log(QStringLiteral("activate %1 [%2] current=%3")
                      .arg(notice.app->localizedName.value_or(QStringLiteral("?")), bundleID,
                           current ? current->id : QStringLiteral("?")));
    // Orvane's own activation is logged but not recorded. The last activated app thus remains the
    // one the user came from, which is what the settings, the menu and the report ask for.
    const std::optional<QString> own = m_platform.system.ownBundleID();
    if (own && *own == bundleID)
        return;
    // Stored before the coordinator acts, because its switch can cause a source change that
    // learnIfNeeded checks against these two values. With the old ones, the settling time would be
    // measured from the previous app's activation.
    m_lastActivationBundle = bundleID;
    m_lastActivationAt = m_platform.clock.now();
    coordinator().handleActivation(bundleID, notice.app->localizedName, own);
}

// Learning comes before the redraw, so the shell is refreshed after any new rule has been stored.
// Without a current source there is nothing to learn and both are skipped.
void AppDelegate::selectedSourceChanged()
{
    const std::optional<SourceInfo> current = catalog().current();
    if (!current)
        return;
    m_logger->log(QStringLiteral("sourceChanged -> %1").arg(current->id));
    learnIfNeeded(current->id);
    refresh();
}

bool AppDelegate::isNeverLearned(const QString& bundleID)
{
    return kNeverLearned.contains(bundleID) || m_platform.system.neverLearnedApplications().contains(bundleID);
}

// Runs a chain of guards that discard changes the user probably did not choose for the frontmost
// app. What passes is either remembered at once, for apps in last-source mode, or counted by the
// learning policy until it becomes a rule.
void AppDelegate::learnIfNeeded(const QString& sourceID)
{
    const AppConfig& config = store().config();
    if (!config.enabled || !config.learningEnabled)
        return;
    // While the launcher is open, a change is meant for the overlay, yet the frontmost application
    // can still be the one beneath it and would wrongly get the credit.
    if (m_spotlightIsVisible)
        return;
    // The launcher handlers set this limit one second ahead. If one ran at 12:00:00.000, a change
    // at 12:00:00.999 is ignored and one at 12:00:01.000 goes on to the next guard.
    const QDateTime now = m_platform.clock.now();
    if (now < m_ignoreLearningUntil)
        return;
    const std::optional<RunningApp> front = m_platform.workspace.frontmostApplication();
    if (!front || !front->bundleID)
        return;
    const QString bundleID = *front->bundleID;
    const std::optional<QString> own = m_platform.system.ownBundleID();
    if (own && *own == bundleID)
        return;
    if (isNeverLearned(bundleID))
        return;
    if (SecureInput::isEnabled(m_platform.secureInput))
        return;
    // The activation time below belongs to the last activated app, so it says nothing about any
    // other. Before the first activation the optional is empty, which compares unequal and ends
    // here too.
    if (m_lastActivationBundle != bundleID)
        return;
    // A change within the first second after an activation is the
    // application settling in, not the user choosing.
    if (secondsBetween(m_lastActivationAt, now) <= 1.0)
        return;
    // A change the coordinator says it expected is not a choice by the user, and learning it would
    // let the switcher confirm its own decisions.
    if (coordinator().isExpectedChange(bundleID, sourceID, 0.8))
        return;
    // The app already resolves to this source, so a rule would add nothing. An app without any
    // target compares unequal and continues.
    if (store().effectiveTargetID(bundleID) == sourceID)
        return;

    const QString name = front->localizedName.value_or(bundleID);
    // In this mode a single change is enough, with no counting. An app missing from lastMode
    // counts as false and takes the learning path.
    if (config.lastMode.value(bundleID, false)) {
        store().recordLastSource(bundleID, sourceID);
        m_learningPolicy.reset(bundleID);
        m_logger->log(QStringLiteral("remember last %1 [%2] -> %3").arg(name, bundleID, sourceID));
        return;
    }
    // observe() returns true once the change has been seen often enough. The "(1/2)" and "(2/2)"
    // in the log are fixed text that matches kLearningThreshold = 2, so they must be changed
    // together with it.
    if (m_learningPolicy.observe(bundleID, sourceID, now)) {
        store().setRule(bundleID, sourceID);
        // Brings a settings window that is already open up to date with the learned rule. The
        // accessor creates the model if there is none yet.
        settingsModel().reload();
        m_logger->log(QStringLiteral("learn %1 [%2] -> %3").arg(name, bundleID, sourceID) + QStringLiteral(" (2/2)"));
    } else {
        m_logger->log(QStringLiteral("learn pending %1 [%2] -> %3").arg(name, bundleID, sourceID)
                      + QStringLiteral(" (1/2)"));
    }
}

// --- Launcher overlay ------------------------------------------------------------

void AppDelegate::spotlightDidShow()
{
    // Set before any switch below, so that the source change it causes is not learned.
    m_spotlightIsVisible = true;
    const std::optional<QString> own = m_platform.system.ownBundleID();
    const std::optional<RunningApp> front = m_platform.workspace.frontmostApplication();
    // Orvane itself is not remembered as the app to return to. If it was in front, the member
    // stays empty and hiding the launcher restores nothing.
    if (front && front->bundleID && (!own || *own != *front->bundleID))
        m_bundleBeforeSpotlight = *front->bundleID;

    const AppConfig& config = store().config();
    const auto rule = config.rules.constFind(kSpotlightBundleID);
    if (config.enabled && rule != config.rules.constEnd()) {
        // The rule must resolve to a source the catalog can find. Otherwise nothing is switched,
        // and the flag cleared at the end tells spotlightDidHide that there is nothing to undo.
        const std::optional<QString> target = store().resolveTarget(*rule);
        if (target && catalog().find(*target)) {
            // Flag and pause are set before the coordinator runs, as its switch may report back
            // while they are needed. m_lastActivationBundle is left alone, so it goes on naming a
            // real application instead of the launcher.
            m_didSwitchForSpotlight = true;
            m_ignoreLearningUntil = m_platform.clock.now().addMSecs(1000);
            m_logger->log(QStringLiteral("spotlight shown target=%1").arg(*target));
            coordinator().handleActivation(kSpotlightBundleID, QStringLiteral("Launcher"), own);
            return;
        }
    }
    m_didSwitchForSpotlight = false;
}

void AppDelegate::spotlightDidHide()
{
    m_spotlightIsVisible = false;
    // Undoes only what spotlightDidShow did. If the launcher was opened over app A and A is still
    // in front, A's source is restored; if the user launched app B from it, B's own activation
    // decides and A is left alone.
    if (m_didSwitchForSpotlight && m_bundleBeforeSpotlight) {
        const QString before = *m_bundleBeforeSpotlight;
        const std::optional<QString> own = m_platform.system.ownBundleID();
        if (!own || *own != before) {
            const std::optional<RunningApp> front = m_platform.workspace.frontmostApplication();
            if (store().config().enabled && front && front->bundleID == before) {
                // The visible flag is already false here, so this pause is what keeps the
                // restoring switch from being learned as a choice for the app.
                m_ignoreLearningUntil = m_platform.clock.now().addMSecs(1000);
                m_logger->log(QStringLiteral("spotlight hidden restore=%1").arg(before));
                coordinator().handleActivation(before, std::nullopt, own);
            }
        }
    }
    // Cleared whether or not anything was restored, so that the next time the launcher opens it
    // does not inherit an app from this one.
    m_bundleBeforeSpotlight.reset();
    m_didSwitchForSpotlight = false;
}

// --- Windows and the banner -------------------------------------------------------

void AppDelegate::showSettings()
{
    // The window must see sources enabled since the last reload.
    catalog().reload();
    // The window is kept and shown again on later calls, with only its model reloaded. On the
    // first call the model is created before the shell is asked for a window; a shell that returns
    // null leaves nothing to show, and the next call tries again.
    if (m_settingsWindowController) {
        settingsModel().reload();
    } else {
        settingsModel();
        m_settingsWindowController = m_shell->makeSettingsWindow();
    }
    if (m_settingsWindowController)
        m_settingsWindowController->show();
}

bool AppDelegate::showOnboarding()
{
    // A fresh model for every window; the view reads it from here.
    m_onboardingModel = onboardingController().makeModel();
    m_onboardingWindowController = m_shell->makeOnboardingWindow();
    // The model is dropped along with the failed window, because a non-null onboardingModel()
    // means that one is open.
    if (!m_onboardingWindowController) {
        m_onboardingModel.reset();
        return false;
    }
    m_onboardingWindowController->show();
    return true;
}

// Only passes the finish on. The controller can reach back through the closeWindow, refresh and
// runCompatibilityCheck callbacks set when it was created.
void AppDelegate::onboardingDidFinish()
{
    onboardingController().onFinish();
}

void AppDelegate::runCompatibilityCheck()
{
    // With no switch recorded yet, as is usual right at start-up, the last switch does not count
    // as failed.
    const std::optional<SwitchRecord> last = m_switchHistory.last();
    const bool lastSwitchFailed = last && !last->ok;
    OSCompatibility::Environment environment = OSCompatibility::environment(m_platform);
    // Whether the status icon shows is known to the shell, so the value is filled in here after
    // the rest of the environment.
    environment.statusItemShown = !m_shell->statusItemMissing();
    const QList<CompatibilityIssue> issues = OSCompatibility::check(catalog(), lastSwitchFailed, environment);
    if (issues.isEmpty())
        return;
    const CompatibilityBannerWindow::Content content
        = CompatibilityBannerWindow::content(issues, m_platform.system.operatingSystem().majorVersion);
    showBanner(content.title, content.detail);
}

void AppDelegate::showBanner(const QString& title, const QString& detail)
{
    // One banner at a time: the old one is closed first, and its object is destroyed when the new
    // pointer is assigned below.
    if (m_compatibilityBannerWindow)
        m_compatibilityBannerWindow->close();
    std::weak_ptr<AppDelegate*> weak = weakSelf();
    m_compatibilityBannerWindow = m_shell->makeBanner(title, detail, [weak] {
        const auto self = weak.lock();
        if (!self)
            return;
        AppDelegate& delegate = **self;
        // The banner is forgotten now but destroyed on a later turn: this
        // runs inside its own button handler.
        std::shared_ptr<ShellWindow> retired(delegate.m_compatibilityBannerWindow.release());
        // The closure has an empty body because its only task is to hold the window until the
        // scheduler drops it. hasBanner() is already false at this point.
        delegate.m_platform.scheduler.post([retired] {});
        delegate.copyDiagnostics();
        delegate.showSettings();
    });
    if (m_compatibilityBannerWindow)
        m_compatibilityBannerWindow->show();
}

// --- Diagnostics ------------------------------------------------------------------

void AppDelegate::copyDiagnostics()
{
    m_platform.clipboard.setText(diagnosticsText());
    m_logger->log(QStringLiteral("diagnostics copied"));
}

// Assembles the report line by line from live state, with "?" for what is unknown and "none" for
// what is not set, so that a line keeps its shape when a value is missing.
QString AppDelegate::diagnosticsText()
{
    const QString dot = QStringLiteral(" \u00B7 ");
    const QString unknown = QStringLiteral("?");
    const QString none = QStringLiteral("none");
    const AppConfig& config = store().config();

    const std::optional<RunningApp> front = m_platform.workspace.frontmostApplication();
    const QString frontName = front ? front->localizedName.value_or(unknown) : unknown;
    const std::optional<QString> frontBundle = front ? front->bundleID : std::nullopt;
    // The app the report is about: the last activated one, else the frontmost, else "?". When the
    // report is copied from Orvane's own window, "front" names Orvane while this still names the
    // app the user was working in.
    const QString about = m_lastActivationBundle.value_or(frontBundle.value_or(unknown));

    // Falls back in steps: "none" when nothing is configured, the configured text when it does not
    // resolve to a known source, and the source's name when it does.
    QString globalDefault = none;
    if (!config.globalDefault.isEmpty()) {
        globalDefault = config.globalDefault;
        if (const std::optional<QString> id = store().resolvedGlobalDefaultID()) {
            if (const std::optional<SourceInfo> source = catalog().find(*id))
                globalDefault = source->name;
        }
    }

    // Gives "none (none)" without a target, "none (id)" when the target is not in the catalog, and
    // "name (id)" otherwise. The middle form points to a rule for a source that is not available.
    QString expected = none + QStringLiteral(" (") + none + QLatin1Char(')');
    if (const std::optional<QString> id = store().effectiveTargetID(about)) {
        const std::optional<SourceInfo> source = catalog().find(*id);
        expected = (source ? source->name : none) + QStringLiteral(" (") + *id + QLatin1Char(')');
    }

    const std::optional<SourceInfo> current = catalog().current();
    const OperatingSystem os = m_platform.system.operatingSystem();

    QStringList lines;
    lines << QStringLiteral("Orvane ") + m_options.version.value_or(unknown) + QStringLiteral(" (")
            + m_options.build.value_or(unknown) + QLatin1Char(')') + dot + QStringLiteral("direct");
    lines << os.label + QStringLiteral(": ") + os.version;
    lines << QStringLiteral("enabled: ") + boolText(config.enabled) + dot + QStringLiteral("learning: ")
            + boolText(config.learningEnabled);
    lines << QStringLiteral("rules: ") + QString::number(config.rules.size()) + dot + QStringLiteral("excluded: ")
            + QString::number(config.excluded.size());
    lines << QStringLiteral("globalDefault: ") + globalDefault;
    lines << QStringLiteral("front: ") + frontName + QStringLiteral(" [") + frontBundle.value_or(unknown)
            + QLatin1Char(']');
    lines << QStringLiteral("lastActiveApp: ") + appNames().displayName(about) + QStringLiteral(" [") + about
            + QLatin1Char(']');
    lines << QStringLiteral("expectedTarget: ") + expected;
    // Asks targetID, not effectiveTargetID as the line above does, so the two lines can differ for
    // the same app.
    lines << QStringLiteral("singleRule: ") + store().targetID(about).value_or(none);
    lines << QStringLiteral("currentSource: ") + (current ? current->name : unknown) + QStringLiteral(" (")
            + (current ? current->id : unknown) + QLatin1Char(')');
    lines << QStringLiteral("tierB: ") + boolText(TierBList(presets()).contains(about)) + dot + QStringLiteral("experimental: ")
            + QStringLiteral("false");
    lines << QStringLiteral("secureInput: ") + boolText(SecureInput::isEnabled(m_platform.secureInput));
    // What the desktop keeps from Orvane, where it keeps anything.
    const QStringList limits = m_platform.workspace.limits().notes;
    if (!limits.isEmpty())
        lines << QStringLiteral("limits: ") + limits.join(QStringLiteral("; "));

    const QList<SwitchRecord>& records = m_switchHistory.records();
    if (records.isEmpty()) {
        lines << QStringLiteral("recentSwitches: none");
    } else {
        lines << QStringLiteral("recentSwitches:");
        // Newest first, five at most: with 7 records the indexes run from 6 down to 2, with 3
        // records from 2 down to 0. qsizetype is signed, so 3 - 5 gives -2 and does not wrap
        // around.
        for (qsizetype i = records.size() - 1; i >= 0 && i >= records.size() - 5; --i) {
            const SwitchRecord& r = records[i];
            lines << QStringLiteral("  ") + r.date.toLocalTime().toString(m_diagnosticsTimeFormat) + QLatin1Char(' ')
                    + r.appName + QStringLiteral(" [") + r.bundleID + QStringLiteral("] ") + r.fromID
                    + QStringLiteral(" -> ") + r.targetID + QStringLiteral(" status=") + QString::number(r.status)
                    + QStringLiteral(" ok=") + boolText(r.ok)
                    + (r.experimental ? QStringLiteral(" experimental=true") : QString());
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace orvane
