#pragma once

// Headless Wayland compositors for end-to-end tests. Compositors refuse to
// run as root, so each one, its clients, its session bus and Orvane itself
// run as the unprivileged user 65534, with a private XDG_RUNTIME_DIR (0700,
// theirs) and a private HOME. The test process (root) starts and stops them
// by process id, and watches from outside: the compositor's own tools for
// its state, the test windows' output for the keys they received.

#include "Support/OrvaneProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>
#include <unistd.h>

namespace orvane::test {

inline constexpr uid_t kUnprivileged = 65534;

// `program args` run as the unprivileged user, for QProcess. Changing the
// user clears the parent-death signal a ChildProcess sets, so setpriv sets
// it again: a test that dies takes its compositor with it.
inline QStringList asUnprivileged(const QString& program, const QStringList& args = {})
{
    return QStringList{QStringLiteral("--reuid=%1").arg(kUnprivileged), QStringLiteral("--regid=%1").arg(kUnprivileged),
                       QStringLiteral("--clear-groups"), QStringLiteral("--pdeathsig=SIGKILL"), program}
        + args;
}
inline const QString kSetpriv = QStringLiteral("setpriv");

// A run under the asan preset reports through these.
inline void forwardSanitizerOptions(QProcessEnvironment& env)
{
    const QProcessEnvironment outer = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (outer.contains(QLatin1String(name)))
            env.insert(QLatin1String(name), outer.value(QLatin1String(name)));
    }
}

// Makes `path` and everything below it the unprivileged user's.
inline bool giveToUnprivileged(const QString& path)
{
    QProcess chown;
    chown.start(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("%1:%1").arg(kUnprivileged), path});
    return chown.waitForFinished(10000) && chown.exitCode() == 0;
}

// Copies of the programs the unprivileged user runs (Orvane and the test
// clients), in a folder it can reach whatever the permissions of the
// checkout and the build folder are.
class ProgramCopies {
public:
    ProgramCopies() { ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755); }
    // The copy of `path`, made on first use.
    QString of(const QString& path)
    {
        const QString copy = m_dir.filePath(QFileInfo(path).fileName());
        if (!QFile::exists(copy) && !QFile::copy(path, copy))
            return QString();
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        return copy;
    }

private:
    QTemporaryDir m_dir;
};

inline ProgramCopies& programCopies()
{
    static ProgramCopies copies;
    return copies;
}

// One line of a process's output at a time, for clients that report on
// stdout ("ready", "shown", "key н").
class LineReader {
public:
    explicit LineReader(QProcess* process) : m_process(process) {}
    // The lines so far.
    const QStringList& lines()
    {
        if (m_process) {
            m_pending += m_process->readAllStandardOutput();
            qsizetype newline;
            while ((newline = m_pending.indexOf('\n')) >= 0) {
                m_lines.append(QString::fromUtf8(m_pending.left(newline)));
                m_pending.remove(0, newline + 1);
            }
        }
        return m_lines;
    }
    bool waitFor(const QString& line, int timeoutMs = 10000, qsizetype times = 1)
    {
        return waitUntil([&] { return lines().count(line) >= times; }, timeoutMs);
    }

private:
    QProcess* m_process;
    QByteArray m_pending;
    QStringList m_lines;
};

// A client of the compositor run as the unprivileged user, fed on stdin and
// reporting on stdout; it ends when its stdin closes, or is stopped by pid.
class WaylandClient {
public:
    bool start(const QString& program, const QStringList& args, const QProcessEnvironment& env)
    {
        if (!m_child.start(kSetpriv, asUnprivileged(program, args), env))
            return false;
        m_reader = std::make_unique<LineReader>(m_child.process());
        return true;
    }
    LineReader& out() { return *m_reader; }
    void send(const QByteArray& line) { m_child.process()->write(line + '\n'); }
    qint64 pid() const { return m_child.pid(); }
    void stop() { m_child.stop(); }

private:
    ChildProcess m_child;
    std::unique_ptr<LineReader> m_reader;
};

