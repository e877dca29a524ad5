/*
 * Drives the application delegate on a simulated desktop and checks it from outside, through its
 * log lines, the windows a recording shell was asked to show, and its switch history. An
 * activation notice travels from the desktop to the delegate, which logs it and hands it to the
 * coordinator; the resulting switch comes back as a record. Much of this runs on later turns of
 * the simulated event loop, so tests set up the desktop first, then let due work run, and only
 * then compare.
 */
#include "App/AppDelegate.h"

#include "DelegateFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {
using Delegate = DelegateTest;
} // namespace

TEST_F(Delegate, IntakeLogsEveryActivationAndHandsOnAllButItsOwn)
{
    started();
    at(3);
    activate(102);
    // The order is part of the expectation: the notice is logged with the source before the
    // switch, then the switch with its read-back, and last the change reported by the system.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("activate Chat [org.example.Chat] current=xkb:us"),
                                  QStringLiteral("switch Chat [org.example.Chat] xkb:us -> ibus:libpinyin status=0 "
                                                 "readback=ibus:libpinyin ok=true"),
                                  QStringLiteral("sourceChanged -> ibus:libpinyin")}));
    EXPECT_EQ(delegate->lastActivationBundle(), CHAT);
    const QDateTime when = delegate->lastActivationAt();
    EXPECT_EQ(when, sim.clock().now());

    lines.clear();
    // The clock moves on so that an activation noted by mistake would change lastActivationAt()
    // from second 3 to second 4.
    at(4);
    activate(100);
    EXPECT_EQ(lines, QStringList{QStringLiteral("activate Orvane [org.orvane.Orvane] current=ibus:libpinyin")});
    EXPECT_EQ(delegate->lastActivationBundle(), CHAT) << "its own activation is not noted";
    EXPECT_EQ(delegate->lastActivationAt(), when);
}

TEST_F(Delegate, NoticesWithoutAnApplicationOrBundleAreIgnored)
{
    started();
    sim.setFrontmost(102); // the notice for Chat follows Chat coming to the front
    // Three notices are queued: one without an application, one without a bundle ID, and one
    // without a name. The first two leave no trace. The third is handled, with "?" in the
    // activation line and the bundle ID in place of the name in the switch line.
    sim.postActivation(ActivationNotice{});
    sim.postActivation(ActivationNotice{RunningApp{std::nullopt, QStringLiteral("Anon"), 7, {}, {}}});
    sim.postActivation(ActivationNotice{RunningApp{CHAT, std::nullopt, 102, {}, {}}});
    sim.runDue();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("activate ? [org.example.Chat] current=xkb:us"),
                                  QStringLiteral("switch org.example.Chat [org.example.Chat] xkb:us -> ibus:libpinyin "
                                                 "status=0 readback=ibus:libpinyin ok=true"),
                                  QStringLiteral("sourceChanged -> ibus:libpinyin")}));
}

TEST_F(Delegate, StartLines)
{
    config.sources[roles::english] = US;
    // Quotes and a line break in an ID must come out escaped, so that the sources still take up a
    // single log line.
    config.sources[roles::native] = QStringLiteral("ibus:\"odd\"\nid");
    QProcessEnvironment sandbox;
    sandbox.insert(AppDelegate::kSandboxVariable, QString()); // present, even empty, counts
    start({}, sandbox);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("started build=direct sandboxed=true supportsElectron=true "
                                       "config=/home/u/.config/Orvane/config.json"));
    EXPECT_EQ(lines[1], QStringLiteral("rules=2 sources=[\"english\": \"xkb:us\", "
                                       "\"native\": \"ibus:\\\"odd\\\"\\nid\"]"));
}

TEST_F(Delegate, StartLinesWithoutSandboxOrSources)
{
    config.rules.clear();
    QProcessEnvironment other;
    // A variable of another name must not count as the sandbox mark, even with a value.
    other.insert(QStringLiteral("APP_SANDBOX_CONTAINER"), QStringLiteral("x"));
    start({}, other);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("started build=direct sandboxed=false supportsElectron=true ")));
    EXPECT_EQ(lines[1], QStringLiteral("rules=0 sources=[:]"));
}

