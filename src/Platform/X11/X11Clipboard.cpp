/*
 * Serves text to other X clients as the owner of the CLIPBOARD selection. The X server stores no
 * clipboard contents, so setText() keeps the text and claims the selection for a hidden window;
 * each later paste arrives as a request that drain() takes off the connection and answer()
 * fulfils. These three share m_content and m_owned without a lock, so they must run on one thread.
 */
#include "Platform/X11/X11Clipboard.h"

#include "Platform/XcbEvents.h"

#include <cstdlib>
#include <cstring>

namespace orvane::x11 {

std::unique_ptr<X11Clipboard> X11Clipboard::connect(const QByteArray& display, LogSink log, QString* error)
{
    std::unique_ptr<X11Connection> x = X11Connection::open(display, error);
    if (!x)
        return nullptr;
    return std::unique_ptr<X11Clipboard>(new X11Clipboard(std::move(x), std::move(log)));
}

X11Clipboard::X11Clipboard(std::unique_ptr<X11Connection> x, LogSink log)
    : m_x(std::move(x))
    , m_log(std::move(log))
{
    xcb_connection_t* c = m_x->raw();
    // Selections belong to a window: an unmapped one of our own.
    m_window = xcb_generate_id(c);
    // An input-only window must have depth 0 and border 0; XCB_COPY_FROM_PARENT is 0, so it fits
    // as the depth.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, m_x->root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    m_clipboard = intern("CLIPBOARD");
    m_targets = intern("TARGETS");
    m_text = intern("TEXT");
    // Made last, so that the window and the atoms are set before drain() can be called.
    m_pump = std::make_unique<EventPump>(xcb_get_file_descriptor(c), [this](EventPump::Drain how) { return drain(how); });
}

X11Clipboard::~X11Clipboard()
{
    // The pump goes first: its callback uses this object, and its descriptor is closed along with
    // m_x.
    m_pump.reset();
}

xcb_atom_t X11Clipboard::intern(const char* name) const
{
    xcb_connection_t* c = m_x->raw();
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void X11Clipboard::setText(const QString& text)
{
    m_content = text;
    xcb_connection_t* c = m_x->raw();
    xcb_set_selection_owner(c, m_window, m_clipboard, XCB_CURRENT_TIME);
    // Claiming a selection has no reply, so the owner is read back. Waiting for that answer also
    // flushes the claim. If another client is named, m_content stays set, but m_owned keeps
    // answer() from giving it out.
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_clipboard), nullptr);
    m_owned = owner && owner->owner == m_window;
    std::free(owner);
    if (!m_owned && m_log)
        m_log(QStringLiteral("x11: the clipboard could not be taken; nothing was copied"));
}

bool X11Clipboard::drain(EventPump::Drain how)
{
    xcb_connection_t* const c = m_x->raw();
    while (xcb_generic_event_t* event = nextEvent(c, how)) {
        // The top bit marks events that a client sent with SendEvent; masked off, they are handled
        // like the server's own.
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_REQUEST:
            answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
            break;
        case XCB_SELECTION_CLEAR:
            // Another client copied something: what we held is no longer
            // what a paste gives.
            if (reinterpret_cast<const xcb_selection_clear_event_t*>(event)->selection == m_clipboard) {
                m_owned = false;
                m_content.clear();
            }
            break;
        default:
            break;
        }
        std::free(event);
    }
    // The workspace reports a lost display; here it only ends the answering.
    return !m_x->hasError();
}

// Writes the data to a property on the requestor's window first and notifies after, because the
// requestor reads the property once it is told. A request that cannot be met is notified as well,
// or the pasting client would wait for nothing.
void X11Clipboard::answer(const xcb_selection_request_event_t& request)
{
    xcb_connection_t* c = m_x->raw();
    // Clients from before ICCCM 2 name no property: the target stands in.
    const xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
    bool given = false;
    if (m_owned && request.selection == m_clipboard) {
        if (request.target == m_targets) {
            // Keep this list in step with the targets accepted below: clients choose from it what
            // to ask for next.
            const xcb_atom_t targets[] = {m_targets, m_x->atoms().utf8String, m_text, XCB_ATOM_STRING};
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                sizeof targets / sizeof targets[0], targets);
            given = true;
        } else if (request.target == m_x->atoms().utf8String || request.target == m_text
                   || request.target == XCB_ATOM_STRING) {
            // TEXT leaves the encoding to the owner: it gets UTF-8, and the property's type says
            // so. STRING cannot carry characters outside Latin-1.
            const bool latin1 = request.target == XCB_ATOM_STRING;
            const QByteArray data = latin1 ? m_content.toLatin1() : m_content.toUtf8();
            // One request carries it, or it is refused: the text copied here
            // (a report of a few lines) never needs the incremental transfer.
            const std::uint32_t limit = xcb_get_maximum_request_length(c) * 4 - 32;
            // The limit turns 4-byte units into bytes and leaves 32 for the request's header:
            // 65535 units allow 262108 bytes.
            if (static_cast<std::uint32_t>(data.size()) <= limit) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                    latin1 ? xcb_atom_t(XCB_ATOM_STRING) : m_x->atoms().utf8String, 8,
                                    static_cast<std::uint32_t>(data.size()), data.constData());
                given = true;
            } else if (m_log) {
                m_log(QStringLiteral("x11: the clipboard text is too long to hand over (%1 bytes)").arg(data.size()));
            }
        }
    }
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    // NONE as the property is how a requestor learns of a refusal.
    notify.property = given ? property : xcb_atom_t(XCB_ATOM_NONE);
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(c);
}

} // namespace orvane::x11
