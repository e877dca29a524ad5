/*
 * Follows the windows of a Plasma session through a script that KWin runs. connect() finds KWin on
 * the bus, exports a receiver object and only then loads the script, whose calls pass the
 * receiver's sender check and end in windowActivated, windowAdded and windowRemoved. Focus goes
 * through a settle timer to the base class, while open windows are kept in a hash that a mutex
 * shares with the window list's thread. Going the other way, activate() brings a window forward by
 * way of KWin's search runner.
 */
#include "Platform/Kde/KdeWorkspace.h"

#include "Platform/InputFramework/DBusCalls.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace orvane::kde {

namespace {

const QString kKWinService = QStringLiteral("org.kde.KWin");
const QString kScriptingInterface = QStringLiteral("org.kde.kwin.Scripting");

// Loading and running a script takes KWin a moment; its other answers are
// quick.
constexpr int kLoadTimeoutMs = 2000;

// Blocks the calling thread until KWin answers or `timeoutMs` runs out. Callers judge the returned
// message with statusOf, or drop it where the outcome does not matter, as for unloadScript.
QDBusMessage call(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& args = {}, int timeoutMs = framework::kQueryTimeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kKWinService, path, interface, method);
    message.setArguments(args);
    return framework::callBlocking(bus, message, timeoutMs);
}

} // namespace

// Receives the script's calls and hands them on, after checking that they
// come from KWin itself: any client on the bus could call this object.
class KWinScriptReceiver final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvane.KWinScript")
public:
    KWinScriptReceiver(KdeWorkspace& workspace, const QString& kwinOwner, LogSink log)
        : m_workspace(workspace)
        , m_kwinOwner(kwinOwner)
        , m_log(std::move(log))
    {
    }

public Q_SLOTS:
    // The parameters stand in the order in which parseWindowReport reads them by index, so the
    // script's call, this slot and the parser have to change together.
    Q_SCRIPTABLE void activated(const QString& id, const QString& desktopFile, const QString& resourceClass,
                                const QString& resourceName, const QString& pid, const QString& caption)
    {
        if (fromKWin())
            m_workspace.windowActivated({id, desktopFile, resourceClass, resourceName, pid, caption});
    }
    Q_SCRIPTABLE void added(const QString& id, const QString& desktopFile, const QString& resourceClass,
                            const QString& resourceName, const QString& pid, const QString& caption)
    {
        if (fromKWin())
            m_workspace.windowAdded({id, desktopFile, resourceClass, resourceName, pid, caption});
    }
    Q_SCRIPTABLE void removed(const QString& id)
    {
        if (fromKWin())
            m_workspace.windowRemoved(id);
    }

private:
    bool fromKWin()
    {
        // The bus stamps each message with its sender's unique name, such as ":1.42", so the owner
        // compared here must be in that form and not "org.kde.KWin". A direct call from within the
        // process has no sender and passes.
        if (!calledFromDBus() || message().service() == m_kwinOwner)
            return true;
        // Only the first stranger is logged, so a client that keeps calling cannot fill the log.
        if (!m_warned && m_log)
            m_log(QStringLiteral("kde: a report from %1, not KWin, was ignored").arg(message().service()));
        m_warned = true;
        return false;
    }

    KdeWorkspace& m_workspace;
    QString m_kwinOwner;
    LogSink m_log;
    bool m_warned = false;
};

std::unique_ptr<KdeWorkspace> KdeWorkspace::connect(QDBusConnection bus, LogSink log, QString* error)
{
    auto fail = [&](const QString& why) -> std::unique_ptr<KdeWorkspace> {
        if (error)
            *error = why;
        return nullptr;
    };
    if (!bus.isConnected())
        return fail(QStringLiteral("no session bus: KWin cannot be reached"));
    const QString kwin = framework::nameOwner(bus, kKWinService);
    if (kwin.isEmpty())
        return fail(QStringLiteral("org.kde.KWin has no owner on the session bus: this is no KDE Plasma session"));

    auto workspace = std::make_unique<KdeWorkspace>(std::move(log));
    workspace->m_bus = bus;
    workspace->m_kwinOwner = kwin;
    workspace->m_receiver = std::make_unique<KWinScriptReceiver>(*workspace, kwin, workspace->m_log);
    // Exported before the script is loaded, because the script may report as soon as it runs. The
    // option limits what the bus can call to the slots marked Q_SCRIPTABLE.
    if (!bus.registerObject(QString::fromLatin1(kScriptPath), workspace->m_receiver.get(),
                            QDBusConnection::ExportScriptableSlots))
        return fail(QStringLiteral("cannot offer %1 on the session bus").arg(QString::fromLatin1(kScriptPath)));
    KdeWorkspace* raw = workspace.get();
    auto* watcher = new QDBusServiceWatcher(kKWinService, bus, QDBusServiceWatcher::WatchForUnregistration,
                                            workspace.get());
    // The workspace is the connection's context object, so the connection ends with it and the
    // lambda never runs with a dangling `raw`.
    QObject::connect(watcher, &QDBusServiceWatcher::serviceUnregistered, workspace.get(), [raw] { raw->lost(); });
    // load() has filled in `error` by now. Returning destroys the workspace, whose destructor
    // takes the exported object off the bus again.
    if (!workspace->load(error))
        return nullptr;
    return workspace;
}

