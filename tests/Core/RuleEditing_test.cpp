/*
 * Checks that each edit of a RuleStore changes exactly what it should, in memory and on disk. Two
 * tests are tables: a row pairs an edit with the change it should make to a known starting
 * document, so anything the row leaves out is checked to stay as it was. The document is written
 * to disk, loaded and edited, and then the store's memory is compared with the decoded file. One
 * test leads a single store through a chain of edits, where each step builds on the one before.
 * The last test uses a store without a path, which has no file to load or save.
 */
#include "Support/StoreMachine.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString A = QStringLiteral("org.example.A");
const QString PRESET = QStringLiteral("org.example.Preset");
const QString EXCLUDED = QStringLiteral("org.example.Excluded");
const QString REMEMBER = QStringLiteral("org.example.Remember");
const QString OTHER = QStringLiteral("org.example.Other");

// The ids are chosen to meet different branches. A has a plain rule, PRESET a rule that
// presetApplied claims, EXCLUDED a rule and two exclusion entries, OTHER an exclusion without a
// rule, and REMEMBER only a remembered source with its flag.
AppConfig start()
{
    AppConfig c;
    c.sources = {{roles::english, US}, {roles::native, PINYIN}};
    c.rules = {{A, roles::english}, {PRESET, roles::native}, {EXCLUDED, roles::native}};
    c.presetApplied = {{PRESET, roles::native}};
    // Above the presets' version 2, so that loading migrates nothing and
    // recording the presets' version shows.
    c.presetVersion = 5;
    c.onboardingDone = false;
    // A hand-edited file may repeat an id; removal takes every copy.
    c.excluded = {EXCLUDED, OTHER, EXCLUDED};
    c.lastMode = {{REMEMBER, true}};
    c.lastSources = {{REMEMBER, PINYIN}};
    return c;
}

// open() rewrites the primary file and then loads it, so each call starts from start() whatever an
// earlier row left behind. The folder itself is shared by the rows of a test, and so is a backup
// made by an earlier row.
struct Editing : ::testing::Test {
    RuleStore& open()
    {
        EXPECT_TRUE(ConfigFolder::write(m.files.primary, start().encode()));
        return m.open();
    }
    StoreMachine m;
};

} // namespace

