#pragma once

#include "Platform/NonCopyable.h"

#include <QString>

#include <functional>
#include <optional>

namespace orvane {

enum class LoginItemStatus {
    NotRegistered,    // the application does not start at login
    Enabled,          // it starts at login
    RequiresApproval, // registered, but the system waits for the user to allow it
    NotFound,         // the system cannot find the item at all
};

// Registers this application to start when the user logs in. On Linux it is
// the XDG autostart entry; the simulated platform keeps it in memory.
class LoginItem : NonCopyable {
public:
    virtual ~LoginItem() = default;
    virtual LoginItemStatus status() = 0;
    // Nothing on success, else the error's description.
    virtual std::optional<QString> registerItem() = 0;
    virtual std::optional<QString> unregisterItem() = 0;
    // `handler` runs on the main thread whenever the item may have changed
    // behind the application's back (a person edited or removed the entry),
    // so that what is shown follows status(). One handler; empty removes it.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};

} // namespace orvane
