#pragma once

#include "Platform/EventPump.h"

#include <xcb/xcb.h>

namespace orvane {

// The next event for an event pump's drain on an xcb connection. Before the
// loop sleeps only what xcb has already queued is taken, so that an idle
// loop makes no read attempt on the socket.
inline xcb_generic_event_t* nextEvent(xcb_connection_t* c, EventPump::Drain how)
{
    return how == EventPump::Drain::Socket ? xcb_poll_for_event(c) : xcb_poll_for_queued_event(c);
}

} // namespace orvane
