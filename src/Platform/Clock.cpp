/*
 * Time helpers; differences keep their milliseconds, so 1500 ms apart gives 1.5, not 1.
 */
#include "Platform/Clock.h"

#include <QTimeZone>

namespace orvane {

QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

double secondsBetween(const QDateTime& from, const QDateTime& to)
{
    return static_cast<double>(from.msecsTo(to)) / 1000.0;
}

} // namespace orvane
