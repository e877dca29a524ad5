/*
 * Keeps the front application and the known launcher processes up to date from what a subclass
 * reports. windowFocused() records the window, lets noteWindow() recognise a launcher, and
 * notifies the activation handlers when the application differs from the one in front. The
 * launcher pids gathered this way mark running applications as accessories and answer queries for
 * the overlay's id. Application lists are built from openWindows() on request.
 */
#include "Platform/Wayland/WaylandWorkspace.h"

#include "Platform/X11/WindowIdentity.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace orvane::wayland {

WaylandWorkspace::WaylandWorkspace(QString label, LogSink log)
    : m_label(std::move(label))
    , m_log(std::move(log))
    , m_launcherNames(x11::launcherClasses())
{
}

void WaylandWorkspace::log(const QString& line) const
{
    if (m_log)
        m_log(m_label + QStringLiteral(": ") + line);
}

bool WaylandWorkspace::windowFocused(const WaylandWindow& window)
{
    // Recorded before the launcher test, so that the password prompt check goes by the window that
    // really has focus.
    m_focused = window;
    m_lastActivationEventAt = std::chrono::steady_clock::now();
    // Has to come before the pid test: it is what enters a launcher's pid, so that even the
    // launcher's first focus returns false and leaves m_front alone. Going from an editor to a
    // launcher and back then raises no notice.
    noteWindow(window);
    if (window.pid > 0 && m_launcherPIDs.contains(window.pid))
        return false;
    const RunningApp app = resolve(window);
    const bool changed = !m_front || !x11::sameApplication(*m_front, app);
    // Stored before the handlers run, so one that asks for the frontmost application gets the one
    // it is being told about.
    m_front = app;
    if (!changed)
        return true;
    const ActivationNotice notice{app};
    // The loop runs over a copy because a handler may register another, which could reallocate
    // m_handlers; the newcomer is first called at the next notice.
    const std::vector<ActivationHandler> handlers = m_handlers;
    for (const ActivationHandler& handler : handlers)
        handler(notice);
    return true;
}

void WaylandWorkspace::clearFront()
{
    m_front.reset();
    m_focused.reset();
}

void WaylandWorkspace::noteWindow(const WaylandWindow& window)
{
    // The table is keyed by pid, so a window without one cannot be recorded. A pid already there
    // ends here: further windows of that launcher bring no second log line or handler call.
    if (window.pid <= 0 || m_launcherNames.isEmpty() || m_launcherPIDs.contains(window.pid)
        || !isLauncher(window, m_launcherNames))
        return;
    const QString name = window.appID.isEmpty() && window.x11Class ? window.x11Class->className : window.appID;
    log(QStringLiteral("launcher %1 (pid %2) stands for the search overlay").arg(name).arg(window.pid));
    m_launcherPIDs.insert(window.pid, name);
    // Every way a launcher becomes known ends here, so a watcher that
    // stopped asking hears of each one.
    const std::vector<LaunchHandler> handlers = m_launchHandlers;
    for (const LaunchHandler& handler : handlers)
        handler();
}

QList<RunningApp> WaylandWorkspace::runningApplications()
{
    QList<RunningApp> out;
    for (const WaylandWindow& window : openWindows()) {
        RunningApp app = resolve(window);
        if (m_launcherPIDs.contains(app.pid))
            app.activationPolicy = ActivationPolicy::Accessory;
        // Windows of one application collapse into the entry of the first one listed, whose pid is
        // the one reported.
        if (std::none_of(out.cbegin(), out.cend(), [&](const RunningApp& known) { return x11::sameApplication(known, app); }))
            out.append(app);
    }
    return out;
}

QList<RunningApp> WaylandWorkspace::runningApplications(const QString& bundleID)
{
    QList<RunningApp> out;
    if (bundleID == QLatin1String(kLauncherOverlayBundleID)) {
        // Asked ten times a second by the launcher poll: cheap when empty.
        if (m_launcherPIDs.isEmpty())
            return out;
        return x11::runningLaunchers(m_launcherPIDs);
    }
    for (const RunningApp& app : runningApplications()) {
        if (app.bundleID == bundleID)
            out.append(app);
    }
    return out;
}

bool WaylandWorkspace::addLaunchHandler(const QString& bundleID, LaunchHandler handler)
{
    // Only the overlay's processes are learned from events; any other
    // application is found by asking for the windows.
    if (bundleID != QLatin1String(kLauncherOverlayBundleID))
        return false;
    m_launchHandlers.push_back(std::move(handler));
    return true;
}

std::optional<QString> WaylandWorkspace::applicationLocation(const QString& bundleID)
{
    const std::optional<QString> id = x11::applicationIDFrom(bundleID);
    const std::optional<x11::DesktopEntry> entry = id ? m_entries.byID(*id) : std::nullopt;
    if (!entry || entry->filename.isEmpty())
        return std::nullopt;
    return entry->filename;
}

void WaylandWorkspace::openApplication(const QString& location, OpenCompletion completion)
{
    std::optional<QString> error = x11::DesktopEntries::launch(location);
    if (!completion)
        return;
    // The completion runs from the event loop even when launching failed at once, so the caller is
    // not re-entered before this method has returned.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [completion = std::move(completion), error = std::move(error)] { completion(error); });
}

bool WaylandWorkspace::openURL(const QUrl& url)
{
    return url.isValid() && x11::DesktopEntries::openURI(url.toString(QUrl::FullyEncoded));
}

} // namespace orvane::wayland
