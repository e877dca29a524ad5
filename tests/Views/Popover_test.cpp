#include "Views/ViewsFixture.h"

#include <QSignalSpy>
#include <QTimer>

using namespace orvane;
using namespace orvane::test;

namespace {

struct Popover : ViewsTest {
    void SetUp() override
    {
        sim.addSource(layout(QStringLiteral("xkb:de"), QStringLiteral("German"), {QStringLiteral("de")}));
        chatInFront();
    }
    std::optional<QString> chatRule() const
    {
        const auto& rules = delegate->store().config().rules;
        return rules.contains(CHAT) ? std::optional<QString>(rules.value(CHAT)) : std::nullopt;
    }
};

} // namespace

// Each choice in the menu becomes the application's rule, is logged, closes
// the menu and is applied in the application 0.1 s later.
TEST_F(Popover, EachChoiceBecomesTheRule)
{
    const struct {
        const char* control;
        std::optional<QString> rule;
        const char* logged;
        const char* appliedTarget;
    } cases[] = {
        {"segment_english", roles::english, "english", "xkb:us"},
        {"segment_none", std::nullopt, "none", nullptr},
        {"segment_native", roles::native, "native", "ibus:libpinyin"},
        {"source_xkb:de", QStringLiteral("xkb:de"), "xkb:de", "xkb:de"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        at(sim.clock().elapsed() + 1);
        QQuickWindow* popover = openPopover();
        ASSERT_NE(popover, nullptr);
        ASSERT_TRUE(popover->isVisible());
        if (QString::fromLatin1(c.control).startsWith(QLatin1String("source_"))) {
            click(find(popover, QStringLiteral("otherSources")));
            click(find(popover, QString::fromLatin1(c.control)));
        } else {
            click(find(popover, QString::fromLatin1(c.control)));
        }
        EXPECT_EQ(chatRule(), c.rule);
        EXPECT_TRUE(lines.contains(QStringLiteral("menu rule %1 -> %2 experimental=false").arg(CHAT, QLatin1String(c.logged))))
            << qPrintable(lines.join(QLatin1Char('\n')));
        EXPECT_FALSE(popover->isVisible());
        lines.clear();
        at(sim.clock().elapsed() + 0.1);
        sim.runDue();
        const QStringList switches = lines.filter(QStringLiteral("switch %1 ").arg(CHAT));
        if (c.appliedTarget) {
            ASSERT_EQ(switches.size(), 1) << qPrintable(lines.join(QLatin1Char('\n')));
            EXPECT_TRUE(switches.first().contains(QStringLiteral("-> %1 ").arg(QLatin1String(c.appliedTarget))))
                << qPrintable(switches.first());
        } else {
            EXPECT_TRUE(switches.isEmpty()) << qPrintable(lines.join(QLatin1Char('\n')));
        }
    }
    // The menu shows the source's name and a check mark at it.
    at(sim.clock().elapsed() + 1);
    QQuickWindow* popover = openPopover();
    EXPECT_EQ(find(popover, QStringLiteral("ruleName"))->property("text").toString(), QStringLiteral("German"));
    EXPECT_TRUE(find<QObject>(popover, QStringLiteral("source_xkb:de"))->property("checked").toBool());
    EXPECT_FALSE(find<QObject>(popover, QStringLiteral("source_xkb:us"))->property("checked").toBool());
    EXPECT_FALSE(find<QObject>(popover, QStringLiteral("segment_english"))->property("selected").toBool());
}

// The switch turns all switching off and on: saved, logged, shown in the
// menu and in the status icon (faded).
TEST_F(Popover, TheSwitchTurnsSwitchingOffAndOn)
{
    QQuickWindow* popover = openPopover();
    ASSERT_NE(popover, nullptr);
    click(find(popover, QStringLiteral("enableSwitch")));
    EXPECT_FALSE(delegate->store().config().enabled);
    EXPECT_TRUE(lines.contains(QStringLiteral("enabled=false")));
    EXPECT_EQ(find(popover, QStringLiteral("statusText"))->property("text").toString(), qtTrId("settings.status_off"));
    EXPECT_DOUBLE_EQ(delegate->menuController().statusAppearance().opacity, 0.45);
    EXPECT_TRUE(popover->isVisible());

    click(find(popover, QStringLiteral("enableSwitch")));
    EXPECT_TRUE(delegate->store().config().enabled);
    EXPECT_EQ(lines.count(QStringLiteral("enabled=true")), 1);
    EXPECT_EQ(find(popover, QStringLiteral("statusText"))->property("text").toString(), qtTrId("settings.status_on"));
}

// Settings closes the menu and brings the settings window up, by click and
// by Ctrl+comma; Escape closes the menu.
TEST_F(Popover, SettingsAndEscape)
{
    QQuickWindow* popover = openPopover();
    click(find(popover, QStringLiteral("settingsButton")));
    EXPECT_FALSE(popover->isVisible());
    ASSERT_NE(settingsWindow(), nullptr);
    EXPECT_TRUE(settingsWindow()->isVisible());
    settingsWindow()->close();

    at(sim.clock().elapsed() + 1);
    popover = openPopover();
    key(popover, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_TRUE(settingsWindow()->isVisible());

    at(sim.clock().elapsed() + 1);
    popover = openPopover();
    key(popover, Qt::Key_Escape);
    EXPECT_FALSE(popover->isVisible());
}

// Quit ends the event loop with status 0; the configuration is untouched.
TEST_F(Popover, QuitEndsTheLoopWithStatusZero)
{
    const AppConfig before = delegate->store().config();
    QQuickWindow* popover = openPopover();
    QTimer::singleShot(0, [this, popover] { click(find(popover, QStringLiteral("quitButton"))); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(delegate->store().config(), before);
}

// With Orvane itself in front and the application before it gone, the menu
// shows that no rule can be set, and offers no choice.
TEST_F(Popover, OrvaneItselfGetsNoChoices)
{
    sim.removeRunningApp(102);
    sim.setFrontmost(100);
    QQuickWindow* popover = openPopover();
    EXPECT_TRUE(find(popover, QStringLiteral("ignoredCard"))->isVisible());
    EXPECT_FALSE(find(popover, QStringLiteral("appCard"))->isVisible());
    EXPECT_FALSE(find(popover, QStringLiteral("segment_english"))->isVisible());
}

// A click on the icon that arrives within a quarter of a second of the menu
// closing (the same click that closed it) does not open it again.
TEST_F(Popover, AClickRightAfterClosingDoesNotReopen)
{
    QQuickWindow* popover = openPopover();
    key(popover, Qt::Key_Escape);
    ASSERT_FALSE(popover->isVisible());
    at(sim.clock().elapsed() + 0.2);
    delegate->menuController().togglePopover();
    settle();
    EXPECT_FALSE(popover->isVisible());
    at(sim.clock().elapsed() + 0.1);
    delegate->menuController().togglePopover();
    settle();
    EXPECT_TRUE(popover->isVisible());
    // A click while it is open closes it.
    delegate->menuController().togglePopover();
    settle();
    EXPECT_FALSE(popover->isVisible());
}

// The colours follow the desktop's scheme while the menu is open.
TEST_F(Popover, FollowsTheDesktopsScheme)
{
    QQuickWindow* popover = openPopover();
    const QColor light = popover->color();
    appearance.set(ColorScheme::Dark);
    settle();
    EXPECT_NE(popover->color(), light);
    EXPECT_EQ(popover->color(), desktop->theme().page());
    EXPECT_LT(popover->color().lightnessF(), 0.3);
    appearance.set(ColorScheme::Unknown);
    settle();
    EXPECT_EQ(popover->color(), light);
}
