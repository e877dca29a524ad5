/*
 * Follows the windows of a wlroots compositor over its own Wayland connection and reports which
 * one is in front. The C listeners turn protocol events into calls on the workspace or its
 * tracker, where a window goes by the number of its protocol object; the same number keys
 * m_handles. connect() fills both with two roundtrips, then starts the pump. Its drain()
 * dispatches a batch and ends in decide(), which releases the handles of closed windows and
 * announces a changed front.
 */
#include "Platform/Wlr/WlrWorkspace.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstring>

namespace orvane::wlr {

namespace {

// Version 3 adds only the parent event, which nothing here needs; older
// compositors offer fewer.
constexpr std::uint32_t kManagerVersion = 3;

WlrWorkspace* self(void* data)
{
    return static_cast<WlrWorkspace*>(data);
}

ForeignToplevelTracker::Handle idOf(zwlr_foreign_toplevel_handle_v1* handle)
{
    return wl_proxy_get_id(reinterpret_cast<wl_proxy*>(handle));
}

void handleTitle(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* title)
{
    self(data)->tracker().title(idOf(handle), QString::fromUtf8(title ? title : ""));
}

void handleAppID(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appID)
{
    self(data)->tracker().appID(idOf(handle), QString::fromUtf8(appID ? appID : ""));
}

// Serves output_enter and output_leave alike. It must exist though it does nothing: libwayland
// aborts when an event arrives whose listener slot is null.
void handleOutput(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}

void handleState(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* state)
{
    self(data)->tracker().state(idOf(handle),
                                state && ForeignToplevelTracker::activatedIn(state->data, state->size));
}

void handleDone(void* data, zwlr_foreign_toplevel_handle_v1* handle)
{
    self(data)->tracker().done(idOf(handle));
}

void handleClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle)
{
    self(data)->tracker().closed(idOf(handle));
    // Its handle is released when the batch is decided.
}

void handleParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

// Filled by position, in the order the protocol defines its events. Title and app_id share a
// signature, so swapping them would still compile and store each as the other.
const zwlr_foreign_toplevel_handle_v1_listener kHandleListener = {
    handleTitle, handleAppID, handleOutput, handleOutput, handleState, handleDone, handleClosed, handleParent,
};

void managerToplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle)
{
    self(data)->onToplevel(handle);
}

void managerFinished(void* data, zwlr_foreign_toplevel_manager_v1*)
{
    self(data)->onFinished();
}

const zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {managerToplevel, managerFinished};

void registryGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                    std::uint32_t version)
{
    self(data)->onGlobal(registry, name, interface, version);
}

void registryRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {registryGlobal, registryRemove};

void probeGlobal(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t)
{
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0)
        *static_cast<bool*>(data) = true;
}

const wl_registry_listener kProbeListener = {probeGlobal, registryRemove};

wl_display* connectTo(const QByteArray& display)
{
    // libwayland reads WAYLAND_DISPLAY only for a null name; an empty string would be taken as a
    // socket name.
    return wl_display_connect(display.isEmpty() ? nullptr : display.constData());
}

} // namespace

bool compositorOffersForeignToplevel(const QByteArray& display)
{
    wl_display* connection = connectTo(display);
    if (!connection)
        return false;
    // Stays false unless the roundtrip delivers a matching global. The listener writes to this
    // local, so the registry must be gone before the function returns.
    bool offered = false;
    wl_registry* registry = wl_display_get_registry(connection);
    wl_registry_add_listener(registry, &kProbeListener, &offered);
    wl_display_roundtrip(connection);
    wl_registry_destroy(registry);
    wl_display_disconnect(connection);
    return offered;
}

std::unique_ptr<WlrWorkspace> WlrWorkspace::connect(const QByteArray& display, LogSink log, QString* error)
{
    wl_display* connection = connectTo(display);
    if (!connection) {
        if (error)
            *error = QStringLiteral("cannot connect to the Wayland display %1")
                         .arg(QString::fromLocal8Bit(display.isEmpty() ? qgetenv("WAYLAND_DISPLAY") : display));
        return nullptr;
    }
    // From here the workspace owns the connection: on the early return below, its destructor
    // disconnects.
    std::unique_ptr<WlrWorkspace> workspace(new WlrWorkspace(connection, std::move(log)));
    // The globals, then the windows the manager announces at once.
    wl_display_roundtrip(connection);
    if (!workspace->m_manager) {
        if (error)
            *error = QStringLiteral("the compositor does not offer zwlr_foreign_toplevel_manager_v1, so the front "
                                    "application cannot be followed");
        return nullptr;
    }
    // The manager was bound while the first roundtrip was being dispatched, after that roundtrip's
    // sync had been sent. This second sync follows the bind, so its answer comes after the windows
    // sent in reply to the bind.
    wl_display_roundtrip(connection);
    workspace->decide();
    WlrWorkspace* raw = workspace.get();
    workspace->m_pump = std::make_unique<EventPump>(wl_display_get_fd(connection),
                                                    [raw](EventPump::Drain how) { return raw->drain(how); });
    return workspace;
}

WlrWorkspace::WlrWorkspace(wl_display* display, LogSink log)
    : WaylandWorkspace(QStringLiteral("wlroots"), std::move(log))
    , m_display(display)
{
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &kRegistryListener, this);
}

