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
    // One repeating timer rather than a new single shot at every run: the
    // launcher poll runs ten times a second for the life of the process.
    void repeat(double seconds, std::weak_ptr<const void> owner, Task task) override;
};

} // namespace orvane
