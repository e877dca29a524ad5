#include "Platform/MainLoop.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>

namespace orvane {

QDateTime SystemClock::now() const
{
    // In UTC: local time costs a look at the time zone file on every call
    // (the launcher poll asks ten times a second), and whatever shows a time
    // converts it to local time anyway.
    return QDateTime::currentDateTimeUtc();
}

void MainLoopScheduler::post(Task task)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

namespace {

int toMilliseconds(double seconds)
{
    return seconds <= 0 ? 0 : static_cast<int>(std::lround(seconds * 1000.0));
}

} // namespace

void MainLoopScheduler::postDelayed(double seconds, Task task)
{
    QTimer::singleShot(toMilliseconds(seconds), Qt::PreciseTimer, QCoreApplication::instance(), std::move(task));
}

void MainLoopScheduler::repeat(double seconds, std::weak_ptr<const void> owner, Task task)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(toMilliseconds(seconds));
    // Coarse: a few milliseconds of slack (5 %) let the system group this
    // wake-up with others.
    timer->setTimerType(Qt::CoarseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, owner = std::move(owner), task = std::move(task)] {
        if (owner.expired()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        task();
    });
    timer->start();
}

} // namespace orvane