// A folder the unprivileged user owns: a runtime folder (0700) or a HOME.
class UnprivilegedDir {
public:
    explicit UnprivilegedDir(mode_t mode = 0755)
    {
        ::chmod(QFile::encodeName(m_dir.path()).constData(), mode);
        m_ok = m_dir.isValid() && giveToUnprivileged(m_dir.path());
    }
    bool ok() const { return m_ok; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // Writes a file the unprivileged user can read and change.
    bool write(const QString& name, const QByteArray& text) const
    {
        return writeFile(filePath(name), text) && giveToUnprivileged(path());
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// Desktop entries for the test applications: "<id>.desktop" with Name,
// and StartupWMClass when given.
inline QByteArray desktopEntry(const QString& name, const QString& startupWMClass = {})
{
    QByteArray text = "[Desktop Entry]\nType=Application\nExec=true\nName=" + name.toUtf8() + "\n";
    if (!startupWMClass.isEmpty())
        text += "StartupWMClass=" + startupWMClass.toUtf8() + "\n";
    return text;
}

// What a compositor and its clients run with: the unprivileged user's
// folders, and the sanitizer settings of this run.
inline QProcessEnvironment sessionEnvironment(const UnprivilegedDir& runtime, const UnprivilegedDir& home)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    forwardSanitizerOptions(env);
    return env;
}

// The id of KWin's window-search match for the window with this caption
// (what KRunner would run to bring it to the front); empty when none.
inline QString kwinWindowMatch(const QDBusConnection& bus, const QString& caption)
{
    const QDBusMessage matches = callOn(bus, QStringLiteral("org.kde.KWin"), QStringLiteral("/WindowsRunner"),
                                        QStringLiteral("org.kde.krunner1"), QStringLiteral("Match"), {caption});
    if (matches.type() != QDBusMessage::ReplyMessage || matches.arguments().isEmpty())
        return QString();
    QString id;
    const QDBusArgument rows = matches.arguments().first().value<QDBusArgument>();
    rows.beginArray();
    // krunner1's matches: (id, text, icon, type, relevance, properties).
    while (!rows.atEnd()) {
        rows.beginStructure();
        QString matchID, text, icon;
        int type = 0;
        double relevance = 0;
        QVariantMap properties;
        rows >> matchID >> text >> icon >> type >> relevance >> properties;
        rows.endStructure();
        if (text == caption && id.isEmpty())
            id = matchID;
    }
    rows.endArray();
    return id;
}

// Headless sway (pixman renderer, no input devices) with XWayland.
class SwaySession {
public:
    ~SwaySession() { stop(); }

    // Empty when it runs, else what went wrong.
    QString start()
    {
        if (!m_runtime.ok() || !m_home.ok())
            return QStringLiteral("cannot prepare the folders");
        const QString config = m_home.filePath(QStringLiteral("sway.conf"));
        const QByteArray text = "xwayland enable\n"
                                "exec sh -c 'printf %s \"$DISPLAY\" > \"$XDG_RUNTIME_DIR/xdisplay\"'\n";
        if (!m_home.write(QStringLiteral("sway.conf"), text))
            return QStringLiteral("cannot write the sway configuration");
        QProcessEnvironment env = baseEnvironment();
        env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        if (!m_sway.start(kSetpriv, asUnprivileged(QStringLiteral("sway"), {QStringLiteral("-c"), config}), env))
            return QStringLiteral("sway did not start");
        const bool up = waitUntil(
            [&] {
                const QDir runtime(m_runtime.path());
                const QStringList sockets = runtime.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
                const QStringList displays = runtime.entryList({QStringLiteral("wayland-*")}, QDir::System);
                for (const QString& d : displays) {
                    if (!d.endsWith(QLatin1String(".lock")))
                        m_waylandDisplay = d;
                }
                if (!sockets.isEmpty())
                    m_socket = runtime.filePath(sockets.first());
                QFile x(runtime.filePath(QStringLiteral("xdisplay")));
                if (x.open(QIODevice::ReadOnly))
                    m_xDisplay = QString::fromLatin1(x.readAll()).trimmed();
                return !m_socket.isEmpty() && !m_waylandDisplay.isEmpty() && !m_xDisplay.isEmpty();
            },
            15000);
        if (!up)
            return QStringLiteral("sway's sockets did not appear (running: %1)").arg(m_sway.running());
        return QString();
    }

    void stop() { m_sway.stop(); }
    qint64 pid() const { return m_sway.pid(); }
    bool running() const { return m_sway.running(); }
    bool waitForExit(int timeoutMs) { return m_sway.waitForExit(timeoutMs); }

    // What a client of this session runs with.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = baseEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandDisplay);
        env.insert(QStringLiteral("SWAYSOCK"), m_socket);
        env.insert(QStringLiteral("DISPLAY"), m_xDisplay);
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        return env;
    }
    const UnprivilegedDir& home() const { return m_home; }

    // swaymsg, as a user types it; its output, or nothing when it failed.
    std::optional<QByteArray> swaymsg(const QStringList& args) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(kSetpriv, asUnprivileged(QStringLiteral("swaymsg"), args));
        if (!process.waitForFinished(5000) || process.exitCode() != 0)
            return std::nullopt;
        return process.readAllStandardOutput();
    }
    bool command(const QString& text) const { return swaymsg({text}).has_value(); }
    // The keyboard's selected layout index, as sway reports it; -1 when
    // there is none.
    int activeLayout() const
    {
        const QJsonArray inputs
            = QJsonDocument::fromJson(swaymsg({QStringLiteral("-t"), QStringLiteral("get_inputs")}).value_or("[]")).array();
        for (const QJsonValue& input : inputs) {
            const QJsonObject object = input.toObject();
            if (object.value(QLatin1String("type")).toString() == QLatin1String("keyboard")
                && object.contains(QLatin1String("xkb_active_layout_index")))
                return object.value(QLatin1String("xkb_active_layout_index")).toInt(-1);
        }
        return -1;
    }

