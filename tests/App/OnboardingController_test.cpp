/*
 * Drives the onboarding test switch on a simulated desktop and clock: an application is brought
 * forward, and one second later the current source is compared with the expected one. A test first
 * starts the controller through the fixture, then queues a run and advances the clock, because
 * outcomes arrive from scheduled steps. They are read from the log lines and from a list that
 * gains one entry per completion call. The last test takes the same route through the onboarding
 * model and then checks what finishing sets off.
 */
#include "App/OnboardingController.h"

#include "ControllerFixture.h"

using namespace orvane;
using namespace orvane::test;

namespace {

struct OnboardingTest : ControllerFixture {
    static inline const QString EDITOR = QStringLiteral("org.gnome.TextEditor");

    OnboardingController& startOnboarding(AppConfig config)
    {
        // Runs before the controller is built, since the store and the coordinator are
        // dereferenced for its parts. The reference returned below holds until the next call or
        // until a test resets the pointer.
        start(std::move(config));
        onboarding = std::make_unique<OnboardingController>(OnboardingController::Parts{
            *store, catalog, *coordinator, logger, sim.platform(), presets, names,
            [this]() -> SettingsModel& { return settingsModel(); }});
        return *onboarding;
    }

    // Runs a test and records each call of its completion with the seconds
    // it took.
    void runTest(const QString& bundleID)
    {
        const double startedAt = sim.clock().elapsed();
        // The completion captures the fixture and not the controller, so it can still record an
        // outcome after the controller is gone. It appends, which makes a second call visible as a
        // second entry. One elapsed second prints as "1", without decimals.
        onboarding->performOnboardingTest(bundleID, [this, startedAt](bool ok) {
            results << QStringLiteral("%1 at %2").arg(ok ? "ok" : "failed").arg(sim.clock().elapsed() - startedAt);
        });
    }

    std::unique_ptr<OnboardingController> onboarding;
    QStringList results;
};

AppConfig chatRule()
{
    // Both rules ask for the native source, which the log lines below show as ibus:libpinyin.
    AppConfig config;
    config.rules = {{QStringLiteral("org.example.Chat"), QStringLiteral("native")},
                    {QStringLiteral("org.gnome.TextEditor"), QStringLiteral("native")}};
    return config;
}

} // namespace

TEST_F(OnboardingTest, ARunningApplicationIsCheckedOneSecondLater)
{
    startOnboarding(chatRule());
    runTest(CHAT);
    sim.runDue();
    EXPECT_EQ(lines.first(), QStringLiteral("onboarding test start [org.example.Chat] expected=ibus:libpinyin"));
    // The two steps enclose the delay: nothing may be reported at 0.99 seconds, and the result has
    // to be there at 1.
    sim.advance(0.99);
    EXPECT_TRUE(results.isEmpty());
    sim.advance(0.01);
    EXPECT_EQ(results, QStringList{QStringLiteral("ok at 1")});
    EXPECT_EQ(lines.last(), QStringLiteral("onboarding test ok [org.example.Chat] current=ibus:libpinyin "
                                           "expected=ibus:libpinyin"));
    EXPECT_EQ(sim.frontmostApplication()->bundleID, QString::fromLatin1(kOwnBundleID)) << "the window comes back";
    // Time well past the check, to show that the completion is not called again.
    sim.advance(5);
    EXPECT_EQ(results.size(), 1);
}

TEST_F(OnboardingTest, EveryFailurePathReportsOnceWithItsLogLine)
{
    struct Case {
        const char* what;
        QString bundleID;
        // Runs after the controller has started and before the test switch, so it can change the
        // store or the simulator; empty where a case needs no preparation.
        std::function<void(OnboardingTest&)> setUp;
        QString lastLine;
        QString result;
    };
    const Case cases[] = {
        {"not installed", EDITOR, {}, QStringLiteral("onboarding test app not found [org.gnome.TextEditor]"),
         QStringLiteral("failed at 0")},
        {"excluded", CHAT,
         [](OnboardingTest& t) { t.store->setExcluded(CHAT, true); },
         QStringLiteral("onboarding test failed [org.example.Chat] current=xkb:us expected=nil"),
         QStringLiteral("failed at 1")},
        {"the switch does not take", CHAT,
         [](OnboardingTest& t) {
             // The selections have no effect, so the source is still xkb:us when it is compared
             // one second later.
             t.sim.pushSelectionBehaviour({sim::SelectionBehaviour::Effect::Never, 0, 0, {}});
             t.sim.pushSelectionBehaviour({sim::SelectionBehaviour::Effect::Never, 0, 0, {}});
         },
         QStringLiteral("onboarding test failed [org.example.Chat] current=xkb:us expected=ibus:libpinyin"),
         QStringLiteral("failed at 1")},
        {"no current source", CHAT,
         [](OnboardingTest& t) {
             t.sim.pushSelectionBehaviour({sim::SelectionBehaviour::Effect::Never, 0, 0, {}});
             t.sim.setNoCurrentSource();
         },
         QStringLiteral("onboarding test failed [org.example.Chat] current=? expected=ibus:libpinyin"),
         QStringLiteral("failed at 1")},
    };
    for (const Case& c : cases) {
        lines.clear();
        results.clear();
        startOnboarding(chatRule());
        // The simulator is shared by the cases and the expected lines name xkb:us as current, so
        // the starting source is set anew each time.
        sim.setCurrentSource(US);
        if (c.setUp)
            c.setUp(*this);
        runTest(c.bundleID);
        sim.advance(3);
        // Looks for the line anywhere in the log, so lines written after it do not fail the case.
        EXPECT_TRUE(lines.contains(c.lastLine)) << c.what << "\n" << qPrintable(lines.join(u'\n'));
        EXPECT_EQ(results, QStringList{c.result}) << c.what;
    }
}

