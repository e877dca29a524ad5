#pragma once

// Headless GNOME Shell (Wayland, no XWayland) for end-to-end tests and the
// benchmark, run as the unprivileged user with its own session bus and an
// empty system bus, settings in a key file, three input sources (us, de,
// ru), Orvane's extension (the form for this Shell's version) and a test
// helper extension (tests/E2E/gnome/42 or /45, the same choice) that lets
// the test bring windows to the front through Eval.
// Keys are typed through Mutter's RemoteDesktop virtual keyboard, which is
// made before any window appears (windows that appear without a keyboard
// never take focus).

#include "Support/WaylandSession.h"

#include <QDBusObjectPath>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>

namespace orvane::test {

inline bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

struct GnomeSessionOptions {
    // Orvane's extension is in the user's extension folder when the Shell
    // starts, and listed as enabled.
    bool installed = true;
    bool enabled = true;
};

class GnomeSession {
public:
    ~GnomeSession() { stop(); }

    // `extensions`: the folder holding Orvane's built extension folders;
    // `helpers`: tests/E2E/gnome, holding the helper in both forms.
    QString start(const QString& extensions, const QString& helpers, GnomeSessionOptions options = {})
    {
        if (!m_runtime.ok() || !m_home.ok())
            return QStringLiteral("cannot prepare the folders");
        if (shellMajor() == 0)
            return QStringLiteral("cannot tell the Shell's version from gnome-shell --version");
        m_extensions = extensions;
        const QString helper = helpers + (shellMajor() >= 45 ? QStringLiteral("/45") : QStringLiteral("/42"))
            + QStringLiteral("/orvane-test-helper@orvane.org");
        if ((options.installed && !installExtension())
            || !copyTree(helper, extensionFolder() + QStringLiteral("/") + QFileInfo(helper).fileName()))
            return QStringLiteral("cannot install the extensions");
        const QByteArray enabled = options.enabled ? "'" + extensionUUID().toUtf8() + "', " : QByteArray();
        if (!m_home.write(QStringLiteral(".config/glib-2.0/settings/keyfile"),
                          "[org/gnome/shell]\nenabled-extensions=[" + enabled
                              + "'orvane-test-helper@orvane.org']\nwelcome-dialog-last-shown-version='999'\n\n"
                                "[org/gnome/desktop/input-sources]\n"
                                "sources=[('xkb', 'us'), ('xkb', 'de'), ('xkb', 'ru')]\n"))
            return QStringLiteral("cannot write the settings");
        const QByteArray system = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                  "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig><type>system</type><listen>unix:path="
            + m_runtime.filePath(QStringLiteral("system_bus")).toUtf8()
            + "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
              "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
              "</policy></busconfig>\n";
        if (!m_home.write(QStringLiteral("system.conf"), system))
            return QStringLiteral("cannot write the system bus configuration");
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        if (!m_systemBus.start(kSetpriv,
                               asUnprivileged(QStringLiteral("dbus-daemon"),
                                              {QStringLiteral("--config-file=") + m_home.filePath(QStringLiteral("system.conf")),
                                               QStringLiteral("--nofork")}),
                               env))
            return QStringLiteral("the system bus did not start");
        // The Shell gives up on a system bus that does not answer (after
        // 25 s, and then crashes): it starts once the bus listens.
        if (!waitUntil([&] { return !m_systemBus.running() || QFileInfo::exists(m_runtime.filePath(QStringLiteral("system_bus"))); },
                       10000)
            || !m_systemBus.running())
            return QStringLiteral("the system bus did not listen on %1 within 10 s (dbus-daemon %2)")
                .arg(m_runtime.filePath(QStringLiteral("system_bus")),
                     m_systemBus.running() ? QStringLiteral("running") : QStringLiteral("exited"));
        if (!m_bus.start(m_home, m_runtime.filePath(QStringLiteral("bus"))))
            return QStringLiteral("the session bus did not start");
        return startShell(options.installed && options.enabled);
    }

    // Starts (or starts again) the Shell on the same buses and settings;
    // `withExtension`: waits for Orvane's extension to answer as well.
    QString startShell(bool withExtension = true)
    {
        m_keyboard.clear();
        // A Shell that ended within a minute of its start leaves this file
        // behind, and the next one then starts with every extension off (its
        // guard against extensions that crash it).
        QFile::remove(m_runtime.filePath(QStringLiteral("gnome-shell-disable-extensions")));
        // Its output goes to a file the test prints when the Shell fails.
        if (!m_shell.start(kSetpriv,
                           asUnprivileged(QStringLiteral("sh"),
                                          {QStringLiteral("-c"),
                                           QStringLiteral("exec gnome-shell \"$@\" >\"$XDG_RUNTIME_DIR/shell.log\" 2>&1"),
                                           QStringLiteral("gnome-shell"), QStringLiteral("--headless"),
                                           QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                                           QStringLiteral("--virtual-monitor"), QStringLiteral("1280x720"),
                                           QStringLiteral("--wayland-display"), kSocket}),
                           baseEnvironment()))
            return QStringLiteral("gnome-shell did not start");
        if (!waitUntil([&] { return !m_shell.running() || ((!withExtension || sourcesAnswer())
                                    && eval(QStringLiteral("Main.overview.visible || Main.modalCount > 0")) == QLatin1String("false")); },
                       60000)
            || !m_shell.running())
            return QStringLiteral("the Shell did not come up with its extensions (running: %1); its output:\n%2")
                .arg(m_shell.running())
                .arg(shellOutput());
        // The virtual keyboard, before any window.
        const QDBusMessage created = call(QStringLiteral("org.gnome.Mutter.RemoteDesktop"),
                                          QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                          QStringLiteral("org.gnome.Mutter.RemoteDesktop"), QStringLiteral("CreateSession"));
        if (created.type() != QDBusMessage::ReplyMessage || created.arguments().isEmpty())
            return QStringLiteral("no RemoteDesktop session: ") + created.errorMessage();
        m_keyboard = created.arguments().first().value<QDBusObjectPath>().path();
        const QDBusMessage started = keyboardCall(QStringLiteral("Start"), {});
        if (started.type() != QDBusMessage::ReplyMessage)
            return QStringLiteral("the RemoteDesktop session did not start: ") + started.errorMessage();
        return QString();
    }

