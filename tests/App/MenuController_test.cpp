/*
 * Tests the menu controller with the popover replaced by a flag and the refresh by a counter, so
 * no window is needed. A test calls startMenu() first, arranges the front application, the rules
 * or the switch history, and then acts through the controller or its popover model. Results are
 * read from the store, the log lines, the learning counts and the simulated input source. Delays
 * run on the simulated clock, so each test advances it to the exact moment it checks.
 */
#include "App/MenuController.h"

#include "ControllerFixture.h"

using namespace orvane;
using namespace orvane::test;

namespace {

struct Menu : ControllerFixture {
    MenuController& startMenu(AppConfig config = AppConfig())
    {
        // Has to come first: the parts below dereference store and coordinator.
        start(std::move(config));
        // The last two parts are functions that the controller calls when it needs the value, so a
        // test can still set lastActivation after this.
        menu = std::make_unique<MenuController>(MenuController::Parts{
            *store, catalog, *coordinator, learning, history, logger, sim.platform(), presets,
            [this]() -> SettingsModel& { return settingsModel(); }, [this] { return lastActivation; }});
        menu->refresh = [this] { ++refreshes; };
        menu->isPopoverShown = [this] { return popoverShown; };
        menu->presentPopover = [this] { popoverShown = true; };
        // Stands in for a view that closes and then reports it. The flag is cleared first, so the
        // popover already counts as closed when popoverDidClose() runs.
        menu->closePopover = [this] {
            popoverShown = false;
            menu->popoverDidClose();
        };
        return *menu;
    }

    SwitchRecord failureAt(double secondsAgo, bool ok = false)
    {
        SwitchRecord record;
        // A positive value lies in the past and a negative one ahead: 30 gives -30000 ms, -5 gives
        // +5000 ms. The date is fixed at the call, so the clock must not move between making the
        // record and checking it.
        record.date = sim.clock().now().addMSecs(qint64(-secondsAgo * 1000));
        record.bundleID = CHAT;
        record.appName = QStringLiteral("Chat");
        record.ok = ok;
        return record;
    }

    std::unique_ptr<MenuController> menu;
    std::optional<QString> lastActivation;
    bool popoverShown = false;
    int refreshes = 0;
};

} // namespace

TEST_F(Menu, TheIconShowsOffRecentFailureOrNormal)
{
    MenuController& m = startMenu();
    // Moves the clock on before the records are made, so that even the failure of 601 s ago is
    // dated after the clock's start.
    sim.advance(1000);
    const QString failed = qtTrId("menu.last_switch_failed").arg(QStringLiteral("Chat"));
    struct Case {
        const char* what;
        QList<SwitchRecord> records;
        bool enabled;
        bool canDrawFailure;
        StatusAppearance expected;
    };
    const QString description = qtTrId("menu.accessibility");
    // A failure shows for 600 s inclusive and only while it is the latest record; one dated ahead
    // is ignored. Being off dims the icon to 0.45 but does not hide a failure. If the failure
    // symbol cannot be drawn, the plain keyboard is used and the failure text stays.
    const Case cases[] = {
        {"failed 30 s ago", {failureAt(30)}, true, true,
         {QStringLiteral("keyboard.badge.exclamationmark"), description, failed, 1.0}},
        {"failed 600 s ago", {failureAt(600)}, true, true,
         {QStringLiteral("keyboard.badge.exclamationmark"), description, failed, 1.0}},
        {"failed 601 s ago", {failureAt(601)}, true, true, {QStringLiteral("keyboard"), description, {}, 1.0}},
        {"failure dated ahead", {failureAt(-5)}, true, true, {QStringLiteral("keyboard"), description, {}, 1.0}},
        {"failure then success", {failureAt(30), failureAt(20, true)}, true, true,
         {QStringLiteral("keyboard"), description, {}, 1.0}},
        {"off", {}, false, true, {QStringLiteral("keyboard.badge.ellipsis"), description, {}, 0.45}},
        {"off with a failure", {failureAt(30)}, false, true,
         {QStringLiteral("keyboard.badge.exclamationmark"), description, failed, 0.45}},
        {"no failure symbol", {failureAt(30)}, true, false, {QStringLiteral("keyboard"), description, failed, 1.0}},
    };
    for (const Case& c : cases) {
        // Assigning to the same object keeps the controller's view of the history valid while each
        // case starts empty.
        history = SwitchHistory(20);
        for (const SwitchRecord& record : c.records)
            history.append(record);
        store->setEnabled(c.enabled);
        // The callback refers to the case of this round, so it is set again in every round.
        m.canMakeSymbol = [&](const QString&) { return c.canDrawFailure; };
        EXPECT_EQ(m.statusAppearance(), c.expected) << c.what;
    }
}

