/*
 * Chooses a platform name by testing the session facts in a fixed order, where the first match
 * wins and an unset query function counts as "no".
 */
#include "Platform/Backends/PlatformChoice.h"

namespace orvane {

PlatformPick pickAutoPlatform(const SessionFacts& facts)
{
    // Either sign is enough, so a session type of "wayland" with an empty WAYLAND_DISPLAY still
    // takes the Wayland path.
    const bool wayland = !facts.waylandDisplay.isEmpty() || facts.sessionType == "wayland";
    if (!wayland) {
        if (facts.display.isEmpty())
            return {QString(), QStringLiteral("no Wayland session, and DISPLAY is not set")};
        if (facts.gnomeShellOnSessionBus && facts.gnomeShellOnSessionBus())
            return {QStringLiteral("gnome"), QStringLiteral("X11 session, org.gnome.Shell has an owner on the session bus")};
        return {QStringLiteral("x11"), QStringLiteral("no Wayland session")};
    }
    if (!facts.swaySocket.isEmpty())
        return {QStringLiteral("sway"), QStringLiteral("Wayland session, SWAYSOCK is set")};
    if (facts.kwinOnSessionBus && facts.kwinOnSessionBus())
        return {QStringLiteral("kde"), QStringLiteral("Wayland session, org.kde.KWin has an owner on the session bus")};
    if (facts.gnomeShellOnSessionBus && facts.gnomeShellOnSessionBus())
        return {QStringLiteral("gnome"),
                QStringLiteral("Wayland session, org.gnome.Shell has an owner on the session bus")};
    // Needs a display name as well, so a session known only by its type skips this query.
    if (!facts.waylandDisplay.isEmpty() && facts.compositorOffersForeignToplevel
        && facts.compositorOffersForeignToplevel())
        return {QStringLiteral("wlroots"),
                QStringLiteral("Wayland session, the compositor offers zwlr_foreign_toplevel_manager_v1")};
    const QString unknown = QStringLiteral(
        "a Wayland session whose compositor Orvane cannot follow (no SWAYSOCK, no org.kde.KWin or org.gnome.Shell on the "
        "session bus, no zwlr_foreign_toplevel_manager_v1)");
    if (facts.display.isEmpty())
        return {QString(), unknown};
    // The trailing true sets xwaylandOnly. With WAYLAND_DISPLAY=wayland-0, DISPLAY=:0 and every
    // query false the result is x11 with that flag; with DISPLAY empty it is no platform.
    return {QStringLiteral("x11"), unknown + QStringLiteral("; XWayland windows only"), true};
}

} // namespace orvane
