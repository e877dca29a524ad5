#pragma once

#include "Platform/NonCopyable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace orvane::x11 {

// One connection to the X server with the atoms the backend reads. Not
// thread-safe by itself: each user keeps it on one thread or guards it.
class X11Connection : NonCopyable {
public:
    struct Atoms {
        xcb_atom_t utf8String = XCB_ATOM_NONE;
        xcb_atom_t netSupportingWmCheck = XCB_ATOM_NONE;
        xcb_atom_t netWmName = XCB_ATOM_NONE;
        xcb_atom_t netActiveWindow = XCB_ATOM_NONE;
        xcb_atom_t netClientList = XCB_ATOM_NONE;
        xcb_atom_t netWmPid = XCB_ATOM_NONE;
        xcb_atom_t netWmWindowType = XCB_ATOM_NONE;
        xcb_atom_t netWmWindowTypeNormal = XCB_ATOM_NONE;
        xcb_atom_t netWmWindowTypeDesktop = XCB_ATOM_NONE;
        xcb_atom_t netWmState = XCB_ATOM_NONE;
        xcb_atom_t netWmStateSkipTaskbar = XCB_ATOM_NONE;
        xcb_atom_t netWmWindowOpacity = XCB_ATOM_NONE;
        xcb_atom_t gtkApplicationID = XCB_ATOM_NONE;
        xcb_atom_t kdeDesktopFile = XCB_ATOM_NONE;
    };

    // A property as the server holds it. `truncated` when the value is
    // longer than what was asked for.
    struct Property {
        xcb_atom_t type = XCB_ATOM_NONE;
        std::uint8_t format = 0;
        QByteArray value;
        bool truncated = false;
    };

    // Connects to `display` (empty: $DISPLAY). Nothing, with a reason, when
    // the server cannot be reached.
    static std::unique_ptr<X11Connection> open(const QByteArray& display, QString* error);
    ~X11Connection();

    xcb_connection_t* raw() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    const Atoms& atoms() const { return m_atoms; }
    bool hasError() const { return xcb_connection_has_error(m_connection) != 0; }
    // Which display this is, for log lines (":1").
    QString displayName() const { return m_displayName; }

    // Sends a property read without waiting; take() collects it. Reading in
    // two steps lets a caller ask for many properties in one round trip.
    xcb_get_property_cookie_t request(xcb_window_t window, xcb_atom_t property, int maxBytes) const;
    // Nothing when the window is gone or the property is not set.
    std::optional<Property> take(xcb_get_property_cookie_t cookie) const;
    std::optional<Property> read(xcb_window_t window, xcb_atom_t property, int maxBytes) const;

    // A single 32-bit value of the given type (CARDINAL, WINDOW, ...).
    static std::optional<std::uint32_t> card32(const std::optional<Property>& property, xcb_atom_t type);
    // A list of 32-bit values of the given type.
    static QList<std::uint32_t> card32List(const std::optional<Property>& property, xcb_atom_t type);

    // The name of the EWMH window manager, when one answers
    // _NET_SUPPORTING_WM_CHECK as the standard asks; nothing otherwise.
    std::optional<QString> windowManagerName() const;
    // The process that owns the window's client connection (X-Resource
    // extension); 0 when the server cannot tell.
    std::int32_t clientPID(xcb_window_t window) const;
    // The same in two steps, as request() and take(). A cookie must be taken.
    struct ClientPIDCookie {
        unsigned int sequence = 0;
        bool sent = false;
    };
    ClientPIDCookie requestClientPID(xcb_window_t window) const;
    std::int32_t takeClientPID(ClientPIDCookie cookie) const;
    // Whether the server can name the process behind a window at all.
    bool knowsClientPIDs() const { return m_hasRes; }

private:
    X11Connection(xcb_connection_t* connection, int screen, QString displayName);

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    Atoms m_atoms;
    QString m_displayName;
    bool m_hasRes = false;
};

} // namespace orvane::x11
