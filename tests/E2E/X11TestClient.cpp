/*
 * Drives an X server over a single xcb connection so tests can create windows, switch the active
 * window, paste selections, change the keyboard group and pose as a window manager. Most
 * operations go through atom() and setProperty(), and reads go through small request-and-reply
 * helpers that free what xcb allocates. Changes are either flushed without waiting or confirmed
 * with a round trip, and pollUntil() covers effects that depend on another client. The connection,
 * the root window, the reusable paste window and the newest created window are shared between
 * calls, so ok() should hold before anything else is used.
 */
#include "E2E/X11TestClient.h"

// xkb.h uses `explicit` as a plain C identifier, which is a C++ keyword, so it is renamed for the
// length of that include only.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xcb/res.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace orvane::testing {

namespace {

// Tests the predicate about every 5 ms. A predicate that blocks can overrun the deadline, because
// the time is checked only between calls.
template <typename Predicate>
bool pollUntil(int timeoutMs, Predicate predicate)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (predicate())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last try after the deadline, so a timeout of 0 still tests once and a change during the
    // final sleep is not missed.
    return predicate();
}

} // namespace

X11TestClient::X11TestClient(const QByteArray& display)
{
    // xcb_connect returns an error object rather than null on failure, so the destructor can
    // disconnect in either case.
    m_c = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(m_c))
        return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    // The server refuses other XKB requests from a client that has not negotiated the extension,
    // so group() and lockGroup() depend on this exchange.
    std::free(xcb_xkb_use_extension_reply(m_c, xcb_xkb_use_extension(m_c, 1, 0), nullptr));
}

X11TestClient::~X11TestClient()
{
    xcb_disconnect(m_c);
}

bool X11TestClient::ok() const
{
    return m_c && !xcb_connection_has_error(m_c) && m_root != XCB_WINDOW_NONE;
}

// Only starts the paste: the selection owner answers later with an event that pastedSelection()
// picks up. The requesting window is made once and reused by later calls.
void X11TestClient::requestSelection(const QByteArray& selection, const QByteArray& target)
{
    if (m_pasteWindow == XCB_WINDOW_NONE) {
        m_pasteWindow = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_pasteWindow, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    xcb_convert_selection(m_c, m_pasteWindow, atom(selection), atom(target), atom("ORVANE_TEST_PASTE"),
                          XCB_CURRENT_TIME);
    xcb_flush(m_c);
}

// Never waits for an event, so callers poll it. An outer nullopt means no answer yet, an inner
// nullopt means the conversion was refused or the data could not be read, and a value holds the
// pasted bytes with their format and type name. Other queued events are discarded on the way.
std::optional<std::optional<RawProperty>> X11TestClient::pastedSelection()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
        // The owner delivers this event through SendEvent, which sets the top bit of the type; the
        // mask removes it before comparing.
        const bool answer = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
        const xcb_atom_t property = answer ? reinterpret_cast<xcb_selection_notify_event_t*>(event)->property
                                           : xcb_atom_t(XCB_ATOM_NONE);
        std::free(event);
        if (!answer)
            continue;
        if (property == XCB_ATOM_NONE)
            return std::optional<RawProperty>();
        // The 1 asks the server to delete the property once it is read to the end. The length
        // counts 4-byte units, so 1 << 20 allows up to 4 MiB.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 1, m_pasteWindow, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
        if (!reply)
            return std::optional<RawProperty>();
        RawProperty out;
        out.format = reply->format;
        out.value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        xcb_get_atom_name_reply_t* name = xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, reply->type), nullptr);
        if (name)
            out.type = QByteArray(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name));
        std::free(name);
        std::free(reply);
        return std::optional<RawProperty>(out);
    }
    return std::nullopt;
}