TEST_F(Menu, TheSnapshotShowsTheApplicationTheUserCameFrom)
{
    AppConfig config;
    config.rules = {{CHAT, QStringLiteral("native")}, {QStringLiteral("other"), QStringLiteral("english")}};
    MenuController& m = startMenu(config);

    sim.setFrontmost(kChatPid);
    MenuPopoverSnapshot s = m.makePopoverSnapshot();
    EXPECT_EQ(s.bundleID, CHAT);
    EXPECT_EQ(s.appName, QStringLiteral("Chat"));
    EXPECT_EQ(s.appIcon, QStringLiteral("chat-icon"));
    EXPECT_FALSE(s.isIgnored);
    EXPECT_EQ(s.rawRule, QStringLiteral("native"));
    // A role is shown together with the source it currently stands for, here Pinyin, while rawRule
    // keeps the stored word.
    EXPECT_EQ(s.ruleName, qtTrId("menu.role_native").arg(QStringLiteral("Pinyin")));
    EXPECT_EQ(s.sources.size(), 2);
    // Both rules count, although the application "other" is not running.
    EXPECT_EQ(s.managedAppCount, 2);

    // Orvane's own window in front: the last activated application instead.
    sim.setFrontmost(kOwnPid);
    // Only used because Orvane itself is in front; the snapshot above was taken from the front
    // application directly.
    lastActivation = CHAT;
    EXPECT_EQ(m.makePopoverSnapshot().bundleID, CHAT);
    // That application has quit: Orvane itself, with no rule to set.
    sim.removeRunningApp(kChatPid);
    s = m.makePopoverSnapshot();
    EXPECT_EQ(s.bundleID, QStringLiteral("org.orvane.Orvane"));
    EXPECT_TRUE(s.isIgnored);
    EXPECT_EQ(s.rawRule, std::nullopt);
    EXPECT_EQ(s.ruleName, QString());
    EXPECT_EQ(s.appIcon, QStringLiteral("org.orvane.Orvane"));

    // Nothing in front: nothing to give a rule to, so none can be set.
    sim.setFrontmost(std::nullopt);
    s = m.makePopoverSnapshot();
    EXPECT_EQ(s.bundleID, QStringLiteral("?"));
    EXPECT_EQ(s.appName, QStringLiteral("?"));
    EXPECT_TRUE(s.isIgnored);
    EXPECT_EQ(s.rawRule, std::nullopt);
}

