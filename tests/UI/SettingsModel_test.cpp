/*
 * Checks the settings window's model against a store, a source catalog and a simulated platform:
 * the rows and options it derives, the edits it writes back, the scan for applications, the login
 * item and the diagnostic line. The model is built in start() from the configuration given there;
 * a test that later clears the sources or sets the history provider calls reload() before it goes
 * on. Scans run through a work queue and report back through the scheduler, which sim.runDue()
 * drives. Callbacks and captured log lines show what an edit told the rest of the program.
 */
#include "UI/SettingsModel.h"

#include "UIFixture.h"

#include <QSignalSpy>

using namespace orvane;
using namespace orvane::test;

namespace {

using RuleRow = SettingsModel::RuleRow;
using SourceOption = SettingsModel::SourceOption;
using AppOption = SettingsModel::AppOption;

struct Settings : UIFixture {
    // Makes the store first, since the model is built from it. A second call replaces the model,
    // so a reference from the first must not be used afterwards.
    SettingsModel& start(AppConfig config = AppConfig())
    {
        makeStore(std::move(config));
        model = std::make_unique<SettingsModel>(SettingsModel::Parts{
            *store, catalog, logger, sim.platform(), presets, names, queue, [this] {
                // The result is read when a scan runs, so a test may fill scanResult after
                // start(). The counter shows how many scans really ran.
                ++scans;
                return scanResult;
            }});
        return *model;
    }

    static QStringList ids(const QList<RuleRow>& rows)
    {
        QStringList out;
        for (const RuleRow& row : rows)
            out << row.bundleID;
        return out;
    }
    static QStringList ids(const QList<AppOption>& apps)
    {
        QStringList out;
        for (const AppOption& app : apps)
            out << app.bundleID;
        return out;
    }

    // The date lies the given number of minutes after the simulated clock's present. The
    // application name is one that must not appear, since the rows are expected to show the
    // display name instead.
    SwitchRecord record(int minute, const QString& bundleID, const QString& target, bool ok)
    {
        SwitchRecord r;
        r.date = sim.clock().now().addSecs(minute * 60);
        r.bundleID = bundleID;
        r.appName = QStringLiteral("record name");
        r.targetID = target;
        r.ok = ok;
        return r;
    }

    // A scan asked for by the model runs before the call returns, while its result still waits for
    // the scheduler. A test can therefore check the count at once and the model's state after
    // sim.runDue().
    InlineWorkQueue queue;
    int scans = 0;
    QList<AppOption> scanResult;
    // Declared last and so destroyed first, before the queue and the scan result that its scans
    // use.
    std::unique_ptr<SettingsModel> model;
};

} // namespace

TEST_F(Settings, AnEmptyWorldOffersOnlyTheFixedChoices)
{
    sim.setNoCurrentSource();
    SettingsModel& m = start();
    EXPECT_TRUE(m.rules().isEmpty());
    EXPECT_TRUE(m.sources().isEmpty());
    EXPECT_TRUE(m.recentSwitchRows().isEmpty());
    EXPECT_EQ(m.nativeSourceID(), QString());
    EXPECT_EQ(m.englishSourceID(), QString());
    // With no source to match, the empty choice still gets an entry, labelled unavailable, so the
    // picker is not left without options.
    const QList<SourceOption> unavailable{{QString(), qtTrId("settings.source_unavailable"), true}};
    EXPECT_EQ(m.roleOptions(true, m.englishSourceID()), unavailable);
    EXPECT_EQ(m.roleOptions(false, m.nativeSourceID()).size(), 1);
    EXPECT_EQ(m.roleOptions(false, m.nativeSourceID()).first().id, QString());
    // These three entries do not depend on a source. The roles take their plain names because
    // there is no source name to put in them.
    const QList<SettingsGlobalDefaultOption> fixed{
        {QString(), qtTrId("menu.disable_rule")},
        {QStringLiteral("english"), qtTrId("menu.role_english_plain")},
        {QStringLiteral("native"), qtTrId("menu.role_native_plain")},
    };
    EXPECT_EQ(m.globalDefaultOptions(), fixed);
    expectEveryPropertyNotifies(m);
}