    // The focused window, as sway's tree has it: its container number and
    // its app_id (or X class); nothing when no window has focus.
    std::optional<std::pair<qint64, QString>> focusedWindow() const
    {
        const QJsonObject root
            = QJsonDocument::fromJson(swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")}).value_or("{}")).object();
        std::function<std::optional<std::pair<qint64, QString>>(const QJsonObject&)> find
            = [&](const QJsonObject& node) -> std::optional<std::pair<qint64, QString>> {
            if (node.value(QLatin1String("focused")).toBool()) {
                QString id = node.value(QLatin1String("app_id")).toString();
                if (id.isEmpty())
                    id = node.value(QLatin1String("window_properties")).toObject().value(QLatin1String("class")).toString();
                return std::pair<qint64, QString>(node.value(QLatin1String("id")).toInteger(), id);
            }
            for (const char* key : {"nodes", "floating_nodes"}) {
                for (const QJsonValue& child : node.value(QLatin1String(key)).toArray()) {
                    if (auto found = find(child.toObject()))
                        return found;
                }
            }
            return std::nullopt;
        };
        return find(root);
    }

private:
    QProcessEnvironment baseEnvironment() const
    {
        QProcessEnvironment env = sessionEnvironment(m_runtime, m_home);
        env.insert(QStringLiteral("XDG_DATA_DIRS"), m_home.filePath(QStringLiteral("none")));
        return env;
    }

    UnprivilegedDir m_runtime{0700};
    UnprivilegedDir m_home;
    ChildProcess m_sway;
    QString m_socket;
    QString m_waylandDisplay;
    QString m_xDisplay;
};

// A session bus for the unprivileged user that the test process (root) may
// use too, with no services to activate: what a test needs it starts itself.
class UnprivilegedBus {
public:
    ~UnprivilegedBus() { stop(); }
    bool start(const UnprivilegedDir& home, const QString& socket)
    {
        const QByteArray config = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                  "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig><type>session</type><listen>unix:path="
            + socket.toUtf8()
            + "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
              "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
              "</policy></busconfig>\n";
        if (!home.write(QStringLiteral("bus.conf"), config))
            return false;
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        if (!m_daemon.start(kSetpriv,
                            asUnprivileged(QStringLiteral("dbus-daemon"),
                                           {QStringLiteral("--config-file=") + home.filePath(QStringLiteral("bus.conf")),
                                            QStringLiteral("--nofork"), QStringLiteral("--print-address=1")}),
                            env))
            return false;
        m_address = QStringLiteral("unix:path=") + socket;
        m_name = QStringLiteral("orvane-test-%1").arg(m_daemon.pid());
        const bool connected = waitUntil(
            [&] {
                if (!m_daemon.running() || !QFileInfo::exists(socket))
                    return false;
                m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, m_name));
                if (m_bus->isConnected())
                    return true;
                // Qt hands back the same failed connection for a name it
                // knows: forget it, or no later try can succeed.
                m_bus.reset();
                QDBusConnection::disconnectFromBus(m_name);
                return false;
            },
            10000);
        if (!connected)
            qWarning("the session bus at %s did not accept a connection within 10 s (dbus-daemon %s)",
                     qPrintable(m_address), m_daemon.running() ? "running" : "exited");
        return connected;
    }
    void stop()
    {
        m_bus.reset();
        if (!m_name.isEmpty())
            QDBusConnection::disconnectFromBus(m_name);
        m_daemon.stop();
    }
    const QString& address() const { return m_address; }
    // The test's own connection to it.
    QDBusConnection& connection() { return *m_bus; }

