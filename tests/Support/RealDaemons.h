#pragma once

// Real input-method daemons for end-to-end tests: each test process gets its
// own session bus, temporary HOME and daemons, and stops them by process id
// (their whole process group, so engines they spawned go too). Every wait is
// bounded.

#include "Platform/Sim/SimPlatform.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>

#include <sys/prctl.h>
#include <unistd.h>

namespace orvane::test {

// The simulated platform with real time and a real input backend in place of
// its own clock, scheduler and sources.
inline Platform simWithRealSources(sim::SimPlatform& sim, Clock& clock, Scheduler& scheduler,
                                   TextInputSources& sources)
{
    const Platform s = sim.platform();
    return Platform{clock,    scheduler,       sources,         s.workspace, s.secureInput, s.system,
                    s.windows, s.loginItem, s.settingsLinks, s.clipboard, s.applications};
}

inline void ensureCoreApp()
{
    static int argc = 1;
    static char name[] = "orvane-e2e";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// Runs the event loop until `done` holds or `timeoutMs` passed.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
        ::usleep(1000);
    }
    return true;
}

// Lets queued work (posted notices, D-Bus signals) run for `ms`.
inline void spin(int ms)
{
    waitUntil([] { return false; }, ms);
}

inline bool hasProgram(const QString& name)
{
    return !QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                  QStringLiteral("/sbin"), QStringLiteral("/bin")})
                .isEmpty();
}

// A child in a process group of its own.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { stop(); }

    bool start(const QString& program, const QStringList& args, const QProcessEnvironment& env)
    {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessEnvironment(env);
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->setStandardErrorFile(QProcess::nullDevice());
        // A group of its own for teardown, and gone with the test process
        // should that die before its teardown ran.
        m_process->setChildProcessModifier([] {
            ::setsid();
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        m_process->start(program, args);
        if (!m_process->waitForStarted(5000))
            return false;
        m_pid = m_process->processId();
        return m_pid > 0;
    }

    qint64 pid() const { return m_pid; }
    QProcess* process() { return m_process.get(); }
    bool running() const { return m_process && m_process->state() != QProcess::NotRunning; }

    // Signals the whole group the child leads.
    void signalGroup(int sig) const
    {
        if (m_pid > 0)
            ::kill(static_cast<pid_t>(-m_pid), sig);
    }

    bool waitForExit(int timeoutMs) { return !m_process || m_process->waitForFinished(timeoutMs) || !running(); }

    // SIGTERM to the group, then SIGKILL if it lingers.
    void stop()
    {
        if (!m_process)
            return;
        if (running()) {
            signalGroup(SIGTERM);
            if (!m_process->waitForFinished(2000)) {
                signalGroup(SIGKILL);
                m_process->waitForFinished(2000);
            }
        }
        // Whatever the leader spawned goes with its group.
        signalGroup(SIGKILL);
        m_process.reset();
        m_pid = 0;
    }

private:
    std::unique_ptr<QProcess> m_process;
    qint64 m_pid = 0;
};

// A session bus of our own. The test process adopts it as its session bus, so
// it must start before anything touches QDBusConnection::sessionBus().
class PrivateSessionBus {
public:
    bool start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!m_daemon.start(QStringLiteral("dbus-daemon"),
                            {QStringLiteral("--session"), QStringLiteral("--nofork"),
                             QStringLiteral("--print-address=1")},
                            env))
            return false;
        QProcess* p = m_daemon.process();
        QDeadlineTimer deadline(5000);
        while (!p->canReadLine() && !deadline.hasExpired())
            p->waitForReadyRead(100);
        m_address = QString::fromUtf8(p->readLine()).trimmed();
        if (m_address.isEmpty())
            return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        return true;
    }
    const QString& address() const { return m_address; }
    void stop() { m_daemon.stop(); }

private:
    ChildProcess m_daemon;
    QString m_address;
};

// The environment every daemon runs in: our bus, our HOME, no display, and
// a PATH without a user python (ibus-anthy needs the system one).
inline QProcessEnvironment daemonEnvironment(const QString& home, const QString& busAddress)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return env;
}

inline bool writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// A bounded call that never starts a service.
inline QDBusMessage callOn(const QDBusConnection& bus, const QString& service, const QString& path,
                           const QString& interface, const QString& method, const QVariantList& args = {})
{
    QDBusMessage m = QDBusMessage::createMethodCall(service, path, interface, method);
    m.setArguments(args);
    m.setAutoStartService(false);
    return bus.call(m, QDBus::Block, 2000);
}

