#include "Views/ViewsFixture.h"

using namespace orvane;
using namespace orvane::test;

namespace {

struct SettingsWindow : ViewsTest {
    QQuickWindow* open()
    {
        delegate->showSettings();
        settle();
        QQuickWindow* window = settingsWindow();
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }
};

} // namespace

// The window is built once, 900 by 700 with a floor of 880 by 640; closing
// hides it, and the page chosen survives.
TEST_F(SettingsWindow, BuiltOnceAndKeepsItsPage)
{
    started();
    QQuickWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(900, 700));
    EXPECT_EQ(window->minimumSize(), QSize(880, 640));
    EXPECT_EQ(window->title(), qtTrId("settings.title"));
    EXPECT_EQ(find(window, QStringLiteral("versionLine"))->property("text").toString(),
              qtTrId("settings.about_version").arg(QStringLiteral("0.1.0")));

    click(find(window, QStringLiteral("nav_advanced")));
    EXPECT_EQ(window->property("page").toString(), QStringLiteral("advanced"));
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(open(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->property("page").toString(), QStringLiteral("advanced"));
}

// The general page's switches save through the store and show the real
// state afterwards, also when the change could not be made.
TEST_F(SettingsWindow, GeneralSwitchesSaveAndShowTheRealState)
{
    started();
    QQuickWindow* window = open();
    ASSERT_NE(window, nullptr);
    const QString statusOn = qtTrId("settings.status", 2).arg(qtTrId("settings.status_on"));
    EXPECT_EQ(find(window, QStringLiteral("statusText"))->property("text").toString(), statusOn);

    click(find(window, QStringLiteral("enabledSwitch")));
    EXPECT_FALSE(delegate->store().config().enabled);
    EXPECT_EQ(find(window, QStringLiteral("statusText"))->property("text").toString(),
              qtTrId("settings.status", 2).arg(qtTrId("settings.status_off")));

    click(find(window, QStringLiteral("learningSwitch")));
    EXPECT_FALSE(delegate->store().config().learningEnabled);
    EXPECT_FALSE(find(window, QStringLiteral("learningSwitch"))->property("checked").toBool());

    click(find(window, QStringLiteral("launchAtLoginSwitch")));
    EXPECT_EQ(sim.status(), LoginItemStatus::Enabled);
    EXPECT_TRUE(find(window, QStringLiteral("launchAtLoginSwitch"))->property("checked").toBool());

    // The desktop refuses: the switch goes back to what is true.
    sim.setLoginItemError(QStringLiteral("read-only autostart folder"));
    click(find(window, QStringLiteral("launchAtLoginSwitch")));
    EXPECT_EQ(sim.status(), LoginItemStatus::Enabled);
    EXPECT_TRUE(find(window, QStringLiteral("launchAtLoginSwitch"))->property("checked").toBool());
}

// Without a system tray the settings window is the way in: it opens at
// start, and the check says why.
TEST_F(SettingsWindow, OpensAtStartWithoutATray)
{
    started();
    ASSERT_NE(settingsWindow(), nullptr);
    EXPECT_TRUE(settingsWindow()->isVisible());
    ASSERT_NE(desktop->banner(), nullptr);
    EXPECT_EQ(find(desktop->banner(), QStringLiteral("bannerTitle"))->property("text").toString(),
              qtTrId("banner.no_tray_title"));
}
