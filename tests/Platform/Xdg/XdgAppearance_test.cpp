/*
 * Checks how a portal number, a KDE color and a GNOME string are each turned into a dark, light or
 * unknown color scheme.
 */
#include "Platform/Xdg/XdgAppearance.h"

#include <gtest/gtest.h>

using namespace orvane;
using xdg::XdgAppearance;

// What each source's value means; anything unclear is no preference, which
// the windows show as light.
TEST(XdgAppearance, ValuesOfEachSource)
{
    EXPECT_EQ(XdgAppearance::fromPortalValue(0), ColorScheme::Unknown);
    EXPECT_EQ(XdgAppearance::fromPortalValue(1), ColorScheme::Dark);
    EXPECT_EQ(XdgAppearance::fromPortalValue(2), ColorScheme::Light);
    EXPECT_EQ(XdgAppearance::fromPortalValue(7), ColorScheme::Unknown);

    // The KDE value is a background given as red, green and blue: 35,38,41 is near black and so
    // dark, 239,240,241 near white and so light.
    EXPECT_EQ(XdgAppearance::fromKdeColor(QStringLiteral("35,38,41")), ColorScheme::Dark);   // Breeze Dark
    EXPECT_EQ(XdgAppearance::fromKdeColor(QStringLiteral("239,240,241")), ColorScheme::Light); // Breeze
    EXPECT_EQ(XdgAppearance::fromKdeColor(QStringLiteral("239,240")), ColorScheme::Unknown);
    EXPECT_EQ(XdgAppearance::fromKdeColor(QStringLiteral("a,b,c")), ColorScheme::Unknown);
    // Three numbers are not enough; each must fit 0 to 255, and 300 does not.
    EXPECT_EQ(XdgAppearance::fromKdeColor(QStringLiteral("300,0,0")), ColorScheme::Unknown);

    EXPECT_EQ(XdgAppearance::fromGnomeValue(QStringLiteral("prefer-dark")), ColorScheme::Dark);
    EXPECT_EQ(XdgAppearance::fromGnomeValue(QStringLiteral("prefer-light")), ColorScheme::Light);
    EXPECT_EQ(XdgAppearance::fromGnomeValue(QStringLiteral("default")), ColorScheme::Unknown);
}
