#pragma once

#include <QHash>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orvane::wlr {

// The windows a wlroots compositor announces through
// zwlr_foreign_toplevel_management_v1, and which of them is in front.
//
// Each window's app_id, title and state are double-buffered: they take
// effect at its `done`. A change of focus touches two windows, and their
// order differs by compositor and window kind: between two native windows
// sway marks the new one active before the old one inactive; to or from an
// XWayland window the old one goes inactive first. So the front is asked
// only once the compositor's whole batch of events has been taken: between
// the two halves nothing would seem to be in front, or two windows would.
// Where two are active after all, the one activated last is in front.
class ForeignToplevelTracker {
public:
    using Handle = std::uint32_t;
    struct Window {
        QString appID;
        QString title;
        bool activated = false;

        bool operator==(const Window&) const = default;
    };

    // Whether a `state` event's array (32-bit values in the host's order)
    // holds "activated" (2). A trailing piece shorter than a value is not
    // read.
    static bool activatedIn(const void* data, std::size_t size);

    void created(Handle handle);
    void appID(Handle handle, const QString& appID);
    void title(Handle handle, const QString& title);
    void state(Handle handle, bool activated);
    void done(Handle handle);
    void closed(Handle handle);

    // The window in front by the committed states, or nothing.
    std::optional<Handle> front() const;
    // A window's committed state; nothing for one that is not (or no
    // longer) known.
    std::optional<Window> window(Handle handle) const;
    QList<Handle> windows() const { return m_windows.keys(); }

private:
    struct Entry {
        Window pending;
        Window current;
        std::uint64_t activatedAt = 0; // order of activation; 0: never
    };
    QHash<Handle, Entry> m_windows;
    std::uint64_t m_activations = 0;
};

} // namespace orvane::wlr
