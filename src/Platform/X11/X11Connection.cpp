/*
 * Wraps one XCB connection: open() connects, and the constructor finds the root window, the atoms
 * and the X-Resource version before a caller gets the object. Property and process id reads come
 * in two halves, a request that does not wait for its reply and a take that does, so several can
 * be sent before the first is collected. Properties come back as bytes with their type and format,
 * which card32() and card32List() check before decoding. The destructor closes the connection, so
 * the pointer from raw() must not outlive the object.
 */
#include "Platform/X11/X11Connection.h"

#include "Platform/X11/X11Properties.h"

#include <xcb/res.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace orvane::x11 {

namespace {

// libxcb hands replies over as malloc'ed memory for the caller to free. A failed request gives
// null, for which unique_ptr skips the deleter.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> own(T* reply)
{
    return {reply, &std::free};
}

} // namespace

std::unique_ptr<X11Connection> X11Connection::open(const QByteArray& display, QString* error)
{
    int screen = 0;
    xcb_connection_t* c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen);
    const QString name = display.isEmpty() ? qEnvironmentVariable("DISPLAY") : QString::fromLocal8Bit(display);
    // xcb_connect() returns a connection object even on failure, and that one has to be
    // disconnected too.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        if (error)
            *error = QStringLiteral("cannot connect to the X display %1").arg(name);
        return nullptr;
    }
    return std::unique_ptr<X11Connection>(new X11Connection(c, screen, name));
}

X11Connection::X11Connection(xcb_connection_t* connection, int screen, QString displayName)
    : m_connection(connection)
    , m_displayName(std::move(displayName))
{
    // Roots are listed in screen order: for ":0.1" `screen` is 1, and one step leads to the second
    // root.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screen && it.rem > 0; ++i)
        xcb_screen_next(&it);
    m_root = it.data ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);

    const std::pair<xcb_atom_t*, const char*> names[] = {
        {&m_atoms.utf8String, "UTF8_STRING"},
        {&m_atoms.netSupportingWmCheck, "_NET_SUPPORTING_WM_CHECK"},
        {&m_atoms.netWmName, "_NET_WM_NAME"},
        {&m_atoms.netActiveWindow, "_NET_ACTIVE_WINDOW"},
        {&m_atoms.netClientList, "_NET_CLIENT_LIST"},
        {&m_atoms.netWmPid, "_NET_WM_PID"},
        {&m_atoms.netWmWindowType, "_NET_WM_WINDOW_TYPE"},
        {&m_atoms.netWmWindowTypeNormal, "_NET_WM_WINDOW_TYPE_NORMAL"},
        {&m_atoms.netWmWindowTypeDesktop, "_NET_WM_WINDOW_TYPE_DESKTOP"},
        {&m_atoms.netWmState, "_NET_WM_STATE"},
        {&m_atoms.netWmStateSkipTaskbar, "_NET_WM_STATE_SKIP_TASKBAR"},
        {&m_atoms.netWmWindowOpacity, "_NET_WM_WINDOW_OPACITY"},
        {&m_atoms.gtkApplicationID, "_GTK_APPLICATION_ID"},
        {&m_atoms.kdeDesktopFile, "_KDE_NET_WM_DESKTOP_FILE"},
    };
    // All requests go out before the first reply is awaited, so 14 atoms cost about one round trip
    // instead of 14. cookies[i] belongs to names[i], so both loops must keep the order; an atom
    // whose lookup fails stays XCB_ATOM_NONE.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const auto& [slot, atomName] : names)
        cookies.push_back(
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(atomName)), atomName));
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        if (const auto reply = own(xcb_intern_atom_reply(m_connection, cookies[i], nullptr)))
            *names[i].first = reply->atom;
    }
    // This reply belongs to the connection and must not be freed, so it is not wrapped in own().
    const xcb_query_extension_reply_t* res = xcb_get_extension_data(m_connection, &xcb_res_id);
    if (res && res->present) {
        const auto version = own(xcb_res_query_version_reply(m_connection, xcb_res_query_version(m_connection, 1, 2), nullptr));
        // Asking for client ids needs version 1.2: a server with 1.1 is turned down, 1.2 and 2.0
        // pass.
        m_hasRes = version && (version->server_major > 1 || (version->server_major == 1 && version->server_minor >= 2));
    }
}

X11Connection::~X11Connection()
{
    xcb_disconnect(m_connection);
}

xcb_get_property_cookie_t X11Connection::request(xcb_window_t window, xcb_atom_t property, int maxBytes) const
{
    // The protocol counts the length in 4-byte units whatever the format, rounded up here: 5 bytes
    // ask for 2 units, so up to 3 bytes more than maxBytes can come back.
    const std::uint32_t longs = static_cast<std::uint32_t>((maxBytes + 3) / 4);
    return xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs);
}

