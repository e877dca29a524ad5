#pragma once

#include "Platform/Clock.h"
#include "Platform/Scheduler.h"

#include <cstdint>
#include <map>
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
// until the owner calls runDue() or advance().
class SimScheduler final : public Scheduler {
public:
    explicit SimScheduler(SimClock& clock) : m_clock(clock) {}
    void post(Task task) override;
    void postDelayed(double seconds, Task task) override;

    // Runs every task due now, including tasks those tasks post for now.
    void runDue();
    // Moves time forward by `seconds`, running each task at its due time.
    void advance(double seconds);
    std::size_t pendingCount() const { return m_tasks.size(); }

private:
    SimClock& m_clock;
    std::uint64_t m_sequence = 0;
    // Key: (due time in ms since epoch, sequence).
    std::map<std::pair<qint64, std::uint64_t>, Task> m_tasks;
};

} // namespace orvane::sim
