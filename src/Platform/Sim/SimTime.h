#pragma once

#include "Platform/Clock.h"
#include "Platform/Scheduler.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>
#include <utility>

namespace orvane::sim {

// A clock that moves only when told. It starts at local midnight of a fixed
// day so that log stamps of a scenario read the same in every time zone.
class SimClock final : public Clock {
public:
    SimClock();
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& when) { m_now = when; }
    // Virtual seconds since the clock started.
    double elapsed() const;

private:
    QDateTime m_start;
    QDateTime m_now;
};

// Tasks ordered by due time, then by the order they were posted. Nothing runs
// until the owner calls runDue() or advance(). post() may come from any
// thread; everything else belongs to the thread that drives the scheduler.
class SimScheduler final : public Scheduler {
public:
    explicit SimScheduler(SimClock& clock) : m_clock(clock) {}
    void post(Task task) override;
    void postDelayed(double seconds, Task task) override;

    // Runs every task due now, including tasks those tasks post for now.
    void runDue();
    // Moves time forward by `seconds`, running each task at its due time.
    void advance(double seconds);
    std::size_t pendingCount() const;

private:
    // Moves what was posted since into the queue; a plain post is due at the
    // instant it is merged, which is the instant it was posted on the driving
    // thread, since only the driving thread moves the clock and it merges
    // first. Called with the lock held.
    void mergeIncoming();
    // The first task due at or before `until` (ms since epoch), taken out of
    // the queue; empty when none is.
    Task takeDue(qint64 until);
    std::optional<qint64> nextDue();

    SimClock& m_clock;
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::optional<qint64>, Task>> m_incoming;
    std::uint64_t m_sequence = 0;
    // Key: (due time in ms since epoch, sequence).
    std::map<std::pair<qint64, std::uint64_t>, Task> m_tasks;
};

} // namespace orvane::sim
