/*
 * Checks how a stored rule becomes a menu segment and a name, how the menu model passes choices to
 * its callbacks, and how roles and sources are named when something is missing. The model tests
 * need nothing but a snapshot. The naming test runs a catalog over the simulated platform and
 * reloads it after the sources change, before it asks for names again.
 */
#include "UI/MenuPopoverModel.h"
#include "UI/RoleNames.h"

#include "Support/SimSources.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// An absent raw rule and an empty one are different inputs, so the parameter is an optional
// string. The rule name is filled in whatever the rule is, which lets a test see when the model
// holds it back.
MenuPopoverSnapshot snapshotWithRule(std::optional<QString> raw, QString ruleName = QStringLiteral("Rule"))
{
    MenuPopoverSnapshot s;
    s.bundleID = QStringLiteral("org.example.Chat");
    s.rawRule = std::move(raw);
    s.ruleName = std::move(ruleName);
    return s;
}

} // namespace

TEST(MenuPopoverModel, SegmentAndOtherSourceFollowTheRule)
{
    struct Case {
        std::optional<QString> raw;
        QString segment;
        std::optional<QString> other;
    };
    // An absent and an empty rule both select the empty segment. "xkb:de" is neither role, so it
    // selects "other", and only there does the name "Rule" come through.
    const Case cases[] = {
        {std::nullopt, QString(), std::nullopt},
        {QString(), QString(), std::nullopt},
        {QStringLiteral("english"), QStringLiteral("english"), std::nullopt},
        {QStringLiteral("native"), QStringLiteral("native"), std::nullopt},
        {QStringLiteral("xkb:de"), QStringLiteral("other"), QStringLiteral("Rule")},
    };
    for (const Case& c : cases) {
        const MenuPopoverModel model(snapshotWithRule(c.raw));
        EXPECT_EQ(model.selectedSegment(), c.segment) << qPrintable(c.raw.value_or(QStringLiteral("<none>")));
        EXPECT_EQ(model.otherSourceName(), c.other) << qPrintable(c.raw.value_or(QStringLiteral("<none>")));
        // The variant form has to be null exactly when the optional is empty.
        EXPECT_EQ(model.otherSourceNameValue().isNull(), !c.other.has_value());
    }
}

TEST(MenuPopoverModel, ChoicesNameTheShownApplicationAndEveryAssignmentRedraws)
{
    MenuPopoverModel model(snapshotWithRule(std::nullopt));
    QStringList calls;
    // The bundle id comes from the snapshot. An empty choice is still passed on and arrives as
    // "org.example.Chat=".
    model.onSelectRule = [&](const QString& bundleID, const QString& value) { calls << bundleID + u'=' + value; };
    model.onToggleEnabled = [&](bool on) { calls << QStringLiteral("enabled=%1").arg(on); };
    model.selectRule(QStringLiteral("native"));
    model.selectRule(QString());
    model.toggleEnabled(false);
    model.openSettings(); // no callback: nothing happens
    EXPECT_EQ(calls, (QStringList{QStringLiteral("org.example.Chat=native"), QStringLiteral("org.example.Chat="),
                                  QStringLiteral("enabled=0")}));

    QSignalSpy spy(&model, &MenuPopoverModel::snapshotChanged);
    // The snapshot is assigned to itself, unchanged, and each assignment still has to signal: two
    // calls, two signals.
    model.setSnapshot(model.snapshot());
    model.setSnapshot(model.snapshot());
    EXPECT_EQ(spy.count(), 2);
    // The view reads the snapshot's fields by name.
    const QVariant value = model.property("snapshot");
    ASSERT_TRUE(value.canConvert<MenuPopoverSnapshot>());
    EXPECT_EQ(value.value<MenuPopoverSnapshot>().bundleID, QStringLiteral("org.example.Chat"));
}

// The name a stored target shows under, in the menu and in role pickers.
TEST(RoleNames, MenuRuleNameCoversRolesSourcesAndTheMissing)
{
    sim::SimPlatform sim;
    sim.addSource(layout(US, QStringLiteral("English (US)")));
    sim.addSource(inputMethod(PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}));
    InputSourceCatalog catalog(sim, sim);
    catalog.reload();
    AppConfig config;

    struct Case {
        std::optional<QString> raw;
        QString expected;
    };
    // With no sources configured, the roles are named after detected ones: US for English and
    // Pinyin for native. A plain id shows its source's name, and an id the catalog does not list
    // gets the unavailable text.
    const Case cases[] = {
        {std::nullopt, qtTrId("menu.none")},
        {QString(), qtTrId("menu.none")},
        {QStringLiteral("english"), qtTrId("menu.role_english").arg(QStringLiteral("English (US)"))},
        {QStringLiteral("native"), qtTrId("menu.role_native").arg(QStringLiteral("Pinyin"))},
        {PINYIN, QStringLiteral("Pinyin")},
        {QStringLiteral("xkb:gone"), qtTrId("menu.source_unavailable")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menuRuleName(config, catalog, c.raw), c.expected) << qPrintable(c.raw.value_or("<none>"));

    // A configured source the catalog no longer lists falls back to detection.
    config.sources.insert(roles::native, QStringLiteral("ibus:gone"));
    EXPECT_EQ(roleSourceName(config, catalog, roles::native), QStringLiteral("Pinyin"));
    EXPECT_EQ(roleSourceName(config, catalog, QStringLiteral("chinese")), std::nullopt);

    // Without any English source the plain role names show.
    sim.clearSources();
    catalog.reload();
    EXPECT_EQ(menuRuleName(config, catalog, QStringLiteral("english")), qtTrId("menu.role_english_plain"));
    EXPECT_EQ(menuRuleName(config, catalog, QStringLiteral("native")), qtTrId("menu.role_native_plain"));
    EXPECT_EQ(settingsRoleLabel(roles::english, std::nullopt), qtTrId("settings.role_english_na"));
    EXPECT_EQ(settingsRoleLabel(QStringLiteral("chinese"), QStringLiteral("X")),
              qtTrId("settings.role_native").arg(QStringLiteral("X")));
}