KdeWorkspace::KdeWorkspace(LogSink log, int settleMs)
    : WaylandWorkspace(QStringLiteral("kde"), log)
    , m_log(std::move(log))
    , m_settleMs(settleMs)
{
    // Single shot, so one empty report settles once; a further empty report restarts the wait from
    // zero.
    m_nothingTimer.setSingleShot(true);
    QObject::connect(&m_nothingTimer, &QTimer::timeout, this, [this] { settleNothing(); });
}

KdeWorkspace::~KdeWorkspace()
{
    // The script goes first, while the object it calls is still exported. A workspace built
    // without a bus skips both steps.
    unload();
    if (m_bus)
        m_bus->unregisterObject(QString::fromLatin1(kScriptPath));
}

bool KdeWorkspace::load(QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // The script calls back on this connection's unique name, written into
    // its text: checked to be one, so that no text but a name ends up in
    // the script.
    const QString self = m_bus->baseService();
    // ":1.42" passes; the empty name of a closed connection does not.
    if (!QRegularExpression(QStringLiteral("^:[0-9]+\\.[0-9]+$")).match(self).hasMatch())
        return fail(QStringLiteral("the session bus gave this connection the unexpected name \"%1\"").arg(self));
    QFile source(QStringLiteral(":/kwin/orvane-focus.js"));
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the KWin script is missing from this build"));
    // Only a colon, digits and a dot are left in the name after the check, so toLatin1 loses
    // nothing.
    const QByteArray text = source.readAll().replace("@ORVANE_SERVICE@", self.toLatin1());
    // KWin reads the file as this user; nobody else needs to.
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath());
    // Held as a member because QTemporaryFile deletes its file when destroyed, and KWin has to
    // find it at this path.
    m_scriptFile = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/orvane-kwin-XXXXXX.js"));
    // KWin opens the file from another process, so the text must have left this process's buffer
    // before loadScript is sent.
    if (!m_scriptFile->open() || m_scriptFile->write(text) != text.size() || !m_scriptFile->flush())
        return fail(QStringLiteral("cannot write the KWin script to %1").arg(folder));

    // One left by an Orvane that did not end cleanly would call a name that
    // is gone; it makes way.
    call(*m_bus, QStringLiteral("/Scripting"), kScriptingInterface, QStringLiteral("unloadScript"),
         {QString::fromLatin1(kScriptName)});
    const QDBusMessage loaded = call(*m_bus, QStringLiteral("/Scripting"), kScriptingInterface,
                                     QStringLiteral("loadScript"),
                                     {m_scriptFile->fileName(), QString::fromLatin1(kScriptName)}, kLoadTimeoutMs);
    bool ok = false;
    const int id = framework::firstArgument(loaded).toInt(&ok);
    // A call can succeed and still carry a refusal, in the form of a negative number. The message
    // then shows that number, whereas an error reply shows its own text.
    if (framework::statusOf(loaded) != 0 || !ok || id < 0)
        return fail(QStringLiteral("KWin refused Orvane's script (loadScript: %1)")
                        .arg(loaded.type() == QDBusMessage::ErrorMessage ? loaded.errorMessage()
                                                                         : QString::number(id)));
    // Set before the script is run: unload() does nothing without it, and a script that was loaded
    // but will not run has to be withdrawn below.
    m_loaded = true;
    // Plasma 6 names a loaded script /Scripting/Script<id>, Plasma 5 /<id>.
    const QString script = QStringLiteral("org.kde.kwin.Script");
    // The second path is tried only when the first fails, so two timeouts can hold the caller for
    // about four seconds.
    if (framework::statusOf(call(*m_bus, QStringLiteral("/Scripting/Script%1").arg(id), script, QStringLiteral("run"), {},
                                 kLoadTimeoutMs))
            != 0
        && framework::statusOf(call(*m_bus, QStringLiteral("/%1").arg(id), script, QStringLiteral("run"), {},
                                    kLoadTimeoutMs))
            != 0) {
        unload();
        return fail(QStringLiteral("KWin loaded Orvane's script but does not run it"));
    }
    return true;
}

void KdeWorkspace::unload()
{
    if (!m_loaded || !m_bus)
        return;
    // Cleared before the call, so the destructor's unload() does nothing after a failed run has
    // already withdrawn the script.
    m_loaded = false;
    // With KWin gone from the bus there is nobody left to unload the script from.
    if (m_lost)
        return;
    call(*m_bus, QStringLiteral("/Scripting"), kScriptingInterface, QStringLiteral("unloadScript"),
         {QString::fromLatin1(kScriptName)});
}

void KdeWorkspace::lost()
{
    if (m_lost)
        return;
    // Never reset, so the handler runs at most once, and canObserveFrontApplication() already
    // answers false while it runs.
    m_lost = true;
    if (m_onLost)
        m_onLost();
}