inline bool nameOwned(const QDBusConnection& bus, const QString& name)
{
    const QDBusMessage r = callOn(bus, QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                  QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"), {name});
    return r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty() && r.arguments().first().toBool();
}

// ibus-daemon on the private bus, with the engines the user "enabled" written
// where the backend reads them (a GSettings key file in the temporary HOME).
class IBusDaemon {
public:
    // With a `display`, the daemon publishes its address under that display's
    // name, where an X client of that display looks for it.
    IBusDaemon(QString home, QString busAddress, QByteArray display = {})
        : m_home(std::move(home))
        , m_bus(std::move(busAddress))
        , m_display(std::move(display))
    {
    }
    ~IBusDaemon() { stop(); }

    static void enableEngines(const QString& home, const QStringList& engines)
    {
        QStringList quoted;
        for (const QString& e : engines)
            quoted.append(QLatin1Char('\'') + e + QLatin1Char('\''));
        writeFile(home + QStringLiteral("/.config/glib-2.0/settings/keyfile"),
                  "[desktop/ibus/general]\npreload-engines=[" + quoted.join(QStringLiteral(", ")).toUtf8() + "]\n");
    }

    bool start(int timeoutMs = 15000)
    {
        m_child = std::make_unique<ChildProcess>();
        QProcessEnvironment env = daemonEnvironment(m_home, m_bus);
        if (!m_display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        if (!m_child->start(QStringLiteral("ibus-daemon"),
                            {QStringLiteral("--replace"), QStringLiteral("--panel=disable"),
                             QStringLiteral("--emoji-extension=disable")},
                            env))
            return false;
        return waitUntil([this] { return ready(); }, timeoutMs);
    }

    // Kills the daemon alone, as a crash would; the engines it spawned notice
    // on their own.
    void crash()
    {
        if (m_child && m_child->pid() > 0)
            ::kill(static_cast<pid_t>(m_child->pid()), SIGKILL);
        if (m_child)
            m_child->waitForExit(5000);
        m_crashed.push_back(std::move(m_child));
    }

    void stop()
    {
        if (m_child && m_child->running()) {
            if (const auto address = currentAddress()) {
                const QString name = QStringLiteral("orvane-test-ibus-exit");
                {
                    QDBusConnection bus = QDBusConnection::connectToBus(*address, name);
                    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.IBus"),
                                                                    QStringLiteral("/org/freedesktop/IBus"),
                                                                    QStringLiteral("org.freedesktop.IBus"),
                                                                    QStringLiteral("Exit"));
                    m << false;
                    bus.call(m, QDBus::Block, 1000);
                }
                QDBusConnection::disconnectFromBus(name);
            }
            m_child->waitForExit(3000);
        }
        m_child.reset();
        m_crashed.clear();
    }

    qint64 pid() const { return m_child ? m_child->pid() : 0; }

    // The address the running daemon published, once it names this daemon.
    std::optional<QString> currentAddress() const
    {
        const QStringList files = QDir(m_home + QStringLiteral("/.config/ibus/bus")).entryList(QDir::Files);
        for (const QString& f : files) {
            QFile file(m_home + QStringLiteral("/.config/ibus/bus/") + f);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QString address;
            qint64 pid = 0;
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (line.startsWith("IBUS_ADDRESS="))
                    address = QString::fromUtf8(line.mid(13).trimmed());
                if (line.startsWith("IBUS_DAEMON_PID="))
                    pid = line.mid(16).trimmed().toLongLong();
            }
            if (!address.isEmpty() && pid == this->pid())
                return address;
        }
        return std::nullopt;
    }

private:
    bool ready() const
    {
        const auto address = currentAddress();
        if (!address)
            return false;
        const QString name = QStringLiteral("orvane-test-ibus-probe");
        bool ok = false;
        {
            QDBusConnection bus = QDBusConnection::connectToBus(*address, name);
            if (bus.isConnected()) {
                const QDBusMessage r = callOn(bus, QStringLiteral("org.freedesktop.IBus"),
                                              QStringLiteral("/org/freedesktop/IBus"),
                                              QStringLiteral("org.freedesktop.IBus"),
                                              QStringLiteral("GetEnginesByNames"),
                                              {QStringList{QStringLiteral("xkb:us::eng")}});
                ok = r.type() == QDBusMessage::ReplyMessage;
            }
        }
        QDBusConnection::disconnectFromBus(name);
        return ok;
    }

    QString m_home;
    QString m_bus;
    QByteArray m_display;
    std::unique_ptr<ChildProcess> m_child;
    // Groups of crashed daemons: engines they left are stopped at the end.
    std::vector<std::unique_ptr<ChildProcess>> m_crashed;
};

// fcitx5 on the private bus, with a profile holding one group and an XKB
// setting that keeps it from rewriting the X layouts. Frontends that would
// take over other frameworks or need a display are off.
class Fcitx5Daemon {
public:
    Fcitx5Daemon(QString home, QString busAddress) : m_home(std::move(home)), m_bus(std::move(busAddress)) {}
    ~Fcitx5Daemon() { stop(); }

