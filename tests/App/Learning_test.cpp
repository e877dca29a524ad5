#include "DelegateFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;
using namespace orvane::test;

namespace {

using Learning = DelegateTest;

const QString kChanged = QStringLiteral("sourceChanged -> xkb:us");

QString pending(const QString& source = QStringLiteral("xkb:us"))
{
    return QStringLiteral("learn pending Chat [org.example.Chat] -> ") + source + QStringLiteral(" (1/2)");
}

} // namespace

// Chat comes to the front at 1 s and gets Pinyin; the user picks the English
// layout by hand at 3 s and again at 60 s: the second pick makes the rule,
// and the next activation of Chat uses it.
TEST_F(Learning, TwoEqualPicksMakeARuleThatTheNextActivationUses)
{
    chatInFront();
    at(3);
    select(US);
    EXPECT_EQ(lines, (QStringList{kChanged, pending()}));
    EXPECT_EQ(delegate->store().config().rules.value(CHAT), roles::native) << "nothing changes on the first pick";

    at(30);
    select(PINYIN); // back to what the rule gives: nothing to learn, nothing forgotten
    at(60);
    lines.clear();
    select(US);
    EXPECT_EQ(lines, (QStringList{kChanged, QStringLiteral("learn Chat [org.example.Chat] -> xkb:us (2/2)")}));
    EXPECT_EQ(delegate->store().config().rules.value(CHAT), US);

    at(70);
    activate(103);
    sim.setCurrentSource(PINYIN);
    at(72);
    lines.clear();
    activate(102);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("switch Chat [org.example.Chat] ibus:libpinyin -> xkb:us status=0 "
                                       "readback=xkb:us ok=true"));
}

TEST_F(Learning, PicksTooFarApartOrOfAnotherSourceStartOver)
{
    chatInFront();
    at(3);
    select(US);
    at(133); // 130 s later
    select(PINYIN);
    select(US);
    EXPECT_EQ(lines, (QStringList{kChanged, pending(), QStringLiteral("sourceChanged -> ibus:libpinyin"), kChanged,
                                  pending()}));
}

TEST_F(Learning, RememberLastRecordsEveryPickAtOnceAndDropsTheCount)
{
    config.lastMode[CHAT] = true;
    started();
    at(1);
    activate(102);
    at(3);
    select(US);
    delegate->learningPolicy().observe(CHAT, PINYIN, sim.clock().now()); // a count pending for Chat
    lines.clear();
    at(4);
    select(PINYIN);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("sourceChanged -> ibus:libpinyin"),
                                  QStringLiteral("remember last Chat [org.example.Chat] -> ibus:libpinyin")}));
    EXPECT_EQ(delegate->store().config().lastSources.value(CHAT), PINYIN);
    EXPECT_FALSE(delegate->learningPolicy().observe(CHAT, PINYIN, sim.clock().now()))
        << "the pending count was dropped";
}

// Every change the user did not make, or that must not be learned, ends the
// call silently: only the source-changed line is written and no count moves.
TEST(LearningFilters, ChangesThatAreNotLearned)
{
    struct Case {
        const char* name;
        std::function<void(AppConfig&)> configure;
        std::function<void(Desk&)> arrange; // after Chat came to the front at 1 s with Pinyin
        double pickAt;
    };
    const auto nothing = [](auto&) {};
    const Case cases[] = {
        {"switching off", [](AppConfig& c) { c.enabled = false; }, nothing, 3},
        {"learning off", [](AppConfig& c) { c.learningEnabled = false; }, nothing, 3},
        {"launcher visible", nothing,
         [](Desk& d) {
             d.showLauncher();
             d.at(2);
         },
         3},
        {"no front application", nothing, [](Desk& d) { d.sim.setFrontmost(std::nullopt); }, 3},
        {"own window in front", nothing, [](Desk& d) { d.activate(100); }, 3},
        {"Finder in front", nothing, [](Desk& d) { d.activate(105); }, 3},
        {"a file manager the desktop names", nothing, [](Desk& d) { d.activate(104); }, 3},
        {"secure input", nothing, [](Desk& d) { d.sim.setSecureInput(true); }, 3},
        {"front changed without an activation", nothing, [](Desk& d) { d.sim.setFrontmost(103); }, 3},
        {"half a second after the activation", nothing, nothing, 1.5},
        {"exactly one second after the activation", nothing, nothing, 2.0},
    };
    for (const Case& c : cases) {
        Desk d;
        c.configure(d.config);
        d.chatInFront();
        d.sim.setCurrentSource(PINYIN); // whatever the activation did
        c.arrange(d);
        d.at(c.pickAt);
        d.lines.clear();
        d.select(US);
        EXPECT_EQ(d.lines, QStringList{kChanged}) << c.name;
        EXPECT_EQ(d.delegate->store().config().rules.value(CHAT), roles::native) << c.name;
        EXPECT_FALSE(d.delegate->learningPolicy().observe(CHAT, US, d.sim.clock().now())) << c.name << ": a count moved";
    }
}

// The boundaries on the virtual clock: a pick more than one second after the
// activation counts; a change less than 0.8 s after the system's own switch
// to that source does not, even when the rule has changed since.
TEST(LearningFilters, TimeWindows)
{
    struct Case {
        const char* name;
        double activationToPick;
        std::optional<double> ownSwitchToNotice;
        bool counted;
    };
    const Case cases[] = {
        {"1.001 s after the activation", 1.001, std::nullopt, true},
        {"1.000 s after the activation", 1.0, std::nullopt, false},
        {"own switch noticed 0.8 s later", 5, 0.8, false},
        {"own switch noticed 0.801 s later", 5, 0.801, true},
    };
    for (const Case& c : cases) {
        Desk d;
        d.chatInFront();
        if (!c.ownSwitchToNotice) {
            d.at(1 + c.activationToPick);
            d.select(US);
        } else {
            // The system switches Chat to the English layout (as a rule
            // chosen in the menu is applied); the change shows up late, and
            // meanwhile the rule went back to native.
            d.at(1 + c.activationToPick);
            d.delegate->store().setRule(CHAT, US);
            d.sim.pushSelectionBehaviour({sim::SelectionBehaviour::Effect::Late, 0, *c.ownSwitchToNotice, {}});
            d.sim.pushSelectionBehaviour({sim::SelectionBehaviour::Effect::Never, 0, 0, {}}); // the repair
            d.delegate->coordinator().handleActivation(CHAT, QStringLiteral("Chat"), OWN);
            d.delegate->store().setRule(CHAT, roles::native);
            d.sim.advance(0.5);
            d.lines.clear();
            d.sim.advance(*c.ownSwitchToNotice - 0.5);
        }
        const QStringList expected = c.counted ? QStringList{kChanged, pending()} : QStringList{kChanged};
        EXPECT_EQ(d.lines, expected) << c.name;
    }
}
