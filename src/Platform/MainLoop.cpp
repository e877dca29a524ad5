#include "Platform/MainLoop.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>

namespace orvane {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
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
