/*
 * Turns the ids that QML image URLs carry into images. A symbol id is split into a name and a
 * colour, and the SVG is drawn and then recoloured. An application icon id is tried as an absolute
 * path, then as a theme name, then as the program's own id. Both providers share one rule for
 * missing sizes, report the size of the image they return, and answer an unknown id with a null
 * image.
 */
#include "Symbols.h"

#include "Platform/SystemServices.h"

#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>

namespace orvane::views {

namespace {

QString symbolPath(const QString& name)
{
    return QStringLiteral(":/icons/symbols/%1.svg").arg(name);
}

const QString kOwnIcon = QStringLiteral(":/icons/org.orvane.Orvane.svg");

QSize sizeOr(const QSize& requested, int fallback)
{
    // One missing side is enough to drop the whole request: (24, 0) becomes 16 x 16 for a symbol
    // and 32 x 32 for an application icon.
    return requested.isValid() && !requested.isEmpty() ? requested : QSize(fallback, fallback);
}

} // namespace

bool hasSymbol(const QString& name)
{
    // The slash test keeps a lookup inside the symbols directory.
    return !name.contains(QLatin1Char('/')) && QFileInfo::exists(symbolPath(name));
}

QImage renderSymbol(const QString& name, QSize size, const QColor& color)
{
    if (!hasSymbol(name) || size.isEmpty())
        return {};
    QSvgRenderer svg(symbolPath(name));
    if (!svg.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    // The drawing's shape, in one colour: what is opaque takes the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    // A copy: the drawn image keeps its raster engine (a few kilobytes of
    // state and stroker buffers) for as long as it lives, and the views
    // cache what this returns.
    return image.copy();
}

SymbolImageProvider::SymbolImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage SymbolImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // Split at the last slash: "gear/ff0000" gives "gear" and "#ff0000". Without a slash the whole
    // id is the name, and black is used, as it is for a colour that does not parse.
    const qsizetype slash = id.lastIndexOf(QLatin1Char('/'));
    const QString name = slash < 0 ? id : id.left(slash);
    QColor color(Qt::black);
    if (slash >= 0)
        color = QColor(QLatin1Char('#') + id.mid(slash + 1));
    const QImage image = renderSymbol(name, sizeOr(requestedSize, 16), color.isValid() ? color : QColor(Qt::black));
    if (size)
        *size = image.size();
    return image;
}

AppIconProvider::AppIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

bool AppIconProvider::exists(const QString& icon)
{
    if (icon.isEmpty())
        return false;
    // Answered before any lookup, since the built-in icon serves this id even when the theme has
    // none.
    if (icon == QLatin1String(kOwnBundleID))
        return true;
    if (QFileInfo(icon).isAbsolute())
        return QFileInfo(icon).isFile();
    return QIcon::hasThemeIcon(icon);
}

QImage AppIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QSize want = sizeOr(requestedSize, 32);
    QIcon icon;
    if (QFileInfo(id).isAbsolute())
        icon = QIcon(id);
    else if (QIcon::hasThemeIcon(id))
        icon = QIcon::fromTheme(id);
    else if (id == QLatin1String(kOwnBundleID))
        icon = QIcon(kOwnIcon);
    QImage image = icon.isNull() ? QImage() : icon.pixmap(want).toImage();
    // QIcon does not enlarge, so a 16 x 16 icon is scaled up here to 32 x 32. The aspect ratio is
    // kept: a 2:1 icon ends as 32 x 16, and that is the size reported.
    if (!image.isNull() && image.size() != want)
        image = image.scaled(want, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (size)
        *size = image.size();
    return image;
}

} // namespace orvane::views
