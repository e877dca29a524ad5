#pragma once

#include "Platform/WindowList.h"
#include "Platform/X11/X11Connection.h"

#include <QByteArray>

#include <memory>
#include <mutex>

namespace orvane::x11 {

// The mapped top-level windows: the window manager's clients and the
// windows it does not manage (override-redirect launchers and menus), with
// their owner process and _NET_WM_WINDOW_OPACITY. Desktop windows are left
// out. Safe from any thread: it has its own X connection, used under a lock.
class X11WindowList final : public WindowList {
public:
    static std::unique_ptr<X11WindowList> connect(const QByteArray& display, QString* error);
    std::optional<QList<WindowInfo>> onScreenWindows() override;

private:
    explicit X11WindowList(std::unique_ptr<X11Connection> x) : m_x(std::move(x)) {}

    std::mutex m_mutex;
    std::unique_ptr<X11Connection> m_x;
};

} // namespace orvane::x11
