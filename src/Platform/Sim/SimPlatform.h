#pragma once

#include "Platform/Platform.h"
#include "Platform/Sim/SimTextServices.h"
#include "Platform/Sim/SimTime.h"

#include <QHash>
#include <QMap>

#include <deque>
#include <mutex>
#include <memory>
#include <utility>
#include <vector>

namespace orvane::sim {

// One simulated input source. Every property has its ordinary value unless
// `overrides` replaces it: an invalid QVariant makes the property absent, any
// other value (of any type) is reported as it stands.
struct SimSource {
    QString id;
    QString name;
    QStringList languages;
    bool asciiCapable = true;
    QString type = QString::fromLatin1(kKeyboardLayoutType);
    QString category = QString::fromLatin1(kKeyboardCategory);
    bool selectCapable = true;
    bool enabled = true;
    QMap<SourceProperty, QVariant> overrides;
};

// What the next selection does. Each select() takes one behaviour from the
// queue; with the queue empty a selection takes effect at once with status 0.
struct SelectionBehaviour {
    enum class Effect {
        TakesEffect, // the target becomes current now
        Late,        // the target becomes current after `delay` seconds
        Never,       // nothing changes
        SelectsOther // `otherID` becomes current instead
    };
    Effect effect = Effect::TakesEffect;
    std::int32_t status = 0;
    double delay = 0;
    QString otherID;
};

// The control surface that tests and scenarios use to set the simulated
// machine up and to play what a user or the system does.
class SimControl : NonCopyable {
public:
    virtual ~SimControl() = default;

    // Input sources, in the order the service lists them.
    virtual void addSource(const SimSource& source) = 0;
    virtual void removeSource(const QString& id) = 0;
    virtual void clearSources() = 0;
    // Makes the service answer the list query with nothing.
    virtual void setSourceListAvailable(bool available) = 0;
    // Sets the selected source without any notice (set-up).
    virtual void setCurrentSource(const QString& id) = 0;
    virtual void setNoCurrentSource() = 0;
    virtual void pushSelectionBehaviour(const SelectionBehaviour& behaviour) = 0;
    // The user picks a source by hand: it becomes current and the change
    // notice is delivered.
    virtual void userSelects(const QString& id) = 0;
    virtual QString currentSourceID() const = 0;
    // Every id passed to select(), in order.
    virtual QStringList selectionLog() const = 0;

    // Applications.
    virtual void addRunningApp(const RunningApp& app) = 0;
    virtual void removeRunningApp(std::int32_t pid) = 0;
    // Installed applications: bundle id -> location (and a name to report),
    // in the order a scan finds them.
    virtual void addInstalledApp(const QString& bundleID, const QString& name, const QString& location) = 0;
    // The application becomes frontmost without an activation notice.
    virtual void setFrontmost(std::optional<std::int32_t> pid) = 0;
    // The application becomes frontmost and the activation notice follows.
    virtual void bringToFront(std::int32_t pid) = 0;
    // Posts an activation notice as it stands (it may carry no application).
    virtual void postActivation(const ActivationNotice& notice) = 0;
    virtual std::optional<RunningApp> runningApp(std::int32_t pid) const = 0;
    virtual std::optional<RunningApp> runningAppByBundle(const QString& bundleID) const = 0;

    // Windows on screen (for the launcher overlay); nothing = the window
    // system cannot answer.
    virtual void setWindows(std::optional<QList<WindowInfo>> windows) = 0;
    // Whether the window list keeps a change count (the X11 desktop does);
    // otherwise readers have to read it each time. Off unless asked for.
    virtual void setWindowChangesObservable(bool observable) = 0;

    // Keyboard focus follows the front application; this moves it alone, as
    // a panel of another process taking the keyboard would.
    virtual void setKeyFocus(std::optional<std::int32_t> pid) = 0;
    virtual std::optional<std::int32_t> keyFocus() const = 0;
    // Text-services ports: every running application has one unless made
    // absent. Behaviours are queued, one per request that reaches a port.
    virtual void setPortPresent(std::int32_t pid, bool present) = 0;
    virtual void pushPortBehaviour(const PortBehaviour& behaviour) = 0;
    virtual QList<PortRequest> portRequests() const = 0;

