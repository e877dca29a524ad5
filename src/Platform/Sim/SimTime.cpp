#include "Platform/Sim/SimTime.h"

#include <cmath>

namespace orvane::sim {

SimClock::SimClock()
    : m_start(QDate(2026, 1, 5), QTime(0, 0), Qt::LocalTime)
    , m_now(m_start)
{
}

double SimClock::elapsed() const
{
    return secondsBetween(m_start, m_now);
}

void SimScheduler::post(Task task)
{
    postDelayed(0, std::move(task));
}

void SimScheduler::postDelayed(double seconds, Task task)
{
    const qint64 delayMs = seconds <= 0 ? 0 : static_cast<qint64>(std::llround(seconds * 1000.0));
    const qint64 due = m_clock.now().toMSecsSinceEpoch() + delayMs;
    m_tasks.emplace(std::make_pair(due, m_sequence++), std::move(task));
}

void SimScheduler::runDue()
{
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    while (!m_tasks.empty() && m_tasks.begin()->first.first <= now) {
        auto node = m_tasks.extract(m_tasks.begin());
        node.mapped()();
    }
}

void SimScheduler::advance(double seconds)
{
    const qint64 target = m_clock.now().toMSecsSinceEpoch()
        + (seconds <= 0 ? 0 : static_cast<qint64>(std::llround(seconds * 1000.0)));
    runDue();
    while (!m_tasks.empty() && m_tasks.begin()->first.first <= target) {
        const qint64 due = m_tasks.begin()->first.first;
        if (due > m_clock.now().toMSecsSinceEpoch())
            m_clock.set(QDateTime::fromMSecsSinceEpoch(due));
        runDue();
    }
    m_clock.set(QDateTime::fromMSecsSinceEpoch(target));
    runDue();
}

} // namespace orvane::sim
