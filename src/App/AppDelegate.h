#pragma once

#include "App/MenuController.h"
#include "App/OnboardingController.h"
#include "App/Shell.h"
#include "Core/AppConfig.h"
#include "Core/InputSourceCatalog.h"
#include "Core/InstalledApps.h"
#include "Core/Logger.h"
#include "Core/PresetStore.h"
#include "Core/RuleStore.h"
#include "Platform/Platform.h"
#include "Platform/WorkQueue.h"
#include "Switching/LearningPolicy.h"
#include "Switching/SpotlightWatcher.h"
#include "Switching/SwitchCoordinator.h"
#include "Switching/SwitchHistory.h"
#include "UI/OnboardingModel.h"
#include "UI/SettingsModel.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvane {

// What the process was started with.
struct LaunchContext {
    // Every argument, the program path included.
    QStringList arguments;
    QProcessEnvironment environment;
};

// The single owner and wiring point. The catalog, the store, the
// coordinator and the launcher watcher are built on first use; everything
// lives until the process ends. Main thread only.
class AppDelegate : NonCopyable {
public:
    struct Options {
        // The log file; empty means the default location.
        QString logPath;
        // Where lines are echoed (null: nowhere).
        std::FILE* echo = stdout;
        // A configuration to keep in memory only, for tests that do not
        // touch files; without one the store is the file at configPath.
        std::optional<AppConfig> initialConfig;
        // The presets; nothing means the ones this installation ships.
        std::optional<PresetStore> presets;
        // Builds the engine the coordinator selects with; by default
        // KerrowEngine, through the text-services port of the key-focus
        // process.
        std::function<std::unique_ptr<SwitchEngine>(Platform)> makeEngine;
        // Builds what shows things; by default nothing is shown (headless).
        std::function<std::unique_ptr<Shell>(AppDelegate&)> makeShell;
        // Builds the queue the launcher scans run on; by default a worker
        // thread of its own.
        std::function<std::unique_ptr<WorkQueue>()> makeScanQueue;
        // Builds the queue the installed-application scan of the settings
        // runs on; by default a worker thread of its own.
        std::function<std::unique_ptr<WorkQueue>()> makeInstalledAppsQueue;
        // This build's version and build number, as the report names them.
        std::optional<QString> version;
        std::optional<QString> build;
        // Where the configuration document lives: the file, or a folder
        // (ending in "/") to hold config.json; empty means the default
        // location in the support folder.
        QString configPath;
    };

    static inline const QString kSandboxVariable = QStringLiteral("APP_SANDBOX_CONTAINER_ID");
    static inline const QString kOnboardingFlag = QStringLiteral("--onboarding");
    static inline const QString kSettingsFlag = QStringLiteral("--settings");
    static inline const QString kCompatBannerFlag = QStringLiteral("--compat-banner");
    static inline const QString kHeadlessFlag = QStringLiteral("--headless");
    // Applications whose manual changes are never learned, whatever the
    // desktop adds to them.
    static inline const QStringList kNeverLearned{QStringLiteral("com.apple.finder"),
                                                   QStringLiteral("com.apple.loginwindow")};
    static constexpr int kHistoryCapacity = 20;
    static constexpr int kLearningThreshold = 2;
    static constexpr double kLearningWindow = 120.0;

    AppDelegate(Platform platform, Options options);
    ~AppDelegate();

    // The start-up sequence: status item, notifications, switch history,
    // the two start lines, the launcher watcher, then onboarding, settings
    // or the compatibility check as the configuration and flags say.
    void applicationDidFinishLaunching(const LaunchContext& launch);

    Logger& logger() { return *m_logger; }
    InputSourceCatalog& catalog();
    RuleStore& store();
    const AppPresets& presets() const { return m_presets; }
    AppNames& appNames() { return m_appNames; }
    SwitchCoordinator& coordinator();
    SpotlightWatcher& spotlightWatcher();
    Shell& shell() { return *m_shell; }
    SettingsModel& settingsModel();
    MenuController& menuController();
    OnboardingController& onboardingController();
    // The model of the open onboarding window; null while none is open.
    OnboardingModel* onboardingModel() { return m_onboardingModel.get(); }
    Platform platform() const { return m_platform; }

    // Event handlers.
    void appActivated(const ActivationNotice& notice);
    void selectedSourceChanged();

    // What the user can open or ask for.
    void showSettings();
    // False when the window could not be shown (no display).
    bool showOnboarding();
    void runCompatibilityCheck();
    void showBanner(const QString& title, const QString& detail);
    // The plain-text report of the system's state for a support request.
    QString diagnosticsText();
    // Puts the report on the clipboard.
    void copyDiagnostics();
    void refresh();
    // The onboarding window's finish button, after the model stored its result.
    void onboardingDidFinish();

    const std::optional<QString>& lastActivationBundle() const { return m_lastActivationBundle; }
    QDateTime lastActivationAt() const { return m_lastActivationAt; }
    const std::optional<QString>& bundleBeforeSpotlight() const { return m_bundleBeforeSpotlight; }
    bool didSwitchForSpotlight() const { return m_didSwitchForSpotlight; }
    bool spotlightIsVisible() const { return m_spotlightIsVisible; }
    QDateTime ignoreLearningUntil() const { return m_ignoreLearningUntil; }
    const SwitchHistory& switchHistory() const { return m_switchHistory; }
    LearningPolicy& learningPolicy() { return m_learningPolicy; }
    bool hasBanner() const { return m_compatibilityBannerWindow != nullptr; }

private:
    void registerNotifications();
    QString configPath() const;
    void learnIfNeeded(const QString& sourceID);
    bool isNeverLearned(const QString& bundleID);
    void spotlightDidShow();
    void spotlightDidHide();
    std::weak_ptr<AppDelegate*> weakSelf() const { return m_self; }

    Platform m_platform;
    Options m_options;
    // Declared before the objects it makes so that it outlives them.
    std::unique_ptr<Shell> m_shell;

    std::unique_ptr<Logger> m_logger;
    std::unique_ptr<InputSourceCatalog> m_catalog;
    AppPresets m_presets;
    AppNames m_appNames;
    std::unique_ptr<RuleStore> m_store;
    std::unique_ptr<SwitchCoordinator> m_coordinator;
    std::unique_ptr<WorkQueue> m_installedAppsQueue;
    std::unique_ptr<SettingsModel> m_settingsModel;
    std::unique_ptr<MenuController> m_menuController;
    std::unique_ptr<OnboardingController> m_onboardingController;
    std::unique_ptr<OnboardingModel> m_onboardingModel;
    std::unique_ptr<ShellWindow> m_settingsWindowController;
    std::optional<QString> m_lastActivationBundle;
    QDateTime m_lastActivationAt = distantPast();
    std::unique_ptr<ShellWindow> m_onboardingWindowController;
    std::unique_ptr<SpotlightWatcher> m_spotlightWatcher;
    std::optional<QString> m_bundleBeforeSpotlight;
    bool m_didSwitchForSpotlight = false;
    bool m_spotlightIsVisible = false;
    QDateTime m_ignoreLearningUntil = distantPast();
    SwitchHistory m_switchHistory{kHistoryCapacity};
    LearningPolicy m_learningPolicy{kLearningThreshold, kLearningWindow};
    std::unique_ptr<ShellWindow> m_compatibilityBannerWindow;
    const QString m_diagnosticsTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

    // Callbacks that outlive a call hold this weakly and do nothing once the
    // delegate is gone.
    std::shared_ptr<AppDelegate*> m_self;
};

} // namespace orvane