TEST_F(Settings, RuleRowsThenExcludedRowsInNaturalNameOrder)
{
    addUsualSources();
    // Natural order compares the numbers and ignores case: "app 2" comes before "App 10", where a
    // plain text comparison would put "App 10" first.
    runApp(QStringLiteral("a.ten"), QStringLiteral("App 10"));
    runApp(QStringLiteral("a.two"), QStringLiteral("app 2"));
    runApp(QStringLiteral("b.both"), QStringLiteral("Both"));
    runApp(QStringLiteral("z.gone"), QStringLiteral("Gone"));
    runApp(QStringLiteral("x.out"), QStringLiteral("Out"));
    runApp(BETA, QStringLiteral("Beta"));
    AppConfig config;
    config.rules = {{QStringLiteral("a.ten"), QStringLiteral("english")},
                    {QStringLiteral("a.two"), QStringLiteral("native")},
                    {QStringLiteral("b.both"), PINYIN},
                    {QStringLiteral("z.gone"), QStringLiteral("xkb:gone")}};
    // BETA and x.out are excluded without a rule, while b.both has both. Rows are sorted by name
    // whatever their kind, so Beta lands between "App 10" and "Both".
    config.excluded = {QStringLiteral("x.out"), QStringLiteral("b.both"), BETA};
    config.lastMode = {{QStringLiteral("a.two"), true}};
    SettingsModel& m = start(config);

    EXPECT_EQ(ids(m.rules()), (QStringList{QStringLiteral("a.two"), QStringLiteral("a.ten"), BETA,
                                           QStringLiteral("b.both"), QStringLiteral("z.gone"),
                                           QStringLiteral("x.out")}));
    const auto row = [&](const QString& id) {
        for (const RuleRow& r : m.rules()) {
            if (r.bundleID == id)
                return r;
        }
        return RuleRow();
    };
    EXPECT_EQ(row(QStringLiteral("a.ten")).resolvedName, QStringLiteral("English (US)"));
    EXPECT_EQ(row(QStringLiteral("a.two")).resolvedName, QStringLiteral("Pinyin"));
    EXPECT_TRUE(row(QStringLiteral("a.two")).isRememberLast);
    EXPECT_EQ(row(QStringLiteral("z.gone")).resolvedName, std::nullopt) << "target no longer enabled";
    EXPECT_EQ(row(QStringLiteral("z.gone")).target, QStringLiteral("xkb:gone"));
    // Excluded with a rule: only its rule row.
    EXPECT_FALSE(row(QStringLiteral("b.both")).isExcluded);
    EXPECT_TRUE(row(QStringLiteral("x.out")).isExcluded);
    EXPECT_EQ(row(QStringLiteral("x.out")).target, QString());
    EXPECT_TRUE(row(BETA).isExperimental);
    EXPECT_FALSE(row(QStringLiteral("a.ten")).isExperimental);
    // Counts the four rules. The two rows that are only excluded, BETA and x.out, do not add to
    // it, so six rows give 4.
    EXPECT_EQ(m.managedAppCount(), 4);
}

TEST_F(Settings, RoleSourcesComeFromTheDocumentEvenWhenEmpty)
{
    addUsualSources();
    AppConfig config;
    // The native entry is present but empty, the English one is absent. Only the absent one is
    // filled by detection.
    config.sources = {{QStringLiteral("native"), QString()}};
    SettingsModel& m = start(config);
    EXPECT_EQ(m.nativeSourceID(), QString()) << "an empty entry does not fall back to detection";
    EXPECT_EQ(m.englishSourceID(), US);
    // The English picker shows the ASCII sources and keeps a non-ASCII current choice.
    EXPECT_EQ(m.roleOptions(true, PINYIN),
              (QList<SourceOption>{{US, QStringLiteral("English (US)"), true}, {PINYIN, QStringLiteral("Pinyin"), false}}));
    // A current choice that no source matches is added at the end, so the picker can still show
    // it.
    EXPECT_EQ(m.roleOptions(true, QStringLiteral("xkb:gone")).last(),
              (SourceOption{QStringLiteral("xkb:gone"), qtTrId("settings.source_unavailable"), true}));
}

