#pragma once

#include "Platform/SystemServices.h"
#include "Platform/Wayland/WaylandApps.h"
#include "Platform/Workspace.h"

#include <QHash>

#include <chrono>
#include <vector>

namespace orvane::wayland {

using LogSink = std::function<void(const QString&)>;

// What the workspaces of Wayland desktops share, whatever tells them about
// windows (sway's IPC, the foreign-toplevel protocol, a KWin script): the
// front application and its activation notices, launchers standing for the
// search overlay, the running applications, desktop entries for locations
// and launching. Subclasses report what the compositor tells them. Main
// thread only.
class WaylandWorkspace : public Workspace {
public:
    // `label` starts the log lines ("sway", "kde").
    WaylandWorkspace(QString label, LogSink log);

    // When the newest change of the front window arrived (steady clock),
    // for latency measurements.
    std::chrono::steady_clock::time_point lastActivationEventAt() const { return m_lastActivationEventAt; }
    // Whether the window with keyboard focus is a known password prompt.
    bool focusedWindowIsPasswordPrompt() const { return m_focused && isPasswordPrompt(*m_focused); }

    std::optional<RunningApp> frontmostApplication() override { return m_front; }
    QList<RunningApp> runningApplications() override;
    QList<RunningApp> runningApplications(const QString& bundleID) override;
    bool addLaunchHandler(const QString& bundleID, LaunchHandler handler) override;
    void addActivationHandler(ActivationHandler handler) override { m_handlers.push_back(std::move(handler)); }
    std::optional<QString> applicationLocation(const QString& bundleID) override;
    void openApplication(const QString& location, OpenCompletion completion) override;
    bool openURL(const QUrl& url) override;

protected:
    // The windows open now.
    virtual QList<WaylandWindow> openWindows() = 0;

    // A window took keyboard focus. Its application becomes the front one,
    // with an activation notice when that differs from the one before;
    // false for a launcher, which takes focus without becoming the front
    // application (its overlay is followed through the window list).
    bool windowFocused(const WaylandWindow& window);
    // Nothing is in front: the next window is an activation, even of the
    // same application again.
    void clearFront();
    // A window is open; a launcher's process is remembered as the overlay's.
    void noteWindow(const WaylandWindow& window);
    RunningApp resolve(const WaylandWindow& window) { return resolveApplication(window, m_entries); }
    void log(const QString& line) const;

private:
    QString m_label;
    LogSink m_log;
    x11::DesktopEntries m_entries;
    std::vector<ActivationHandler> m_handlers;
    std::vector<LaunchHandler> m_launchHandlers;
    std::optional<RunningApp> m_front;
    std::optional<WaylandWindow> m_focused; // launchers included
    std::chrono::steady_clock::time_point m_lastActivationEventAt;
    QStringList m_launcherNames;
    QHash<std::int32_t, QString> m_launcherPIDs; // pid -> app_id or class
};

// Secure input where only the focused window can be seen: a known password
// prompt with keyboard focus. Keyboard grabs and lock screens stay unseen.
class FocusedPromptSecureInput final : public SecureEventInput {
public:
    explicit FocusedPromptSecureInput(const WaylandWorkspace& workspace) : m_workspace(workspace) {}
    bool isEnabled() override { return m_workspace.focusedWindowIsPasswordPrompt(); }

private:
    const WaylandWorkspace& m_workspace;
};

} // namespace orvane::wayland
