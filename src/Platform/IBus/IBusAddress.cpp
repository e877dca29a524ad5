/*
 * Finds the address of IBus's bus from an injected environment lookup and the file the daemon
 * writes. An address given directly in the environment wins. Otherwise the file's path is built
 * from machine id, host and display, its text is parsed, and the address is returned unless the
 * recorded process is gone. Nothing is cached here, so a later lookup sees a rewritten file.
 */
#include "Platform/IBus/IBusAddress.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>

namespace orvane::ibus {

Environment processEnvironment()
{
    return [](const char* name) -> std::optional<QString> {
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        return qEnvironmentVariable(name);
    };
}

namespace {

QString machineID()
{
    for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            // An empty or blank first line counts as no id, so the next file is tried.
            const QString id = QString::fromLatin1(file.readLine(64)).trimmed();
            if (!id.isEmpty())
                return id;
        }
    }
    return QStringLiteral("machine-id");
}

bool processRuns(long long pid)
{
    if (pid <= 0)
        return true; // nothing to check against
    // Signal 0 delivers nothing and only checks that the process exists. EPERM means it exists but
    // belongs to another user, so it counts as running.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString addressFilePath(const Environment& env, const QString& machine)
{
    if (const auto file = env("IBUS_ADDRESS_FILE"); file && !file->isEmpty())
        return *file;
    QString host = QStringLiteral("unix");
    QString display = QStringLiteral("0");
    if (const auto wayland = env("WAYLAND_DISPLAY"); wayland && !wayland->isEmpty()) {
        display = *wayland;
    } else if (const auto x = env("DISPLAY"); x && !x->isEmpty()) {
        // "host:number.screen"; an empty host is the local "unix" one.
        const qsizetype colon = x->indexOf(QLatin1Char(':'));
        if (colon > 0)
            host = x->left(colon);
        if (colon >= 0) {
            const QString rest = x->mid(colon + 1);
            // ":1.0" has its colon at 0, so the host stays "unix" and "1.0" is cut to "1";
            // "box:10" has no dot and gives host "box", display "10".
            display = rest.left(rest.indexOf(QLatin1Char('.')) < 0 ? rest.size() : rest.indexOf(QLatin1Char('.')));
        }
    }
    QString config = env("XDG_CONFIG_HOME").value_or(QString());
    if (config.isEmpty())
        config = env("HOME").value_or(QDir::homePath()) + QStringLiteral("/.config");
    return QStringLiteral("%1/ibus/bus/%2-%3-%4").arg(config, machine, host, display);
}

std::optional<AddressFile> parseAddressFile(const QByteArray& text)
{
    AddressFile out;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        // The prefixes are 13 and 16 characters long. Cutting by length keeps the "=" signs inside
        // the address itself. A process id that is no number becomes 0, which processRuns() lets
        // pass.
        if (line.startsWith("IBUS_ADDRESS="))
            out.address = QString::fromUtf8(line.mid(13));
        else if (line.startsWith("IBUS_DAEMON_PID="))
            out.daemonPid = line.mid(16).toLongLong();
    }
    if (out.address.isEmpty())
        return std::nullopt;
    return out;
}

std::optional<QString> busAddress(const Environment& env)
{
    if (const auto direct = env("IBUS_ADDRESS"); direct && !direct->isEmpty())
        return direct;
    QFile file(addressFilePath(env, machineID()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<AddressFile> parsed = parseAddressFile(file.read(4096));
    // A file left behind by a daemon that died names a dead socket.
    if (!parsed || !processRuns(parsed->daemonPid))
        return std::nullopt;
    return parsed->address;
}

} // namespace orvane::ibus
