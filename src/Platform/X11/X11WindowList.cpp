#include "Platform/X11/X11WindowList.h"

#include "Platform/XcbEvents.h"

#include <cstdlib>
#include <vector>

namespace orvane::x11 {

std::unique_ptr<X11WindowList> X11WindowList::connect(const QByteArray& display, QString* error)
{
    std::unique_ptr<X11Connection> x = X11Connection::open(display, error);
    if (!x)
        return nullptr;
    return std::unique_ptr<X11WindowList>(new X11WindowList(std::move(x)));
}

X11WindowList::X11WindowList(std::unique_ptr<X11Connection> x)
    : m_x(std::move(x))
{
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_x->raw(), m_x->root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_x->raw());
    m_pump = std::make_unique<EventPump>(xcb_get_file_descriptor(m_x->raw()), [this](EventPump::Drain how) { return drain(how); });
}

X11WindowList::~X11WindowList() = default;

// No lock: xcb takes its own for reading events, and nothing else here is
// touched. A read in progress on another thread is not held up, and a read
// takes the notices its own waits brought in through here too.
bool X11WindowList::drain(EventPump::Drain how)
{
    while (xcb_generic_event_t* event = nextEvent(m_x->raw(), how)) {
        note(event);
        std::free(event);
    }
    return !m_x->hasError();
}

void X11WindowList::note(const xcb_generic_event_t* event)
{
    const X11Connection::Atoms& a = m_x->atoms();
    switch (event->response_type & 0x7f) {
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_REPARENT_NOTIFY:
        break;
    case XCB_PROPERTY_NOTIFY: {
        const xcb_atom_t atom = reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom;
        if (atom == a.netClientList || atom == a.netWmPid || atom == a.netWmWindowOpacity
            || atom == a.netWmWindowType)
            break;
        return; // the front window, user times, titles: no bearing on the list
    }
    default:
        return; // moves and restacking, and errors about windows already gone
    }
    m_changes->fetch_add(1);
}

std::optional<QList<WindowInfo>> X11WindowList::onScreenWindows()
{
    const std::lock_guard lock(m_mutex);
    if (m_x->hasError())
        return std::nullopt;
    xcb_connection_t* c = m_x->raw();
    const X11Connection::Atoms& a = m_x->atoms();

    // Candidates: every managed client, and the root's own children that
    // bypass the window manager.
    const auto clientsCookie = m_x->request(m_x->root(), a.netClientList, 16384);
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(c, m_x->root());
    std::vector<xcb_window_t> candidates;
    for (const std::uint32_t window : X11Connection::card32List(m_x->take(clientsCookie), XCB_ATOM_WINDOW))
        candidates.push_back(window);
    const std::size_t managed = candidates.size();
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, treeCookie, nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        candidates.insert(candidates.end(), children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
    } else {
        return std::nullopt;
    }

    std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
    attributeCookies.reserve(candidates.size());
    for (const xcb_window_t window : candidates)
        attributeCookies.push_back(xcb_get_window_attributes(c, window));
    struct Visible {
        xcb_window_t window;
        xcb_get_property_cookie_t pid, opacity, type;
        X11Connection::ClientPIDCookie owner;
    };
    std::vector<Visible> visible;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(c, attributeCookies[i], nullptr);
        const bool keep = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE
            && (i < managed || attributes->override_redirect);
        std::free(attributes);
        if (!keep)
            continue;
        const xcb_window_t window = candidates[i];
        // Asked before its properties are read, so that any later change is
        // reported: its mapping (a client inside its frame, too) and the
        // properties read below.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
        visible.push_back({window, m_x->request(window, a.netWmPid, 4), m_x->request(window, a.netWmWindowOpacity, 4),
                           m_x->request(window, a.netWmWindowType, 64), m_x->requestClientPID(window)});
    }

    QList<WindowInfo> out;
    for (const Visible& window : visible) {
        const auto pid = X11Connection::card32(m_x->take(window.pid), XCB_ATOM_CARDINAL);
        const auto opacity = X11Connection::card32(m_x->take(window.opacity), XCB_ATOM_CARDINAL);
        const QList<std::uint32_t> types = X11Connection::card32List(m_x->take(window.type), XCB_ATOM_ATOM);
        // The owner is whom the server names, as for the launchers the
        // overlay is matched against: a window claiming a launcher's pid in
        // _NET_WM_PID is not that launcher's. The claim counts only on a
        // server that cannot name anyone.
        std::int32_t owner = m_x->takeClientPID(window.owner);
        if (types.contains(a.netWmWindowTypeDesktop))
            continue;
        WindowInfo info;
        if (!m_x->knowsClientPIDs())
            owner = pid && *pid > 0 && *pid <= 0x7fffffff ? static_cast<std::int32_t>(*pid) : 0;
        if (owner > 0)
            info.ownerPID = owner;
        if (opacity)
            info.alpha = static_cast<double>(*opacity) / 4294967295.0;
        out.append(info);
    }
    // Waiting for the replies may have read notices; they count as the
    // main loop's would.
    drain(EventPump::Drain::Queued);
    return out;
}

} // namespace orvane::x11
