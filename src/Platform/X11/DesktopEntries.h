#pragma once

#include "Platform/NonCopyable.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace orvane::x11 {

// One installed application's desktop entry.
struct DesktopEntry {
    QString id;       // without ".desktop"
    QString name;     // localized Name
    QString iconName; // Icon, empty when none
    QString filename; // where the entry file is
};

// Desktop entries through GIO (the XDG data directories, localized names,
// launching). Main thread only.
class DesktopEntries : NonCopyable {
public:
    // The entry with this id; nothing when no such entry is installed.
    std::optional<DesktopEntry> byID(const QString& id) const;
    // The entry a window with this WM_CLASS belongs to: StartupWMClass equal
    // to the class or instance name, else an id equal to either, ignoring
    // case. Nothing when no entry claims it.
    std::optional<DesktopEntry> byWMClass(const QString& instance, const QString& className);

    // Launches the application of the entry file at `filename`; nothing on
    // success, the reason otherwise.
    static std::optional<QString> launch(const QString& filename);
    // Opens a URL with the user's default handler: xdg-open, else GIO.
    static bool openURI(const QString& uri);

private:
    void refreshIndex();

    // lower-case StartupWMClass / id -> entry id
    QHash<QString, QString> m_byWMClass;
    QHash<QString, QString> m_byLowerID;
    QDateTime m_indexedAt;
};

} // namespace orvane::x11
