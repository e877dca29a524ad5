#pragma once

#include "Platform/Clock.h"
#include "Platform/Scheduler.h"

#include <memory>

namespace orvane {

// Wall clock of the running program.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

// Posts to the Qt main event loop. Needs a QCoreApplication that outlives it.
class MainLoopScheduler final : public Scheduler {
public:
    MainLoopScheduler();
    // Stops the pollers' threads and waits for them.
    ~MainLoopScheduler() override;
    void post(Task task) override;
    void postDelayed(double seconds, Task task) override;
    // A thread of its own asks `due`: the launcher poll runs ten times a
    // second for the life of the process, and a wake-up of the main loop
    // costs about twice what the bare wake-up of a small thread does.
    // At most one run waits on the main loop at a time, as with a timer, so a
    // main loop held up by a slow call finds one run waiting, not a backlog.
    void repeatWhenDue(double seconds, std::weak_ptr<const void> owner, std::function<bool()> due,
                       Task task) override;

private:
    struct Pollers;
    std::unique_ptr<Pollers> m_pollers;
};

} // namespace orvane