TEST_F(Editing, EachOperationChangesWhatItShouldAndSavesWhenItShould)
{
    using Op = std::function<void(RuleStore&)>;
    using Change = std::function<void(AppConfig&)>;
    struct Case {
        const char* what;
        Op op;
        Change change; // applied to start()
        // Kept apart from change, because some edits write the file although the document stays
        // equal, such as switching on what is on already.
        bool saves;
    };
    const auto none = [](AppConfig&) {};
    const Case cases[] = {
        {"switching off", [](RuleStore& s) { s.setEnabled(false); }, [](AppConfig& c) { c.enabled = false; }, true},
        {"switching on when on", [](RuleStore& s) { s.setEnabled(true); }, none, true},
        {"learning off", [](RuleStore& s) { s.setLearningEnabled(false); },
         [](AppConfig& c) { c.learningEnabled = false; }, true},
        {"global default: a role's source is stored as the role", [](RuleStore& s) { s.setGlobalDefault(PINYIN); },
         [](AppConfig& c) { c.globalDefault = roles::native; }, true},
        {"global default: another source as it is", [](RuleStore& s) { s.setGlobalDefault(QStringLiteral("xkb:fr")); },
         [](AppConfig& c) { c.globalDefault = QStringLiteral("xkb:fr"); }, true},
        {"global default: none is the empty text", [](RuleStore& s) { s.setGlobalDefault(std::nullopt); }, none, true},
        {"role source: legacy role changes nothing", [](RuleStore& s) { s.setRoleSource(roles::legacyChinese, US); },
         none, false},
        {"role source: another source", [](RuleStore& s) { s.setRoleSource(roles::english, QStringLiteral("xkb:fr")); },
         [](AppConfig& c) { c.sources[roles::english] = QStringLiteral("xkb:fr"); }, true},
        {"role source: empty removes", [](RuleStore& s) { s.setRoleSource(roles::english, QString()); },
         [](AppConfig& c) { c.sources.remove(roles::english); }, true},
        {"role source: nothing removes", [](RuleStore& s) { s.setRoleSource(roles::native, std::nullopt); },
         [](AppConfig& c) { c.sources.remove(roles::native); }, true},
        {"remember-last on", [](RuleStore& s) { s.setLastMode(A, true); }, [](AppConfig& c) { c.lastMode[A] = true; }, true},
        {"remember-last off removes the flag, keeps the source", [](RuleStore& s) { s.setLastMode(REMEMBER, false); },
         [](AppConfig& c) { c.lastMode.remove(REMEMBER); }, true},
        {"rule for an excluded app ends the exclusion", [](RuleStore& s) { s.setRule(EXCLUDED, US); },
         [](AppConfig& c) {
             // US is the source of the english role in start(), so the id is stored as the role.
             // Both copies of EXCLUDED leave the list and OTHER stays.
             c.rules[EXCLUDED] = roles::english;
             c.excluded = {OTHER};
         },
         true},
        {"no rule for an excluded app keeps the exclusion", [](RuleStore& s) { s.setRule(EXCLUDED, std::nullopt); },
         [](AppConfig& c) { c.rules.remove(EXCLUDED); }, true},
        {"the same rule still ends the preset's claim", [](RuleStore& s) { s.setRule(PRESET, roles::native); },
         [](AppConfig& c) { c.presetApplied.clear(); }, true},
        {"removing a preset rule ends the claim too", [](RuleStore& s) { s.setRule(PRESET, std::nullopt); },
         [](AppConfig& c) {
             // The rule and its claim go together; otherwise the document would still credit the
             // presets with a rule that is gone.
             c.presetApplied.clear();
             c.rules.remove(PRESET);
         },
         true},
        {"an empty target is stored like any other", [](RuleStore& s) { s.setRule(A, QString()); },
         [](AppConfig& c) { c.rules[A] = QString(); }, true},
        {"exclude a new app", [](RuleStore& s) { s.setExcluded(A, true); },
         [](AppConfig& c) { c.excluded.append(A); }, true},
        {"exclude an excluded app: no copy, still saved", [](RuleStore& s) { s.setExcluded(OTHER, true); }, none, true},
        {"include removes every copy, keeps the rule", [](RuleStore& s) { s.setExcluded(EXCLUDED, false); },
         [](AppConfig& c) { c.excluded = {OTHER}; }, true},
        {"remembered source without remember-last: nothing", [](RuleStore& s) { s.recordLastSource(A, US); }, none,
         false},
        {"remembered source: the same again writes nothing", [](RuleStore& s) { s.recordLastSource(REMEMBER, PINYIN); },
         none, false},
        {"remembered source: a new one, stored as it is", [](RuleStore& s) { s.recordLastSource(REMEMBER, US); },
         [](AppConfig& c) { c.lastSources[REMEMBER] = US; }, true},
        {"onboarding skipped", [](RuleStore& s) { s.markOnboardingDone(); },
         [](AppConfig& c) {
             c.onboardingDone = true;
             // The version falls from 5 in start() to the presets' 2, which shows that it is
             // assigned and not merely raised.
             c.presetVersion = 2;
         },
         true},
    };
    for (const Case& c : cases) {
        m.lines.clear();
        RuleStore& store = open();
        // Taken after loading, so that only a write made by the edit can change it. A save puts a
        // new file in the primary's place, which gives another inode even for equal contents. This
        // catches needless writes that comparing documents would miss.
        const ino_t before = ConfigFolder::inode(m.files.primary);
        c.op(store);
        AppConfig expected = start();
        c.change(expected);
        EXPECT_EQ(store.config(), expected) << c.what;
        EXPECT_EQ(ConfigFolder::decode(m.files.primary), expected) << c.what;
        EXPECT_EQ(ConfigFolder::inode(m.files.primary) != before, c.saves) << c.what;
        // Rows that do not save are left out, since the folder may then hold no backup or one from
        // an earlier row.
        if (c.saves) {
            EXPECT_EQ(ConfigFolder::decode(m.files.backup), start()) << c.what << ": the backup is the file before";
        }
        // The edits log nothing: the one line is from open(), and it counts the three rules of
        // start().
        EXPECT_EQ(m.lines, QStringList{QStringLiteral("config loaded from primary rules=3")}) << c.what;
    }
}

