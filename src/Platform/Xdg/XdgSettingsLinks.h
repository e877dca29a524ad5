#pragma once

#include "Platform/InstalledApplications.h"
#include "Platform/SettingsLinks.h"

namespace orvane::xdg {

// The desktops' keyboard settings as desktop entries (GNOME, KDE, Xfce),
// the running desktop's own first. A link is a desktop id; opening it
// launches that entry the way a menu would, without a shell.
class XdgSettingsLinks final : public SettingsLinks {
public:
    explicit XdgSettingsLinks(InstalledApplications& applications);

    QStringList keyboardSettingsLinks() override;
    bool open(const QString& link) override;

private:
    InstalledApplications& m_applications;
};

} // namespace orvane::xdg
