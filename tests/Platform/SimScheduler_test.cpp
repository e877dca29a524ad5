/*
 * Drives SimScheduler by hand and checks when and in what order its tasks run. The scheduler and
 * the test share one SimClock: posting just queues a task, and advance moves the clock to each due
 * time, runs what is due there and ends at the full distance. No real time passes, so the recorded
 * times can be compared exactly.
 */
#include "Platform/Sim/SimTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace orvane;
using namespace orvane::sim;

TEST(SimScheduler, RunsTasksAtTheirDueTimeInPostingOrder)
{
    SimClock clock;
    SimScheduler scheduler(clock);
    std::vector<std::pair<int, double>> ran;
    // Makes a task that notes its id and the simulated time at which it ran.
    const auto record = [&](int id) { return [&, id] { ran.emplace_back(id, clock.elapsed()); }; };

    scheduler.postDelayed(0.3, record(1));
    scheduler.postDelayed(0.1, record(2));
    scheduler.post(record(3));
    scheduler.postDelayed(0.1, record(4));
    EXPECT_TRUE(ran.empty()) << "nothing runs before the owner lets time pass";

    scheduler.advance(0.2);
    // Task 3 has no delay and runs at 0.0. Tasks 2 and 4 are both due at 0.1 and keep their
    // posting order, while task 1, due at 0.3, has to wait although it was posted first.
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[0], std::make_pair(3, 0.0));
    EXPECT_EQ(ran[1], std::make_pair(2, 0.1));
    EXPECT_EQ(ran[2], std::make_pair(4, 0.1));
    EXPECT_DOUBLE_EQ(clock.elapsed(), 0.2);

    scheduler.advance(1.0);
    ASSERT_EQ(ran.size(), 4u);
    // The task sees its own due time, 0.3, and not 1.2, where this advance ends.
    EXPECT_EQ(ran[3], std::make_pair(1, 0.3));
    EXPECT_DOUBLE_EQ(clock.elapsed(), 1.2);
}

TEST(SimScheduler, TasksPostedWhileRunningRunInTheSameAdvanceWhenDue)
{
    SimClock clock;
    SimScheduler scheduler(clock);
    std::vector<double> times;
    scheduler.postDelayed(0.1, [&] {
        times.push_back(clock.elapsed());
        scheduler.post([&] { times.push_back(clock.elapsed()); });
        scheduler.postDelayed(0.5, [&] { times.push_back(clock.elapsed()); });
    });
    scheduler.advance(0.4);
    // The inner post runs within the same advance, still at 0.1. The delayed one counts from the
    // moment it was posted, so it is due at 0.1 + 0.5 = 0.6 and needs the second advance.
    EXPECT_EQ(times, (std::vector<double>{0.1, 0.1}));
    scheduler.advance(0.2);
    EXPECT_EQ(times, (std::vector<double>{0.1, 0.1, 0.6}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(SimScheduler, PlainPostsKeepTheirOrderAmongDelayedOnes)
{
    SimClock clock;
    SimScheduler scheduler(clock);
    std::vector<int> ran;
    scheduler.post([&] { ran.push_back(1); });
    // A delay of zero ranks like a plain post and does not move behind task 3.
    scheduler.postDelayed(0, [&] { ran.push_back(2); });
    scheduler.post([&] { ran.push_back(3); });
    scheduler.advance(0.5);
    scheduler.post([&] { ran.push_back(4); });
    scheduler.postDelayed(0.1, [&] { ran.push_back(5); });
    scheduler.advance(0.05);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    // Task 5 was posted at 0.5 and is due at 0.6, but the clock stands at 0.55.
    EXPECT_EQ(scheduler.pendingCount(), 1u);
}

TEST(SimScheduler, RepeatRunsEveryIntervalUntilTheOwnerIsGone)
{
    SimClock clock;
    SimScheduler scheduler(clock);
    auto owner = std::make_shared<int>(0);
    std::vector<double> times;
    scheduler.repeat(0.1, owner, [&] { times.push_back(clock.elapsed()); });
    scheduler.advance(0.35);
    EXPECT_EQ(times, (std::vector<double>{0.1, 0.2, 0.3}));
    // The next run would be due at 0.4, inside the coming advance to 0.45. It finds the owner
    // gone, does nothing and is not queued again.
    owner.reset();
    scheduler.advance(0.1);
    EXPECT_EQ(times.size(), 3u) << "no run once the owner is gone";
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "and nothing left waiting";
}

TEST(SimClock, StartsAtLocalMidnight)
{
    SimClock clock;
    EXPECT_EQ(clock.now().toLocalTime().time(), QTime(0, 0));
}
