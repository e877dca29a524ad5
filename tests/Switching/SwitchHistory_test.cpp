/*
 * Checks a bounded list of switch records that keeps them oldest first and drops from the old end
 * when full. last and lastFailure answer from the records still kept, and give nullopt when none
 * fits. The helpers number the bundle IDs, so a test can tell by name which records survived and
 * in what order.
 */
#include "Switching/SwitchHistory.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

SwitchRecord record(int n, bool ok = true)
{
    SwitchRecord r;
    r.bundleID = QStringLiteral("app%1").arg(n);
    r.ok = ok;
    return r;
}

QStringList bundles(const SwitchHistory& history)
{
    QStringList out;
    for (const SwitchRecord& r : history.records())
        out.append(r.bundleID);
    return out;
}

} // namespace

TEST(SwitchHistory, CapacityIsAtLeastOne)
{
    const struct {
        qsizetype asked;
        qsizetype kept;
    } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {20, 20}};
    for (const auto& c : cases) {
        SwitchHistory history(c.asked);
        EXPECT_EQ(history.capacity(), c.kept) << c.asked;
        // Thirty records overflow even the largest capacity, 20, so every case also checks that
        // the newest, app29, survives.
        for (int i = 0; i < 30; ++i)
            history.append(record(i));
        EXPECT_EQ(history.records().size(), c.kept) << c.asked;
        EXPECT_EQ(history.last()->bundleID, QStringLiteral("app29")) << c.asked;
    }
}

TEST(SwitchHistory, FullHistoryDropsTheOldestAndKeepsOrder)
{
    SwitchHistory history(20);
    EXPECT_EQ(history.last(), std::nullopt);
    EXPECT_EQ(history.lastFailure(), std::nullopt);
    for (int i = 1; i <= 21; ++i)
        history.append(record(i));
    // One record more than fits: app1 is dropped, leaving app2 to app21.
    QStringList expected;
    for (int i = 2; i <= 21; ++i)
        expected.append(QStringLiteral("app%1").arg(i));
    EXPECT_EQ(bundles(history), expected);
    EXPECT_EQ(history.lastFailure(), std::nullopt) << "every record succeeded";
}

TEST(SwitchHistory, LastFailureIsTheNewestFailedRecord)
{
    SwitchHistory history(20);
    history.append(record(1, false));
    history.append(record(2, true));
    history.append(record(3, false));
    history.append(record(4, true));
    EXPECT_EQ(history.lastFailure()->bundleID, QStringLiteral("app3"));
    EXPECT_EQ(history.last()->bundleID, QStringLiteral("app4"));

    // A failed first attempt repaired afterwards: the newest record is good.
    SwitchHistory repaired(20);
    repaired.append(record(7, false));
    repaired.append(record(7, true));
    EXPECT_TRUE(repaired.last()->ok);
    // A later success for the same application does not erase the failure, so only last tells how
    // things stand now.
    EXPECT_EQ(repaired.lastFailure()->bundleID, QStringLiteral("app7"));

    // The failure falls out once capacity pushes it out.
    SwitchHistory small(2);
    // With room for two, the third append pushes out app1, the only failure.
    small.append(record(1, false));
    small.append(record(2));
    small.append(record(3));
    EXPECT_EQ(small.lastFailure(), std::nullopt);
}
