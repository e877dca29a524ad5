/*
 * Keeps virtual time and runs tasks against it. Posting only appends to an incoming list under the
 * lock; the driving thread merges that list into a map ordered by due time and sequence number
 * whenever it looks for work. Tasks are then taken out and run one at a time, while advance()
 * moves the clock from one due time to the next.
 */
#include "Platform/Sim/SimTime.h"

#include <cmath>

namespace orvane::sim {

namespace {
qint64 toMs(double seconds)
{
    return seconds <= 0 ? 0 : static_cast<qint64>(std::llround(seconds * 1000.0));
}
} // namespace

SimClock::SimClock()
    : m_start(QDate(2026, 1, 5), QTime(0, 0))
    , m_now(m_start)
{
}

double SimClock::elapsed() const
{
    return secondsBetween(m_start, m_now);
}

void SimScheduler::post(Task task)
{
    std::lock_guard lock(m_mutex);
    m_incoming.emplace_back(std::nullopt, std::move(task));
}

void SimScheduler::postDelayed(double seconds, Task task)
{
    const qint64 due = m_clock.now().toMSecsSinceEpoch() + toMs(seconds);
    std::lock_guard lock(m_mutex);
    m_incoming.emplace_back(due, std::move(task));
}

void SimScheduler::mergeIncoming()
{
    if (m_incoming.empty())
        return;
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    for (auto& [due, task] : m_incoming)
        m_tasks.emplace(std::make_pair(due.value_or(now), m_sequence++), std::move(task));
    m_incoming.clear();
}

std::size_t SimScheduler::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_tasks.size() + m_incoming.size();
}

// Hands the task out so that it runs with the lock released: the mutex is not recursive, and a
// running task may post.
SimScheduler::Task SimScheduler::takeDue(qint64 until)
{
    std::lock_guard lock(m_mutex);
    mergeIncoming();
    if (m_tasks.empty() || m_tasks.begin()->first.first > until)
        return {};
    return std::move(m_tasks.extract(m_tasks.begin()).mapped());
}

std::optional<qint64> SimScheduler::nextDue()
{
    std::lock_guard lock(m_mutex);
    mergeIncoming();
    if (m_tasks.empty())
        return std::nullopt;
    return m_tasks.begin()->first.first;
}

void SimScheduler::runDue()
{
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    while (Task task = takeDue(now))
        task();
}

void SimScheduler::advance(double seconds)
{
    const qint64 target = m_clock.now().toMSecsSinceEpoch() + toMs(seconds);
    runDue();
    // Looked up afresh each round because tasks can post more: if one due at 1 s posts another
    // with a 2 s delay, advance(5) from 0 stops at 1, 3 and 5.
    for (std::optional<qint64> due = nextDue(); due && *due <= target; due = nextDue()) {
        // A task may itself have moved the clock past this due time; it is not set back to it.
        if (*due > m_clock.now().toMSecsSinceEpoch())
            m_clock.set(QDateTime::fromMSecsSinceEpoch(*due));
        runDue();
    }
    m_clock.set(QDateTime::fromMSecsSinceEpoch(target));
    runDue();
}

} // namespace orvane::sim
