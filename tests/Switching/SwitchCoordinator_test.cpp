/*
 * Drives SwitchCoordinator against a simulated platform, from an application coming to the front
 * to the selected source, the log line and the SwitchRecord. The rule store turns the bundle ID
 * into a target source, the engine selects it, and a read-back that differs from the target leads
 * to a repair 0.3 s later, which runs when a test advances the simulated clock. Selection
 * behaviours must be pushed before the activation: selections use them up in order, and once none
 * is left a selection simply takes effect.
 */
#include "Switching/SwitchCoordinator.h"

#include "Platform/Sim/SimPlatform.h"
#include "Support/SimSources.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::sim;
using namespace orvane::test;

namespace {

const QString TERM = QStringLiteral("org.gnome.Terminal");
const QString CHAT = QStringLiteral("org.example.Chat");
const QString PLAIN = QStringLiteral("org.example.Plain");

struct Coordinator : ::testing::Test {
    Coordinator()
    {
        sim.addSource(layout(US, QStringLiteral("English (US)")));
        sim.addSource(inputMethod(PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}));
        sim.setCurrentSource(US);
        // The catalog is constructed before this body runs, so it has to be reloaded to list the
        // two sources just added.
        catalog.reload();
        sim.addRunningApp({TERM, QStringLiteral("Terminal"), 101, {}, {}});
        sim.addRunningApp({CHAT, QStringLiteral("Chat"), 102, {}, {}});
        sim.addRunningApp({PLAIN, QStringLiteral("Plain"), 103, {}, {}});
        // Rules can name a role instead of a source: here english resolves to xkb:us and native to
        // ibus:libpinyin. PLAIN gets no rule, so it has no target.
        config.rules[TERM] = roles::english;
        config.rules[CHAT] = roles::native;
        // Cuts the first 15 characters, so that expected lines need not depend on the clock.
        logger.setObserver([this](const QString& line) { lines.append(line.mid(15)); });
    }

    // Builds the store and the coordinator on first use, so a test can still change config before
    // that. The two are made as a pair and store alone tells whether they exist: a test that drops
    // coord and wants to call this again must drop store too.
    SwitchCoordinator& coordinator()
    {
        if (!store) {
            store = std::make_unique<RuleStore>(catalog, logger, config);
            coord = std::make_unique<SwitchCoordinator>(catalog, *store, std::make_unique<TISEngine>(sim), logger,
                                                        sim.platform());
            coord->onSwitch = [this](const SwitchRecord& r) { records.append(r); };
        }
        return *coord;
    }

    // The application comes to the front and the coordinator handles it.
    void activate(const QString& bundleID, std::int32_t pid)
    {
        // The front application has to be set as well as reported, because a later repair compares
        // it with the application it was scheduled for. The pid must belong to a running
        // application, since the lookup below is dereferenced.
        sim.setFrontmost(pid);
        coordinator().handleActivation(bundleID, sim.runningApp(pid)->localizedName, QString::fromLatin1(kOwnBundleID));
    }

    SimPlatform sim;
    InputSourceCatalog catalog{sim, sim};
    Logger logger{sim.clock(), QStringLiteral("/dev/null"), nullptr};
    AppConfig config;
    std::unique_ptr<RuleStore> store;
    std::unique_ptr<SwitchCoordinator> coord;
    QStringList lines; // without the time stamp
    QList<SwitchRecord> records;
};

} // namespace

TEST_F(Coordinator, SilentSkipsLeaveEverythingUntouched)
{
    struct Case {
        const char* what;
        std::function<void(AppConfig&)> setUp;
        QString bundleID;
        std::optional<QString> own;
    };
    // Each case leaves just one reason to skip. The disabled one keeps a valid rule for CHAT, the
    // own application would get a target from the global default, and PLAIN has neither rule nor
    // default.
    const Case cases[] = {
        {"switching disabled", [](AppConfig& c) { c.enabled = false; }, CHAT, QString::fromLatin1(kOwnBundleID)},
        {"own application", [](AppConfig& c) { c.globalDefault = roles::english; }, QString::fromLatin1(kOwnBundleID),
         QString::fromLatin1(kOwnBundleID)},
        {"no target", [](AppConfig&) {}, PLAIN, std::nullopt},
    };
    for (const Case& c : cases) {
        store.reset();
        coord.reset();
        // Starts from a default config, so nothing set by the previous case carries over; the
        // coordinator built from it below begins again at generation 0.
        config = AppConfig();
        config.rules[CHAT] = roles::native;
        c.setUp(config);
        coordinator().handleActivation(c.bundleID, QStringLiteral("Name"), c.own);
        EXPECT_TRUE(lines.isEmpty()) << c.what;
        EXPECT_TRUE(records.isEmpty()) << c.what;
        EXPECT_EQ(coordinator().generation(), 0u) << c.what;
        EXPECT_TRUE(sim.selectionLog().isEmpty()) << c.what;
    }
}