std::optional<X11Connection::Property> X11Connection::take(xcb_get_property_cookie_t cookie) const
{
    xcb_generic_error_t* error = nullptr;
    const auto reply = own(xcb_get_property_reply(m_connection, cookie, &error));
    std::free(error); // BadWindow: the window went away meanwhile.
    // An unset property is not an error but a reply of type None. One that is set to an empty
    // value does come back, with `value` empty.
    if (!reply || reply->type == XCB_ATOM_NONE)
        return std::nullopt;
    Property out;
    out.type = reply->type;
    out.format = reply->format;
    // With 4096 bytes asked for, a 5000-byte value leaves 904 here and counts as truncated.
    out.truncated = reply->bytes_after > 0;
    out.value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    return out;
}

std::optional<X11Connection::Property> X11Connection::read(xcb_window_t window, xcb_atom_t property,
                                                           int maxBytes) const
{
    return take(request(window, property, maxBytes));
}

std::optional<std::uint32_t> X11Connection::card32(const std::optional<Property>& property, xcb_atom_t type)
{
    // Reads ask for any type, so type and format are checked here. A value longer than 4 bytes is
    // accepted and its first entry taken.
    if (!property || property->type != type || property->format != 32 || property->value.size() < 4)
        return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, property->value.constData(), sizeof value);
    return value;
}

// An empty list and a property of the wrong type or format give the same empty result. `truncated`
// is not looked at, so a caller that needs the whole list must check it.
QList<std::uint32_t> X11Connection::card32List(const std::optional<Property>& property, xcb_atom_t type)
{
    QList<std::uint32_t> out;
    if (!property || property->type != type || property->format != 32)
        return out;
    const qsizetype count = property->value.size() / 4;
    if (count == 0)
        return out;
    out.resize(count);
    std::memcpy(out.data(), property->value.constData(), static_cast<std::size_t>(count) * 4);
    return out;
}

std::optional<QString> X11Connection::windowManagerName() const
{
    const std::optional<std::uint32_t> check = card32(read(m_root, m_atoms.netSupportingWmCheck, 4), XCB_ATOM_WINDOW);
    if (!check || *check == XCB_WINDOW_NONE)
        return std::nullopt;
    // The child must point at itself, or the root's value is stale (the
    // window manager that set it is gone).
    const std::optional<std::uint32_t> self = card32(read(*check, m_atoms.netSupportingWmCheck, 4), XCB_ATOM_WINDOW);
    if (!self || *self != *check)
        return std::nullopt;
    const std::optional<Property> name = read(*check, m_atoms.netWmName, kMaxPropertyBytes);
    if (name && name->type == m_atoms.utf8String && !name->truncated) {
        if (std::optional<QString> text = decodeUtf8(name->value)) {
            if (std::optional<QString> clean = displayNameFrom(*text))
                return clean;
        }
    }
    // A window manager answered but its name is unset, cut off, not UTF-8 or blank. It still gets
    // a value, since nothing means that no manager is there.
    return QStringLiteral("unnamed window manager");
}

X11Connection::ClientPIDCookie X11Connection::requestClientPID(xcb_window_t window) const
{
    if (!m_hasRes)
        return {};
    xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    // The sequence number is all that takeClientPID() needs to rebuild the XCB cookie. `sent`
    // tells it apart from the empty cookie above, for which there is no reply to wait for.
    return {xcb_res_query_client_ids(m_connection, 1, &spec).sequence, true};
}

std::int32_t X11Connection::takeClientPID(ClientPIDCookie cookie) const
{
    if (!cookie.sent)
        return 0;
    const auto reply = own(xcb_res_query_client_ids_reply(m_connection, xcb_res_query_client_ids_cookie_t{cookie.sequence}, nullptr));
    if (!reply)
        return 0;
    for (xcb_res_client_id_value_iterator_t it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem > 0;
         xcb_res_client_id_value_next(&it)) {
        if (!(it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)
            || xcb_res_client_id_value_value_length(it.data) < 1)
            continue;
        const std::uint32_t pid = *xcb_res_client_id_value_value(it.data);
        // The result is signed: 0x80000000 would turn negative, so it is passed over like 0 and
        // the next entry is tried.
        if (pid > 0 && pid <= 0x7fffffff)
            return static_cast<std::int32_t>(pid);
    }
    return 0;
}

std::int32_t X11Connection::clientPID(xcb_window_t window) const
{
    return takeClientPID(requestClientPID(window));
}

} // namespace orvane::x11
