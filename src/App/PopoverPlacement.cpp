#include "App/PopoverPlacement.h"

#include <QtGlobal>

namespace orvane {

namespace {

// Between the icon (or the pointer) and the menu.
constexpr int kGap = 4;

} // namespace

QPoint popoverPosition(const QRect& icon, const QPoint& pointer, const QSize& size, const QRect& available)
{
    const QRect anchor = icon.isValid() && !icon.isEmpty() ? icon : QRect(pointer, QSize(1, 1));
    int x = anchor.center().x() - size.width() / 2;
    int y = anchor.center().y() > available.center().y() ? anchor.top() - kGap - size.height()
                                                         : anchor.bottom() + 1 + kGap;
    // A menu larger than the screen keeps its top left corner on it.
    x = qMax(available.left(), qMin(x, available.right() + 1 - size.width()));
    y = qMax(available.top(), qMin(y, available.bottom() + 1 - size.height()));
    return {x, y};
}

} // namespace orvane