TEST_F(Coordinator, SecureInputLogsOneSkipAndSelectsNothing)
{
    sim.setSecureInput(true);
    coordinator().handleActivation(CHAT, std::nullopt, std::nullopt);
    // No name was passed, so the bundle ID appears in its place as well as in the brackets.
    EXPECT_EQ(lines, QStringList{QStringLiteral("skip secureInput org.example.Chat [org.example.Chat]")});
    EXPECT_TRUE(sim.selectionLog().isEmpty());
    EXPECT_TRUE(records.isEmpty());
}

TEST_F(Coordinator, MissingSourceIsLoggedAndStartsNoAttempt)
{
    // The store resolves against a catalog that still lists the source; the
    // coordinator's own lookup no longer finds it.
    sim.addSource(layout(QStringLiteral("xkb:ru"), QStringLiteral("Russian"), {QStringLiteral("ru")}));
    // Created after xkb:ru was added, while the fixture's catalog was last reloaded before that;
    // this is what makes the two disagree.
    InputSourceCatalog listing(sim, sim);
    config.rules[CHAT] = QStringLiteral("xkb:ru");
    RuleStore resolving(listing, logger, config);
    SwitchCoordinator coordinator(catalog, resolving, std::make_unique<TISEngine>(sim), logger, sim.platform());
    coordinator.handleActivation(CHAT, QStringLiteral("Chat"), std::nullopt);
    EXPECT_EQ(lines, QStringList{QStringLiteral("missing source xkb:ru for org.example.Chat")});
    // The lookup fails before the attempt is registered, so neither the generation nor the last
    // bundle changes.
    EXPECT_EQ(coordinator.generation(), 0u);
    EXPECT_FALSE(coordinator.lastBundle());
    EXPECT_TRUE(sim.selectionLog().isEmpty());
}

TEST_F(Coordinator, SuccessfulSwitchIsLoggedAndRecorded)
{
    sim.advance(2.5);
    activate(CHAT, 102);
    EXPECT_EQ(lines, QStringList{QStringLiteral(
                         "switch Chat [org.example.Chat] xkb:us -> ibus:libpinyin status=0 readback=ibus:libpinyin ok=true")});
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0], (SwitchRecord{sim.clock().now(), CHAT, QStringLiteral("Chat"), US, PINYIN, 0, true, false}));
    EXPECT_EQ(coordinator().generation(), 1u);
    EXPECT_EQ(coordinator().lastTarget(), PINYIN);
    sim.advance(1);
    EXPECT_EQ(lines.size(), 1) << "no repair after a success";
}

TEST_F(Coordinator, ReadBackDecidesNotStatus)
{
    struct Case {
        SelectionBehaviour behaviour;
        bool ok;
        const char* line;
    };
    // In the first case the status is 0 but the source stays xkb:us, so the switch counts as
    // failed. In the second the status is -77609, yet the read-back is the target, so it counts as
    // done.
    const Case cases[] = {
        {{SelectionBehaviour::Effect::Never, 0, 0, {}}, false,
         "switch Chat [org.example.Chat] xkb:us -> ibus:libpinyin status=0 readback=xkb:us ok=false"},
        {{SelectionBehaviour::Effect::TakesEffect, -77609, 0, {}}, true,
         "switch Chat [org.example.Chat] xkb:us -> ibus:libpinyin status=-77609 readback=ibus:libpinyin ok=true"},
    };
    for (const Case& c : cases) {
        // The first case ends with a repair that adds a line and a record and moves the source to
        // PINYIN, so the lists and the source are put back before each case.
        lines.clear();
        records.clear();
        sim.setCurrentSource(US);
        sim.pushSelectionBehaviour(c.behaviour);
        activate(CHAT, 102);
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].ok, c.ok);
        EXPECT_EQ(records[0].status, c.behaviour.status);
        EXPECT_EQ(lines.first(), QString::fromLatin1(c.line));
        sim.advance(0.3); // let any repair run before the next case
    }
}

TEST_F(Coordinator, FailedSwitchIsRepairedOnceAfterThreeTenths)
{
    // The first behaviour serves the switch and the second the repair; the different status, -1,
    // shows in the repair's line and record that a new selection was made.
    sim.pushSelectionBehaviour({SelectionBehaviour::Effect::Never, 0, 0, {}});
    sim.pushSelectionBehaviour({SelectionBehaviour::Effect::Never, -1, 0, {}});
    activate(CHAT, 102);
    sim.advance(0.299);
    EXPECT_EQ(lines.size(), 1);
    sim.advance(0.001);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("repair [org.example.Chat] status=-1 readback=xkb:us ok=false"));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1], (SwitchRecord{sim.clock().now(), CHAT, QStringLiteral("Chat"), US, PINYIN, -1, false, false}));
    sim.advance(5);
    EXPECT_EQ(lines.size(), 2) << "there is no second repair";
    EXPECT_EQ(coordinator().generation(), 1u) << "a repair does not start an attempt";
}