// An application that must be launched first; an error of the open is
// logged and the test goes on.
TEST_F(OnboardingTest, AnInstalledApplicationIsLaunchedAndAnOpenErrorIsOnlyLogged)
{
    startOnboarding(chatRule());
    sim.addInstalledApp(EDITOR, QStringLiteral("Text Editor"), QStringLiteral("/apps/editor.desktop"));
    runTest(EDITOR);
    sim.advance(1);
    EXPECT_TRUE(sim.runningAppByBundle(EDITOR).has_value());
    EXPECT_EQ(results, QStringList{QStringLiteral("ok at 1")});

    // With the application no longer running, the second run has to open it again and so meets the
    // prepared error.
    sim.removeRunningApp(sim.runningAppByBundle(EDITOR)->pid);
    sim.failNextOpen(QStringLiteral("permission denied"));
    results.clear();
    lines.clear();
    runTest(EDITOR);
    sim.advance(3);
    EXPECT_EQ(lines.at(1), QStringLiteral("onboarding test open failed [org.gnome.TextEditor]: permission denied"));
    // Nothing came to the front for it, but the coordinator switched anyway.
    EXPECT_EQ(results, QStringList{QStringLiteral("ok at 1")});
}

TEST_F(OnboardingTest, AControllerGoneMidTestReportsFailureOnce)
{
    startOnboarding(chatRule());
    runTest(CHAT);
    sim.advance(0.5);
    onboarding.reset();
    sim.advance(3);
    // The controller goes at 0.5 seconds, but the failure comes at 0.8: a step already scheduled
    // finds it gone and still calls the completion, so the caller is not left waiting.
    EXPECT_EQ(results, QStringList{QStringLiteral("failed at 0.8")});
}

TEST_F(OnboardingTest, TheModelsTestSwitchRunsHereAndFinishingUpdatesEverything)
{
    // The configuration below has no rules, so this preset is what gives the chat application its
    // English target. It is set before the controller receives the presets.
    presets = AppPresets([] {
        PresetStore p;
        p.version = 1;
        p.english = {QStringLiteral("org.example.Chat")};
        return p;
    }());
    sim.addInstalledApp(CHAT, QStringLiteral("Chat"), QStringLiteral("/apps/chat.desktop"));
    OnboardingController& c = startOnboarding(AppConfig());
    std::unique_ptr<OnboardingModel> model = c.makeModel();
    // Starting from Pinyin makes the switch to English a real change; from the US layout the test
    // could succeed without one.
    sim.setCurrentSource(PINYIN);
    model->runTest();
    sim.advance(1);
    ASSERT_TRUE(model->testResult());
    EXPECT_EQ(*model->testResult(), OnboardingModel::TestResult::succeeded(QStringLiteral("Chat")));

    QStringList calls;
    c.closeWindow = [&] { calls << QStringLiteral("close"); };
    c.refresh = [&] { calls << QStringLiteral("refresh"); };
    c.runCompatibilityCheck = [&] { calls << QStringLiteral("check"); };
    // Added once the controller is running, so the count of three below depends on the new layout
    // having been picked up.
    sim.addSource(layout(QStringLiteral("xkb:de"), QStringLiteral("German")));
    lines.clear();
    c.onFinish();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("close"), QStringLiteral("refresh"), QStringLiteral("check")}));
    EXPECT_EQ(lines, QStringList{QStringLiteral("onboarding finished")});
    EXPECT_EQ(catalog.sources().size(), 3) << "the catalog was reloaded";
    EXPECT_EQ(settingsModel().sources().size(), 3) << "and the settings model with it";
}
