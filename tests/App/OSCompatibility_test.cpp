/*
 * Checks how a platform environment and a source catalog become a list of compatibility issues,
 * and how that list becomes the title and detail of the banner. The check runs against a simulated
 * platform with sources and languages set per case, while the environment is passed in as a plain
 * value, so macOS and Linux situations are tested alike. The two stages are joined by the issue's
 * English title: the check emits it and the banner looks its own texts up by it. A title that is
 * reworded therefore has to change in both halves of these tests.
 */
#include "App/CompatibilityBannerWindow.h"
#include "App/OSCompatibility.h"

#include "Support/QtApplication.h"
#include "Support/SimSources.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvane;
using namespace orvane::sim;
using namespace orvane::test;

namespace {

// An expected issue without its detail, so the case table fixes titles, severity and order but
// leaves the wording of details open.
struct Titled {
    const char* title;
    bool blocking;
};

QList<CompatibilityIssue> checkWith(const std::vector<SimSource>& sources, const QStringList& languages,
                                    bool lastSwitchFailed, const OSCompatibility::Environment& environment)
{
    SimPlatform sim;
    for (const SimSource& source : sources)
        sim.addSource(source);
    sim.setPreferredLanguages(languages);
    // Built after the sources and languages are set, so whatever the catalog reads at construction
    // already belongs to this case. The simulator and the catalog are local to one call, which
    // keeps the sources of one case out of the next.
    InputSourceCatalog catalog(sim, sim);
    return OSCompatibility::check(catalog, lastSwitchFailed, environment);
}

} // namespace

TEST(OSCompatibility, FindingsInTheirFixedOrder)
{
    const SimSource us = layout(US, QStringLiteral("English (US)"));
    const SimSource pinyin = inputMethod(PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")});
    // Matches the zh-Hans of the Pinyin source although it carries a region, so Pinyin counts as
    // the native source. With en-US instead, the US layout serves both roles, which is why that
    // case lacks the finding about a native source.
    const QStringList chinese{QStringLiteral("zh-Hans-CN")};
    const QStringList english{QStringLiteral("en-US")};
    struct Case {
        const char* name;
        std::vector<SimSource> sources;
        QStringList languages;
        bool lastSwitchFailed;
        OSCompatibility::Environment environment;
        std::vector<Titled> expected;
    };
    // Environments are filled by position, and members left out keep their defaults; the first
    // case expects nothing, so those defaults must raise no finding. A member inserted in the
    // middle would shift the meaning of these rows. In the GNOME case the catalog is empty and
    // neither the front application nor the input framework is available, yet the extension
    // finding replaces those three, while the launcher finding stays. The self-switching case
    // names its reasons in the reverse of the expected order, so the output follows the check's
    // own order.
    const Case cases[] = {
        {"a sound setup", {us, pinyin}, chinese, false, {26, true, true}, {}},
        {"one English layout: native falls back to it", {us}, english, false, {26, true, true},
         {{"Not enough input sources", true}}},
        {"empty catalog", {}, english, false, {26, true, true},
         {{"Not enough input sources", true}, {"No English input source", true}, {"No native input source", false}}},
        {"only an input method", {pinyin}, chinese, false, {std::nullopt, true, true},
         {{"Not enough input sources", true}, {"No English input source", true}}},
        {"newer system", {us, pinyin}, chinese, false, {27, true, true}, {{"Untested macOS version", false}}},
        {"no version to compare", {us, pinyin}, chinese, false, {std::nullopt, true, true}, {}},
        {"failed last switch", {us, pinyin}, chinese, true, {26, true, true}, {{"Recent switch failed", false}}},
        {"Linux findings come last", {}, english, true, {27, false, false},
         {{"Untested macOS version", false},
          {"Not enough input sources", true},
          {"No English input source", true},
          {"No native input source", false},
          {"Recent switch failed", false},
          {"Front application unknown", true},
          {"Input framework not reachable", true}}},
        {"what a Wayland desktop keeps from Orvane, after the rest", {us, pinyin}, chinese, true,
         {std::nullopt, true, true, true, false, false, false, false},
         {{"Recent switch failed", false},
          {"Wayland windows not followed", true},
          {"Layouts cannot be switched", true},
          {"Secure input not observable", false},
          {"Launcher overlay not observable", false}}},
        {"GNOME with its extension off: that finding in place of those it explains", {}, chinese, false, {std::nullopt, false, false, true, true, true, true, false, false, {}},
         {{"Launcher overlay not observable", false}, {"GNOME Shell extension off", true}}},
        {"desktops that switch by themselves, each its own finding", {us, pinyin}, chinese, false,
         {std::nullopt, true, true, true, true, true, true, true, true,
          {SelfSwitching::PerWindowSwitcherRunning, SelfSwitching::IBusEngineNotGlobal,
           SelfSwitching::Fcitx5StateNotShared, SelfSwitching::GnomePerWindowSources,
           SelfSwitching::KdePerWindowLayouts}},
         {{"KDE keeps a layout per window", false},
          {"GNOME keeps a source per window", false},
          {"Fcitx5 keeps an input method per window", false},
          {"IBus keeps an engine per window", false},
          {"Another layout switcher is running", false}}},
    };
    for (const Case& c : cases) {
        const QList<CompatibilityIssue> issues = checkWith(c.sources, c.languages, c.lastSwitchFailed, c.environment);
        // The loop below indexes the issues by the expected count, so a different size has to end
        // the test before an index runs past the list.
        ASSERT_EQ(issues.size(), static_cast<qsizetype>(c.expected.size())) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(issues[qsizetype(i)].title, QString::fromLatin1(c.expected[i].title)) << c.name;
            EXPECT_EQ(issues[qsizetype(i)].isBlocking, c.expected[i].blocking) << c.name;
        }
    }
}

