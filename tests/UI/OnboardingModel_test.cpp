/*
 * Checks the first-run model: how it picks an English and a native source, proposes rules for
 * installed applications from the presets, saves the outcome and tries one switch. Sources,
 * languages and applications are set up before start(), where the model is built; later changes
 * reach it through refreshSources(), reloadSources() or rebuildOptions(). The result a test
 * routine reports travels through the simulated scheduler, so it shows only after sim.runDue().
 */
#include "UI/OnboardingModel.h"

#include "UIFixture.h"

#include <QSignalSpy>

#include <thread>

using namespace orvane;
using namespace orvane::test;

namespace {

using RuleOption = OnboardingModel::RuleOption;
using TestResult = OnboardingModel::TestResult;

// The model is held by pointer so that a test can destroy it while a result is still pending. As a
// member of the derived fixture it is destroyed before the base fixture and its store.
struct Onboarding : UIFixture {
    // The store has to be made before the model, which is built from it. The returned reference is
    // good until the model is reset or start() is called again.
    OnboardingModel& start(AppConfig config = AppConfig())
    {
        makeStore(std::move(config));
        model = std::make_unique<OnboardingModel>(
            OnboardingModel::Parts{*store, catalog, sim.platform(), presets, names});
        return *model;
    }

    void install(const QString& bundleID, const QString& name)
    {
        sim.addInstalledApp(bundleID, name, QStringLiteral("/usr/share/applications/%1.desktop").arg(bundleID));
        runApp(bundleID, name); // so that its display name is known
    }

    // Each option becomes "bundle=target", so a proposal that is turned off reads as "bundle="
    // with nothing after it.
    static QStringList ids(const QList<RuleOption>& options)
    {
        QStringList out;
        for (const RuleOption& option : options)
            out << option.bundleID + u'=' + option.target;
        return out;
    }

    std::unique_ptr<OnboardingModel> model;
};

} // namespace

TEST_F(Onboarding, OneLatinLayoutIsNotEnoughAndProposesNoNativeRules)
{
    sim.addSource(layout(US, QStringLiteral("English (US)")));
    sim.setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
    install(CHAT, QStringLiteral("Chat"));
    install(TERM, QStringLiteral("Terminal"));
    OnboardingModel& m = start();
    EXPECT_FALSE(m.hasNativeIME());
    EXPECT_EQ(m.nativeID(), QString());
    EXPECT_EQ(m.englishID(), US);
    EXPECT_TRUE(m.englishIsDetected());
    EXPECT_FALSE(m.hasEnoughSources());
    // The preset for CHAT asks for the native role. With no native source it is left out, and the
    // English proposal for TERM remains.
    EXPECT_EQ(ids(m.ruleOptions()), QStringList{TERM + QStringLiteral("=english")});
    expectEveryPropertyNotifies(m);
}

TEST_F(Onboarding, ProposalsFollowThePresetsForInstalledApplicationsInNameOrder)
{
    addUsualSources();
    sim.setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
    // Installation order and expected order differ: "Alpha Terminal" is installed second but has
    // to come before "chat".
    install(CHAT, QStringLiteral("chat"));
    install(TERM, QStringLiteral("Alpha Terminal"));
    // EDITOR has a preset but is not installed.
    OnboardingModel& m = start();
    EXPECT_TRUE(m.hasEnoughSources());
    EXPECT_EQ(m.nativeID(), PINYIN);
    EXPECT_TRUE(m.nativeIsDetected());
    EXPECT_EQ(ids(m.ruleOptions()), (QStringList{TERM + QStringLiteral("=english"), CHAT + QStringLiteral("=native")}));
    EXPECT_EQ(m.enabledRuleCount(), 2);

    // A turned-off proposal keeps its "" through a rebuild.
    QSignalSpy spy(&m, &OnboardingModel::ruleOptionsChanged);
    m.setTarget(CHAT, QString());
    m.setTarget(QStringLiteral("not.listed"), QStringLiteral("english"));
    EXPECT_EQ(spy.count(), 1);
    // The old options are handed in so that their choices carry over; the preset alone would bring
    // CHAT back as native.
    m.rebuildOptions(m.ruleOptions());
    EXPECT_EQ(ids(m.ruleOptions()), (QStringList{TERM + QStringLiteral("=english"), CHAT + QStringLiteral("=")}));
    EXPECT_EQ(m.enabledRuleCount(), 1);
    EXPECT_EQ(m.targetLabel(QString()), qtTrId("menu.disable_rule"));
    EXPECT_EQ(m.targetLabel(QStringLiteral("native")), qtTrId("menu.role_native").arg(QStringLiteral("Pinyin")));
    EXPECT_EQ(m.targetLabel(QStringLiteral("xkb:gone")), qtTrId("settings.source_unavailable"));
    EXPECT_FALSE(m.isKnownTarget(QStringLiteral("xkb:gone")));
}