TEST_F(Coordinator, RepairSucceedsOrFindsTheLateSwitchDone)
{
    // Only the switch fails; the repair finds no behaviour left and its selection takes effect.
    sim.pushSelectionBehaviour({SelectionBehaviour::Effect::Never, 0, 0, {}});
    activate(CHAT, 102);
    sim.advance(0.3);
    EXPECT_EQ(lines.last(), QStringLiteral("repair [org.example.Chat] status=0 readback=ibus:libpinyin ok=true"));
    EXPECT_TRUE(records.last().ok);

    lines.clear();
    records.clear();
    // The source changes 0.1 s after the selection, too late for the immediate read-back but
    // before the repair at 0.3 s. The repair then finds the target already current and neither
    // logs nor records.
    sim.pushSelectionBehaviour({SelectionBehaviour::Effect::Late, 0, 0.1, {}});
    activate(TERM, 101);
    sim.advance(1);
    EXPECT_EQ(lines.size(), 1) << "the late success makes the repair stop silently";
    EXPECT_EQ(records.size(), 1);
    EXPECT_EQ(sim.currentSourceID(), US);
}

TEST_F(Coordinator, StaleRepairsDoNothing)
{
    // A second attempt within 0.3 s: the first repair sees the generation moved on.
    sim.pushSelectionBehaviour({SelectionBehaviour::Effect::Never, 0, 0, {}});
    activate(CHAT, 102);
    sim.advance(0.1);
    activate(TERM, 101);
    sim.advance(1);
    // One line for each switch. The first repair belongs to generation 1 while the second attempt
    // made it 2, and that ends it without a word; had it gone on to compare the front application,
    // a cancel line would make three.
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(records.size(), 2);

    // An activation that returns early leaves the generation alone; the repair
    // then sees another application in front.
    lines.clear();
    records.clear();
    sim.pushSelectionBehaviour({SelectionBehaviour::Effect::Never, 0, 0, {}});
    activate(CHAT, 102);
    sim.advance(0.1);
    activate(PLAIN, 103);
    sim.advance(0.2);
    EXPECT_EQ(lines.last(), QStringLiteral("repair cancelled: frontmost changed"));
    EXPECT_EQ(records.size(), 1);

    // No front application at all cancels too.
    lines.clear();
    // TERM wants xkb:us, so the source must start elsewhere; from US the read-back would match the
    // target and no repair would be scheduled.
    sim.setCurrentSource(PINYIN);
    sim.pushSelectionBehaviour({SelectionBehaviour::Effect::Never, 0, 0, {}});
    activate(TERM, 101);
    sim.setFrontmost(std::nullopt);
    sim.advance(0.3);
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("switch Terminal [org.gnome.Terminal] ibus:libpinyin -> xkb:us status=0 "
                                        "readback=ibus:libpinyin ok=false"),
                         QStringLiteral("repair cancelled: frontmost changed")}));
}

TEST_F(Coordinator, RepairAfterTheCoordinatorIsGoneDoesNothing)
{
    sim.pushSelectionBehaviour({SelectionBehaviour::Effect::Never, 0, 0, {}});
    activate(CHAT, 102);
    // The repair is still waiting in the simulated scheduler, which outlives the coordinator. When
    // its time comes it must not touch the destroyed object, so only the switch line remains.
    coord.reset();
    sim.advance(1);
    EXPECT_EQ(lines.size(), 1);
}

TEST_F(Coordinator, UnreadableCurrentSourceReadsAsQuestionMark)
{
    sim.setNoCurrentSource();
    // Keeps the source unreadable after the selection too, so the question mark stands for both
    // the starting source and the read-back.
    sim.pushSelectionBehaviour({SelectionBehaviour::Effect::Never, 0, 0, {}});
    activate(CHAT, 102);
    EXPECT_EQ(lines.first(), QStringLiteral("switch Chat [org.example.Chat] ? -> ibus:libpinyin status=0 readback=? ok=false"));
    EXPECT_EQ(records.first().fromID, QStringLiteral("?"));
}

TEST_F(Coordinator, IsExpectedChange)
{
    EXPECT_FALSE(coordinator().isExpectedChange(CHAT, PINYIN, 0.8)) << "before any attempt";
    activate(CHAT, 102);
    sim.advance(0.5);
    struct Case {
        QString bundleID;
        QString sourceID;
        double within;
        bool expected;
    };
    // The attempt is 0.5 s old here. The limit is inclusive, so 0.5 still matches and 0.4 does
    // not; application and source must both be those of the last attempt.
    const Case cases[] = {
        {CHAT, PINYIN, 0.8, true},
        {CHAT, PINYIN, 0.5, true},
        {CHAT, PINYIN, 0.4, false},
        {TERM, PINYIN, 0.8, false},
        {CHAT, US, 0.8, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coordinator().isExpectedChange(c.bundleID, c.sourceID, c.within), c.expected)
            << qPrintable(c.bundleID) << " " << qPrintable(c.sourceID) << " " << c.within;
}
