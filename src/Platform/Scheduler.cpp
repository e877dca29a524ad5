#include "Platform/Scheduler.h"

namespace orvane {

namespace {

void repeatFrom(Scheduler& scheduler, double seconds, std::weak_ptr<const void> owner, Scheduler::Task task)
{
    scheduler.postDelayed(seconds, [&scheduler, seconds, owner = std::move(owner), task = std::move(task)] {
        if (owner.expired())
            return;
        // The next run is posted first: it is due a full interval after this
        // one was, whatever this one costs.
        repeatFrom(scheduler, seconds, owner, task);
        task();
    });
}

} // namespace

void Scheduler::repeat(double seconds, std::weak_ptr<const void> owner, Task task)
{
    repeatFrom(*this, seconds, std::move(owner), std::move(task));
}

void Scheduler::repeatWhenDue(double seconds, std::weak_ptr<const void> owner, std::function<bool()> due, Task task)
{
    repeat(seconds, std::move(owner), [due = std::move(due), task = std::move(task)] {
        if (due())
            task();
    });
}

} // namespace orvane
