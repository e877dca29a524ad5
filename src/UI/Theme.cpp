/*
 * Picks each shared colour from a fixed dark or light pair by one cached flag, which is read at
 * construction and refreshed through the appearance's change handler.
 */
#include "UI/Theme.h"

namespace orvane {

namespace {

QColor rgbF(double r, double g, double b)
{
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
}

} // namespace

UITheme::UITheme(Appearance& appearance, QObject* parent)
    : QObject(parent)
    , m_appearance(appearance)
    , m_dark(appearance.colorScheme() == ColorScheme::Dark)
{
    m_appearance.setChangeHandler([this] { follow(); });
}

UITheme::~UITheme()
{
    // The handler captures this, so a call after destruction would reach a dead object.
    m_appearance.setChangeHandler({});
}

void UITheme::follow()
{
    const bool dark = m_appearance.colorScheme() == ColorScheme::Dark;
    // Any scheme but Dark counts as light, so moving between two such schemes emits nothing.
    if (dark == m_dark)
        return;
    // Stored before the signal, since directly connected slots re-read the colours during it.
    m_dark = dark;
    emit changed();
}

QColor UITheme::page() const
{
    return m_dark ? rgbF(0.047, 0.078, 0.145) : rgbF(0.957, 0.976, 1.0);
}

QColor UITheme::card() const
{
    return m_dark ? rgbF(0.086, 0.129, 0.235) : QColor(Qt::white);
}

QColor UITheme::cardBorder() const
{
    return m_dark ? rgbF(0.16, 0.22, 0.34) : rgbF(0.863, 0.906, 0.961);
}

QColor UITheme::primary() const
{
    return m_dark ? QColor::fromRgb(242, 244, 248) : QColor::fromRgb(29, 29, 31);
}

QColor UITheme::secondary() const
{
    return m_dark ? QColor::fromRgb(160, 168, 184) : QColor::fromRgb(108, 112, 120);
}

} // namespace orvane
