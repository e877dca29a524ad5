#include "Platform/X11/X11SecureInput.h"

#include "Platform/X11/WindowIdentity.h"

#include <cstdlib>

namespace orvane::x11 {

bool X11SecureInput::isEnabled()
{
    xcb_connection_t* c = m_x.raw();
    // The probe: a grab answered AlreadyGrabbed or Frozen means another
    // client holds the keyboard. The ungrab goes out in the same flush, so
    // when the grab succeeds it lasts no longer than the server takes to
    // read the next request.
    const xcb_grab_keyboard_cookie_t cookie = xcb_grab_keyboard(c, 0, m_x.root(), XCB_CURRENT_TIME,
                                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_flush(c);
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(c, cookie, nullptr);
    const bool grabbed = reply
        && (reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED || reply->status == XCB_GRAB_STATUS_FROZEN);
    std::free(reply);
    if (grabbed)
        return true;

    const std::optional<std::uint32_t> active =
        X11Connection::card32(m_x.read(m_x.root(), m_x.atoms().netActiveWindow, 4), XCB_ATOM_WINDOW);
    if (!active || *active == XCB_WINDOW_NONE)
        return false;
    const std::optional<X11Connection::Property> cls = m_x.read(*active, XCB_ATOM_WM_CLASS, kMaxPropertyBytes);
    if (!cls || cls->truncated || cls->format != 8)
        return false;
    return isPasswordPrompt(parseWmClass(cls->value));
}

} // namespace orvane::x11
