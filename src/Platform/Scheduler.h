#pragma once

#include "Platform/NonCopyable.h"

#include <functional>
#include <memory>

namespace orvane {

// Work for the main thread: everything that decides runs there, and delayed
// work (repairs, re-applications, onboarding waits) is a task posted here.
class Scheduler : NonCopyable {
public:
    using Task = std::function<void()>;
    virtual ~Scheduler() = default;
    // Runs `task` on a later turn of the main loop, after work already posted.
    // Safe to call from any thread: work done off the main thread returns
    // through it.
    virtual void post(Task task) = 0;
    // Runs `task` on the main loop once `seconds` have passed. Main thread only.
    virtual void postDelayed(double seconds, Task task) = 0;
    // Runs `task` every `seconds` on the main loop, the first time `seconds`
    // from now, for as long as `owner` lives. Main thread only. This form
    // chains postDelayed, each run due a full interval after the previous
    // one was.
    virtual void repeat(double seconds, std::weak_ptr<const void> owner, Task task);
    // As repeat, for a poll that mostly finds nothing to do: every `seconds`
    // `due` is asked whether this run has work, and `task` runs on the main
    // loop only when it says so. A loop may ask `due` on a thread of its own
    // so that an idle poll never wakes the main loop; `due` must therefore be
    // cheap, safe on any thread, and hold what it reads itself, since the
    // owner may be gone while it runs.
    virtual void repeatWhenDue(double seconds, std::weak_ptr<const void> owner, std::function<bool()> due, Task task);
};

} // namespace orvane