    // Session.
    virtual void setPreferredLanguages(const QStringList& languages) = 0;
    virtual void setSecureInput(bool on) = 0;
    virtual void setOwnBundleID(std::optional<QString> id) = 0;
    virtual void setOperatingSystem(const OperatingSystem& os) = 0;
    virtual void setNeverLearnedApplications(const QStringList& bundleIDs) = 0;
    // Whether the window system lets the front application be seen.
    virtual void setFrontApplicationObservable(bool observable) = 0;
    // What the desktop keeps from Orvane (a Wayland desktop's limits).
    virtual void setDesktopLimits(const DesktopLimits& limits) = 0;
    // Whether the workspace tells when an application starts running (the
    // X11 desktop does for launchers); otherwise callers have to keep asking.
    virtual void setLaunchesObservable(bool observable) = 0;
    // Whether the input framework answers.
    virtual void setInputFrameworkReachable(bool reachable) = 0;
    // What the clipboard holds now.
    virtual QString clipboardText() const = 0;

    // Login item: while `error` is set, registering and unregistering fail
    // with it; with `needsApproval` a registration waits for the user.
    virtual void setLoginItemError(std::optional<QString> error) = 0;
    virtual void setLoginItemNeedsApproval(bool needsApproval) = 0;
    // The item changed outside the application, as by a person's hand.
    virtual void changeLoginItemByHand(LoginItemStatus status) = 0;
    // The keyboard settings links, best first, and those that open.
    virtual void setKeyboardSettingsLinks(const QStringList& links, const QStringList& opening) = 0;

