#include "Platform/MainLoop.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include <linux/futex.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace orvane {

QDateTime SystemClock::now() const
{
    // In UTC: local time costs a look at the time zone file on every call
    // (the launcher poll asks ten times a second), and whatever shows a time
    // converts it to local time anyway.
    return QDateTime::currentDateTimeUtc();
}

// Each poller sleeps on its own stop word, so that a stop wakes it at once.
// A raw futex rather than a condition variable: one system call a run where a
// timed condition wait makes two, and an idle poll is all system calls.
struct MainLoopScheduler::Pollers {
    struct Poller {
        std::atomic<std::uint32_t> stop{0};
        std::thread thread;
    };
    std::vector<std::unique_ptr<Poller>> pollers;

    ~Pollers()
    {
        for (const std::unique_ptr<Poller>& poller : pollers) {
            poller->stop.store(1);
            syscall(SYS_futex, &poller->stop, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
        }
        for (const std::unique_ptr<Poller>& poller : pollers)
            poller->thread.join();
    }
};

MainLoopScheduler::MainLoopScheduler()
    : m_pollers(std::make_unique<Pollers>())
{
}

MainLoopScheduler::~MainLoopScheduler() = default;

void MainLoopScheduler::post(Task task)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

namespace {

int toMilliseconds(double seconds)
{
    return seconds <= 0 ? 0 : static_cast<int>(std::lround(seconds * 1000.0));
}

} // namespace

void MainLoopScheduler::postDelayed(double seconds, Task task)
{
    QTimer::singleShot(toMilliseconds(seconds), Qt::PreciseTimer, QCoreApplication::instance(), std::move(task));
}

namespace {

// Sleeps until `deadline` on the monotonic clock or until `stop` is set.
void sleepUntil(std::atomic<std::uint32_t>& stop, const timespec& deadline)
{
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
    while (stop.load() == 0) {
        const long result = syscall(SYS_futex, &stop, FUTEX_WAIT_BITSET_PRIVATE, 0,
                                    &deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
        if (result == -1 && errno == ETIMEDOUT)
            return;
    }
}

void poll(std::atomic<std::uint32_t>& stop, std::int64_t intervalNs, std::weak_ptr<const void> owner,
          std::function<bool()> due, Scheduler::Task task, Scheduler& scheduler)
{
    pthread_setname_np(pthread_self(), "orvane-poll");
    // The slack a coarse timer has (5 %), so the kernel may fold this
    // wake-up into another one.
    prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(intervalNs / 20), 0, 0, 0);
    const auto waiting = std::make_shared<std::atomic<bool>>(false);
    const auto run = std::make_shared<const Scheduler::Task>(std::move(task));
    constexpr std::int64_t kBillion = 1'000'000'000;
    auto nanoseconds = [](const timespec& t) { return std::int64_t{t.tv_sec} * kBillion + t.tv_nsec; };
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::int64_t next = nanoseconds(now) + intervalNs;
    for (;;) {
        sleepUntil(stop, timespec{static_cast<time_t>(next / kBillion), static_cast<long>(next % kBillion)});
        if (stop.load() != 0 || owner.expired())
            return;
        // Runs missed while this thread was held up (a stopped process, a
        // starved machine) are dropped, not made up in a burst.
        clock_gettime(CLOCK_MONOTONIC, &now);
        do
            next += intervalNs;
        while (next <= nanoseconds(now));
        if (!due() || waiting->exchange(true))
            continue;
        scheduler.post([owner, waiting, run] {
            waiting->store(false);
            if (!owner.expired())
                (*run)();
        });
    }
}

} // namespace

void MainLoopScheduler::repeatWhenDue(double seconds, std::weak_ptr<const void> owner, std::function<bool()> due,
                                      Task task)
{
    const std::int64_t intervalNs = std::max<std::int64_t>(1, std::llround(seconds * 1e9));
    auto poller = std::make_unique<Pollers::Poller>();
    poller->thread = std::thread(poll, std::ref(poller->stop), intervalNs, std::move(owner), std::move(due),
                                 std::move(task), std::ref(*this));
    m_pollers->pollers.push_back(std::move(poller));
}

} // namespace orvane
