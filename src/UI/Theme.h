#pragma once

#include "Platform/Appearance.h"

#include <QColor>
#include <QObject>

namespace orvane {

// The colours the windows share. The page, card and border colours follow
// the desktop's light or dark preference live; the accent stays. An unknown
// preference gets the light colours.
class UITheme final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor page READ page NOTIFY changed)
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor cardBorder READ cardBorder NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
public:
    explicit UITheme(Appearance& appearance, QObject* parent = nullptr);
    ~UITheme() override;

    bool dark() const { return m_dark; }
    static QColor blue() { return QColor::fromRgb(63, 134, 242); }
    // The "on" dot of the status menu.
    static QColor green() { return QColor::fromRgb(52, 199, 89); }
    // Failed switches and sources that are no longer there.
    static QColor orange() { return QColor::fromRgb(255, 149, 0); }
    QColor page() const;
    QColor card() const;
    QColor cardBorder() const;
    // The toolkit's primary and secondary label colours for this scheme.
    QColor primary() const;
    QColor secondary() const;

signals:
    void changed();

private:
    void follow();

    Appearance& m_appearance;
    bool m_dark = false;
};

} // namespace orvane