// A source picked by hand survives a return from the keyboard settings while
// it stays enabled; one that only followed detection follows it again.
TEST_F(Onboarding, ReloadingKeepsAHandPickedSourceWhileItIsEnabled)
{
    addUsualSources();
    sim.addSource(inputMethod(ANTHY, QStringLiteral("Anthy"), {QStringLiteral("ja")}));
    sim.setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
    OnboardingModel& m = start();
    ASSERT_EQ(m.nativeID(), PINYIN);

    m.setNativeID(ANTHY);
    EXPECT_FALSE(m.nativeIsDetected());
    m.refreshSources();
    EXPECT_EQ(m.nativeID(), ANTHY);

    sim.removeSource(ANTHY);
    m.refreshSources();
    EXPECT_EQ(m.nativeID(), PINYIN) << "the hand-picked source is gone";

    // Following detection: a new detection wins.
    sim.removeSource(PINYIN);
    // Rime lists the preferred language, and both earlier native sources are gone, so detection
    // has to land on it.
    sim.addSource(inputMethod(QStringLiteral("ibus:rime"), QStringLiteral("Rime"), {QStringLiteral("zh-Hans")}));
    m.refreshSources();
    EXPECT_EQ(m.nativeID(), QStringLiteral("ibus:rime"));

    // Without preserving, detection decides whatever was picked.
    m.setEnglishID(QStringLiteral("ibus:rime"));
    m.reloadSources(false);
    EXPECT_EQ(m.englishID(), US);
}

TEST_F(Onboarding, SaveNormalisesAgainstTheChosenSourcesAndRemovesTurnedOffProposals)
{
    addUsualSources();
    sim.setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
    install(CHAT, QStringLiteral("Chat"));
    install(TERM, QStringLiteral("Terminal"));
    // The old rule and the global default matter here: turning CHAT off has to delete its rule and
    // also exclude it, or the default would apply to it.
    AppConfig config;
    config.rules = {{CHAT, QStringLiteral("english")}};
    config.globalDefault = QStringLiteral("english");
    OnboardingModel& m = start(config);
    m.setTarget(CHAT, QString());
    m.setTarget(TERM, US); // the English source's own id
    m.save();
    EXPECT_EQ(store->config().rules, (QMap<QString, QString>{{TERM, QStringLiteral("english")}}));
    EXPECT_EQ(store->config().excluded, QStringList{CHAT}) << "removed under a global default";
    EXPECT_EQ(store->config().sources,
              (QMap<QString, QString>{{QStringLiteral("english"), US}, {QStringLiteral("native"), PINYIN}}));
    EXPECT_TRUE(store->config().onboardingDone);
}

TEST_F(Onboarding, TheTestUsesTheTextEditorFirstThenTheFirstProposal)
{
    addUsualSources();
    // The names are chosen against the expected preference: "B Terminal" sorts before "Z Safari",
    // so choosing Safari cannot come from the name order.
    install(TERM, QStringLiteral("B Terminal"));
    install(QStringLiteral("com.apple.Safari"), QStringLiteral("Z Safari"));
    presets = AppPresets([] {
        PresetStore p = testPresets();
        p.english << QStringLiteral("com.apple.Safari") << QStringLiteral("com.apple.TextEdit");
        return p;
    }());
    OnboardingModel& m = start();
    ASSERT_TRUE(m.testTarget());
    EXPECT_EQ(m.testTarget()->bundleID, QStringLiteral("com.apple.Safari"));

    install(QStringLiteral("com.apple.TextEdit"), QStringLiteral("Y TextEdit"));
    install(EDITOR, QStringLiteral("A Text Editor"));
    // The two new applications reach the proposals through this rebuild. "A Text Editor" now sorts
    // first, yet TextEdit has to win.
    m.rebuildOptions(m.ruleOptions());
    EXPECT_EQ(m.testTarget()->bundleID, QStringLiteral("com.apple.TextEdit"));
    // Turning choices off moves the test target on: past TextEdit and Safari to the desktop's
    // editor, then to Terminal, and at last to none.
    m.setTarget(QStringLiteral("com.apple.TextEdit"), QString());
    m.setTarget(QStringLiteral("com.apple.Safari"), QString());
    EXPECT_EQ(m.testTarget()->bundleID, EDITOR) << "the desktop's editor comes next";
    m.setTarget(EDITOR, QString());
    EXPECT_EQ(m.testTarget()->bundleID, TERM) << "then the first proposal with a target";
    m.setTarget(TERM, QString());
    EXPECT_EQ(m.testTarget(), std::nullopt);
}

