#pragma once

#include "Platform/NonCopyable.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// One application entry as the desktop describes it on disk.
struct ApplicationEntry {
    QString bundleID;            // e.g. the desktop-entry id without ".desktop"
    std::optional<QString> name; // localized name; nothing when the entry has none
    QString location;            // where the entry lives

    bool operator==(const ApplicationEntry&) const = default;
};

// The applications installed on this machine. Unlike most platform services
// this one is also used off the main thread (the scan behind the settings'
// add-application list), so implementations must be safe to call from any
// thread.
class InstalledApplications : NonCopyable {
public:
    virtual ~InstalledApplications() = default;
    // Every application found where the desktop keeps them, in search order;
    // an id found twice is listed once, as first found. Entries the desktop
    // hides from menus are not listed.
    virtual QList<ApplicationEntry> scanApplications() = 0;
    // The launcher overlay's own entry (bundle id kLauncherOverlayBundleID),
    // when a launcher that Orvane treats as the overlay is installed.
    virtual std::optional<ApplicationEntry> launcherOverlayEntry() = 0;
    // Where the application with this id is installed; nothing when it is not.
    virtual std::optional<QString> applicationLocation(const QString& bundleID) = 0;
    // The application entry at `location`; nothing when it cannot be read.
    virtual std::optional<ApplicationEntry> applicationAt(const QString& location) = 0;
};

} // namespace orvane
