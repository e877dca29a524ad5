#pragma once

#include "Platform/NonCopyable.h"

#include <QList>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace orvane {

// One on-screen window as the window system describes it. Values are raw:
// readers treat a missing or non-numeric owner as no owner, and a missing or
// non-numeric opacity as fully opaque.
struct WindowInfo {
    QVariant ownerPID; // a number when known
    QVariant alpha;    // 0.0 .. 1.0 when the window reports one
};

// The mapped top-level windows, desktop elements excluded. Unlike every other
// platform service this one is read off the main thread (the launcher
// overlay's scan), so implementations must be safe to call from any thread.
class WindowList : NonCopyable {
public:
    using ChangeCount = std::shared_ptr<const std::atomic<std::uint64_t>>;
    virtual ~WindowList() = default;
    // Nothing when the window system cannot answer.
    virtual std::optional<QList<WindowInfo>> onScreenWindows() = 0;
    // A count that moves whenever what onScreenWindows() answers may have
    // changed, so that a poller can skip reading a list it already has: a
    // change that a read begun after the count was taken may have missed
    // moves it afterwards (perhaps a moment later, once the window system
    // has reported it). Safe on any thread. Null when the window system
    // cannot tell: then the list has to be read each time.
    virtual ChangeCount changeCount() { return nullptr; }
};

} // namespace orvane
