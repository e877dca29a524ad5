/*
 * Follows the launcher overlay from showing to hiding: the switch to its own rule, the memory of
 * the application before it, and the way back. The tests change the simulated window list, advance
 * the clock so that the delegate notices, and compare the log with the delegate's spotlight state.
 * What happens on hiding depends on whether showing caused a switch and on which application is in
 * front by then.
 */
#include "DelegateFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;
using namespace orvane::test;

namespace {

using Launcher = DelegateTest;
const QString LAUNCHER = QString::fromLatin1(kLauncherOverlayBundleID);

} // namespace

TEST_F(Launcher, ShowSwitchesToItsRuleAndHideRestoresTheApplicationBefore)
{
    // The Desk has no rule for the launcher; without this one, showing it would switch nothing.
    config.rules[LAUNCHER] = roles::english;
    started();
    at(1);
    activate(102); // Chat gets Pinyin
    lines.clear();

    at(2);
    showLauncher();
    at(2.1);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("spotlight shown target=xkb:us"),
                                  QStringLiteral("switch Launcher [org.orvane.LauncherOverlay] ibus:libpinyin -> xkb:us "
                                                 "status=0 readback=xkb:us ok=true"),
                                  QStringLiteral("sourceChanged -> xkb:us")}));
    EXPECT_TRUE(delegate->spotlightIsVisible());
    EXPECT_TRUE(delegate->didSwitchForSpotlight());
    EXPECT_EQ(delegate->bundleBeforeSpotlight(), CHAT);
    // The second counts from the moment the switch was made, at 2.1 s on the clock, not from
    // showLauncher() at 2 s.
    EXPECT_EQ(delegate->ignoreLearningUntil(), sim.clock().now().addSecs(1));

    lines.clear();
    at(3);
    hideLauncher();
    at(3.1);
    // The restore works from the remembered bundle id, so the id also stands where the switch line
    // otherwise has the application's name.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("spotlight hidden restore=org.example.Chat"),
                                  QStringLiteral("switch org.example.Chat [org.example.Chat] xkb:us -> ibus:libpinyin "
                                                 "status=0 readback=ibus:libpinyin ok=true"),
                                  QStringLiteral("sourceChanged -> ibus:libpinyin")}));
    EXPECT_FALSE(delegate->spotlightIsVisible());
    EXPECT_FALSE(delegate->didSwitchForSpotlight());
    EXPECT_EQ(delegate->bundleBeforeSpotlight(), std::nullopt);

    // Learning rests for a second after the restore.
    lines.clear();
    // This pick falls within the second after the restore and is not counted. The pick of the
    // English layout after 4.2 s is therefore logged as (1/2); had the first one counted, it would
    // be the second.
    at(4.0);
    select(US);
    at(4.2);
    select(PINYIN);
    select(US);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("sourceChanged -> xkb:us"), QStringLiteral("sourceChanged -> ibus:libpinyin"),
                                  QStringLiteral("sourceChanged -> xkb:us"),
                                  QStringLiteral("learn pending Chat [org.example.Chat] -> xkb:us (1/2)")}));
}

TEST_F(Launcher, NoRestoreWhenAnotherApplicationCameToTheFront)
{
    config.rules[LAUNCHER] = roles::english;
    started();
    at(1);
    activate(102);
    at(2);
    showLauncher();
    at(2.5);
    activate(103); // the user picks the terminal from the launcher
    hideLauncher();
    // Cleared after the hiding but before the clock moves: the lines of the terminal's activation
    // go, while a reaction to the hiding would still be caught.
    lines.clear();
    at(3);
    // Not even a "spotlight hidden" line is written, since the activation of the terminal already
    // ended the launcher's state.
    EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(delegate->didSwitchForSpotlight());
    EXPECT_EQ(delegate->bundleBeforeSpotlight(), std::nullopt);
}

// When the launcher has no usable rule of its own, showing it only notes that
// it is visible and what was in front; hiding it restores nothing.
TEST(LauncherWithoutSwitch, ShowAndHideOnlyTrackState)
{
    struct Case {
        const char* name;
        std::function<void(AppConfig&)> configure;
        std::optional<QString> before;
    };
    const Case cases[] = {
        {"no rule", [](AppConfig&) {}, CHAT},
        {"the global default does not count", [](AppConfig& c) { c.globalDefault = roles::english; }, CHAT},
        {"a rule naming a source that is not enabled",
         [](AppConfig& c) { c.rules[QString::fromLatin1(kLauncherOverlayBundleID)] = QStringLiteral("xkb:de"); }, CHAT},
        {"switching off",
         [](AppConfig& c) {
             c.enabled = false;
             c.rules[QString::fromLatin1(kLauncherOverlayBundleID)] = roles::english;
         },
         CHAT},
    };
    for (const Case& c : cases) {
        // A fresh Desk for each case keeps state from leaking between rows. configure has to run
        // before chatInFront(), which starts the delegate with a copy of config.
        Desk d;
        c.configure(d.config);
        d.chatInFront();
        d.showLauncher();
        d.at(1.5);
        EXPECT_TRUE(d.delegate->spotlightIsVisible()) << c.name;
        EXPECT_FALSE(d.delegate->didSwitchForSpotlight()) << c.name;
        EXPECT_EQ(d.delegate->bundleBeforeSpotlight(), c.before) << c.name;
        d.hideLauncher();
        d.at(2);
        EXPECT_FALSE(d.delegate->spotlightIsVisible()) << c.name;
        EXPECT_EQ(d.delegate->bundleBeforeSpotlight(), std::nullopt) << c.name;
        // Neither the showing nor the hiding is logged when no switch was made.
        EXPECT_TRUE(d.lines.isEmpty()) << c.name << ": " << d.lines.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(Launcher, OwnWindowInFrontKeepsTheEarlierValueWhichHidingClears)
{
    config.rules[LAUNCHER] = roles::english;
    started();
    at(1);
    activate(100); // Orvane's own window
    // The Desk starts on the English layout; with Pinyin current, the launcher's rule causes a
    // real change and so the third log line.
    sim.setCurrentSource(PINYIN);
    lines.clear();
    showLauncher();
    at(1.5);
    // No other application was activated before, so the earlier value that is kept is an empty
    // one.
    EXPECT_EQ(delegate->bundleBeforeSpotlight(), std::nullopt);
    EXPECT_TRUE(delegate->didSwitchForSpotlight());
    hideLauncher();
    at(2);
    ASSERT_EQ(lines.size(), 3); // shown, its switch, the source change; no restore
    EXPECT_EQ(lines[0], QStringLiteral("spotlight shown target=xkb:us"));
    EXPECT_FALSE(delegate->didSwitchForSpotlight());
}
