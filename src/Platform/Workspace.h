#pragma once

#include "Platform/NonCopyable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvane {

enum class ActivationPolicy { Regular = 0, Accessory = 1, Prohibited = 2 };

// A running application as the workspace reports it. bundleID and
// localizedName may be absent; callers substitute.
struct RunningApp {
    std::optional<QString> bundleID;
    std::optional<QString> localizedName;
    std::int32_t pid = 0;
    ActivationPolicy activationPolicy = ActivationPolicy::Regular;
    // Icon name in the desktop's icon theme, empty when unknown.
    QString iconName;

    bool operator==(const RunningApp&) const = default;
};

// What an activation notice carries: the activated application, when the
// notice has one.
struct ActivationNotice {
    std::optional<RunningApp> app;
};

// Something on the desktop that switches input sources by itself for each
// window or application, undoing Orvane's switches.
enum class SelfSwitching {
    KdePerWindowLayouts,      // kxkbrc [Layout] SwitchMode other than Global
    GnomePerWindowSources,    // org.gnome.desktop.input-sources per-window
    Fcitx5StateNotShared,     // Fcitx5 [Behavior] ShareInputState other than All
    IBusEngineNotGlobal,      // org.freedesktop.ibus.general use-global-engine off
    PerWindowSwitcherRunning, // kbdd
};

// Where a desktop does not let Orvane see or do all it would: each flag is
// false when the thing cannot be had at all, and `notes` says in a few
// English words what is missing, wholly or in part, for the diagnostics
// report. The defaults: nothing missing.
struct DesktopLimits {
    // Native Wayland windows coming to the front are seen (false: only
    // XWayland windows are, as for X11 code inside a Wayland session).
    bool nativeWindowsFollowed = true;
    // The keyboard layouts can be switched (false: the compositor offers no
    // interface for them and no input method framework runs).
    bool layoutsSwitchable = true;
    bool secureInputObservable = true;
    bool launcherObservable = true;
    // The desktop's own extension through which Orvane follows it (Orvane's
    // GNOME Shell extension) answers; false: it is not installed where the
    // desktop looks, or it is turned off, and the person has to act.
    bool desktopExtensionActive = true;
    QList<SelfSwitching> selfSwitching{};
    QStringList notes;

    bool operator==(const DesktopLimits&) const = default;
};

// What turning on the desktop's extension came to.
enum class ExtensionSetup {
    NotNeeded,      // this desktop has none, or it is on already
    Enabled,        // turned on now, working without a new login
    NewLoginNeeded, // installed after the desktop started: it finds it at the next login
    Failed,         // the desktop refused; the detail says why
};

// Applications, the front application, activation notices, launching.
class Workspace : NonCopyable {
public:
    using ActivationHandler = std::function<void(const ActivationNotice&)>;
    using OpenCompletion = std::function<void(std::optional<QString> error)>;
    using LaunchHandler = std::function<void()>;
    virtual ~Workspace() = default;

    virtual std::optional<RunningApp> frontmostApplication() = 0;
    // Whether the front application and its activations can be observed at
    // all (on X11: an EWMH window manager answers; never in a Wayland
    // session). Without it nothing is ever switched.
    virtual bool canObserveFrontApplication() = 0;
    virtual QList<RunningApp> runningApplications() = 0;
    // Possibly empty; callers use the first element.
    virtual QList<RunningApp> runningApplications(const QString& bundleID) = 0;
    // Calls `handler` on the main thread, for the life of the workspace,
    // whenever runningApplications(bundleID) may have stopped being empty, so
    // that a caller who found nothing can stop asking until then. False when
    // the platform cannot tell: the caller must go on asking.
    virtual bool addLaunchHandler(const QString& bundleID, LaunchHandler handler)
    {
        (void)bundleID;
        (void)handler;
        return false;
    }
    // One main-thread call per activation. Registrations last for the life
    // of the workspace.
    virtual void addActivationHandler(ActivationHandler handler) = 0;
    // Where the application with this id is installed; nothing when it is not.
    virtual std::optional<QString> applicationLocation(const QString& bundleID) = 0;
    // Brings the application to the front with all its windows.
    virtual bool activate(const RunningApp& app) = 0;
    // Brings this process's own windows to the front.
    virtual void activateSelf() = 0;
    // Launches and activates the application at `location`. The completion is
    // called once, on any thread, with an error text on failure.
    virtual void openApplication(const QString& location, OpenCompletion completion) = 0;
    virtual bool openURL(const QUrl& url) = 0;
    // What this desktop keeps from Orvane.
    virtual DesktopLimits limits() { return {}; }
    // Turns on the desktop's extension through which Orvane follows it, where
    // it has one. `detail` receives a sentence in English for the log.
    virtual ExtensionSetup enableDesktopExtension(QString* detail)
    {
        (void)detail;
        return ExtensionSetup::NotNeeded;
    }
};

} // namespace orvane
