#include "Platform/X11/X11Workspace.h"

#include "Platform/XcbEvents.h"

#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

#include <malloc.h>
#include <unistd.h>

namespace orvane::x11 {

namespace {

// A drain that took this many notices was a burst worth giving back the
// memory of.
constexpr std::size_t kTrimAfterNotices = 4096;

} // namespace

std::unique_ptr<X11Workspace> X11Workspace::connect(const QByteArray& display, LogSink log, QString* error)
{
    std::unique_ptr<X11Connection> x = X11Connection::open(display, error);
    if (!x)
        return nullptr;
    std::optional<QString> wm = x->windowManagerName();
    if (!wm) {
        if (error)
            *error = QStringLiteral("the X display %1 has no EWMH window manager (_NET_SUPPORTING_WM_CHECK is "
                                    "not set), so the front application cannot be followed")
                         .arg(x->displayName());
        return nullptr;
    }
    return std::unique_ptr<X11Workspace>(new X11Workspace(std::move(x), *wm, std::move(log)));
}

X11Workspace::X11Workspace(std::unique_ptr<X11Connection> x, QString windowManager, LogSink log)
    : m_x(std::move(x))
    , m_windowManager(std::move(windowManager))
    , m_log(std::move(log))
    , m_launcherClasses(launcherClasses())
{
    // Property changes on the root give the front window and the client
    // list; substructure notices give launcher windows that the window
    // manager never manages (override-redirect).
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_x->raw(), m_x->root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_x->raw());
    scanForLaunchers();
    const xcb_window_t active = activeWindow();
    if (active != XCB_WINDOW_NONE) {
        const WindowFacts facts = readWindowFacts(*m_x, active, m_log);
        if (facts.exists) {
            m_front = resolveApplication(facts, m_entries);
            m_frontWindow = active;
        }
    }
    m_pump = std::make_unique<EventPump>(xcb_get_file_descriptor(m_x->raw()), [this](EventPump::Drain how) { return drain(how); });
}

X11Workspace::~X11Workspace() = default;

xcb_window_t X11Workspace::activeWindow() const
{
    return X11Connection::card32(m_x->read(m_x->root(), m_x->atoms().netActiveWindow, 4), XCB_ATOM_WINDOW)
        .value_or(XCB_WINDOW_NONE);
}

QList<xcb_window_t> X11Workspace::clientList() const
{
    // 16 KB: four thousand windows.
    return X11Connection::card32List(m_x->read(m_x->root(), m_x->atoms().netClientList, 16384), XCB_ATOM_WINDOW);
}

bool X11Workspace::drain(EventPump::Drain how)
{
    // Notices are only noted while they are taken off the connection, and
    // acted on once the queue is empty: after a burst (a client opening
    // windows by the thousand) what counts is where the burst ended, and
    // reading the front window once per notice would cost two round trips
    // each, queueing more notices meanwhile than it works off.
    xcb_connection_t* const c = m_x->raw();
    bool frontChanged = false;
    bool clientListChanged = false;
    QList<xcb_window_t> mapped;
    QSet<xcb_window_t> gone;
    std::size_t taken = 0;
    while (xcb_generic_event_t* event = nextEvent(c, how)) {
        ++taken;
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notify->window == m_x->root() && notify->atom == m_x->atoms().netActiveWindow) {
                m_lastActivationEventAt = std::chrono::steady_clock::now();
                frontChanged = true;
            } else if (notify->window == m_x->root() && notify->atom == m_x->atoms().netClientList) {
                clientListChanged = true;
            }
            break;
        }
        case XCB_MAP_NOTIFY:
            if (!m_launcherClasses.isEmpty()) {
                const xcb_window_t window = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
                mapped.append(window);
                gone.remove(window); // an id given out again
            }
            break;
        case XCB_DESTROY_NOTIFY: {
            const xcb_window_t window = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
            m_checkedWindows.remove(window);
            m_launcherWindows.remove(window);
            if (!mapped.isEmpty())
                gone.insert(window);
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
    if (!m_x->hasError()) {
        // Launchers first: a launcher that has just taken the front is then
        // known as one.
        if (!gone.isEmpty())
            mapped.removeIf([&](xcb_window_t window) { return gone.contains(window); });
        if (clientListChanged)
            mapped.append(clientList());
        noteLaunchers(mapped);
        if (frontChanged)
            activeWindowChanged();
    }
    if (!m_x->hasError()) {
        // A burst leaves the allocator holding the memory its notices took.
        if (taken >= kTrimAfterNotices)
            ::malloc_trim(0);
        return true;
    }
    if (m_onLost)
        m_onLost();
    return false;
}

