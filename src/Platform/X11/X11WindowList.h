#pragma once

#include "Platform/EventPump.h"
#include "Platform/WindowList.h"
#include "Platform/X11/X11Connection.h"

#include <QByteArray>

#include <memory>
#include <mutex>

namespace orvane::x11 {

// The mapped top-level windows: the window manager's clients and the
// windows it does not manage (override-redirect launchers and menus), with
// their owner process (as the server names it) and _NET_WM_WINDOW_OPACITY.
// Desktop windows are left out. Safe from any thread: it has its own X
// connection, used under a lock.
//
// The change count follows the server's notices on that connection: windows
// mapped, unmapped, destroyed or reparented on the root, the client list,
// and the owner, opacity and type of, and the mapping of, every window a
// read has seen on screen. The notices are read on the main loop, and by a
// read itself.
class X11WindowList final : public WindowList {
public:
    // On the main thread: the notices are read from its loop.
    static std::unique_ptr<X11WindowList> connect(const QByteArray& display, QString* error);
    ~X11WindowList() override;
    std::optional<QList<WindowInfo>> onScreenWindows() override;
    ChangeCount changeCount() override { return m_changes; }

private:
    explicit X11WindowList(std::unique_ptr<X11Connection> x);
    bool drain(EventPump::Drain how);
    void note(const xcb_generic_event_t* event);

    std::mutex m_mutex;
    std::unique_ptr<X11Connection> m_x;
    std::shared_ptr<std::atomic<std::uint64_t>> m_changes = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::unique_ptr<EventPump> m_pump;
};

} // namespace orvane::x11
