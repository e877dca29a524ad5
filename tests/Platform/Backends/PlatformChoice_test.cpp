/*
 * Checks which backend pickAutoPlatform() chooses from a set of session facts, and the reason it
 * gives for the choice. A table of sessions runs through one loop, where the lookups are callbacks
 * that count their calls, so the test pins the order of the questions as well as the answers. A
 * last pair of checks covers the X11 fallback through XWayland, with and without a display.
 */
#include "Platform/Backends/PlatformChoice.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(PlatformChoice, AutoFollowsTheSession)
{
    int busAsked = 0;
    int compositorAsked = 0;
    struct Case {
        const char* what;
        QByteArray wayland, sessionType, display;
        QString swaySocket;
        bool kwin, wlr;
        PlatformPick expected;
        // Stands last with a default so that only the GNOME rows have to give it.
        bool gnomeShell = false;
    };
    const Case cases[] = {
        {"X11 session", {}, "x11", ":0", {}, false, false, {QStringLiteral("x11"), QStringLiteral("no Wayland session")}},
        {"Plasma's X11 session stays on X11", {}, "x11", ":0", {}, true, false,
         {QStringLiteral("x11"), QStringLiteral("no Wayland session")}},
        {"nothing at all", {}, {}, {}, {}, false, false,
         {QString(), QStringLiteral("no Wayland session, and DISPLAY is not set")}},
        {"sway", "wayland-1", "wayland", ":0", QStringLiteral("/run/sway-ipc.sock"), true, true,
         {QStringLiteral("sway"), QStringLiteral("Wayland session, SWAYSOCK is set")}},
        {"KDE Plasma", "wayland-0", "wayland", ":1", {}, true, false,
         {QStringLiteral("kde"), QStringLiteral("Wayland session, org.kde.KWin has an owner on the session bus")}},
        {"another wlroots compositor", "wayland-0", {}, {}, {}, false, true,
         {QStringLiteral("wlroots"),
          QStringLiteral("Wayland session, the compositor offers zwlr_foreign_toplevel_manager_v1")}},
        {"GNOME on Wayland", "wayland-0", "wayland", ":0", {}, false, false,
         {QStringLiteral("gnome"), QStringLiteral("Wayland session, org.gnome.Shell has an owner on the session bus")},
         true},
        {"GNOME on X11: the Shell owns the sources there too", {}, "x11", ":0", {}, false, false,
         {QStringLiteral("gnome"), QStringLiteral("X11 session, org.gnome.Shell has an owner on the session bus")},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lookups are passed as callbacks so that one which isn't needed is never run; the
        // counters outlive the loop and add up over all rows.
        SessionFacts facts{c.wayland, c.sessionType, c.display, c.swaySocket,
                           [&] { ++busAsked; return c.kwin; }, [&] { ++compositorAsked; return c.wlr; },
                           [&] { return c.gnomeShell; }};
        const PlatformPick pick = pickAutoPlatform(facts);
        EXPECT_EQ(pick.platform, c.expected.platform);
        EXPECT_EQ(pick.reason, c.expected.reason);
        EXPECT_FALSE(pick.xwaylandOnly);
    }
    // The three are the KDE, wlroots and GNOME on Wayland rows; the sway row has kwin set too but
    // is settled by its socket.
    EXPECT_EQ(busAsked, 3) << "KWin is looked for only in a Wayland session without SWAYSOCK";
    // Only the wlroots row gets this far: KWin or GNOME Shell on the bus settles the choice before
    // the compositor is asked.
    EXPECT_EQ(compositorAsked, 1);

    // A Wayland desktop none of the backends follows: X11 through XWayland,
    // and said to be partial.
    SessionFacts gnome{"wayland-0", "wayland", ":0", {}, [] { return false; }, [] { return false; },
                       [] { return false; }};
    const PlatformPick partial = pickAutoPlatform(gnome);
    EXPECT_EQ(partial.platform, QStringLiteral("x11"));
    EXPECT_TRUE(partial.xwaylandOnly);
    EXPECT_TRUE(partial.reason.endsWith(QLatin1String("XWayland windows only")));
    // Only the display changes, so the empty pick below is due to that alone.
    gnome.display.clear();
    EXPECT_TRUE(pickAutoPlatform(gnome).platform.isEmpty()) << "without XWayland nothing can be followed";
}