TEST(OSCompatibility, VersionDetailNamesBothVersions)
{
    // An empty catalog raises source findings too, so taking the first issue relies on the version
    // finding leading the order. The comparison is strict: 26 raises nothing in the table above
    // and 27 does. Raising the validated version changes this text as well.
    const QList<CompatibilityIssue> issues = checkWith({}, {}, false, {31, true, true});
    ASSERT_FALSE(issues.isEmpty());
    EXPECT_EQ(issues.first(), (CompatibilityIssue{QStringLiteral("Untested macOS version"),
                                                   QStringLiteral("macOS 31 is newer than the validated macOS 26."),
                                                   false}));
}

TEST(OSCompatibility, EnvironmentComesFromThePlatform)
{
    SimPlatform sim;
    OSCompatibility::Environment env = OSCompatibility::environment(sim.platform());
    EXPECT_EQ(env.majorVersion, 26);
    EXPECT_TRUE(env.frontApplicationObservable);
    EXPECT_TRUE(env.inputFrameworkReachable);

    EXPECT_TRUE(env.nativeWindowsFollowed && env.layoutsSwitchable && env.secureInputObservable
                && env.launcherObservable);

    // The major version is passed apart from the name, and the 12 inside the name must not be
    // taken for it: the result stays without a version.
    sim.setOperatingSystem({QStringLiteral("OS"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"), std::nullopt});
    sim.setFrontApplicationObservable(false);
    sim.setInputFrameworkReachable(false);
    // Two limits are cleared and two keep their defaults, so a value copied into the wrong
    // environment member shows up below.
    DesktopLimits limits;
    limits.layoutsSwitchable = false;
    limits.launcherObservable = false;
    sim.setDesktopLimits(limits);
    // The environment is a snapshot; the changes to the simulator show only after it is taken
    // again.
    env = OSCompatibility::environment(sim.platform());
    EXPECT_EQ(env.majorVersion, std::nullopt);
    EXPECT_FALSE(env.frontApplicationObservable);
    EXPECT_FALSE(env.inputFrameworkReachable);
    EXPECT_TRUE(env.nativeWindowsFollowed);
    EXPECT_FALSE(env.layoutsSwitchable);
    EXPECT_TRUE(env.secureInputObservable);
    EXPECT_FALSE(env.launcherObservable);
}

TEST(BannerContent, TextsComeFromTheTableByIssueKind)
{
    // The stand-by detail differs from the table's texts, so a title that is missing from the
    // table fails the comparison instead of passing unnoticed.
    const auto issue = [](const char* title, const char* detail = "English detail.") {
        return CompatibilityIssue{QString::fromLatin1(title), QString::fromLatin1(detail), false};
    };
    using Content = CompatibilityBannerWindow::Content;

    EXPECT_EQ(CompatibilityBannerWindow::content({}), (Content{qtTrId("banner.title"), QString()}));

    const Content one = CompatibilityBannerWindow::content({issue("Not enough input sources")});
    EXPECT_EQ(one, (Content{qtTrId("banner.sources_title"), qtTrId("banner.sources_detail")}));
    // qtTrId returns the id itself when no translation is loaded, and then the comparison above
    // would hold with ids on both sides. This line rules that out.
    EXPECT_NE(one.title, QStringLiteral("banner.sources_title")) << "the texts table is installed";

    const Content version = CompatibilityBannerWindow::content({issue("Untested macOS version")}, 27);
    EXPECT_EQ(version.detail, qtTrId("banner.untested_os_detail").arg(27));
    EXPECT_TRUE(version.detail.contains(QLatin1String("27")));
    EXPECT_EQ(CompatibilityBannerWindow::content({issue("Untested macOS version")}).detail,
              qtTrId("banner.untested_os_detail").arg(QStringLiteral("?")))
        << "without a major version (Linux) the sample banner names none";

    // A title the table does not know passes through with its own detail, so a new finding is
    // still shown, though untranslated.
    const Content other = CompatibilityBannerWindow::content({issue("Something new", "Its own words.")});
    EXPECT_EQ(other, (Content{QStringLiteral("Something new"), QStringLiteral("Its own words.")}));

    const Content three = CompatibilityBannerWindow::content(
        {issue("Not enough input sources"), issue("No English input source"), issue("Input framework not reachable")});
    EXPECT_EQ(three.title, qtTrId("banner.title"));
    // With several issues the title turns general and each issue becomes one "title: detail" line,
    // in the order given and with no line break after the last. Three issues thus give three lines
    // and two breaks.
    EXPECT_EQ(three.detail,
              qtTrId("banner.sources_title") + QStringLiteral(": ") + qtTrId("banner.sources_detail")
                  + QLatin1Char('\n') + qtTrId("banner.english_title") + QStringLiteral(": ")
                  + qtTrId("banner.english_detail") + QLatin1Char('\n')
                  + qtTrId("banner.no_input_framework_title") + QStringLiteral(": ")
                  + qtTrId("banner.no_input_framework_detail"));
}

TEST(BannerContent, TheGnomeAndSelfSwitchingFindingsHaveTextsOfTheirOwn)
{
    // These titles must equal those of the check letter by letter. A title missing from the
    // banner's table would bring back the check's own detail, and a table entry without a
    // translation would show its "banner." id; the three expectations tell these failures apart.
    for (const char* title : {"GNOME Shell extension off", "KDE keeps a layout per window",
                              "GNOME keeps a source per window", "Fcitx5 keeps an input method per window",
                              "IBus keeps an engine per window", "Another layout switcher is running"}) {
        const CompatibilityBannerWindow::Content content = CompatibilityBannerWindow::content(
            {{QString::fromLatin1(title), QStringLiteral("the check's own detail"), false}});
        EXPECT_FALSE(content.title.startsWith(QLatin1String("banner."))) << title << ": no text for the title key";
        EXPECT_FALSE(content.detail.startsWith(QLatin1String("banner."))) << title << ": no text for the detail key";
        EXPECT_NE(content.detail, QStringLiteral("the check's own detail")) << title << ": not in the banner's table";
    }
}
