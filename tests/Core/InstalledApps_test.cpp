/*
 * Checks how the list of installed applications is put together and how a display name is found
 * for an application id. The scan tests use a hand-filled desktop, where the listing, the launcher
 * overlay and the lookups for preset applications can each be set apart from the others. The name
 * tests use the full simulator instead, because a name may come from a running application as well
 * as from an installed one. They also pin down that a resolved name is cached until purge(), while
 * the installed state is asked anew.
 */
#include "Core/InstalledApps.h"
#include "Platform/Sim/SimPlatform.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::sim;

namespace {

// A desktop whose scan, overlay and lookups are set by the test, so that
// each step of the scan can be seen on its own.
struct FakeApplications final : InstalledApplications {
    QList<ApplicationEntry> scanned;
    std::optional<ApplicationEntry> overlay;
    // Looking up an application takes two steps, id to location and location to entry. An id
    // present here whose location is missing from the entries stands for an application that is
    // found but cannot be read.
    QMap<QString, QString> locations;        // bundle id -> location
    QMap<QString, ApplicationEntry> entries; // location -> entry

    QList<ApplicationEntry> scanApplications() override { return scanned; }
    std::optional<ApplicationEntry> launcherOverlayEntry() override { return overlay; }
    std::optional<QString> applicationLocation(const QString& id) override
    {
        return locations.contains(id) ? std::optional(locations.value(id)) : std::nullopt;
    }
    std::optional<ApplicationEntry> applicationAt(const QString& location) override
    {
        return entries.contains(location) ? std::optional(entries.value(location)) : std::nullopt;
    }
};

// The name stays optional because an absent name and an empty one are separate inputs to the scan,
// and both are tested.
ApplicationEntry entry(const char* id, std::optional<QString> name, const char* location)
{
    return ApplicationEntry{QString::fromUtf8(id), std::move(name), QString::fromUtf8(location)};
}

} // namespace

// The listing comes first and wins over later finds: "org.b" keeps "beta 10" and loses "Shadowed",
// and "org.a" keeps "Beta 9" although a lookup would give "Not this". Entries without a usable
// name, absent or empty, take their id as the name.
TEST(InstalledApps, ScanMergesSortsAndKeepsTheFirstOfEachID)
{
    FakeApplications desktop;
    desktop.scanned = {
        entry("org.b", QStringLiteral("beta 10"), "/home/apps/org.b.desktop"),
        entry("org.a", QStringLiteral("Beta 9"), "/home/apps/org.a.desktop"),
        entry("org.b", QStringLiteral("Shadowed"), "/usr/apps/org.b.desktop"),
        entry("org.example.Tool", std::nullopt, "/usr/apps/org.example.Tool.desktop"),
        entry("org.c", QStringLiteral(""), "/usr/apps/org.c.desktop"),
    };
    desktop.overlay = entry("org.orvane.LauncherOverlay", QStringLiteral("KRunner"), "/usr/apps/org.kde.krunner.desktop");
    // Preset applications that the listing left out but a lookup finds.
    desktop.locations = {{QStringLiteral("hidden.preset"), QStringLiteral("/opt/hidden.desktop")},
                         {QStringLiteral("org.a"), QStringLiteral("/opt/other-a.desktop")},
                         {QStringLiteral("unreadable.preset"), QStringLiteral("/opt/broken.desktop")}};
    // The location of "unreadable.preset" is left out on purpose, so its second lookup step fails
    // and it must not appear in the result.
    desktop.entries = {{QStringLiteral("/opt/hidden.desktop"), entry("hidden.preset", QStringLiteral("Alpha"), "/opt/hidden.desktop")},
                       {QStringLiteral("/opt/other-a.desktop"), entry("org.a", QStringLiteral("Not this"), "/opt/other-a.desktop")}};
    PresetStore store;
    // One id for each outcome: "hidden.preset" is added through the lookup, "org.a" is already
    // listed, and "not.installed" has no location and is dropped.
    store.english = {QStringLiteral("hidden.preset"), QStringLiteral("org.a"), QStringLiteral("not.installed")};
    store.tierB = {QStringLiteral("unreadable.preset")};
    const AppPresets presets(store);

    const QList<InstalledApp> apps = InstalledApps(desktop, presets).scan();
    // The order follows the displayed name and not the id: "KRunner" places the overlay before
    // "org.c", whose name is its own id. "Beta 9" comes before "beta 10" because case is ignored
    // and digits compare as numbers.
    const QList<InstalledApp> expected{
        {QStringLiteral("hidden.preset"), QStringLiteral("Alpha")},
        {QStringLiteral("org.a"), QStringLiteral("Beta 9")},
        {QStringLiteral("org.b"), QStringLiteral("beta 10")},
        {QStringLiteral("org.orvane.LauncherOverlay"), QStringLiteral("KRunner")},
        {QStringLiteral("org.c"), QStringLiteral("org.c")},
        {QStringLiteral("org.example.Tool"), QStringLiteral("org.example.Tool")},
    };
    // Has to be an ASSERT: the loop indexes apps by the expected size and would read past the end
    // of a shorter list.
    ASSERT_EQ(apps.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(apps[i].bundleID, expected[i].bundleID) << i;
        EXPECT_EQ(apps[i].name, expected[i].name) << i;
    }
}