// Choosing "no switch" removes the rule, and 0.1 s later the coordinator
// applies what now resolves (here the global default) in that application.
TEST_F(Menu, AMenuRuleIsSavedLoggedAndAppliedAtOnce)
{
    AppConfig config;
    config.rules = {{CHAT, QStringLiteral("native")}};
    config.globalDefault = QStringLiteral("english");
    MenuController& m = startMenu(config);
    // Starts from Pinyin so that applying the global default later shows as a change to the
    // English layout.
    sim.setCurrentSource(PINYIN);
    sim.setFrontmost(kChatPid);
    m.togglePopover();
    ASSERT_TRUE(popoverShown);
    // A pending learning count for the application is dropped.
    EXPECT_FALSE(learning.observe(CHAT, PINYIN, sim.clock().now()));
    lines.clear();

    // An empty string is the choice "no switch"; the rule is erased, not stored as an empty one.
    m.popoverModel()->selectRule(QString());
    EXPECT_FALSE(store->config().rules.contains(CHAT));
    EXPECT_FALSE(popoverShown);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(lines, QStringList{QStringLiteral("menu rule org.example.Chat -> none experimental=false")});
    EXPECT_EQ(sim.currentSourceID(), PINYIN);
    // 0.09 s is still too early, and the further 0.01 s completes the 0.1 s delay.
    sim.advance(0.09);
    EXPECT_EQ(sim.currentSourceID(), PINYIN);
    sim.advance(0.01);
    EXPECT_EQ(sim.currentSourceID(), US);
    EXPECT_FALSE(learning.observe(CHAT, PINYIN, sim.clock().now())) << "the count started over";

    // The reapplication does nothing once the controller is gone.
    m.applyMenuRule(CHAT, PINYIN);
    EXPECT_EQ(lines.at(lines.size() - 1), QStringLiteral("menu rule org.example.Chat -> ibus:libpinyin experimental=false"));
    // Destroys the controller while the reapplication of the second rule is still waiting. From
    // here on m refers to nothing and must not be used.
    menu.reset();
    const QStringList selections = sim.selectionLog();
    sim.advance(1);
    EXPECT_EQ(sim.selectionLog(), selections);
}

TEST_F(Menu, SwitchingOffDropsLearningAndUpdatesOnlyTheSwitchOfTheOpenMenu)
{
    AppConfig config;
    config.rules = {{CHAT, QStringLiteral("native")}};
    MenuController& m = startMenu(config);
    sim.setFrontmost(kChatPid);
    m.showPopover();
    const MenuPopoverSnapshot before = m.popoverModel()->snapshot();
    EXPECT_FALSE(learning.observe(CHAT, US, sim.clock().now()));
    // The open menu does not know of this change. If switching off rebuilt the whole snapshot, the
    // new rule would appear in it and the comparison below would fail.
    store->setRule(CHAT, std::optional<QString>(PINYIN)); // changed elsewhere meanwhile
    lines.clear();

    m.popoverModel()->toggleEnabled(false);
    EXPECT_FALSE(store->config().enabled);
    EXPECT_EQ(lines, QStringList{QStringLiteral("enabled=false")});
    EXPECT_EQ(refreshes, 1);
    MenuPopoverSnapshot expected = before;
    expected.enabled = false;
    EXPECT_EQ(m.popoverModel()->snapshot(), expected);

    m.setMenuEnabled(true);
    // A second equal observation would return true if the first were still counted; false means
    // that counting began again.
    EXPECT_FALSE(learning.observe(CHAT, US, sim.clock().now())) << "the pending count was dropped";
    EXPECT_EQ(lines.last(), QStringLiteral("enabled=true"));
}

TEST_F(Menu, AClickRightAfterAnOutsideCloseDoesNotReopen)
{
    MenuController& m = startMenu();
    int settingsShown = 0;
    m.showSettings = [&] { ++settingsShown; };
    m.togglePopover();
    EXPECT_TRUE(popoverShown);
    m.togglePopover();
    EXPECT_FALSE(popoverShown) << "a click on the icon closes the open popover";

    // The popover closed by itself (a click elsewhere) just before this click.
    m.togglePopover();
    // Clears the flag and reports the closing directly, without closePopover, as when the popover
    // goes away on its own.
    popoverShown = false;
    m.popoverDidClose();
    sim.advance(0.2);
    m.togglePopover();
    EXPECT_FALSE(popoverShown);
    // Brings the time since the closing to 0.25 s, when a click opens again. The ignored click at
    // 0.2 s did not restart the wait.
    sim.advance(0.05);
    m.togglePopover();
    EXPECT_TRUE(popoverShown);

    // Opening the settings from the popover also closes it, and asks for the settings window just
    // once.
    m.popoverModel()->openSettings();
    EXPECT_FALSE(popoverShown);
    EXPECT_EQ(settingsShown, 1);
}
