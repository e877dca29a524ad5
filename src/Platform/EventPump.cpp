/*
 * Runs one drain callback from two triggers, the socket notifier and the dispatcher's
 * aboutToBlock, until it first returns false; run then switches both off and ignores later
 * triggers.
 */
#include "Platform/EventPump.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

namespace orvane {

EventPump::EventPump(int fd, std::function<bool(Drain)> drain)
    : m_drain(std::move(drain))
    , m_notifier(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read))
{
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { run(Drain::Socket); });
    // In a thread without a dispatcher the notifier is the only trigger.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_beforeSleep = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { run(Drain::Queued); });
}

EventPump::~EventPump()
{
    disconnect(m_beforeSleep);
}

void EventPump::run(Drain how)
{
    if (!m_running)
        return;
    if (m_drain(how))
        return;
    m_running = false;
    m_notifier->setEnabled(false);
    disconnect(m_beforeSleep);
}

} // namespace orvane