TEST(InstalledApps, OverlayComesOnceEvenWhenTheListingHasIt)
{
    FakeApplications desktop;
    // Both entries share the id but differ in name and location, so the name in the result tells
    // which one was kept: the listed one.
    desktop.scanned = {entry("org.orvane.LauncherOverlay", QStringLiteral("Listed"), "/a.desktop")};
    desktop.overlay = entry("org.orvane.LauncherOverlay", QStringLiteral("Overlay"), "/b.desktop");
    const AppPresets presets;
    EXPECT_EQ(InstalledApps(desktop, presets).scan(),
              (QList<InstalledApp>{{QStringLiteral("org.orvane.LauncherOverlay"), QStringLiteral("Listed")}}));
    // Nothing is listed and every lookup fails, so presets alone never put an application in the
    // list.
    FakeApplications empty;
    EXPECT_EQ(InstalledApps(empty, presets).scan(), QList<InstalledApp>());
}

TEST(AppNames, RunningNameThenInstalledNameThenTheID)
{
    // Chat has a different name in each place, which shows that the running one is preferred. Mail
    // runs without a name and has to fall through to its installed entry.
    SimPlatform sim;
    sim.addInstalledApp(QStringLiteral("org.example.Chat"), QStringLiteral("Chat (installed)"), QStringLiteral("/a/chat.desktop"));
    sim.addInstalledApp(QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), QStringLiteral("/a/mail.desktop"));
    sim.addRunningApp({QStringLiteral("org.example.Chat"), QStringLiteral("Chat"), 200, {}, {}});
    sim.addRunningApp({QStringLiteral("org.example.Mail"), std::nullopt, 201, {}, {}});
    AppNames names(sim, sim);
    const struct {
        const char* id;
        const char* name;
    } cases[] = {
        {"org.example.Chat", "Chat"},       // running, with a name
        {"org.example.Mail", "Mail"},       // running without a name: the installed entry
        {"org.example.Nothing", "org.example.Nothing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names.displayName(QString::fromUtf8(c.id)), QString::fromUtf8(c.name)) << c.id;
    EXPECT_TRUE(names.isInstalled(QStringLiteral("org.example.Mail")));
    EXPECT_FALSE(names.isInstalled(QStringLiteral("org.example.Nothing")));
}

TEST(AppNames, ANameIsResolvedOnceUntilPurged)
{
    SimPlatform sim;
    AppNames names(sim, sim);
    const QString late = QStringLiteral("org.example.Late");
    // This first call matters: it caches the fallback, the id itself, before the application is
    // installed. Without it the later call would resolve the name afresh and the test would say
    // nothing about caching.
    EXPECT_EQ(names.displayName(late), late);
    sim.addInstalledApp(late, QStringLiteral("Late App"), QStringLiteral("/a/late.desktop"));
    EXPECT_TRUE(names.isInstalled(late)) << "installation is not cached";
    EXPECT_EQ(names.displayName(late), late) << "the name is";
    // A failed lookup is cached like a successful one, so a newly installed application keeps
    // showing its id until the cache is purged.
    names.purge();
    EXPECT_EQ(names.displayName(late), QStringLiteral("Late App"));
}