TEST_F(Settings, RecentSwitchesShowTheLastFiveNewestFirst)
{
    addUsualSources();
    runApp(CHAT, QStringLiteral("Chat"));
    QList<SwitchRecord> history;
    // Records run from oldest to newest. The sixth failed and the seventh points to a source that
    // is gone, so both special cases fall within the five rows shown.
    for (int i = 1; i <= 7; ++i)
        history << record(i, CHAT, i == 7 ? QStringLiteral("xkb:gone") : PINYIN, i != 6);
    SettingsModel& m = start();
    m.switchHistoryProvider = [&] { return history; };
    m.reload();

    ASSERT_EQ(m.recentSwitchRows().size(), 5);
    QStringList times;
    for (const auto& row : m.recentSwitchRows())
        times << row.title.left(5);
    EXPECT_EQ(times, (QStringList{QStringLiteral("00:07"), QStringLiteral("00:06"), QStringLiteral("00:05"),
                                  QStringLiteral("00:04"), QStringLiteral("00:03")}));
    // The application's display name, the target's name (or its id when gone).
    EXPECT_EQ(m.recentSwitchRows()[0].title,
              qtTrId("settings.recent_item").arg(QStringLiteral("00:07"), QStringLiteral("Chat"), QStringLiteral("xkb:gone")));
    EXPECT_EQ(m.recentSwitchRows()[1].title,
              qtTrId("settings.recent_failed_item").arg(QStringLiteral("00:06"), QStringLiteral("Chat"), QStringLiteral("Pinyin")));
    EXPECT_FALSE(m.recentSwitchRows()[1].ok);
    // Index 6 is the seventh record and the first row. Its id joins the date in seconds, written
    // with ".0", the bundle id and the target id with hyphens.
    const double seconds = static_cast<double>(history[6].date.toSecsSinceEpoch());
    EXPECT_EQ(m.recentSwitchRows()[0].id, QStringLiteral("%1.0-%2-xkb:gone").arg(qint64(seconds)).arg(CHAT));
}