QString X11TestClient::windowManagerReport()
{
    QString out;
    if (xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, m_newest), nullptr)) {
        out += QStringLiteral("newest window 0x%1 map_state=%2 (0 unmapped, 2 viewable)\n")
                   .arg(m_newest, 0, 16)
                   .arg(attributes->map_state);
        std::free(attributes);
    }
    const xcb_window_t wm = rootWindowProperty("_NET_SUPPORTING_WM_CHECK");
    xcb_res_client_id_spec_t spec{wm, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    // Stays 0 in the report unless the server replies and the first entry carries exactly one
    // 32-bit value.
    std::uint32_t pid = 0;
    if (xcb_res_query_client_ids_reply_t* ids =
            xcb_res_query_client_ids_reply(m_c, xcb_res_query_client_ids(m_c, 1, &spec), nullptr)) {
        xcb_res_client_id_value_iterator_t it = xcb_res_query_client_ids_ids_iterator(ids);
        if (it.rem > 0 && xcb_res_client_id_value_value_length(it.data) == 1)
            pid = *xcb_res_client_id_value_value(it.data);
        std::free(ids);
    }
    out += QStringLiteral("window manager check window 0x%1 held by pid %2\n").arg(wm, 0, 16).arg(pid);
    return out;
}

// Creates the atom if it does not exist yet. Each call is a blocking round trip, and failure gives
// XCB_ATOM_NONE.
xcb_atom_t X11TestClient::atom(const QByteArray& name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_c, xcb_intern_atom(m_c, 0, static_cast<std::uint16_t>(name.size()), name.constData()), nullptr);
    const xcb_atom_t out = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return out;
}

void X11TestClient::setProperty(xcb_window_t window, const RawProperty& property)
{
    // The protocol counts elements, not bytes: a 4-byte window id with format 32 gives 4 / 4 = 1,
    // while format 8 text gives its byte length. The format must be 8, 16 or 32, since 0 would
    // divide by zero.
    const int unit = property.format / 8;
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, atom(property.name), atom(property.type),
                        property.format, static_cast<std::uint32_t>(property.value.size() / unit),
                        property.value.constData());
    xcb_flush(m_c);
}

// Announces a window manager by the EWMH convention: the root and the check window both name the
// check window. It does not manage windows or keep a client list, so windows made meanwhile belong
// in createUnmanagedWindow().
bool X11TestClient::actAsWindowManager(const QByteArray& name)
{
    const xcb_window_t check = xcb_generate_id(m_c);
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, check, m_root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const QByteArray id(reinterpret_cast<const char*>(&check), 4);
    setProperty(check, {"_NET_SUPPORTING_WM_CHECK", "WINDOW", 32, id});
    setProperty(check, {"_NET_WM_NAME", "UTF8_STRING", 8, name});
    // Set last, so a client that follows the root property finds the check window already
    // complete.
    setProperty(m_root, {"_NET_SUPPORTING_WM_CHECK", "WINDOW", 32, id});
    sync();
    return ok();
}

xcb_window_t X11TestClient::createUnmanagedWindow(const WindowSpec& spec)
{
    // A negative timeout tells createWindow() not to wait for the client list.
    return createWindow(spec, -1);
}

// Writes the root property directly, as a window manager would; activate() instead asks the
// running one to do it.
void X11TestClient::setFront(xcb_window_t window)
{
    setProperty(m_root, {"_NET_ACTIVE_WINDOW", "WINDOW", 32, QByteArray(reinterpret_cast<const char*>(&window), 4)});
}

// Makes each window active and destroys it at once, so a client reacting to the property change
// may find the window gone. The returned id is the last window, already destroyed, or
// XCB_WINDOW_NONE for a count of 0 or less.
xcb_window_t X11TestClient::storm(int count)
{
    // Looked up before the loop because a round trip per pass would break up the burst of
    // requests.
    const xcb_atom_t active = atom("_NET_ACTIVE_WINDOW");
    xcb_window_t window = XCB_WINDOW_NONE;
    for (int i = 0; i < count; ++i) {
        window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(m_c, window);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, active, XCB_ATOM_WINDOW, 32, 1, &window);
        xcb_destroy_window(m_c, window);
    }
    xcb_flush(m_c);
    return window;
}

void X11TestClient::sync()
{
    // The server handles one client's requests in order, so this reply proves that all earlier
    // ones were processed, which a flush alone does not.
    std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
}

