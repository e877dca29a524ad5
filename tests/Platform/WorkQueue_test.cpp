/*
 * Checks that a SerialWorkQueue runs its jobs one at a time away from the calling thread, and
 * finishes them before it is destroyed. The jobs update shared atomics and post results to a
 * SimScheduler, which holds them until the test calls runDue on its own thread. A counter under a
 * mutex, with a condition variable, tells the test when the last job is through.
 */
#include "Platform/Sim/SimTime.h"
#include "Platform/WorkQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace orvane;
using namespace orvane::sim;

// Jobs leave the caller's thread, run one at a time in order, and hand their
// results back through the scheduler, which runs them on the driving thread.
TEST(SerialWorkQueue, RunsJobsInOrderOffTheCallerAndReturnsThroughPost)
{
    SimClock clock;
    SimScheduler scheduler(clock);
    std::mutex mutex;
    std::condition_variable done;
    int finished = 0;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::vector<int> order;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> ranOnCaller{false};

    constexpr int kJobs = 50;
    {
        // This inner scope ends the queue before the results are read, while the locals its jobs
        // capture by reference are still alive.
        SerialWorkQueue queue(QStringLiteral("test.queue"));
        for (int i = 0; i < kJobs; ++i) {
            queue.async([&, i] {
                // fetch_add returns the count before this job, so anything but 0 means another job
                // was still between here and the fetch_sub.
                if (running.fetch_add(1) != 0)
                    overlapped = true;
                if (std::this_thread::get_id() == caller)
                    ranOnCaller = true;
                scheduler.post([&, i] { order.push_back(i); });
                running.fetch_sub(1);
                std::lock_guard lock(mutex);
                ++finished;
                done.notify_one();
            });
        }
        std::unique_lock lock(mutex);
        // The predicate also covers jobs that finished before the wait began, whose notifications
        // nobody heard.
        ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return finished == kJobs; }));
    }
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(ranOnCaller);
    EXPECT_TRUE(order.empty()) << "results wait for the driving thread";
    scheduler.runDue();
    ASSERT_EQ(order.size(), static_cast<size_t>(kJobs));
    for (int i = 0; i < kJobs; ++i)
        EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

TEST(SerialWorkQueue, DestructionWaitsForQueuedJobs)
{
    std::atomic<int> ran{0};
    {
        SerialWorkQueue queue(QStringLiteral("test.queue"));
        for (int i = 0; i < 20; ++i)
            queue.async([&] { ran.fetch_add(1); });
    }
    EXPECT_EQ(ran.load(), 20);
}