private:
    ChildProcess m_daemon;
    QString m_address;
    QString m_name;
    std::unique_ptr<QDBusConnection> m_bus;
};

// kwin_wayland --virtual with XWayland, three keyboard layouts (us, de, ru)
// and its own session bus. The installed binary carries a file capability
// that a sandbox may not grant; a copy carries none.
class KWinSession {
public:
    ~KWinSession() { stop(); }

    QString start()
    {
        if (!m_runtime.ok() || !m_home.ok())
            return QStringLiteral("cannot prepare the folders");
        if (!m_home.write(QStringLiteral(".config/kxkbrc"), "[Layout]\nLayoutList=us,de,ru\nUse=true\n"))
            return QStringLiteral("cannot write kxkbrc");
        if (!m_bus.start(m_home, m_runtime.filePath(QStringLiteral("bus"))))
            return QStringLiteral("the session bus did not start");
        const QString kwin = programCopies().of(QStringLiteral("/usr/bin/kwin_wayland"));
        if (kwin.isEmpty())
            return QStringLiteral("cannot copy kwin_wayland");
        QProcessEnvironment env = baseEnvironment();
        env.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("Q"));
        if (!m_kwin.start(kSetpriv,
                          asUnprivileged(kwin, {QStringLiteral("--virtual"), QStringLiteral("--socket"), kSocket,
                                                QStringLiteral("--no-lockscreen"), QStringLiteral("--no-global-shortcuts"),
                                                QStringLiteral("--no-kactivities"), QStringLiteral("--xwayland")}),
                          env))
            return QStringLiteral("kwin_wayland did not start");
        if (!waitUntil([&] { return nameOwned(m_bus.connection(), QStringLiteral("org.kde.KWin"))
                                    && nameOwned(m_bus.connection(), QStringLiteral("org.kde.keyboard")); },
                       30000))
            return QStringLiteral("KWin did not come up on its bus (running: %1)").arg(m_kwin.running());
        return QString();
    }

    void stop()
    {
        m_kwin.stop();
        m_bus.stop();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = baseEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        return env;
    }
    const UnprivilegedDir& home() const { return m_home; }
    QDBusConnection& bus() { return m_bus.connection(); }

    QDBusMessage call(const QString& service, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args = {})
    {
        return callOn(m_bus.connection(), service, path, interface, method, args);
    }
    // The layout KWin has selected; -1 when it does not say.
    int layout()
    {
        const QDBusMessage reply = call(QStringLiteral("org.kde.keyboard"), QStringLiteral("/Layouts"),
                                        QStringLiteral("org.kde.KeyboardLayouts"), QStringLiteral("getLayout"));
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            ? static_cast<int>(reply.arguments().first().toUInt())
            : -1;
    }
    bool scriptLoaded(const QString& name)
    {
        const QDBusMessage reply = call(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                        QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("isScriptLoaded"), {name});
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            && reply.arguments().first().toBool();
    }
    // Brings the window with this caption to the front the way KRunner
    // does: KWin's own window search, then its match run.
    bool activate(const QString& caption)
    {
        const QString id = kwinWindowMatch(m_bus.connection(), caption);
        return !id.isEmpty()
            && call(QStringLiteral("org.kde.KWin"), QStringLiteral("/WindowsRunner"), QStringLiteral("org.kde.krunner1"),
                    QStringLiteral("Run"), {id, QString()})
                       .type()
                == QDBusMessage::ReplyMessage;
    }
    // The unique bus name of the connection of process `pid`.
    QString connectionOf(qint64 pid)
    {
        const QDBusMessage names = call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
        for (const QString& name : names.arguments().value(0).toStringList()) {
            if (!name.startsWith(QLatin1Char(':')))
                continue;
            const QDBusMessage owner = call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                            QStringLiteral("org.freedesktop.DBus"),
                                            QStringLiteral("GetConnectionUnixProcessID"), {name});
            if (owner.arguments().value(0).toLongLong() == pid)
                return name;
        }
        return QString();
    }

    static inline const QString kSocket = QStringLiteral("wayland-orvane-kwin");

private:
    QProcessEnvironment baseEnvironment() const
    {
        QProcessEnvironment env = sessionEnvironment(m_runtime, m_home);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        return env;
    }

    UnprivilegedDir m_runtime{0700};
    UnprivilegedDir m_home;
    UnprivilegedBus m_bus;
    ChildProcess m_kwin;
};

} // namespace orvane::test
