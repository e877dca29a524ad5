#include "Switching/LearningPolicy.h"

#include "Platform/Clock.h"

namespace orvane {

LearningPolicy::LearningPolicy(int threshold, double window)
    : m_threshold(threshold)
    , m_window(window)
{
}

bool LearningPolicy::observe(const QString& bundleID, const QString& sourceID, const QDateTime& at)
{
    int count = 1;
    const auto it = m_states.constFind(bundleID);
    // Measured from the previous pick, not the first: picks that keep coming
    // less than a window apart keep counting.
    if (it != m_states.constEnd() && it->sourceID == sourceID && secondsBetween(it->lastAt, at) <= m_window)
        count = it->count + 1;
    if (count < m_threshold) {
        m_states.insert(bundleID, State{sourceID, count, at});
        return false;
    }
    m_states.remove(bundleID);
    return true;
}

void LearningPolicy::reset(const QString& bundleID)
{
    m_states.remove(bundleID);
}

void LearningPolicy::resetAll()
{
    m_states.clear();
}

} // namespace orvane
