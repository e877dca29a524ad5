#pragma once

#include "Platform/InstalledApplications.h"

#include <QStringList>

namespace orvane::xdg {

// Installed applications as freedesktop.org desktop entries: the
// `applications` folder of $XDG_DATA_HOME and of each $XDG_DATA_DIRS entry
// (flatpak exports included when the session lists them), searched in that
// order, two levels deep. An entry's id is its path below the folder with
// "/" turned into "-" and the ".desktop" extension (in any case) removed, so
// "kde4/okular.desktop" is "kde4-okular". The first entry with an id wins;
// a winner marked Hidden deletes the application, one marked NoDisplay keeps
// it installed but out of the list. The environment is read on every call.
class XdgApplications final : public InstalledApplications {
public:
    QList<ApplicationEntry> scanApplications() override;
    std::optional<ApplicationEntry> launcherOverlayEntry() override;
    std::optional<QString> applicationLocation(const QString& bundleID) override;
    std::optional<ApplicationEntry> applicationAt(const QString& location) override;

    // The folders searched, most important first.
    static QStringList applicationFolders();
    // Desktop ids of the launchers that stand for the launcher overlay, in
    // order of preference.
    static const QStringList& launcherIDs();
};

} // namespace orvane::xdg
