#pragma once

#include "Platform/Sway/SwayConnection.h"
#include "Platform/Wayland/WaylandWorkspace.h"
#include "Platform/WindowList.h"

#include <QHash>
#include <QSet>

#include <mutex>

namespace orvane::sway {

using wayland::LogSink;

// The workspace of a sway session, from its IPC: the front application
// follows `window` focus events (they carry the window's pid and app_id, or
// its X class for XWayland windows) and `workspace` events (an empty
// workspace in front means nothing is); running applications come from the
// tree. Launchers that open ordinary windows are reported under the
// overlay's bundle id. Main thread only.
class SwayWorkspace final : public wayland::WaylandWorkspace {
public:
    // Connects to the IPC socket at `socket`. Nothing, with the reason in
    // `error`, when sway does not answer there.
    static std::unique_ptr<SwayWorkspace> connect(const QString& socket, LogSink log, QString* error);
    ~SwayWorkspace() override;

    // Called once, on the main thread, when sway goes away.
    void setConnectionLostHandler(std::function<void()> handler) { m_onLost = std::move(handler); }
    // "sway 1.7" as sway names itself.
    QString compositorName() const { return m_name; }
    // The process of the window with keyboard focus, asked of sway now; 0
    // when none can be named.
    std::int32_t keyFocusProcessID();
    // Moves with every change of the windows (new, closed, moved, shown,
    // hidden), for the window list.
    std::shared_ptr<std::atomic<std::uint64_t>> changeCounter() const { return m_changes; }

    bool canObserveFrontApplication() override { return !m_events->broken(); }
    bool activate(const RunningApp& app) override;
    void activateSelf() override;
    DesktopLimits limits() override;

protected:
    QList<wayland::WaylandWindow> openWindows() override;

private:
    SwayWorkspace(std::unique_ptr<SwayConnection> commands, std::unique_ptr<SwayConnection> events, LogSink log);
    void onEvent(const Message& message);
    void lost();
    void focusChanged(const View& view);
    std::optional<QList<View>> tree();

    std::unique_ptr<SwayConnection> m_commands;
    std::unique_ptr<SwayConnection> m_events;
    QString m_name;
    std::function<void()> m_onLost;
    bool m_lost = false;
    std::shared_ptr<std::atomic<std::uint64_t>> m_changes = std::make_shared<std::atomic<std::uint64_t>>(0);
    // The container of the front window.
    std::int64_t m_frontID = 0;
    QHash<std::int64_t, std::int32_t> m_pidByView;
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