    // Time.
    virtual void advance(double seconds) = 0;
    virtual void runDue() = 0;
};

// The simulated platform: every platform service in memory, on a virtual
// clock, plus the control surface. Tests take both from the same instance.
class SimPlatform final : public TextInputSources,
                          public Workspace,
                          public SecureEventInput,
                          public SystemInfo,
                          public WindowList,
                          public LoginItem,
                          public SettingsLinks,
                          public Clipboard,
                          public InstalledApplications,
                          public SimControl {
public:
    SimPlatform();
    ~SimPlatform() override;

    Platform platform();
    // Makes this desktop the one behind the private text-services entry
    // points and registers `names` among them; undone on destruction.
    void installTextServices(std::initializer_list<const char*> names = {privateservices::kKeyFocusProcess,
                                                                         privateservices::kPerProcessRemotePort,
                                                                         privateservices::kCreateFlattenedSource});
    SimTextServices& textServices() { return m_textServices; }
    // Any source the service knows, enabled or not; null when none has `id`.
    SourceRef sourceWithID(const QString& id) const;
    SimClock& clock() { return m_clock; }
    SimScheduler& scheduler() { return m_scheduler; }
    SimControl& control() { return *this; }

    // TextInputSources
    std::optional<QList<SourceRef>> enabledSources() override;
    SourceRef currentSource() override;
    SourceRef currentASCIICapableSource() override;
    std::optional<QList<SourceRef>> asciiCapableSources() override;
    std::int32_t select(const SourceRef& source) override;
    std::uintptr_t inputSourceTypeID() const override;
    void addSelectedSourceChangedHandler(ChangeHandler handler) override;
    bool isReachable() override { return m_frameworkReachable; }

    // Workspace
    std::optional<RunningApp> frontmostApplication() override;
    bool canObserveFrontApplication() override { return m_frontObservable; }
    DesktopLimits limits() override { return m_limits; }
    // The simulated desktop's extension comes on when asked, at once.
    ExtensionSetup enableDesktopExtension(QString* detail) override
    {
        if (detail)
            *detail = QStringLiteral("simulated desktop");
        return std::exchange(m_limits.desktopExtensionActive, true) ? ExtensionSetup::NotNeeded
                                                                      : ExtensionSetup::Enabled;
    }
    QList<RunningApp> runningApplications() override;
    QList<RunningApp> runningApplications(const QString& bundleID) override;
    bool addLaunchHandler(const QString& bundleID, LaunchHandler handler) override;
    void addActivationHandler(ActivationHandler handler) override;
    std::optional<QString> applicationLocation(const QString& bundleID) override;
    bool activate(const RunningApp& app) override;
    void activateSelf() override;
    void openApplication(const QString& location, OpenCompletion completion) override;
    bool openURL(const QUrl& url) override;

    // SecureEventInput
    bool isEnabled() override { return m_secureInput; }

    // SystemInfo
    QStringList preferredLanguages() override { return m_languages; }
    std::optional<QString> ownBundleID() override { return m_ownBundleID; }
    OperatingSystem operatingSystem() override { return m_os; }
    QStringList neverLearnedApplications() override { return m_neverLearned; }

    // WindowList
    std::optional<QList<WindowInfo>> onScreenWindows() override;
    ChangeCount changeCount() override { return m_windowChangesObservable ? m_windowChanges : nullptr; }

    // LoginItem
    LoginItemStatus status() override { return m_loginItemStatus; }
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;
    void setChangeHandler(std::function<void()> handler) override { m_loginItemChanged = std::move(handler); }

    // SettingsLinks
    QStringList keyboardSettingsLinks() override { return m_settingsLinks; }
    bool open(const QString& link) override;
    // InstalledApplications (applicationLocation serves Workspace as well)
    QList<ApplicationEntry> scanApplications() override;
    std::optional<ApplicationEntry> launcherOverlayEntry() override;
    std::optional<ApplicationEntry> applicationAt(const QString& location) override;

    // Clipboard
    void setText(const QString& text) override { m_clipboard = text; }

    // SimControl
    void addSource(const SimSource& source) override;
    void removeSource(const QString& id) override;
    void clearSources() override;
    void setSourceListAvailable(bool available) override;
    void setCurrentSource(const QString& id) override;
    void setNoCurrentSource() override;
    void pushSelectionBehaviour(const SelectionBehaviour& behaviour) override;
    void userSelects(const QString& id) override;
    QString currentSourceID() const override;
    QStringList selectionLog() const override { return m_selectionLog; }
    void addRunningApp(const RunningApp& app) override;
    void removeRunningApp(std::int32_t pid) override;
    void addInstalledApp(const QString& bundleID, const QString& name, const QString& location) override;
    void setFrontmost(std::optional<std::int32_t> pid) override;
    void bringToFront(std::int32_t pid) override;
    void postActivation(const ActivationNotice& notice) override;
    std::optional<RunningApp> runningApp(std::int32_t pid) const override;
    std::optional<RunningApp> runningAppByBundle(const QString& bundleID) const override;
    void setWindows(std::optional<QList<WindowInfo>> windows) override;
    void setWindowChangesObservable(bool observable) override { m_windowChangesObservable = observable; }
    void setKeyFocus(std::optional<std::int32_t> pid) override { m_keyFocus = pid; }
    std::optional<std::int32_t> keyFocus() const override { return m_keyFocus; }
    void setPortPresent(std::int32_t pid, bool present) override { m_textServices.setPortPresent(pid, present); }
    void pushPortBehaviour(const PortBehaviour& behaviour) override { m_textServices.pushBehaviour(behaviour); }
    QList<PortRequest> portRequests() const override { return m_textServices.requests(); }
    void setPreferredLanguages(const QStringList& languages) override { m_languages = languages; }
    void setSecureInput(bool on) override { m_secureInput = on; }
    void setOwnBundleID(std::optional<QString> id) override { m_ownBundleID = std::move(id); }
    void setLoginItemError(std::optional<QString> error) override { m_loginItemError = std::move(error); }
    void setLoginItemNeedsApproval(bool needsApproval) override { m_loginItemNeedsApproval = needsApproval; }
    void changeLoginItemByHand(LoginItemStatus status) override;
    void setKeyboardSettingsLinks(const QStringList& links, const QStringList& opening) override;
    void setOperatingSystem(const OperatingSystem& os) override { m_os = os; }
    void setNeverLearnedApplications(const QStringList& bundleIDs) override { m_neverLearned = bundleIDs; }
    void setFrontApplicationObservable(bool observable) override { m_frontObservable = observable; }
    void setDesktopLimits(const DesktopLimits& limits) override { m_limits = limits; }
    void setLaunchesObservable(bool observable) override { m_launchesObservable = observable; }
    void setInputFrameworkReachable(bool reachable) override { m_frameworkReachable = reachable; }
    QString clipboardText() const override { return m_clipboard; }
    void advance(double seconds) override { m_scheduler.advance(seconds); }
    void runDue() override { m_scheduler.runDue(); }

    // Installed applications as the control surface set them up.
    struct InstalledApp {
        QString bundleID;
        QString name;
        QString location;
    };
    QList<InstalledApp> installedApps() const;
    QList<QUrl> openedURLs() const { return m_openedURLs; }
    void setOpenURLResult(bool ok) { m_openURLResult = ok; }
    // The next openApplication() launches nothing and reports this error.
    void failNextOpen(const QString& error) { m_nextOpenError = error; }
    // Every settings link that was opened, in order.
    QStringList openedSettingsLinks() const { return m_openedSettingsLinks; }

private:
    class Handle;
    void makeCurrent(const QString& id);
    void notifySourceChanged();

    SimClock m_clock;
    SimScheduler m_scheduler{m_clock};

    std::vector<std::shared_ptr<Handle>> m_sources;
    bool m_listAvailable = true;
    // The current source keeps its handle even after it was removed from the
    // list, as a selected-but-unlisted source would.
    std::shared_ptr<Handle> m_current;
    std::deque<SelectionBehaviour> m_behaviours;
    QStringList m_selectionLog;
    std::vector<ChangeHandler> m_sourceHandlers;

    QList<RunningApp> m_running;
    std::optional<std::int32_t> m_frontPid;
    std::optional<std::int32_t> m_keyFocus;
    SimTextServices m_textServices{*this};
    // The installed-application scan may run on another thread.
    mutable std::mutex m_installedMutex;
    QList<InstalledApp> m_installed;
    std::vector<ActivationHandler> m_activationHandlers;
    std::vector<std::pair<QString, LaunchHandler>> m_launchHandlers;
    bool m_launchesObservable = true;
    QList<QUrl> m_openedURLs;
    bool m_openURLResult = true;
    std::optional<QString> m_nextOpenError;

    LoginItemStatus m_loginItemStatus = LoginItemStatus::NotRegistered;
    std::optional<QString> m_loginItemError;
    bool m_loginItemNeedsApproval = false;
    std::function<void()> m_loginItemChanged;

    QStringList m_settingsLinks{QStringLiteral("keyboard-settings")};
    QStringList m_openingSettingsLinks{QStringLiteral("keyboard-settings")};
    QStringList m_openedSettingsLinks;

    mutable std::mutex m_windowsMutex;
    std::optional<QList<WindowInfo>> m_windows{QList<WindowInfo>{}};
    std::shared_ptr<std::atomic<std::uint64_t>> m_windowChanges = std::make_shared<std::atomic<std::uint64_t>>(0);
    bool m_windowChangesObservable = false;

    QStringList m_languages{QStringLiteral("en-US")};
    bool m_secureInput = false;
    std::optional<QString> m_ownBundleID{QString::fromLatin1(kOwnBundleID)};
    // The simulated machine stands for the system the behaviour was first
    // written for, so its version is checked against the validated one.
    OperatingSystem m_os{QStringLiteral("macOS"), QStringLiteral("Version 26.0 (Build 25A354)"), 26};
    QStringList m_neverLearned;
    bool m_frontObservable = true;
    DesktopLimits m_limits;
    bool m_frameworkReachable = true;
    QString m_clipboard;
};

} // namespace orvane::sim
