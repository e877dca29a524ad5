#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace orvane {

// Where the status menu opens: centred under the icon, or above it when the
// icon sits in the lower half of the screen (a panel at the bottom); at the
// pointer when the tray does not say where the icon is; always inside the
// screen's available area.
QPoint popoverPosition(const QRect& icon, const QPoint& pointer, const QSize& size, const QRect& available);

} // namespace orvane
