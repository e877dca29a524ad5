#pragma once

#include "Platform/EventPump.h"
#include "Platform/Wayland/WaylandWorkspace.h"
#include "Platform/WindowList.h"
#include "Platform/Wlr/ForeignToplevelTracker.h"

#include <QByteArray>
#include <QHash>

#include <memory>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace orvane::wlr {

using wayland::LogSink;

// Whether the compositor at `display` (empty: $WAYLAND_DISPLAY) offers
// zwlr_foreign_toplevel_manager_v1; false when it cannot be reached.
bool compositorOffersForeignToplevel(const QByteArray& display = {});

// The workspace of a wlroots compositor, from the foreign-toplevel protocol:
// the front application is the window marked activated, decided once per
// batch of the compositor's events. The protocol names no process, so
// applications are known by app_id alone (XWayland windows by their
// WM_CLASS class, which these compositors give as the app_id), and the
// launcher overlay cannot be followed. Main thread only.
class WlrWorkspace final : public wayland::WaylandWorkspace {
public:
    static std::unique_ptr<WlrWorkspace> connect(const QByteArray& display, LogSink log, QString* error);
    ~WlrWorkspace() override;

    void setConnectionLostHandler(std::function<void()> handler) { m_onLost = std::move(handler); }
    // What stands for the process with keyboard focus: the protocol has no
    // process ids, so the focused window's protocol object number, which is
    // all the activation library needs (the same number before and after a
    // request means focus stayed). The compositor is asked first. 0: none.
    std::int32_t keyFocusToken();

    bool canObserveFrontApplication() override { return m_display && !m_lost && !m_finished; }
    // Launchers cannot be told without their processes.
    QList<RunningApp> runningApplications(const QString& bundleID) override;
    using WaylandWorkspace::runningApplications;
    bool activate(const RunningApp& app) override;
    void activateSelf() override {}
    DesktopLimits limits() override;

    // The listeners' entry points (C callbacks).
    void onToplevel(zwlr_foreign_toplevel_handle_v1* handle);
    void onFinished();
    ForeignToplevelTracker& tracker() { return m_tracker; }
    void onGlobal(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version);

protected:
    QList<wayland::WaylandWindow> openWindows() override;

private:
    WlrWorkspace(wl_display* display, LogSink log);
    bool drain(EventPump::Drain how);
    void decide();
    void lost();
    wayland::WaylandWindow windowOf(ForeignToplevelTracker::Handle handle) const;

    wl_display* m_display;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    zwlr_foreign_toplevel_manager_v1* m_manager = nullptr;
    std::function<void()> m_onLost;
    bool m_lost = false;
    bool m_finished = false;
    std::unique_ptr<EventPump> m_pump;
    ForeignToplevelTracker m_tracker;
    QHash<ForeignToplevelTracker::Handle, zwlr_foreign_toplevel_handle_v1*> m_handles;
    std::optional<ForeignToplevelTracker::Handle> m_frontHandle;
};

// The protocol lists windows without processes or visibility: the window
// list cannot be answered.
class WlrWindowList final : public WindowList {
public:
    std::optional<QList<WindowInfo>> onScreenWindows() override { return std::nullopt; }
};

} // namespace orvane::wlr
