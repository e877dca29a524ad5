#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace orvane {

// One switch attempt, first attempt or repair alike.
struct SwitchRecord {
    QDateTime date;
    QString bundleID;
    QString appName;
    QString fromID;   // "?" when nothing could be read
    QString targetID;
    std::int32_t status = 0;
    bool ok = false;
    bool experimental = false;

    bool operator==(const SwitchRecord&) const = default;
};

} // namespace orvane