// What start-up shows, by configuration, flags and display. A broken setup
// (a single layout) makes the compatibility check show its banner whenever
// it runs.
TEST_F(Delegate, FlagsDecideWhatStartUpShows)
{
    // `shown` lists all that the shell was asked to show, in order, so an extra window fails a row
    // just as a missing one does.
    struct Case {
        const char* name;
        bool onboardingDone;
        bool display;
        QStringList args;
        QStringList shown;
    };
    const QString check = QStringLiteral("banner: ") + qtTrId("banner.sources_title") + QStringLiteral(" | ")
        + qtTrId("banner.sources_detail");
    const QString sample = QStringLiteral("banner: ") + qtTrId("banner.untested_os_title") + QStringLiteral(" | ")
        + qtTrId("banner.untested_os_detail").arg(26);
    const QString status = QStringLiteral("status item");
    const QString onboarding = QStringLiteral("onboarding");
    const QString settings = QStringLiteral("settings");
    // Pending onboarding suppresses the check only if it can really be shown: without a display
    // the check runs instead. --compat-banner replaces the check by a sample banner but leaves
    // onboarding alone, so that row shows both. Arguments must match exactly, including case and
    // trailing spaces.
    const Case cases[] = {
        {"first start: onboarding, no check", false, true, {}, {status, onboarding}},
        {"onboarding done: the check runs", true, true, {}, {status, check}},
        {"--onboarding wins over --settings", true, true, {"--onboarding", "--settings"}, {status, onboarding}},
        {"--settings after onboarding: check too", true, true, {"--settings"}, {status, settings, check}},
        {"--compat-banner skips the real check", true, true, {"--compat-banner"}, {status, sample}},
        {"--compat-banner with onboarding pending", false, true, {"--compat-banner"}, {status, onboarding, sample}},
        {"whole arguments only", true, true, {"--settings=1", "--SETTINGS", "-settings", "--onboarding "},
         {status, check}},
        {"no display on a first start: the check runs", false, false, {}, {status, check}},
        {"no display and --settings", true, false, {"--settings"}, {status, check}},
    };
    for (const Case& c : cases) {
        sim.removeSource(PINYIN);
        config.onboardingDone = c.onboardingDone;
        display = c.display;
        start(c.args);
        EXPECT_EQ(shell->shown, c.shown) << c.name;
        // Showing the onboarding does not complete it; the stored flag must be the same after the
        // start as before.
        EXPECT_EQ(delegate->store().config().onboardingDone, c.onboardingDone) << c.name;
    }
}

TEST_F(Delegate, HeadlessStartLogsWhatItCannotShow)
{
    config.onboardingDone = false;
    sim.removeSource(PINYIN);
    AppDelegate::Options options;
    options.logPath = QStringLiteral("/dev/null");
    options.echo = nullptr;
    options.initialConfig = config;
    options.makeScanQueue = [] { return std::make_unique<InlineWorkQueue>(); };
    delegate = std::make_unique<AppDelegate>(sim.platform(), std::move(options)); // default shell: headless
    // The observer has to be in place before launch, or the two start lines would be missed. It
    // drops the first 15 characters of each line, the prefix in front of the message.
    delegate->logger().setObserver([this](const QString& line) { lines.append(line.mid(15)); });
    delegate->applicationDidFinishLaunching({{QStringLiteral("orvane"), QStringLiteral("--headless")}, {}});
    // Two start lines, one about the onboarding and two for the banner. The count is asserted
    // first because the indexes below depend on it.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[2],
              QStringLiteral("onboarding not shown: no display (headless); it opens on the next start with one"));
    EXPECT_EQ(lines[3], QStringLiteral("banner title: ") + qtTrId("banner.sources_title"));
    EXPECT_EQ(lines[4], QStringLiteral("banner detail: ") + qtTrId("banner.sources_detail"));
    // Onboarding that could not be shown stays pending, which is what the logged promise about the
    // next start relies on.
    EXPECT_FALSE(delegate->store().config().onboardingDone);
}

TEST_F(Delegate, EverySwitchIsRecordedAtOnceAndTheIconRefreshedLater)
{
    started();
    // Start-up may already have refreshed the icon, so the later checks count from this value
    // instead of from zero.
    const int refreshes = shell->refreshes;
    sim.bringToFront(102);
    sim.runDue();
    // The activation, the switch and its record happened in one turn; the
    // refresh it asked for, and the one after the source change, later.
    ASSERT_EQ(delegate->switchHistory().records().size(), 1);
    const SwitchRecord record = delegate->switchHistory().records().first();
    EXPECT_EQ(record, (SwitchRecord{sim.clock().now(), CHAT, QStringLiteral("Chat"), US, PINYIN, 0, true, false}));
    EXPECT_EQ(shell->refreshes, refreshes + 2);

    // The record is in the history before the coordinator's call returns.
    delegate->coordinator().onSwitch = [this, refreshes, wrapped = delegate->coordinator().onSwitch](const SwitchRecord& r) {
        // `wrapped` is a copy of the delegate's own handler, taken before the assignment replaced
        // it. Calling onSwitch here instead would make the lambda call itself without end.
        wrapped(r);
        EXPECT_EQ(delegate->switchHistory().records().last(), r);
        EXPECT_EQ(shell->refreshes, refreshes + 2) << "not refreshed within the call";
    };
    // Called directly, without running due work afterwards, so whatever is in the history now was
    // put there within the call.
    delegate->coordinator().handleActivation(TERMINAL, QStringLiteral("Terminal"), OWN);
    EXPECT_EQ(delegate->switchHistory().records().size(), 2);
}

TEST_F(Delegate, CallbacksAfterTheDelegateIsGoneDoNothing)
{
    started();
    sim.bringToFront(102); // the notice is posted, not yet delivered
    showLauncher();
    // The delegate goes while a notice and the launcher's polling are still outstanding. Running
    // the clock afterwards makes those callbacks fire, and each must notice that its target no
    // longer exists.
    delegate.reset();
    sim.advance(1.0); // a notice, poll ticks and a scan result find nobody
    EXPECT_TRUE(sim.selectionLog().isEmpty());
    EXPECT_TRUE(lines.isEmpty());
}