// Returns XCB_WINDOW_NONE if the window is not listed as managed in time, but the window still
// exists and stays m_newest.
xcb_window_t X11TestClient::createWindow(const WindowSpec& spec, int timeoutMs)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    const xcb_window_t window = xcb_generate_id(m_c);
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, window, m_root, 10, 10, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const QByteArray title = spec.title.toUtf8();
    setProperty(window, {"_NET_WM_NAME", "UTF8_STRING", 8, title});
    // WM_CLASS holds two strings, each ended by a zero byte: "a" and "B" become the four bytes a,
    // 0, B, 0.
    if (spec.wmClass)
        setProperty(window, {"WM_CLASS", "STRING", 8, spec.wmClass->first + '\0' + spec.wmClass->second + '\0'});
    if (spec.gtkApplicationID)
        setProperty(window, {"_GTK_APPLICATION_ID", "UTF8_STRING", 8, *spec.gtkApplicationID});
    if (spec.kdeDesktopFile)
        setProperty(window, {"_KDE_NET_WM_DESKTOP_FILE", "UTF8_STRING", 8, *spec.kdeDesktopFile});
    if (spec.pid) {
        const std::uint32_t pid = *spec.pid;
        setProperty(window, {"_NET_WM_PID", "CARDINAL", 32, QByteArray(reinterpret_cast<const char*>(&pid), 4)});
    }
    // Applied after the named fields, so a raw entry with the same property name replaces the
    // earlier value.
    for (const RawProperty& property : spec.raw)
        setProperty(window, property);
    // Mapped only after the properties are set, so whoever reacts to the mapping can already read
    // them.
    xcb_map_window(m_c, window);
    xcb_flush(m_c);
    m_newest = window;
    if (timeoutMs < 0) {
        sync(); // unmanaged: mapped is all there is to wait for
        return window;
    }
    if (!pollUntil(timeoutMs, [&] { return isManaged(window); }))
        return XCB_WINDOW_NONE;
    return window;
}

void X11TestClient::destroyWindow(xcb_window_t window)
{
    xcb_destroy_window(m_c, window);
    xcb_flush(m_c);
}

bool X11TestClient::isManaged(xcb_window_t window)
{
    // Reads at most 4096 window ids. A missing property has length 0, which counts as not managed.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096), nullptr);
    bool found = false;
    if (reply) {
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i)
            found = windows[i] == window;
    }
    std::free(reply);
    return found;
}

void X11TestClient::activate(xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("_NET_ACTIVE_WINDOW");
    // In EWMH, source 2 marks a request from a pager or direct user action, which window managers
    // tend to honour more readily than one from an ordinary application.
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // Sent to the root with the substructure masks so that the window manager, which selects them
    // there, receives it.
    xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_c);
}

xcb_window_t X11TestClient::activeWindow()
{
    return rootWindowProperty("_NET_ACTIVE_WINDOW");
}

xcb_window_t X11TestClient::rootWindowProperty(const QByteArray& name)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, m_root, atom(name), XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t out = XCB_WINDOW_NONE;
    // A missing property or one of another type comes back with no value, so the result stays
    // XCB_WINDOW_NONE.
    if (reply && xcb_get_property_value_length(reply) == 4)
        std::memcpy(&out, xcb_get_property_value(reply), 4);
    std::free(reply);
    return out;
}

bool X11TestClient::waitActive(xcb_window_t window, int timeoutMs)
{
    return pollUntil(timeoutMs, [&] { return activeWindow() == window; });
}

int X11TestClient::group()
{
    xcb_xkb_get_state_reply_t* state = xcb_xkb_get_state_reply(m_c, xcb_xkb_get_state(m_c, XCB_XKB_ID_USE_CORE_KBD), nullptr);
    // Groups count from 0, so -1 is free to mean that no state was returned.
    const int out = state ? state->group : -1;
    std::free(state);
    return out;
}

void X11TestClient::lockGroup(int group)
{
    xcb_xkb_latch_lock_state(m_c, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, static_cast<std::uint8_t>(group), 0, 0, 0);
    xcb_flush(m_c);
    // Waits for a reply so the group is already locked when this returns and a following group()
    // sees it.
    std::free(xcb_xkb_get_state_reply(m_c, xcb_xkb_get_state(m_c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
}

bool X11TestClient::grabKeyboard()
{
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
        m_c, xcb_grab_keyboard(m_c, 0, m_root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    // A reply alone is not success: the status also reports cases such as another client holding
    // the grab.
    const bool ok = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return ok;
}

void X11TestClient::ungrabKeyboard()
{
    // A round trip: the grab is gone for every client once this returns.
    xcb_ungrab_keyboard(m_c, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
}

} // namespace orvane::testing
