/*
 * Follows toplevel windows through their events and names the one in front. Property events change
 * only an entry's pending half; done() makes that half current in one step, so window() and
 * front() do not show a half-delivered update.
 */
#include "Platform/Wlr/ForeignToplevelTracker.h"

#include <cstring>

namespace orvane::wlr {

bool ForeignToplevelTracker::activatedIn(const void* data, std::size_t size)
{
    constexpr std::uint32_t kActivated = 2;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Only whole 32-bit values are read: 10 bytes give two values and the last two bytes are
    // ignored. Null data counts as not activated.
    for (std::size_t at = 0; bytes && at + sizeof(std::uint32_t) <= size; at += sizeof(std::uint32_t)) {
        std::uint32_t value = 0;
        // Copied rather than cast, since the data need not be aligned for a 32-bit read.
        std::memcpy(&value, bytes + at, sizeof value);
        if (value == kActivated)
            return true;
    }
    return false;
}

// Inserting replaces an entry left under the same handle, so a reused handle inherits no state.
void ForeignToplevelTracker::created(Handle handle)
{
    m_windows.insert(handle, Entry{});
}

// Events for a window that was never announced (or is already closed) are
// a compositor's fault; they are dropped rather than invent a window.
void ForeignToplevelTracker::appID(Handle handle, const QString& appID)
{
    if (auto it = m_windows.find(handle); it != m_windows.end())
        it->pending.appID = appID;
}

void ForeignToplevelTracker::title(Handle handle, const QString& title)
{
    if (auto it = m_windows.find(handle); it != m_windows.end())
        it->pending.title = title;
}

void ForeignToplevelTracker::state(Handle handle, bool activated)
{
    if (auto it = m_windows.find(handle); it != m_windows.end())
        it->pending.activated = activated;
}

void ForeignToplevelTracker::done(Handle handle)
{
    auto it = m_windows.find(handle);
    if (it == m_windows.end())
        return;
    // Compared before current is overwritten: only a change from inactive to active takes a new
    // number, so a title change does not move an active window ahead.
    if (it->pending.activated && !it->current.activated)
        it->activatedAt = ++m_activations;
    // Pending is kept, so a later update that brings only a title retains the app_id and
    // activation.
    it->current = it->pending;
}

void ForeignToplevelTracker::closed(Handle handle)
{
    m_windows.remove(handle);
}

std::optional<ForeignToplevelTracker::Handle> ForeignToplevelTracker::front() const
{
    std::optional<Handle> best;
    std::uint64_t bestAt = 0;
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it) {
        // Several windows may be active at once; the latest activation wins. With A numbered 4 and
        // B numbered 7, B is in front, and A again once B is inactive or closed.
        if (it->current.activated && (!best || it->activatedAt > bestAt)) {
            best = it.key();
            bestAt = it->activatedAt;
        }
    }
    return best;
}

std::optional<ForeignToplevelTracker::Window> ForeignToplevelTracker::window(Handle handle) const
{
    const auto it = m_windows.constFind(handle);
    if (it == m_windows.cend())
        return std::nullopt;
    return it->current;
}

} // namespace orvane::wlr