TEST_F(Settings, FiltersTrimTheQueryAndSearchNamesOrIds)
{
    addUsualSources();
    runApp(CHAT, QStringLiteral("Chat"));
    runApp(TERM, QStringLiteral("Terminal"));
    runApp(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"));
    AppConfig config;
    config.rules = {{CHAT, QStringLiteral("native")}, {TERM, QStringLiteral("english")}};
    SettingsModel& m = start(config);

    struct Case {
        QString query;
        QStringList rules;
    };
    const Case ruleCases[] = {
        {QStringLiteral("   \n"), {CHAT, TERM}},
        {QStringLiteral(" term "), {TERM}},
        {QStringLiteral("CHAT"), {CHAT}},
        {QStringLiteral("org.example"), {}}, // ids are not searched
    };
    for (const Case& c : ruleCases) {
        m.setRuleQuery(c.query);
        EXPECT_EQ(ids(m.filteredRules()), c.rules) << qPrintable(c.query);
    }
    // CHAT and TERM have rules and so are not offered for adding. Unlike the rule filter, this one
    // searches ids too: "example.no" occurs in the id but not in the name "Notes".
    const Case addCases[] = {
        {QString(), {QStringLiteral("org.example.Notes")}},
        {QStringLiteral("NOTES"), {QStringLiteral("org.example.Notes")}},
        {QStringLiteral("example.no"), {QStringLiteral("org.example.Notes")}},
        {QStringLiteral("zzz"), {}},
    };
    for (const Case& c : addCases) {
        m.setAddQuery(c.query);
        EXPECT_EQ(ids(m.filteredAvailableApps()), c.rules) << qPrintable(c.query);
    }
}

TEST_F(Settings, NoSwitchingExcludesOnlyWhenAGlobalDefaultExists)
{
    addUsualSources();
    // Each pass starts from a new store and model, so the two runs differ only in the global
    // default.
    for (const QString& globalDefault : {QString(), QStringLiteral("english")}) {
        AppConfig config;
        config.sources = {{QStringLiteral("native"), PINYIN}};
        config.rules = {{CHAT, QStringLiteral("native")}};
        config.lastMode = {{CHAT, true}};
        config.globalDefault = globalDefault;
        SettingsModel& m = start(config);
        QStringList changed;
        m.onRuleChanged = [&](const QString& id) { changed << id; };

        m.setRule(CHAT, QString());
        // The second call finds no rule left to remove. It still notifies, and CHAT must not be
        // excluded twice.
        m.setRule(CHAT, QString());
        EXPECT_FALSE(store->config().rules.contains(CHAT));
        EXPECT_FALSE(store->config().lastMode.contains(CHAT)) << "remember-last is cleared by a rule choice";
        EXPECT_EQ(store->config().excluded, globalDefault.isEmpty() ? QStringList() : QStringList{CHAT});
        EXPECT_EQ(changed, (QStringList{CHAT, CHAT}));
        EXPECT_EQ(m.rules().size(), globalDefault.isEmpty() ? 0 : 1);

        // A choice of the role's configured source is stored as the role.
        m.setRule(CHAT, PINYIN);
        EXPECT_EQ(store->config().rules.value(CHAT), QStringLiteral("native"));
        // Choosing a source also lifts the exclusion made above.
        EXPECT_TRUE(store->config().excluded.isEmpty());
    }
}

TEST_F(Settings, RemoveLiftsAnExclusionFirstThenTheRule)
{
    addUsualSources();
    AppConfig config;
    config.rules = {{CHAT, QStringLiteral("native")}, {TERM, QStringLiteral("english")}};
    config.excluded = {CHAT};
    config.globalDefault = QStringLiteral("english");
    SettingsModel& m = start(config);
    QStringList changed;
    m.onRuleChanged = [&](const QString& id) { changed << id; };

    m.remove(CHAT);
    EXPECT_EQ(store->config().rules.value(CHAT), QStringLiteral("native")) << "its rule stays";
    EXPECT_TRUE(store->config().excluded.isEmpty());

    m.remove(TERM);
    EXPECT_FALSE(store->config().rules.contains(TERM));
    EXPECT_EQ(store->config().excluded, QStringList{TERM}) << "a global default exists, so it is left alone";
    // Removing TERM notifies twice, lifting CHAT's exclusion once.
    EXPECT_EQ(changed, (QStringList{CHAT, TERM, TERM}));
    EXPECT_TRUE(m.rules().last().isExcluded);
}

TEST_F(Settings, AddAppsUsesPresetsThenTheCurrentSourceAndLogsEachRule)
{
    addUsualSources();
    sim.setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
    AppConfig config;
    config.sources = {{QStringLiteral("english"), US}};
    config.rules = {{TERM, PINYIN}};
    SettingsModel& m = start(config);
    lines.clear();

    // The three ids take three paths: TERM already has a rule, CHAT has a preset, and Notes has
    // neither and takes the current source.
    m.addApps({TERM, CHAT, QStringLiteral("org.example.Notes")});
    EXPECT_EQ(store->config().rules.value(TERM), PINYIN) << "an existing rule is kept";
    EXPECT_EQ(store->config().rules.value(CHAT), QStringLiteral("native")) << "the preset role, though English is current";
    EXPECT_EQ(store->config().rules.value(QStringLiteral("org.example.Notes")), QStringLiteral("english"))
        << "the current source, normalised to its role";
    // TERM leaves no line, as nothing was added. The line for Notes carries the source id
    // "xkb:us", although the rule is stored as "english".
    EXPECT_EQ(lines, (QStringList{QStringLiteral("add rule org.example.Chat -> native"),
                                  QStringLiteral("add rule org.example.Notes -> xkb:us")}));

    // Without a current source the first source serves; without any, nothing.
    sim.setNoCurrentSource();
    m.addApps({QStringLiteral("one")});
    EXPECT_EQ(lines.last(), QStringLiteral("add rule one -> xkb:us"));
    sim.clearSources();
    catalog.reload();
    m.reload();
    m.addApps({QStringLiteral("two")});
    EXPECT_FALSE(store->config().rules.contains(QStringLiteral("two")));
    // Still three lines, for Chat, Notes and "one": having no source means neither a rule nor a
    // log line.
    EXPECT_EQ(lines.size(), 3);
}

TEST_F(Settings, OneScanAtATimeAndRunningApplicationsBeforeItEnds)
{
    addUsualSources();
    // Neither the program itself nor an accessory application is offered, so only Notes remains
    // before a scan.
    runApp(OWN, QStringLiteral("Orvane"));
    runApp(QStringLiteral("org.example.Panel"), QStringLiteral("Panel"), ActivationPolicy::Accessory);
    runApp(QStringLiteral("org.example.Notes"), QStringLiteral("Notes (running)"));
    AppConfig config;
    config.rules = {{CHAT, QStringLiteral("native")}};
    SettingsModel& m = start(config);
    EXPECT_EQ(ids(m.availableApps()), QStringList{QStringLiteral("org.example.Notes")}) << "before any scan";

    scanResult = {{OWN, QStringLiteral("Orvane")}, {CHAT, QStringLiteral("Chat")},
                  {QStringLiteral("org.example.Notes"), QStringLiteral("Notes")},
                  {QStringLiteral("org.example.Draw"), QStringLiteral("Draw")}};
    QSignalSpy scanning(&m, &SettingsModel::isScanningChanged);
    m.scanInstalledApps();
    // The first scan's result has not been delivered yet, so this call must not start another.
    m.scanInstalledApps();
    EXPECT_TRUE(m.isScanning());
    EXPECT_EQ(scans, 1);
    sim.runDue(); // the result comes back on the main loop
    EXPECT_FALSE(m.isScanning());
    EXPECT_EQ(scanning.count(), 2);
    // Own and ruled applications never; a running one under its running name.
    EXPECT_EQ(m.availableApps(), (QList<AppOption>{{QStringLiteral("org.example.Draw"), QStringLiteral("Draw")},
                                                   {QStringLiteral("org.example.Notes"), QStringLiteral("Notes (running)")}}));
    m.scanInstalledApps();
    sim.runDue();
    EXPECT_EQ(scans, 2) << "a later call scans again";

    // A newly added rule takes the application off the list at once.
    m.addApps({QStringLiteral("org.example.Draw")});
    EXPECT_EQ(ids(m.availableApps()), QStringList{QStringLiteral("org.example.Notes")});
}

TEST_F(Settings, AScanThatOutlivesTheModelIsDropped)
{
    start();
    model->scanInstalledApps();
    // The scan has run, but its result is still queued when the model goes away, so the queued
    // task has to notice that.
    model.reset();
    EXPECT_EQ(sim.scheduler().pendingCount(), 1u) << "the result is on its way";
    sim.runDue(); // runs without touching the destroyed model (ASan would stop here)
    EXPECT_EQ(sim.scheduler().pendingCount(), 0u);
    EXPECT_EQ(scans, 1);
}

TEST_F(Settings, SelectionTogglesAndLoginItemFollowsTheRealState)
{
    SettingsModel& m = start();
    m.toggleSelection(CHAT);
    m.toggleSelection(TERM);
    m.toggleSelection(CHAT);
    EXPECT_EQ(m.selectedAppList(), QStringList{TERM});

    struct Case {
        std::optional<QString> error;
        bool needsApproval;
        bool on;
        bool expected;
    };
    // The cases share one login item, so their order counts: the second turns off what the first
    // turned on. The expected value is the real state and not the request, so a pending approval
    // or an error reads as off.
    const Case cases[] = {
        {std::nullopt, false, true, true},
        {std::nullopt, false, false, false},
        {std::nullopt, true, true, false},
        {QStringLiteral("disk full"), false, true, false},
    };
    for (const Case& c : cases) {
        lines.clear();
        sim.setLoginItemError(c.error);
        sim.setLoginItemNeedsApproval(c.needsApproval);
        m.setLaunchAtLogin(c.on);
        EXPECT_EQ(m.launchAtLogin(), c.expected);
        EXPECT_EQ(lines, c.error ? QStringList{QStringLiteral("launchAtLogin error: ") + *c.error} : QStringList());
    }

    // The entry changed by hand shows at once; a model that is gone hears nothing.
    QSignalSpy changed(&m, &SettingsModel::launchAtLoginChanged);
    sim.changeLoginItemByHand(LoginItemStatus::Enabled);
    EXPECT_TRUE(m.launchAtLogin());
    sim.changeLoginItemByHand(LoginItemStatus::NotRegistered);
    EXPECT_FALSE(m.launchAtLogin());
    EXPECT_EQ(changed.count(), 2);
    // The login item changes once more after the model is gone; that notification must not reach
    // it.
    model.reset();
    sim.changeLoginItemByHand(LoginItemStatus::Enabled);
}

TEST_F(Settings, DiagnoseWritesOneLine)
{
    addUsualSources();
    const RunningApp beta = runApp(BETA, QStringLiteral("Beta"));
    sim.setFrontmost(beta.pid);
    AppConfig config;
    config.rules = {{BETA, QStringLiteral("native")}};
    config.globalDefault = QStringLiteral("english");
    SettingsModel& m = start(config);
    lines.clear();

    // No provider is set yet, so the front application comes from the platform. The native rule
    // for BETA is written as the id of its source.
    m.diagnose();
    // A provider that gives an id takes precedence: the line names Other although Beta is still
    // frontmost.
    m.lastActiveBundleProvider = [] { return std::optional<QString>(QStringLiteral("org.example.Other")); };
    sim.setSecureInput(true);
    m.diagnose();
    // With neither a frontmost application nor a last active one, the line shows "?". Secure input
    // was left on by the step before, so it still reads true.
    sim.setFrontmost(std::nullopt);
    m.lastActiveBundleProvider = [] { return std::optional<QString>(); };
    sim.setNoCurrentSource();
    m.diagnose();
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("diagnose front=org.example.Beta expected=ibus:libpinyin current=xkb:us "
                                        "tierB=true experimental=false secure=false enabled=true"),
                         // Only an explicit rule counts: not the global default.
                         QStringLiteral("diagnose front=org.example.Other expected=nil current=xkb:us "
                                        "tierB=false experimental=false secure=true enabled=true"),
                         QStringLiteral("diagnose front=? expected=nil current=? "
                                        "tierB=false experimental=false secure=true enabled=true"),
                     }));
}

