#pragma once

#include "Platform/NonCopyable.h"

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace orvane {

// Feeds a client library that reads its socket itself (xcb, for one) from
// the Qt main loop: `drain` runs when the socket becomes readable and again
// each time the loop is about to sleep, because a blocking round trip may
// have read events into the library's queue without leaving the socket
// readable. Before a sleep only that queue needs handling (Drain::Queued):
// anything still in the socket wakes the loop through the notifier, so an
// idle loop makes no read attempts. `drain` returns false once the
// connection is gone; the pump then stops for good.
class EventPump final : public QObject, NonCopyable {
    Q_OBJECT
public:
    enum class Drain { Socket, Queued };
    EventPump(int fd, std::function<bool(Drain)> drain);
    ~EventPump() override;

    bool isRunning() const { return m_running; }

private:
    void run(Drain how);

    std::function<bool(Drain)> m_drain;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QMetaObject::Connection m_beforeSleep;
    bool m_running = true;
};

} // namespace orvane