    void stopShell() { m_shell.stop(); }
    QString shellOutput() const
    {
        QFile log(m_runtime.filePath(QStringLiteral("shell.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(4000)) : QString();
    }

    // Puts Orvane's extensions where the Shell looks for the user's, as a
    // package installed while the session runs would.
    bool installExtension() { return copyTree(m_extensions, extensionFolder()) && giveToUnprivileged(m_home.path()); }
    QString extensionFolder() const { return m_home.filePath(QStringLiteral(".local/share/gnome-shell/extensions")); }
    // The Shell's settings, as the session reads them.
    QString settingsFile() const { return m_home.filePath(QStringLiteral(".config/glib-2.0/settings/keyfile")); }

    void stop()
    {
        m_shell.stop();
        m_bus.stop();
        m_systemBus.stop();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = baseEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        return env;
    }
    const UnprivilegedDir& home() const { return m_home; }
    QDBusConnection& bus() { return m_bus.connection(); }

    QDBusMessage call(const QString& service, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args = {})
    {
        return callOn(m_bus.connection(), service, path, interface, method, args);
    }
    // What the Shell's JavaScript gives back as text; empty on failure.
    QString eval(const QString& script)
    {
        const QDBusMessage reply = call(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                        QStringLiteral("org.gnome.Shell"), QStringLiteral("Eval"), {script});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2
            || !reply.arguments().first().toBool())
            return QString();
        return reply.arguments().at(1).toString();
    }
    // Brings the window of this application to the front, as a click would,
    // taking keyboard focus from the Shell's own entries (the overview's
    // search entry keeps it after the overview was left).
    bool activate(const QString& appID)
    {
        return eval(QStringLiteral("(() => { const w = global.get_window_actors().map(a => a.meta_window)"
                                   ".find(w => w.get_wm_class() === '%1'); if (!w) return false;"
                                   " Main.activateWindow(w); return true; })()")
                        .arg(appID))
            == QLatin1String("true");
    }
    // The Shell's current source as "xkb:<id>", from the Shell itself.
    QString currentSource()
    {
        return eval(QStringLiteral("(() => { const s = orvaneTestKeyboard.getInputSourceManager().currentSource;"
                                   " return s ? s.type + ':' + s.id : ''; })()"))
            .remove(QLatin1Char('"'));
    }
    bool setExtension(bool on)
    {
        const QDBusMessage reply
            = call(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                   QStringLiteral("org.gnome.Shell.Extensions"),
                   on ? QStringLiteral("EnableExtension") : QStringLiteral("DisableExtension"), {extensionUUID()});
        return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
    }
    // One key (an evdev code) typed on the virtual keyboard.
    bool type(quint32 keycode)
    {
        return keyboardCall(QStringLiteral("NotifyKeyboardKeycode"), {keycode, true}).type() == QDBusMessage::ReplyMessage
            && keyboardCall(QStringLiteral("NotifyKeyboardKeycode"), {keycode, false}).type()
            == QDBusMessage::ReplyMessage;
    }

    static inline const QString kSocket = QStringLiteral("wayland-orvane-gnome");
    // The installed Shell's major version (43 on Debian 12, 48 on Debian
    // 13); 0 when it cannot be told.
    static int shellMajor()
    {
        static const int major = [] {
            QProcess shell;
            shell.start(QStringLiteral("gnome-shell"), {QStringLiteral("--version")});
            if (!shell.waitForFinished(30000))
                return 0;
            const QRegularExpressionMatch m
                = QRegularExpression(QStringLiteral("GNOME Shell (\\d+)")).match(QString::fromUtf8(shell.readAllStandardOutput()));
            return m.hasMatch() ? m.captured(1).toInt() : 0;
        }();
        return major;
    }
    // The form of Orvane's extension this Shell runs: scripts up to 44,
    // modules from 45 on.
    static QString extensionUUID()
    {
        return shellMajor() >= 45 ? QStringLiteral("orvane@orvane.org") : QStringLiteral("orvane-gnome42@orvane.org");
    }

private:
    bool sourcesAnswer()
    {
        return call(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/orvane/Shell"),
                    QStringLiteral("org.orvane.Shell1"), QStringLiteral("GetSources"))
                   .type()
            == QDBusMessage::ReplyMessage;
    }
    QDBusMessage keyboardCall(const QString& method, const QVariantList& args)
    {
        return call(QStringLiteral("org.gnome.Mutter.RemoteDesktop"), m_keyboard,
                    QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), method, args);
    }
    QProcessEnvironment baseEnvironment() const
    {
        QProcessEnvironment env = sessionEnvironment(m_runtime, m_home);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + m_runtime.filePath(QStringLiteral("system_bus")));
        env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
        return env;
    }

    UnprivilegedDir m_runtime{0700};
    UnprivilegedDir m_home;
    QString m_extensions;
    ChildProcess m_systemBus;
    UnprivilegedBus m_bus;
    ChildProcess m_shell;
    QString m_keyboard;
};

} // namespace orvane::test
