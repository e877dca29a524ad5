/*
 * Draws the tray icon for an appearance and reports clicks through onClick. Updates enter at
 * apply(), which skips an unchanged state and otherwise has icon() collect the drawings that
 * image() makes for several sizes.
 */
#include "App/StatusItem.h"

#include "UI/qml/Symbols.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QPainter>

namespace orvane {

StatusItem::StatusItem()
{
    connect(&m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A left click, or what a host without menus sends for a right one:
        // both open the status menu, which is all the icon has.
        if ((reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context) && onClick)
            onClick();
    });
}

StatusItem::~StatusItem() = default;

QString StatusItem::protocol()
{
    QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                           QStringLiteral("org.kde.StatusNotifierWatcher"), QDBusConnection::sessionBus());
    // A watcher alone is not enough: without a registered host nobody would display the item, so
    // the answer is XEmbed.
    if (watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool())
        return QStringLiteral("StatusNotifierItem");
    return QStringLiteral("XEmbed");
}

QImage StatusItem::image(const StatusAppearance& appearance, bool darkPanel, int size)
{
    const QColor ink = darkPanel ? QColor(242, 242, 242) : QColor(29, 29, 31);
    QImage symbol = views::renderSymbol(appearance.symbolName, QSize(size, size), ink);
    if (symbol.isNull())
        symbol = views::renderSymbol(StatusAppearance::kFallbackSymbol, QSize(size, size), ink);
    // A symbol that failed twice stays null, and full opacity needs no second drawing.
    if (symbol.isNull() || appearance.opacity >= 1.0)
        return symbol;
    QImage faded(symbol.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(appearance.opacity);
    painter.drawImage(0, 0, symbol);
    return faded;
}

QIcon StatusItem::icon(const StatusAppearance& appearance, bool darkPanel)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        const QImage drawn = image(appearance, darkPanel, size);
        // Sizes that could not be drawn are left out, so the icon may end up empty.
        if (!drawn.isNull())
            icon.addPixmap(QPixmap::fromImage(drawn));
    }
    return icon;
}

void StatusItem::apply(const StatusAppearance& appearance, bool darkPanel)
{
    // m_shown starts empty, so the first call always gets past this check, even with the default
    // panel shade.
    if (m_shown == appearance && m_darkPanel == darkPanel)
        return;
    m_shown = appearance;
    m_darkPanel = darkPanel;
    m_tray.setIcon(icon(appearance, darkPanel));
    m_tray.setToolTip(appearance.tooltip.value_or(QString()));
    // Comes after setIcon(), so the tray item does not first appear without an icon.
    if (!m_tray.isVisible())
        m_tray.show();
}

} // namespace orvane
