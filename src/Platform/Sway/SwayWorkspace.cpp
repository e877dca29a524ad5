/*
 * Follows sway's windows to know which one is in front, and answers questions about open windows,
 * key focus and activation. Events arrive on m_events and update m_pidByView and m_frontID, while
 * requests go out on m_commands and wait for their reply. connect subscribes first and then reads
 * the tree, and both paths feed noteWindow and focusChanged. SwayWindowList works apart from this,
 * with its own connection and a mutex around each query.
 */
#include "Platform/Sway/SwayWorkspace.h"

#include <unistd.h>

namespace orvane::sway {

std::unique_ptr<SwayWorkspace> SwayWorkspace::connect(const QString& socket, LogSink log, QString* error)
{
    std::unique_ptr<SwayConnection> commands = SwayConnection::open(socket, error);
    std::unique_ptr<SwayConnection> events = commands ? SwayConnection::open(socket, error) : nullptr;
    if (!events)
        return nullptr;
    std::unique_ptr<SwayWorkspace> workspace(new SwayWorkspace(std::move(commands), std::move(events), std::move(log)));
    SwayWorkspace* self = workspace.get();
    // Subscribing comes before reading the tree, so a window that opens in between is not missed:
    // its event waits for the main loop. A window seen both ways is harmless to m_pidByView, as
    // the second insert overwrites the first.
    if (!workspace->m_events->subscribe(
            {QStringLiteral("window"), QStringLiteral("workspace"), QStringLiteral("shutdown")},
            [self](const Message& message) { self->onEvent(message); }, [self] { self->lost(); })) {
        if (error)
            *error = QStringLiteral("sway refused the subscription to window events on %1").arg(socket);
        return nullptr;
    }
    // What is in front already, and launchers already running.
    if (const std::optional<QList<View>> views = workspace->tree()) {
        for (const View& view : *views) {
            if (view.window.pid > 0)
                workspace->m_pidByView.insert(view.id, view.window.pid);
            workspace->noteWindow(view.window);
            if (view.focused)
                workspace->focusChanged(view);
        }
    }
    return workspace;
}

SwayWorkspace::SwayWorkspace(std::unique_ptr<SwayConnection> commands, std::unique_ptr<SwayConnection> events,
                             LogSink log)
    : WaylandWorkspace(QStringLiteral("sway"), std::move(log))
    , m_commands(std::move(commands))
    , m_events(std::move(events))
{
    m_name = QStringLiteral("sway");
    if (const std::optional<QByteArray> version = m_commands->request(7 /* get_version */)) {
        if (const std::optional<QJsonObject> object = parseObject(*version)) {
            const QString readable = object->value(QLatin1String("human_readable")).toString();
            // Keeps the text up to the first space: "1.9 (abc)" gives "sway 1.9". If the request
            // or the parsing fails, the plain name stays.
            if (!readable.isEmpty())
                m_name = QStringLiteral("sway %1").arg(readable.section(QLatin1Char(' '), 0, 0));
        }
    }
}

SwayWorkspace::~SwayWorkspace() = default;

std::optional<QList<View>> SwayWorkspace::tree()
{
    const std::optional<QByteArray> reply = m_commands->request(GetTree);
    return reply ? parseTree(*reply) : std::nullopt;
}

QList<wayland::WaylandWindow> SwayWorkspace::openWindows()
{
    QList<wayland::WaylandWindow> out;
    // A failed request gives an empty list here, the same as a session without windows.
    for (const View& view : tree().value_or(QList<View>()))
        out.append(view.window);
    return out;
}

void SwayWorkspace::onEvent(const Message& message)
{
    switch (message.type) {
    case WindowEvent: {
        // Counted before parsing, so an event that is then ignored still counts as a change.
        m_changes->fetch_add(1);
        const std::optional<WindowChange> event = parseWindowEvent(message.payload);
        if (!event) {
            log(QStringLiteral("a window event that does not describe a window; ignored"));
            return;
        }
        // Handled before noteWindow, so a window that is going away is not noted again.
        if (event->change == QLatin1String("close")) {
            m_pidByView.remove(event->view.id);
            // Closing a window in the background leaves the front as it is.
            if (event->view.id == m_frontID) {
                m_frontID = 0;
                clearFront();
            }
            return;
        }
        // Only known pids are stored. keyFocusProcessID looks in the tree for a view that is
        // absent here.
        if (event->view.window.pid > 0)
            m_pidByView.insert(event->view.id, event->view.window.pid);
        noteWindow(event->view.window);
        if (event->change == QLatin1String("focus"))
            focusChanged(event->view);
        return;
    }
    case WorkspaceEvent:
        m_changes->fetch_add(1);
        // Comparing with true leaves out both false and nothing. When the new workspace has
        // windows, the front stays unchanged here and a window focus event moves it.
        if (focusedWorkspaceIsEmpty(message.payload) == true) {
            m_frontID = 0;
            clearFront();
        }
        return;
    case ShutdownEvent:
        // A shutdown event and a broken connection can both report the same end, which is why lost
        // guards against a second call.
        lost();
        return;
    default:
        return;
    }
}

void SwayWorkspace::lost()
{
    if (m_lost)
        return;
    // Set before the handler runs, so a call back into lost from there returns at once.
    m_lost = true;
    if (m_onLost)
        m_onLost();
}

void SwayWorkspace::focusChanged(const View& view)
{
    // The id follows only a window that windowFocused accepts. After a refusal the earlier id
    // stays, so closing that earlier window still clears the front.
    if (windowFocused(view.window))
        m_frontID = view.id;
}

std::int32_t SwayWorkspace::keyFocusProcessID()
{
    // Asked of sway, not of the last event: the activation library checks
    // that focus stayed while it switched, and events wait on the main loop.
    const std::optional<QByteArray> seats = m_commands->request(GetSeats);
    const std::optional<std::int64_t> focus = seats ? parseSeatFocus(*seats) : std::nullopt;
    if (!focus)
        return 0;
    // The map filled from events and the first tree saves a second request. The tree is fetched
    // only for a view whose pid is not in it.
    if (const auto it = m_pidByView.constFind(*focus); it != m_pidByView.constEnd())
        return *it;
    for (const View& view : tree().value_or(QList<View>())) {
        if (view.id == *focus)
            return view.window.pid;
    }
    // Reached when the focused node is no window, such as an empty workspace, or when the tree
    // could not be read.
    return 0;
}

bool SwayWorkspace::activate(const RunningApp& app)
{
    for (const View& view : tree().value_or(QList<View>())) {
        // A known pid decides alone; the bundle ID is compared only without one, and an empty one
        // matches nothing.
        const bool match = app.pid > 0 ? view.window.pid == app.pid : app.bundleID && resolve(view.window).bundleID == app.bundleID;
        if (!match)
            continue;
        // By the container's number, never by a name a window chose: a
        // criteria string built from an app_id could carry a command.
        const std::optional<QByteArray> reply
            = m_commands->request(RunCommand, QByteArray("[con_id=") + QByteArray::number(view.id) + "] focus");
        // Only the first match in tree order is tried. If two windows share the pid, the second is
        // not focused even when the command for the first fails.
        return reply && commandSucceeded(*reply);
    }
    return false;
}

void SwayWorkspace::activateSelf()
{
    RunningApp self;
    self.pid = static_cast<std::int32_t>(::getpid());
    // Finds this process's own window by pid. Without an open window nothing is focused, and the
    // result is not reported.
    activate(self);
}

DesktopLimits SwayWorkspace::limits()
{
    DesktopLimits limits;
    limits.notes = {QStringLiteral("secure input: password prompts in front only, not keyboard grabs or lock screens"),
                    QStringLiteral("launcher overlay: launchers that open windows only, not layer-shell ones")};
    return limits;
}

std::unique_ptr<SwayWindowList> SwayWindowList::connect(const QString& socket, const SwayWorkspace& workspace,
                                                        QString* error)
{
    std::unique_ptr<SwayConnection> connection = SwayConnection::open(socket, error);
    if (!connection)
        return nullptr;
    return std::unique_ptr<SwayWindowList>(new SwayWindowList(std::move(connection), workspace.changeCounter()));
}

std::optional<QList<WindowInfo>> SwayWindowList::onScreenWindows()
{
    // Held until the reply has been read, so that two threads cannot mix their requests and
    // answers on the one connection.
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::optional<QByteArray> reply = m_connection->request(GetTree);
    const std::optional<QList<View>> views = reply ? parseTree(*reply) : std::nullopt;
    // Nothing means that sway could not be asked; an empty list means that no window is visible.
    if (!views)
        return std::nullopt;
    QList<WindowInfo> out;
    for (const View& view : *views) {
        // An unknown pid is passed on as an empty QVariant, not as 0, so it cannot be taken for a
        // process number.
        if (view.visible)
            out.append(WindowInfo{view.window.pid > 0 ? QVariant(view.window.pid) : QVariant(), QVariant()});
    }
    return out;
}

} // namespace orvane::sway