    // `items`: input-method ids of the one group, in order.
    static void writeProfile(const QString& home, const QStringList& items)
    {
        QByteArray profile = "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=" + items.last().toUtf8() + "\n\n";
        for (qsizetype i = 0; i < items.size(); ++i)
            profile += "[Groups/0/Items/" + QByteArray::number(i) + "]\nName=" + items[i].toUtf8() + "\nLayout=\n\n";
        profile += "[GroupOrder]\n0=Default\n";
        writeFile(home + QStringLiteral("/.config/fcitx5/profile"), profile);
        writeFile(home + QStringLiteral("/.config/fcitx5/conf/xcb.conf"),
                  "Allow Overriding System XKB Settings=False\n");
    }

    bool start(int timeoutMs = 15000)
    {
        m_child = std::make_unique<ChildProcess>();
        if (!m_child->start(QStringLiteral("fcitx5"),
                            {QStringLiteral("--disable=ibusfrontend,wayland,waylandim,classicui,kimpanel,"
                                            "notificationitem,xcb,xim")},
                            daemonEnvironment(m_home, m_bus)))
            return false;
        const QDBusConnection bus = QDBusConnection::sessionBus();
        // Never call the service before its name has an owner: activation
        // would start a second daemon.
        return waitUntil(
            [&] {
                if (!nameOwned(bus, QStringLiteral("org.fcitx.Fcitx5")))
                    return false;
                const QDBusMessage r = callOn(bus, QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
                                              QStringLiteral("org.fcitx.Fcitx.Controller1"),
                                              QStringLiteral("CurrentInputMethodGroup"));
                return r.type() == QDBusMessage::ReplyMessage;
            },
            timeoutMs);
    }

    void crash()
    {
        if (m_child)
            m_child->signalGroup(SIGKILL);
        if (m_child)
            m_child->waitForExit(5000);
        m_child.reset();
    }

    void stop()
    {
        if (m_child && m_child->running() && nameOwned(QDBusConnection::sessionBus(), QStringLiteral("org.fcitx.Fcitx5"))) {
            callOn(QDBusConnection::sessionBus(), QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
                   QStringLiteral("org.fcitx.Fcitx.Controller1"), QStringLiteral("Exit"));
            m_child->waitForExit(3000);
        }
        m_child.reset();
    }

    qint64 pid() const { return m_child ? m_child->pid() : 0; }

private:
    QString m_home;
    QString m_bus;
    std::unique_ptr<ChildProcess> m_child;
};

// One (key, value) pair of CreateInputContext's a(ss) argument.
struct StringPair {
    QString key;
    QString value;
};

inline QDBusArgument& operator<<(QDBusArgument& arg, const StringPair& p)
{
    arg.beginStructure();
    arg << p.key << p.value;
    arg.endStructure();
    return arg;
}

inline const QDBusArgument& operator>>(const QDBusArgument& arg, StringPair& p)
{
    arg.beginStructure();
    arg >> p.key >> p.value;
    arg.endStructure();
    return arg;
}

} // namespace orvane::test

Q_DECLARE_METATYPE(orvane::test::StringPair)

namespace orvane::test {

// An application's input context in fcitx5, made the way an application's
// input-method module makes one, on a connection of its own.
class Fcitx5Client {
public:
    Fcitx5Client(const QString& busAddress, const QString& program)
        : m_name(QStringLiteral("orvane-test-app-") + program), m_program(program)
    {
        qDBusRegisterMetaType<StringPair>();
        qDBusRegisterMetaType<QList<StringPair>>();
        m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(busAddress, m_name));
    }
    ~Fcitx5Client()
    {
        m_bus.reset();
        QDBusConnection::disconnectFromBus(m_name);
    }
    Fcitx5Client(const Fcitx5Client&) = delete;
    Fcitx5Client& operator=(const Fcitx5Client&) = delete;

    // Creates a context and gives it focus; false when fcitx5 refused.
    bool createAndFocus()
    {
        QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.fcitx.Fcitx5"),
                                                        QStringLiteral("/org/freedesktop/portal/inputmethod"),
                                                        QStringLiteral("org.fcitx.Fcitx.InputMethod1"),
                                                        QStringLiteral("CreateInputContext"));
        m.setAutoStartService(false);
        m << QVariant::fromValue(QList<StringPair>{{QStringLiteral("program"), m_program}});
        const QDBusMessage r = m_bus->call(m, QDBus::Block, 2000);
        if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
            return false;
        m_path = qvariant_cast<QDBusObjectPath>(r.arguments().first()).path();
        if (m_path.isEmpty())
            return false;
        return focusIn();
    }

    bool focusIn()
    {
        QDBusMessage focus = QDBusMessage::createMethodCall(QStringLiteral("org.fcitx.Fcitx5"), m_path,
                                                            QStringLiteral("org.fcitx.Fcitx.InputContext1"),
                                                            QStringLiteral("FocusIn"));
        focus.setAutoStartService(false);
        return m_bus->call(focus, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
    }

    const QString& path() const { return m_path; }

private:
    QString m_name;
    QString m_program;
    std::unique_ptr<QDBusConnection> m_bus;
    QString m_path;
};

} // namespace orvane::test