TEST_F(Editing, RoleFormFollowsTheRolesSource)
{
    m.sim.addSource(inputMethod(ANTHY, QStringLiteral("Anthy"), {QStringLiteral("ja")}));
    m.catalog.reload();
    RuleStore& store = open();
    // start() excludes OTHER, so this rule also has to lift the exclusion before the lookups below
    // can give a target.
    store.setRule(OTHER, PINYIN);
    EXPECT_EQ(store.config().rules.value(OTHER), roles::native);
    store.setRoleSource(roles::native, ANTHY);
    EXPECT_EQ(store.config().rules.value(OTHER), roles::native) << "no rule is rewritten";
    EXPECT_EQ(store.effectiveTargetID(OTHER), ANTHY);
    store.setRoleSource(roles::english, QString());
    EXPECT_EQ(store.effectiveTargetID(A), US) << "english resolves through detection";

    // Resolution follows every edit at once.
    store.setExcluded(OTHER, true);
    // The rule for OTHER is still stored, so the empty answer comes from the exclusion.
    EXPECT_EQ(store.effectiveTargetID(OTHER), std::nullopt);
    store.setRule(OTHER, US);
    // The english role has no stored source by now, so the check looks at the resolved target and
    // not at the form in which the rule was stored.
    EXPECT_EQ(store.effectiveTargetID(OTHER), US);
    store.setLastMode(OTHER, true);
    store.recordLastSource(OTHER, PINYIN);
    // The remembered source outranks the rule while the flag is set. Clearing the flag brings the
    // rule back, although the remembered source stays stored.
    EXPECT_EQ(store.effectiveTargetID(OTHER), PINYIN);
    store.setLastMode(OTHER, false);
    EXPECT_EQ(store.effectiveTargetID(OTHER), US);
    store.setRule(OTHER, std::nullopt);
    EXPECT_EQ(store.effectiveTargetID(OTHER), std::nullopt);
}

TEST_F(Editing, CompletingOnboarding)
{
    struct Case {
        const char* what;
        std::function<void(AppConfig&)> stored; // applied to start()
        // Nothing and an empty text both leave the role without a source; the first two rows use
        // one form each.
        std::optional<QString> native, english;
        QMap<QString, QString> rules;
        // Ids whose rules are to go. An id that also appears in rules keeps its new rule, as
        // PRESET does below.
        QStringList removing;
        std::function<void(AppConfig&)> change; // applied to the stored document
    };
    const Case cases[] = {
        {"only the two roles remain, legacy ones are dropped",
         [](AppConfig& c) { c.sources.insert(roles::legacyChinese, PINYIN); }, std::nullopt, US, {}, {},
         [](AppConfig& c) { c.sources = {{roles::english, US}}; }},
        {"empty sources count as none", [](AppConfig&) {}, QString(), QString(), {}, {},
         [](AppConfig& c) { c.sources.clear(); }},
        {"removed proposals are excluded while a global default exists",
         [](AppConfig& c) {
             // With a global default, an app that merely lost its rule would fall back to that
             // default, so the removal adds an exclusion too.
             c.globalDefault = roles::native;
             c.excluded = {QStringLiteral("d")};
         },
         PINYIN, US, {{PRESET, roles::native}, {QStringLiteral("d"), QStringLiteral("xkb:fr")}},
         {A, PRESET, QStringLiteral("e"), A},
         [](AppConfig& c) {
             // A stands twice in removing but is excluded once. Of three rules A goes and "d"
             // comes, so the log line still counts three.
             c.rules.remove(A);
             c.rules[QStringLiteral("d")] = QStringLiteral("xkb:fr"); // stored as given
             c.presetApplied.clear();
             c.excluded = {A, QStringLiteral("e")}; // PRESET got a rule; "d" has one now
         }},
        {"without a global default nothing is excluded", [](AppConfig&) {}, PINYIN, US, {}, {A},
         [](AppConfig& c) { c.rules.remove(A); }},
    };
    for (const Case& c : cases) {
        StoreMachine fresh;
        AppConfig stored = start();
        c.stored(stored);
        ASSERT_TRUE(ConfigFolder::write(fresh.files.primary, stored.encode()));
        RuleStore& store = fresh.open();
        // Cleared after loading, so that only what completeOnboarding() logs is compared.
        fresh.lines.clear();
        store.completeOnboarding(c.native, c.english, c.rules, c.removing);
        // A row names its own differences only; the two fields that completion sets for each row
        // are added below.
        AppConfig expected = stored;
        c.change(expected);
        expected.onboardingDone = true;
        expected.presetVersion = 2;
        EXPECT_EQ(store.config(), expected) << c.what;
        EXPECT_EQ(fresh.lines, QStringList{QStringLiteral("onboarding completed rules=%1").arg(expected.rules.size())})
            << c.what;
        EXPECT_EQ(ConfigFolder::decode(fresh.files.primary), store.config()) << c.what;
    }
}

TEST(EditingInMemory, ChangesStayInMemory)
{
    StoreMachine m;
    // Without a path no folder is created and no load line is logged. The rule still takes its
    // role form, so that step does not depend on saving.
    RuleStore store(m.catalog, m.logger, start());
    store.setRule(OTHER, US);
    store.setEnabled(false);
    EXPECT_EQ(store.config().rules.value(OTHER), roles::english);
    EXPECT_FALSE(store.config().enabled);
    EXPECT_FALSE(QFileInfo::exists(m.files.folder));
    EXPECT_TRUE(m.lines.isEmpty());
}
