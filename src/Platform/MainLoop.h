#pragma once

#include "Platform/Clock.h"
#include "Platform/Scheduler.h"

namespace orvane {

// Wall clock of the running program.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

// Posts to the Qt main event loop. Needs a QCoreApplication.
class MainLoopScheduler final : public Scheduler {
public:
    void post(Task task) override;
    void postDelayed(double seconds, Task task) override;
};

} // namespace orvane
