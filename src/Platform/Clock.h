#pragma once

#include "Platform/NonCopyable.h"

#include <QDateTime>

namespace orvane {

// Wall time for records and log stamps. The simulated platform moves it only
// when a test or scenario says so.
class Clock : NonCopyable {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// The "distant past" that fields such as lastActivationAt start from.
QDateTime distantPast();

// Seconds from `from` to `to` (negative when `to` is earlier).
double secondsBetween(const QDateTime& from, const QDateTime& to);

} // namespace orvane