TEST_F(Settings, GlobalDefaultOptionsKeepAnUnknownStoredValue)
{
    addUsualSources();
    AppConfig config;
    config.globalDefault = QStringLiteral("xkb:gone");
    SettingsModel& m = start(config);
    const QList<SettingsGlobalDefaultOption> options = m.globalDefaultOptions();
    // Three fixed choices, the two sources and the unknown stored value make six. Keeping the
    // stored value lets the picker show what is set.
    ASSERT_EQ(options.size(), 6);
    EXPECT_EQ(options[1].label, qtTrId("menu.role_english").arg(QStringLiteral("English (US)")));
    EXPECT_EQ(options[3].id, US);
    EXPECT_EQ(options[5], (SettingsGlobalDefaultOption{QStringLiteral("xkb:gone"), qtTrId("settings.source_unavailable")}));
    EXPECT_EQ(m.roleLabel(QStringLiteral("native")), qtTrId("settings.role_native").arg(QStringLiteral("Pinyin")));

    // The window's own edits go to the store and show at once.
    m.setGlobalDefault(QString());
    EXPECT_EQ(store->config().globalDefault, QString());
    EXPECT_EQ(m.globalDefaultOptions().size(), 5);
    // An empty choice removes the entry instead of storing "", because a stored empty entry would
    // block detection.
    m.setRoleSource(QStringLiteral("english"), QString());
    EXPECT_FALSE(store->config().sources.contains(QStringLiteral("english")));
    m.setSwitchingEnabled(false);
    EXPECT_FALSE(store->config().enabled);
    EXPECT_FALSE(m.enabled());
}
