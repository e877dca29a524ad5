#pragma once

#include "Platform/Clipboard.h"
#include "Platform/EventPump.h"
#include "Platform/X11/WindowIdentity.h"
#include "Platform/X11/X11Connection.h"

#include <QByteArray>

#include <memory>

namespace orvane::x11 {

// The clipboard of an X11 desktop, without a GUI toolkit: text handed over
// is kept here and Orvane owns the CLIPBOARD selection, giving the text to
// whoever pastes until another client takes the selection. It is offered as
// UTF8_STRING (also for TEXT) and as Latin-1 STRING for older clients. Main
// thread only; requests are answered from the Qt main loop.
class X11Clipboard final : public Clipboard {
public:
    // Connects to `display` (empty: $DISPLAY); nothing, with the reason in
    // `error`, when there is no X server.
    static std::unique_ptr<X11Clipboard> connect(const QByteArray& display, LogSink log, QString* error);
    ~X11Clipboard() override;

    void setText(const QString& text) override;

    // True while the selection is ours (until another client takes it).
    bool ownsSelection() const { return m_owned; }

private:
    X11Clipboard(std::unique_ptr<X11Connection> x, LogSink log);
    bool drain(EventPump::Drain how);
    void answer(const xcb_selection_request_event_t& request);
    xcb_atom_t intern(const char* name) const;

    std::unique_ptr<X11Connection> m_x;
    LogSink m_log;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_targets = XCB_ATOM_NONE;
    xcb_atom_t m_text = XCB_ATOM_NONE;
    QString m_content;
    bool m_owned = false;
    std::unique_ptr<EventPump> m_pump;
};

} // namespace orvane::x11
