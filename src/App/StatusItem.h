#pragma once

#include "App/MenuController.h"

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSystemTrayIcon>

#include <functional>
#include <optional>

namespace orvane {

// The status icon in the desktop's system tray (StatusNotifierItem where a
// host is registered, else an XEmbed tray). It draws what the menu
// controller decided and reports clicks; it decides nothing itself.
class StatusItem final : public QObject {
    Q_OBJECT
public:
    StatusItem();
    ~StatusItem() override;

    static bool trayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }
    // Which protocol the icon speaks, for the log: Qt picks it once, at start.
    static QString protocol();

    void apply(const StatusAppearance& appearance, bool darkPanel);
    // Where the icon is on screen; empty when the tray does not say (SNI).
    QRect geometry() const { return m_tray.geometry(); }
    QSystemTrayIcon& tray() { return m_tray; }
    const std::optional<StatusAppearance>& shown() const { return m_shown; }

    std::function<void()> onClick;

    // The icon for an appearance: the symbol in the panel's foreground
    // colour, faded when switching is off.
    static QImage image(const StatusAppearance& appearance, bool darkPanel, int size);
    static QIcon icon(const StatusAppearance& appearance, bool darkPanel);

private:
    QSystemTrayIcon m_tray;
    std::optional<StatusAppearance> m_shown;
    bool m_darkPanel = false;
};

} // namespace orvane