void X11Workspace::activeWindowChanged()
{
    ++m_frontReads;
    const xcb_window_t window = activeWindow();
    if (window == XCB_WINDOW_NONE) {
        // Nothing in front (the desktop): the next window that comes to the
        // front is an activation, even if it is the same application again.
        m_front.reset();
        m_frontWindow = XCB_WINDOW_NONE;
        return;
    }
    // A launcher taking focus does not change the front application; its
    // overlay is followed through the window list.
    if (m_launcherWindows.contains(window))
        return;
    const WindowFacts facts = readWindowFacts(*m_x, window, m_log);
    if (!facts.exists) {
        // Something unknown was in front: whatever comes next is a change.
        m_front.reset();
        m_frontWindow = XCB_WINDOW_NONE;
        // Said once, however many notices still name the window; and in a
        // burst of windows that each close as they come to the front (a
        // client flooding the display), only the first is named and the
        // rest are counted until a window can be read again.
        if (window != m_vanishedFront) {
            if (m_vanishedFront == XCB_WINDOW_NONE) {
                if (m_log)
                    m_log(QStringLiteral("x11: the front window 0x%1 closed before it could be read").arg(window, 0, 16));
            } else {
                ++m_vanishedMore;
            }
            m_vanishedFront = window;
        }
        return;
    }
    if (m_vanishedMore > 0 && m_log)
        m_log(QStringLiteral("x11: %1 further front window(s) closed before they could be read").arg(m_vanishedMore));
    m_vanishedFront = XCB_WINDOW_NONE;
    m_vanishedMore = 0;
    if (matchesClass(facts.wmClass, m_launcherClasses)) {
        noteLauncher(window, facts.wmClass->className);
        return;
    }
    const RunningApp app = resolveApplication(facts, m_entries);
    const bool changed = !m_front || !sameApplication(*m_front, app);
    m_front = app;
    m_frontWindow = window;
    if (!changed)
        return;
    const ActivationNotice notice{app};
    const std::vector<ActivationHandler> handlers = m_handlers;
    for (const ActivationHandler& handler : handlers)
        handler(notice);
}

void X11Workspace::noteLaunchers(const QList<xcb_window_t>& windows)
{
    if (m_launcherClasses.isEmpty() || windows.isEmpty())
        return;
    // All classes asked at once: one round trip for a burst of new windows.
    struct Asked {
        xcb_window_t window;
        xcb_get_property_cookie_t wmClass;
    };
    std::vector<Asked> asked;
    for (const xcb_window_t window : windows) {
        if (m_checkedWindows.contains(window))
            continue;
        // Client windows inside frames leave no destroy notice here; forget
        // old ones now and then rather than grow without end.
        if (m_checkedWindows.size() > 4096)
            m_checkedWindows.clear();
        m_checkedWindows.insert(window);
        asked.push_back({window, m_x->request(window, XCB_ATOM_WM_CLASS, kMaxPropertyBytes)});
    }
    for (const Asked& one : asked) {
        const std::optional<X11Connection::Property> cls = m_x->take(one.wmClass);
        if (!cls || cls->truncated || cls->format != 8)
            continue;
        const std::optional<WmClass> wmClass = parseWmClass(cls->value);
        if (matchesClass(wmClass, m_launcherClasses))
            noteLauncher(one.window, wmClass->className);
    }
}

std::int32_t X11Workspace::launcherProcess(xcb_window_t window) const
{
    // The server's word, not the window's: any client can write any pid
    // into _NET_WM_PID, and a pid taken for a launcher's makes every window
    // claiming it count as the launcher. Only a server that cannot say
    // leaves the window's own claim.
    if (m_x->knowsClientPIDs())
        return m_x->clientPID(window);
    const std::optional<std::uint32_t> claimed
        = X11Connection::card32(m_x->read(window, m_x->atoms().netWmPid, 4), XCB_ATOM_CARDINAL);
    return claimed && *claimed > 0 && *claimed <= 0x7fffffff ? static_cast<std::int32_t>(*claimed) : 0;
}

void X11Workspace::noteLauncher(xcb_window_t window, const QString& className)
{
    const std::int32_t pid = launcherProcess(window);
    if (pid <= 0)
        return;
    if (!m_launcherPIDs.contains(pid) && m_log)
        m_log(QStringLiteral("x11: launcher %1 (pid %2) stands for the search overlay").arg(className).arg(pid));
    rememberLauncher(window, pid, className);
}

void X11Workspace::rememberLauncher(xcb_window_t window, std::int32_t pid, const QString& className)
{
    if (!m_launcherWindows.contains(window)) {
        // Its own destroy notice, even from inside a frame: a launcher such
        // as rofi is a new process each time, and the server may give the
        // next one's window the same id, which must then be looked at anew.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_x->raw(), window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_x->raw());
    }
    m_launcherWindows.insert(window);
    m_launcherPIDs.insert(pid, className);
    // Every way a launcher becomes known ends here, so a watcher that
    // stopped asking hears of each one.
    const std::vector<LaunchHandler> handlers = m_launchHandlers;
    for (const LaunchHandler& handler : handlers)
        handler();
}

void X11Workspace::scanForLaunchers()
{
    if (m_launcherClasses.isEmpty())
        return;
    QList<xcb_window_t> windows = clientList();
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_x->raw(), xcb_query_tree(m_x->raw(), m_x->root()), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        windows.append(QList<xcb_window_t>(children, children + xcb_query_tree_children_length(tree)));
        std::free(tree);
    }
    noteLaunchers(windows);
}