WlrWorkspace::~WlrWorkspace()
{
    // The pump goes first, since its callback points to this object and its descriptor belongs to
    // the connection. The connection goes last because destroying a proxy still needs it.
    m_pump.reset();
    for (zwlr_foreign_toplevel_handle_v1* handle : std::as_const(m_handles))
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
    if (m_manager)
        zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
}

void WlrWorkspace::onGlobal(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
{
    // The first global of each kind is taken, later ones are ignored. The lower of the two
    // versions is bound: an offer of 1 gives 1, an offer of 4 gives 3. Asking for more than is
    // offered would be a protocol error.
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && !m_manager) {
        m_manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, kManagerVersion)));
        zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &kManagerListener, this);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !m_seat) {
        m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
}

void WlrWorkspace::onToplevel(zwlr_foreign_toplevel_handle_v1* handle)
{
    m_handles.insert(idOf(handle), handle);
    m_tracker.created(idOf(handle));
    // Attached inside the callback that announces the window, because its title, app_id and state
    // may be next in the queue and would be dropped without a listener.
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kHandleListener, this);
}

void WlrWorkspace::onFinished()
{
    m_finished = true;
    log(QStringLiteral("the compositor stopped reporting its windows"));
}

bool WlrWorkspace::drain(EventPump::Drain how)
{
    if (m_lost)
        return false;
    if (how == EventPump::Drain::Socket) {
        // prepare_read refuses while events are still queued, so these are dispatched first. The
        // read itself only queues new events; the dispatch further down runs their listeners.
        while (wl_display_prepare_read(m_display) != 0)
            wl_display_dispatch_pending(m_display);
        wl_display_flush(m_display);
        if (wl_display_read_events(m_display) < 0) {
            lost();
            return false;
        }
    }
    // Runs for a drain without the socket step too, as does decide(), so states that changed
    // during keyFocusToken()'s roundtrip are still announced.
    if (wl_display_dispatch_pending(m_display) < 0 || wl_display_get_error(m_display) != 0) {
        lost();
        return false;
    }
    wl_display_flush(m_display);
    decide();
    return true;
}

void WlrWorkspace::lost()
{
    if (m_lost)
        return;
    // Set before the handler runs, so that a further failure does not call it again.
    m_lost = true;
    if (m_onLost)
        m_onLost();
}

wayland::WaylandWindow WlrWorkspace::windowOf(ForeignToplevelTracker::Handle handle) const
{
    wayland::WaylandWindow window;
    if (const std::optional<ForeignToplevelTracker::Window> known = m_tracker.window(handle)) {
        window.appID = known->appID;
        window.title = known->title;
    }
    return window;
}

void WlrWorkspace::decide()
{
    // Handles of windows that closed in this batch go now.
    for (auto it = m_handles.begin(); it != m_handles.end();) {
        // The tracker has already dropped a closed window. Its number stays taken until the proxy
        // is destroyed, so no window opened in the same batch can be mistaken for it.
        if (!m_tracker.window(it.key())) {
            zwlr_foreign_toplevel_handle_v1_destroy(it.value());
            it = m_handles.erase(it);
        } else {
            ++it;
        }
    }
    const std::optional<ForeignToplevelTracker::Handle> front = m_tracker.front();
    // Compares windows, not their contents: a new title in the same front window announces
    // nothing, while a move between two windows of one application does call windowFocused().
    if (front == m_frontHandle)
        return;
    m_frontHandle = front;
    if (front)
        windowFocused(windowOf(*front));
    else
        clearFront();
}

QList<wayland::WaylandWindow> WlrWorkspace::openWindows()
{
    QList<wayland::WaylandWindow> out;
    for (const ForeignToplevelTracker::Handle handle : m_tracker.windows())
        out.append(windowOf(handle));
    return out;
}

std::int32_t WlrWorkspace::keyFocusToken()
{
    // The batch the compositor has sent since the last turn of the loop
    // updates the windows' states; who hears of it is decided on the loop.
    if (!m_lost && wl_display_roundtrip(m_display) < 0)
        lost();
    const std::optional<ForeignToplevelTracker::Handle> front = m_tracker.front();
    return front && *front <= 0x7fffffff ? static_cast<std::int32_t>(*front) : 0;
}

QList<RunningApp> WlrWorkspace::runningApplications(const QString& bundleID)
{
    if (bundleID == QLatin1String(kLauncherOverlayBundleID))
        return {};
    return WaylandWorkspace::runningApplications(bundleID);
}

bool WlrWorkspace::activate(const RunningApp& app)
{
    if (!m_seat || !app.bundleID)
        return false;
    for (const ForeignToplevelTracker::Handle handle : m_tracker.windows()) {
        // The first match is raised; among several windows of one application the choice is open,
        // because the tracker's hash has no order. True means the request was sent, not that the
        // compositor followed it.
        if (resolve(windowOf(handle)).bundleID != app.bundleID)
            continue;
        zwlr_foreign_toplevel_handle_v1_activate(m_handles.value(handle), m_seat);
        wl_display_flush(m_display);
        return true;
    }
    return false;
}

DesktopLimits WlrWorkspace::limits()
{
    DesktopLimits limits;
    // secureInputObservable stays true although a note limits it: a flag is false only for what
    // cannot be had at all.
    limits.launcherObservable = false;
    limits.notes = {QStringLiteral("front application: by app_id only, the compositor names no processes"),
                    QStringLiteral("secure input: password prompts in front only, not keyboard grabs or lock screens"),
                    QStringLiteral("launcher overlay: not seen, the compositor names no processes")};
    return limits;
}

} // namespace orvane::wlr
