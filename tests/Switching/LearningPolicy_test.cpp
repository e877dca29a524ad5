/*
 * Checks when repeated manual picks of one source for one application count as learned. The first
 * test replays timed picks through observe and compares its answer after each one; the second
 * interleaves two applications and clears one, then both. observe carries its count from call to
 * call, so the order and times of the calls decide the results.
 */
#include "Switching/LearningPolicy.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <vector>

using namespace orvane;

namespace {

const QDateTime kStart(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());

struct Pick {
    const char* bundle;
    const char* source;
    double at; // seconds after kStart
    bool learned;
};

struct Sequence {
    const char* name;
    int threshold;
    std::vector<Pick> picks;
};

} // namespace

TEST(LearningPolicy, CountsEqualPicksWithinTheWindowFromThePreviousPick)
{
    // At 130 s apart the second pick starts a new count of one, so the pick at 200 s, 70 s later,
    // is the second and learns. With a threshold of three, picks at 0, 100 and 200 s learn
    // although they span 200 s, since each gap is only 100 s.
    const Sequence sequences[] = {
        {"twice within two minutes", 2, {{"a", "S", 0, false}, {"a", "S", 90, true}}},
        {"exactly at the window's edge", 2, {{"a", "S", 0, false}, {"a", "S", 120, true}}},
        {"just past the window", 2, {{"a", "S", 0, false}, {"a", "S", 120.001, false}}},
        {"130 s apart", 2, {{"a", "S", 0, false}, {"a", "S", 130, false}, {"a", "S", 200, true}}},
        {"another source restarts the count", 2, {{"a", "S", 0, false}, {"a", "T", 10, false}, {"a", "S", 20, false}}},
        {"learned state is gone", 2,
         {{"a", "S", 0, false}, {"a", "S", 1, true}, {"a", "S", 2, false}, {"a", "S", 3, true}}},
        {"applications count apart", 2,
         {{"a", "S", 0, false}, {"b", "S", 1, false}, {"a", "S", 2, true}, {"b", "T", 3, false}}},
        {"window runs from the previous pick", 3,
         {{"a", "S", 0, false}, {"a", "S", 100, false}, {"a", "S", 200, true}}},
        {"a threshold of one learns at once", 1, {{"a", "S", 0, true}}},
    };
    for (const Sequence& sequence : sequences) {
        LearningPolicy policy(sequence.threshold, 120.0);
        for (const Pick& pick : sequence.picks) {
            const QDateTime at = kStart.addMSecs(static_cast<qint64>(pick.at * 1000));
            EXPECT_EQ(policy.observe(QString::fromLatin1(pick.bundle), QString::fromLatin1(pick.source), at),
                      pick.learned)
                << sequence.name << ": " << pick.bundle << " " << pick.source << " at " << pick.at;
        }
    }
}

TEST(LearningPolicy, ResetForgetsPendingPicks)
{
    LearningPolicy policy(2, 120.0);
    const QString S = QStringLiteral("S");
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    EXPECT_FALSE(policy.observe(a, S, kStart));
    EXPECT_FALSE(policy.observe(b, S, kStart));
    policy.reset(a);
    EXPECT_FALSE(policy.observe(a, S, kStart.addSecs(1))) << "a starts over";
    EXPECT_TRUE(policy.observe(b, S, kStart.addSecs(1))) << "b keeps its count";

    // The pick before this one learned and so cleared b's count. This one leaves b with a single
    // pending pick, as a already has, so resetAll has something to forget for both.
    EXPECT_FALSE(policy.observe(b, S, kStart.addSecs(2)));
    policy.resetAll();
    EXPECT_FALSE(policy.observe(a, S, kStart.addSecs(3)));
    EXPECT_FALSE(policy.observe(b, S, kStart.addSecs(3)));
}
