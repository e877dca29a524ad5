#pragma once

#include "Switching/SwitchRecord.h"

#include <QList>

#include <optional>

namespace orvane {

// The most recent switch attempts, oldest first, in memory only. The status
// icon, diagnostics and the compatibility check read it. Main thread only.
class SwitchHistory {
public:
    explicit SwitchHistory(qsizetype capacity) : m_capacity(capacity < 1 ? 1 : capacity) {}

    void append(const SwitchRecord& record);

    const QList<SwitchRecord>& records() const { return m_records; }
    qsizetype capacity() const { return m_capacity; }
    std::optional<SwitchRecord> last() const;
    // The newest record whose switch failed.
    std::optional<SwitchRecord> lastFailure() const;

private:
    QList<SwitchRecord> m_records;
    qsizetype m_capacity;
};

} // namespace orvane
