#include "Platform/MainLoop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace orvane;
using namespace std::chrono_literals;

namespace {

struct RealLoop : ::testing::Test {
    int argc = 1;
    char name[16] = "platform-tests";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};

    // Turns the main loop until `done` holds or five seconds have passed.
    static bool spin(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }
};

} // namespace

// The poll asks off the main loop and wakes it only for runs that have work;
// a main loop that is held up finds one run waiting, not one per interval.
TEST_F(RealLoop, PollWakesTheMainLoopOnlyForDueRunsAndNeverPilesThemUp)
{
    MainLoopScheduler scheduler;
    const auto owner = std::make_shared<int>(0);
    const auto due = std::make_shared<std::atomic<bool>>(false);
    const auto asked = std::make_shared<std::atomic<int>>(0);
    const auto askedOnMain = std::make_shared<std::atomic<bool>>(false);
    const std::thread::id mainThread = std::this_thread::get_id();
    int runs = 0;
    bool ranOffMain = false;
    scheduler.repeatWhenDue(
        0.01, owner,
        [due, asked, askedOnMain, mainThread] {
            if (std::this_thread::get_id() == mainThread)
                askedOnMain->store(true);
            asked->fetch_add(1);
            return due->load();
        },
        [&] {
            ++runs;
            ranOffMain = ranOffMain || std::this_thread::get_id() != mainThread;
        });

    ASSERT_TRUE(spin([&] { return asked->load() >= 10; }));
    EXPECT_FALSE(askedOnMain->load());
    EXPECT_EQ(runs, 0) << "a run that is not due never reaches the main loop";

    due->store(true);
    ASSERT_TRUE(spin([&] { return runs >= 3; }));
    EXPECT_FALSE(ranOffMain);

    // Twenty intervals with the main loop held up leave one run waiting.
    const int before = runs;
    const int askedBefore = asked->load();
    std::this_thread::sleep_for(200ms);
    EXPECT_GE(asked->load() - askedBefore, 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, before + 1);
}

TEST_F(RealLoop, PollEndsWithItsOwnerAndWithTheScheduler)
{
    const auto asked = std::make_shared<std::atomic<int>>(0);
    {
        MainLoopScheduler scheduler;
        auto owner = std::make_shared<int>(0);
        int runs = 0;
        scheduler.repeatWhenDue(0.01, owner, [asked] { return asked->fetch_add(1), true; }, [&runs] { ++runs; });
        // A run is waiting on the held-up main loop when the owner goes.
        ASSERT_TRUE(spin([&] { return runs >= 1; }));
        const int ranBefore = runs;
        std::this_thread::sleep_for(50ms);
        owner.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, ranBefore) << "a run that waited for its owner's end does not run";
        std::this_thread::sleep_for(50ms); // the poll notices at its next interval
        const int after = asked->load();
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(asked->load(), after) << "nothing is asked once the owner is gone";
    }

    // A poll with an hour to its next run stops at once with its scheduler.
    const auto started = std::chrono::steady_clock::now();
    {
        MainLoopScheduler scheduler;
        const auto owner = std::make_shared<int>(0);
        scheduler.repeatWhenDue(3600.0, owner, [] { return true; }, [] {});
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}