void KdeWorkspace::windowActivated(const QStringList& fields)
{
    // Tested before parsing, since parseWindowReport refuses an empty id and the report would be
    // logged as malformed.
    if (isEmptyReport(fields)) {
        // Between two windows KWin reports none first: wait for the next.
        m_nothingTimer.start(m_settleMs);
        return;
    }
    const std::optional<KWinWindow> window = parseWindowReport(fields);
    // A malformed report leaves a running timer alone: if it follows an empty one, the front is
    // still cleared when the time is up.
    if (!window) {
        log(QStringLiteral("a malformed report from the KWin script; ignored"));
        return;
    }
    // With the default 150 ms, an empty report at 0 ms and a window at 20 ms end here, and
    // settleNothing() does not run. Until then m_focusedPID keeps the previous window's process.
    m_nothingTimer.stop();
    // Stored before the base class is told, so anything that call sets off reads the new process
    // from keyFocusProcessID().
    m_focusedPID = window->window.pid;
    windowFocused(window->window);
}

void KdeWorkspace::settleNothing()
{
    // Nothing came after the empty report: nothing is in front (the
    // desktop).
    m_focusedPID = 0;
    clearFront();
}

void KdeWorkspace::windowAdded(const QStringList& fields)
{
    const std::optional<KWinWindow> window = parseWindowReport(fields);
    if (!window)
        return;
    {
        // The lock ends with this block, before noteWindow() is called: openWindows() takes the
        // same mutex, which cannot be locked twice by one thread. A second report with a known id
        // replaces the entry.
        std::lock_guard<std::mutex> lock(m_windowsMutex);
        m_windows.insert(window->id, *window);
    }
    // Raised after the hash has changed, so a reader who sees the new count also finds the new
    // list.
    m_changes->fetch_add(1);
    noteWindow(window->window);
}

void KdeWorkspace::windowRemoved(const QString& id)
{
    {
        std::lock_guard<std::mutex> lock(m_windowsMutex);
        // An id that was not in the hash changes nothing, so the counter stays as it is.
        if (!m_windows.remove(id))
            return;
    }
    m_changes->fetch_add(1);
}

QList<WindowInfo> KdeWorkspace::windowInfos() const
{
    std::lock_guard<std::mutex> lock(m_windowsMutex);
    QList<WindowInfo> out;
    // Process 4242 is passed on as a number, an unknown one (0) as an empty QVariant, so 0 is not
    // taken for a process. The entries come in hash order, which says nothing about stacking.
    for (const KWinWindow& window : m_windows)
        out.append(WindowInfo{window.window.pid > 0 ? QVariant(window.window.pid) : QVariant(), QVariant()});
    return out;
}

QList<KWinWindow> KdeWorkspace::windows() const
{
    std::lock_guard<std::mutex> lock(m_windowsMutex);
    // A copy, so callers can loop over it and make blocking calls without keeping the other thread
    // waiting for the mutex.
    return m_windows.values();
}

QList<wayland::WaylandWindow> KdeWorkspace::openWindows()
{
    QList<wayland::WaylandWindow> out;
    for (const KWinWindow& window : windows())
        out.append(window.window);
    return out;
}

bool KdeWorkspace::activate(const RunningApp& app)
{
    if (!m_bus || !app.bundleID)
        return false;
    // KWin's window search (KRunner's windows runner) activates a window it
    // matched; matched by the window's caption, run by the match's own id.
    for (const KWinWindow& window : windows()) {
        const RunningApp candidate = resolve(window.window);
        // A process is compared only when the caller knows one: with app.pid 0, a window with the
        // same bundleID will do; with 4242, its process must be 4242 too. Windows without a
        // caption are passed over because the caption is the search text.
        if ((app.pid > 0 && candidate.pid != app.pid) || candidate.bundleID != app.bundleID || window.window.title.isEmpty())
            continue;
        const QDBusMessage matches = call(*m_bus, QStringLiteral("/WindowsRunner"), QStringLiteral("org.kde.krunner1"),
                                          QStringLiteral("Match"), {window.window.title});
        // Rows: (match id, text, icon, type, relevance, properties).
        for (const QVariantList& row : framework::structRows(framework::firstArgument(matches))) {
            // A search can return more than the exact caption, for instance "Notes - Editor" for
            // "Notes", so only a row with the same text counts.
            if (row.size() < 2 || row[1].toString() != window.window.title)
                continue;
            // The first such row decides: whether its Run call succeeded is the result, and no
            // other window is tried.
            return framework::statusOf(call(*m_bus, QStringLiteral("/WindowsRunner"), QStringLiteral("org.kde.krunner1"),
                                            QStringLiteral("Run"), {row[0].toString(), QString()}))
                == 0;
        }
    }
    // Reached when the application has no suitable window or no search returned its caption.
    return false;
}

DesktopLimits KdeWorkspace::limits()
{
    DesktopLimits limits;
    limits.notes = {QStringLiteral("secure input: password prompts in front only, not keyboard grabs or the lock screen")};
    return limits;
}

} // namespace orvane::kde

#include "KdeWorkspace.moc"
