/*
 * Shows banners through the delegate and checks the resulting window's geometry, then what Escape
 * and the diagnostics button do to the clipboard, log and settings window; both tests call
 * started() before the first show().
 */
#include "Views/ViewsFixture.h"

using namespace orvane;
using namespace orvane::test;

namespace {

struct Banner : ViewsTest {
    // Returns null when the desktop has no banner, so callers check before using it; a window that
    // is never exposed fails the test but is still returned.
    QQuickWindow* show(const QString& detail)
    {
        delegate->showBanner(QStringLiteral("Title"), detail);
        settle();
        QQuickWindow* window = desktop->banner();
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }
};

} // namespace

// 340 wide in the top right corner, 16 from the edges; its height follows
// the detail.
TEST_F(Banner, PlacedTopRightAndAsTallAsItsText)
{
    started();
    QQuickWindow* one = show(QStringLiteral("One line."));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->width(), 340);
    const QRect area = one->screen()->availableGeometry();
    // QRect::right() is left + width - 1, hence the + 1: an area 1920 wide from 0 gives 1919 + 1 -
    // 16 = 1904.
    EXPECT_EQ(one->x() + one->width(), area.right() + 1 - 16);
    EXPECT_EQ(one->y(), area.top() + 16);
    // Read before the second banner takes this window's place.
    const int short_ = one->height();

    QQuickWindow* four = show(QStringLiteral("A first line.\nA second line.\nA third line.\nA fourth line."));
    ASSERT_NE(four, nullptr);
    EXPECT_NE(four, one) << "a second banner replaces the first";
    EXPECT_GT(four->height(), short_ + 30);
}

// Escape closes it and copies nothing; Copy Diagnostics closes it, copies
// the report and opens the settings.
TEST_F(Banner, EscapeClosesDiagnosticsCopiesAndOpensSettings)
{
    started();
    QQuickWindow* banner = show(QStringLiteral("Detail."));
    key(banner, Qt::Key_Escape);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(sim.clipboardText().isEmpty());

    banner = show(QStringLiteral("Detail."));
    click(find(banner, QStringLiteral("diagnosticsButton")));
    EXPECT_TRUE(sim.clipboardText().startsWith(QStringLiteral("Orvane 0.1.0 (7)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("diagnostics copied")));
    ASSERT_NE(settingsWindow(), nullptr);
    EXPECT_TRUE(settingsWindow()->isVisible());
}