std::optional<RunningApp> X11Workspace::frontmostApplication()
{
    const xcb_window_t window = activeWindow();
    if (window == XCB_WINDOW_NONE)
        return std::nullopt;
    if (window == m_frontWindow || m_launcherWindows.contains(window))
        return m_front;
    const WindowFacts facts = readWindowFacts(*m_x, window, nullptr);
    if (!facts.exists)
        return std::nullopt;
    return resolveApplication(facts, m_entries);
}

std::int32_t X11Workspace::keyFocusProcessID()
{
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(m_x->raw(), xcb_get_input_focus(m_x->raw()), nullptr);
    xcb_window_t window = focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
    std::free(focus);
    // None, PointerRoot (1) and the root name no application.
    if (window == XCB_WINDOW_NONE || window == 1 || window == m_x->root())
        window = activeWindow();
    if (window == XCB_WINDOW_NONE)
        return 0;
    const std::optional<std::uint32_t> pid =
        X11Connection::card32(m_x->read(window, m_x->atoms().netWmPid, 4), XCB_ATOM_CARDINAL);
    if (pid && *pid > 0 && *pid <= 0x7fffffff)
        return static_cast<std::int32_t>(*pid);
    return m_x->clientPID(window);
}

bool X11Workspace::canObserveFrontApplication()
{
    // The window manager may have gone (or been replaced by one without
    // EWMH) since start.
    return !m_x->hasError() && m_x->windowManagerName().has_value();
}

QList<RunningApp> X11Workspace::runningApplications()
{
    QList<RunningApp> out;
    for (const xcb_window_t window : clientList()) {
        const WindowFacts facts = readWindowFacts(*m_x, window, nullptr);
        if (!facts.exists)
            continue;
        const RunningApp app = resolveApplication(facts, m_entries);
        auto same = std::find_if(out.begin(), out.end(), [&](const RunningApp& known) { return sameApplication(known, app); });
        if (same == out.end())
            out.append(app);
        else if (app.activationPolicy == ActivationPolicy::Regular)
            same->activationPolicy = ActivationPolicy::Regular;
    }
    return out;
}

QList<RunningApp> X11Workspace::runningApplications(const QString& bundleID)
{
    QList<RunningApp> out;
    if (bundleID == QLatin1String(kLauncherOverlayBundleID)) {
        // Asked ten times a second by the launcher poll, nearly always with
        // no launcher known: that answer must cost next to nothing (walking
        // an empty hash still visits every bucket).
        if (m_launcherPIDs.isEmpty())
            return out;
        return runningLaunchers(m_launcherPIDs);
    }
    for (const RunningApp& app : runningApplications()) {
        if (app.bundleID == bundleID)
            out.append(app);
    }
    return out;
}

bool X11Workspace::addLaunchHandler(const QString& bundleID, LaunchHandler handler)
{
    // Only the overlay's processes are learned from events; any other
    // application is found by reading the client list when asked.
    if (bundleID != QLatin1String(kLauncherOverlayBundleID))
        return false;
    m_launchHandlers.push_back(std::move(handler));
    return true;
}

void X11Workspace::addActivationHandler(ActivationHandler handler)
{
    m_handlers.push_back(std::move(handler));
}

std::optional<QString> X11Workspace::applicationLocation(const QString& bundleID)
{
    const std::optional<QString> id = applicationIDFrom(bundleID);
    if (!id)
        return std::nullopt;
    const std::optional<DesktopEntry> entry = m_entries.byID(*id);
    if (!entry || entry->filename.isEmpty())
        return std::nullopt;
    return entry->filename;
}

bool X11Workspace::activate(const RunningApp& app)
{
    xcb_window_t target = XCB_WINDOW_NONE;
    for (const xcb_window_t window : clientList()) {
        const WindowFacts facts = readWindowFacts(*m_x, window, nullptr);
        if (!facts.exists)
            continue;
        if ((app.pid > 0 && facts.pid == app.pid)
            || (app.pid <= 0 && app.bundleID && resolveApplication(facts, m_entries).bundleID == app.bundleID)) {
            target = window;
            break;
        }
    }
    if (target == XCB_WINDOW_NONE)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = m_x->atoms().netActiveWindow;
    message.data.data32[0] = 2; // source: a pager or tool acting for the user
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = activeWindow();
    xcb_send_event(m_x->raw(), 0, m_x->root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_x->raw());
    return true;
}

void X11Workspace::activateSelf()
{
    RunningApp self;
    self.pid = static_cast<std::int32_t>(::getpid());
    activate(self);
}

void X11Workspace::openApplication(const QString& location, OpenCompletion completion)
{
    std::optional<QString> error = DesktopEntries::launch(location);
    if (!completion)
        return;
    QTimer::singleShot(0, m_pump.get(), [completion = std::move(completion), error = std::move(error)] {
        completion(error);
    });
}

bool X11Workspace::openURL(const QUrl& url)
{
    return url.isValid() && DesktopEntries::openURI(url.toString(QUrl::FullyEncoded));
}

} // namespace orvane::x11
