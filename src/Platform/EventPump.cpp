#include "Platform/EventPump.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

namespace orvane {

EventPump::EventPump(int fd, std::function<bool()> drain)
    : m_drain(std::move(drain))
    , m_notifier(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read))
{
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &EventPump::run);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_beforeSleep = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &EventPump::run);
}

EventPump::~EventPump()
{
    disconnect(m_beforeSleep);
}

void EventPump::run()
{
    if (!m_running)
        return;
    if (m_drain())
        return;
    m_running = false;
    m_notifier->setEnabled(false);
    disconnect(m_beforeSleep);
}

} // namespace orvane
