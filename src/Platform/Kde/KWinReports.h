#pragma once

#include "Platform/Wayland/CompositorLayouts.h"
#include "Platform/Wayland/WaylandApps.h"

#include <QStringList>
#include <QVariant>

#include <optional>

namespace orvane::kde {

// One window as Orvane's KWin script reports it: six texts, KWin's id for
// the window, its desktop file name (the app_id of a native window, empty
// for an XWayland window without a desktop entry), its resource class and
// name (WM_CLASS for XWayland windows), its process id in decimal ("0" or
// "" when KWin does not know it) and its caption.
struct KWinWindow {
    QString id;
    wayland::WaylandWindow window;

    bool operator==(const KWinWindow&) const = default;
};

// The script's report of a window; nothing for a report that does not have
// that form (the wrong count, no id, an id or text too long to be one).
std::optional<KWinWindow> parseWindowReport(const QStringList& fields);
// Whether an `activated` report says that no window is in front: KWin
// reports that between any two windows, and when the desktop gets focus.
bool isEmptyReport(const QStringList& fields);

// org.kde.keyboard's getLayoutsList rows (short name, display name, long
// name) as layout codes: the long name is xkeyboard-config's description,
// which also names the variant; a row whose description does not belong to
// its short name keeps the short name alone. Nothing for a malformed reply.
std::optional<QList<wayland::LayoutCode>> parseLayoutsList(const QVariant& reply, const xkb::XkbRegistry& registry);

} // namespace orvane::kde
