#include "Platform/WorkQueue.h"

#include <QThreadPool>

namespace orvane {

SerialWorkQueue::SerialWorkQueue(QString label)
    : m_label(std::move(label))
    , m_pool(std::make_unique<QThreadPool>())
{
    // One thread makes the pool a serial queue.
    m_pool->setMaxThreadCount(1);
    m_pool->setObjectName(m_label);
}

SerialWorkQueue::~SerialWorkQueue()
{
    m_pool->waitForDone();
}

void SerialWorkQueue::async(Job job)
{
    m_pool->start(std::move(job));
}

} // namespace orvane
