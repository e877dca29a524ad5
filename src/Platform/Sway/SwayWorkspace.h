#pragma once

#include "Platform/Sway/SwayConnection.h"
#include "Platform/SystemServices.h"
#include "Platform/WindowList.h"
#include "Platform/Workspace.h"

#include <QHash>
#include <QSet>

#include <chrono>
#include <mutex>
#include <vector>

namespace orvane::sway {

using LogSink = std::function<void(const QString&)>;

// The workspace of a sway session, from its IPC: the front application
// follows `window` focus events (they carry the window's pid and app_id, or
// its X class for XWayland windows) and `workspace` events (an empty
// workspace in front means nothing is); running applications come from the
// tree. Launchers that open ordinary windows are reported under the
// overlay's bundle id. Main thread only.
class SwayWorkspace final : public Workspace {
public:
    // Connects to the IPC socket at `socket`. Nothing, with the reason in
    // `error`, when sway does not answer there.
    static std::unique_ptr<SwayWorkspace> connect(const QString& socket, LogSink log, QString* error);
    ~SwayWorkspace() override;

    // Called once, on the main thread, when sway goes away.
    void setConnectionLostHandler(std::function<void()> handler) { m_onLost = std::move(handler); }
    // "sway 1.7" as sway names itself.
    QString compositorName() const { return m_name; }
    // When the newest focus change arrived (steady clock), for measurements.
    std::chrono::steady_clock::time_point lastActivationEventAt() const { return m_lastActivationEventAt; }
    // The process of the window with keyboard focus, asked of sway now; 0
    // when none can be named.
    std::int32_t keyFocusProcessID();
    // Whether the window with keyboard focus is a known password prompt.
    bool focusedWindowIsPasswordPrompt() const;
    // Moves with every change of the windows (new, closed, moved, shown,
    // hidden), for the window list.
    std::shared_ptr<std::atomic<std::uint64_t>> changeCounter() const { return m_changes; }

    std::optional<RunningApp> frontmostApplication() override { return m_front; }
    bool canObserveFrontApplication() override { return !m_events->broken(); }
    QList<RunningApp> runningApplications() override;
    QList<RunningApp> runningApplications(const QString& bundleID) override;
    bool addLaunchHandler(const QString& bundleID, LaunchHandler handler) override;
    void addActivationHandler(ActivationHandler handler) override { m_handlers.push_back(std::move(handler)); }
    std::optional<QString> applicationLocation(const QString& bundleID) override;
    bool activate(const RunningApp& app) override;
    void activateSelf() override;
    void openApplication(const QString& location, OpenCompletion completion) override;
    bool openURL(const QUrl& url) override;
    DesktopLimits limits() override;

private:
    SwayWorkspace(std::unique_ptr<SwayConnection> commands, std::unique_ptr<SwayConnection> events, LogSink log);
    void onEvent(const Message& message);
    void lost();
    void focusChanged(const View& view);
    void noteView(const View& view);
    void clearFront();
    std::optional<QList<View>> tree();

    std::unique_ptr<SwayConnection> m_commands;
    std::unique_ptr<SwayConnection> m_events;
    LogSink m_log;
    QString m_name;
    std::function<void()> m_onLost;
    bool m_lost = false;
    x11::DesktopEntries m_entries;
    std::vector<ActivationHandler> m_handlers;
    std::vector<LaunchHandler> m_launchHandlers;
    std::shared_ptr<std::atomic<std::uint64_t>> m_changes = std::make_shared<std::atomic<std::uint64_t>>(0);

    std::optional<RunningApp> m_front;
    std::int64_t m_frontID = 0;
    // The window with keyboard focus, launchers included.
    std::optional<wayland::WaylandWindow> m_focused;
    std::chrono::steady_clock::time_point m_lastActivationEventAt;
    QHash<std::int64_t, std::int32_t> m_pidByView;

    QStringList m_launcherNames;
    QHash<std::int32_t, QString> m_launcherPIDs; // pid -> app_id or class
};

// Secure input on sway: only a known password prompt with keyboard focus can
// be seen; keyboard grabs and lock screens cannot.
class SwaySecureInput final : public SecureEventInput {
public:
    explicit SwaySecureInput(SwayWorkspace& workspace) : m_workspace(workspace) {}
    bool isEnabled() override { return m_workspace.focusedWindowIsPasswordPrompt(); }

private:
    SwayWorkspace& m_workspace;
};

// The visible windows of sway's tree with their processes. Safe from any
// thread: it has its own IPC connection, used under a lock; its change count
// is the workspace's, which moves with every window and workspace event.
class SwayWindowList final : public WindowList {
public:
    static std::unique_ptr<SwayWindowList> connect(const QString& socket, const SwayWorkspace& workspace,
                                                   QString* error);
    std::optional<QList<WindowInfo>> onScreenWindows() override;
    ChangeCount changeCount() override { return m_changes; }

private:
    SwayWindowList(std::unique_ptr<SwayConnection> connection, ChangeCount changes)
        : m_connection(std::move(connection))
        , m_changes(std::move(changes))
    {
    }
    std::mutex m_mutex;
    std::unique_ptr<SwayConnection> m_connection;
    ChangeCount m_changes;
};

} // namespace orvane::sway