TEST_F(Onboarding, OneTestAtATimeWithItsResultOnTheMainThread)
{
    addUsualSources();
    install(TERM, QStringLiteral("Terminal"));
    OnboardingModel& m = start();
    // No test routine: a failure naming the application.
    m.runTest();
    EXPECT_EQ(m.testResult(), TestResult::failed(QStringLiteral("Terminal")));
    EXPECT_TRUE(store->config().onboardingDone) << "the test runs against the saved choices";

    QStringList tested;
    // The completion is kept outside the routine, so the test decides when and on which thread it
    // is called.
    OnboardingModel::TestCompletion pending;
    m.testSwitch = [&](const QString& bundleID, OnboardingModel::TestCompletion completion) {
        tested << bundleID;
        pending = std::move(completion);
    };
    m.runTest();
    m.runTest();
    EXPECT_EQ(tested, QStringList{TERM});
    EXPECT_TRUE(m.isTesting());
    EXPECT_EQ(m.testResult(), std::nullopt) << "cleared when a test starts";

    // Joining makes sure the completion has returned before the checks, so a test still marked as
    // running shows that the result was queued and not applied on the other thread.
    std::thread([&] { pending(true); }).join();
    EXPECT_TRUE(m.isTesting()) << "the result waits for the main loop";
    sim.runDue();
    EXPECT_FALSE(m.isTesting());
    EXPECT_EQ(m.testResult(), TestResult::succeeded(QStringLiteral("Terminal")));

    // Nothing to test: a failure without a name.
    m.setTarget(TERM, QString());
    m.runTest();
    EXPECT_EQ(m.testResult(), TestResult::failed(QString()));
    EXPECT_EQ(tested.size(), 1);
}

TEST_F(Onboarding, ACompletionAfterTheWindowClosedIsDropped)
{
    addUsualSources();
    install(TERM, QStringLiteral("Terminal"));
    start();
    OnboardingModel::TestCompletion pending;
    model->testSwitch = [&](const QString&, OnboardingModel::TestCompletion completion) { pending = completion; };
    model->runTest();
    ASSERT_TRUE(pending);
    // The completion outlives the model here. Calling it still queues a task, and that task has to
    // cope with the missing model when it runs.
    model.reset();
    pending(false);
    EXPECT_EQ(sim.scheduler().pendingCount(), 1u) << "the result is on its way";
    sim.runDue(); // runs without touching the destroyed model (ASan would stop here)
    EXPECT_EQ(sim.scheduler().pendingCount(), 0u);
}

TEST_F(Onboarding, KeyboardSettingsAreTriedInTurn)
{
    const QStringList links{QStringLiteral("gnome"), QStringLiteral("kde"), QStringLiteral("xfce")};
    struct Case {
        QStringList opening;
        QStringList opened;
    };
    // Links are tried in the given order until one opens: with only xfce able to open, gnome and
    // kde fail first and are not recorded.
    const Case cases[] = {
        {links, {QStringLiteral("gnome")}},
        {{QStringLiteral("xfce")}, {QStringLiteral("xfce")}},
        {{}, {}},
    };
    OnboardingModel& m = start();
    for (const Case& c : cases) {
        // The list of opened links grows across the cases, so each one looks only at what was
        // added after this point.
        const qsizetype before = sim.openedSettingsLinks().size();
        sim.setKeyboardSettingsLinks(links, c.opening);
        m.openKeyboardSettings();
        EXPECT_EQ(sim.openedSettingsLinks().mid(before), c.opened) << qPrintable(c.opening.join(u','));
    }
}
