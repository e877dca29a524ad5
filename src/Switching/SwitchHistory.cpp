/*
 * Keeps a bounded list of switch attempts by dropping the oldest, and searches it for failures
 * from the newest end.
 */
#include "Switching/SwitchHistory.h"

namespace orvane {

void SwitchHistory::append(const SwitchRecord& record)
{
    m_records.append(record);
    // With a capacity of 3, a fourth record removes one from the front.
    if (m_records.size() > m_capacity)
        m_records.remove(0, m_records.size() - m_capacity);
}

std::optional<SwitchRecord> SwitchHistory::last() const
{
    if (m_records.isEmpty())
        return std::nullopt;
    return m_records.last();
}

std::optional<SwitchRecord> SwitchHistory::lastFailure() const
{
    for (auto it = m_records.crbegin(); it != m_records.crend(); ++it) {
        if (!it->ok)
            return *it;
    }
    return std::nullopt;
}

} // namespace orvane
