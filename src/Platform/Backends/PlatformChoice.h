#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace orvane {

// What --platform auto looks at. The two questions that cost a round trip
// (the session bus, the compositor's globals) are asked only when the
// answer matters.
struct SessionFacts {
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray sessionType;    // XDG_SESSION_TYPE
    QByteArray display;        // DISPLAY
    QString swaySocket;        // SWAYSOCK
    std::function<bool()> kwinOnSessionBus;
    std::function<bool()> compositorOffersForeignToplevel;
    std::function<bool()> gnomeShellOnSessionBus;
};

// The platform for the session, with the reason in a few words for the
// start log; an empty platform, with the reason, when no backend can follow
// this session. GNOME's X11 session gets GNOME's backend too: the Shell
// owns the input sources there as well. Wayland sessions get their compositor's backend (sway by its
// socket, KDE by KWin on the bus, other wlroots compositors by their
// foreign-toplevel global, GNOME by its Shell on the bus); a Wayland session
// with none of them falls back
// to X11 through XWayland, which follows XWayland windows only. Plasma's X11
// session is an X11 session.
struct PlatformPick {
    QString platform;
    QString reason;
    // X11 chosen inside a Wayland session: native windows are not followed.
    bool xwaylandOnly = false;
};
PlatformPick pickAutoPlatform(const SessionFacts& facts);

} // namespace orvane
