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

void MainLoopScheduler::postDelayed(double seconds, Task task)
{
    const int ms = seconds <= 0 ? 0 : static_cast<int>(std::lround(seconds * 1000.0));
    QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(), std::move(task));
}

} // namespace orvane
