#pragma once

#include "Platform/LoginItem.h"

#include <QString>

namespace orvane::xdg {

// Starting at login through an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/org.orvane.Orvane.desktop. The application
// starts at login while that file exists and is not marked Hidden=true (the
// way desktops turn an entry off without deleting it).
class XdgLoginItem final : public LoginItem {
public:
    // `program` is what the entry starts. `folder` empty means the autostart
    // folder of the current environment, read on every call.
    explicit XdgLoginItem(QString program, QString folder = {});

    LoginItemStatus status() override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;

    QString entryPath() const;
    // The Exec value that starts `program` with no arguments, quoted as
    // desktop entries require so that no character of the path is taken as
    // a field code, a separator or a shell character.
    static QString execValue(const QString& program);

private:
    QString m_program;
    QString m_folder;
};

} // namespace orvane::xdg
