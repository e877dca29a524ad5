#pragma once

#include "Platform/LoginItem.h"

#include <QString>

#include <memory>

class QFileSystemWatcher;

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
    ~XdgLoginItem() override;

    LoginItemStatus status() override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;
    // Watches the entry, and the folder it is in (or would be in), with the
    // Qt event loop of the calling thread.
    void setChangeHandler(std::function<void()> handler) override;

    QString entryPath() const;
    // The Exec value that starts `program` with no arguments, quoted as
    // desktop entries require so that no character of the path is taken as
    // a field code, a separator or a shell character.
    static QString execValue(const QString& program);

private:
    void watch();

    QString m_program;
    QString m_folder;
    std::function<void()> m_onChange;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
};

} // namespace orvane::xdg
