#pragma once

#include "Platform/EventPump.h"
#include "Platform/SystemServices.h"
#include "Platform/Workspace.h"
#include "Platform/X11/WindowIdentity.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <chrono>
#include <memory>
#include <vector>

namespace orvane::x11 {

// The workspace of an X11 desktop with an EWMH window manager: the front
// application follows _NET_ACTIVE_WINDOW, running applications come from
// _NET_CLIENT_LIST, and desktop entries (GIO) give ids, names and launching.
// Known launchers are reported under the overlay's bundle id. Main thread
// only; it reads its X connection from the Qt main loop.
class X11Workspace final : public Workspace {
public:
    // Connects to `display` (empty: $DISPLAY). Nothing, with the reason in
    // `error`, when there is no X server or no EWMH window manager on it.
    static std::unique_ptr<X11Workspace> connect(const QByteArray& display, LogSink log, QString* error);
    ~X11Workspace() override;

    // Called once, on the main thread, when the X connection breaks.
    void setConnectionLostHandler(std::function<void()> handler) { m_onLost = std::move(handler); }
    QString windowManagerName() const { return m_windowManager; }
    const X11Connection& connection() const { return *m_x; }
    // When the newest front-window change arrived from the server (steady
    // clock), for latency measurements.
    std::chrono::steady_clock::time_point lastActivationEventAt() const { return m_lastActivationEventAt; }
    // How often front-window notices had the front window read: once per
    // drain of the connection however many notices it held.
    std::uint64_t frontReads() const { return m_frontReads; }
    // The process whose window has keyboard focus (the X input focus, else
    // the front window); 0 when none can be named.
    std::int32_t keyFocusProcessID();

    std::optional<RunningApp> frontmostApplication() override;
    bool canObserveFrontApplication() override;
    QList<RunningApp> runningApplications() override;
    QList<RunningApp> runningApplications(const QString& bundleID) override;
    bool addLaunchHandler(const QString& bundleID, LaunchHandler handler) override;
    void addActivationHandler(ActivationHandler handler) override;
    std::optional<QString> applicationLocation(const QString& bundleID) override;
    bool activate(const RunningApp& app) override;
    void activateSelf() override;
    void openApplication(const QString& location, OpenCompletion completion) override;
    bool openURL(const QUrl& url) override;

private:
    X11Workspace(std::unique_ptr<X11Connection> x, QString windowManager, LogSink log);
    bool drain(EventPump::Drain how);
    void activeWindowChanged();
    // Finds the launchers among windows not looked at before.
    void noteLaunchers(const QList<xcb_window_t>& windows);
    void noteLauncher(xcb_window_t window, const QString& className);
    std::int32_t launcherProcess(xcb_window_t window) const;
    void rememberLauncher(xcb_window_t window, std::int32_t pid, const QString& className);
    void scanForLaunchers();
    xcb_window_t activeWindow() const;
    QList<xcb_window_t> clientList() const;

    std::unique_ptr<X11Connection> m_x;
    QString m_windowManager;
    LogSink m_log;
    std::function<void()> m_onLost;
    std::unique_ptr<EventPump> m_pump;
    DesktopEntries m_entries;
    std::vector<ActivationHandler> m_handlers;

    // The application of the last notice, and the window it came from.
    std::optional<RunningApp> m_front;
    xcb_window_t m_frontWindow = XCB_WINDOW_NONE;
    // The last front window found gone since one could be read, and how
    // many more were found gone after the first.
    xcb_window_t m_vanishedFront = XCB_WINDOW_NONE;
    qint64 m_vanishedMore = 0;
    std::chrono::steady_clock::time_point m_lastActivationEventAt;
    std::uint64_t m_frontReads = 0;

    QStringList m_launcherClasses;
    QSet<xcb_window_t> m_checkedWindows;
    QHash<std::int32_t, QString> m_launcherPIDs; // pid -> WM_CLASS class name
    QSet<xcb_window_t> m_launcherWindows;
    std::vector<LaunchHandler> m_launchHandlers;
};

} // namespace orvane::x11
