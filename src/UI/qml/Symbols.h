#pragma once

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

namespace orvane::views {

// Our monochrome symbols (Resources/icons/symbols/<name>.svg) drawn at
// `size` device pixels in one colour; a null image for an unknown name.
QImage renderSymbol(const QString& name, QSize size, const QColor& color);
bool hasSymbol(const QString& name);

// "image://symbol/<name>/<colour>", the colour as "#rrggbb" or "#aarrggbb"
// without the "#".
class SymbolImageProvider final : public QQuickImageProvider {
public:
    SymbolImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// "image://appicon/<icon>": an icon of the desktop's icon theme by name, or
// an image file by absolute path, as desktop entries name them. Orvane's own
// icon is carried in the program for when it is not installed.
class AppIconProvider final : public QQuickImageProvider {
public:
    AppIconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
    // Whether requestImage() would find something for `icon`.
    static bool exists(const QString& icon);
};

} // namespace orvane::views
