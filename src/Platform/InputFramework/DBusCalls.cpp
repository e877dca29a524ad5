/*
 * Makes D-Bus calls with a time limit and turns their replies into status codes and plain Qt
 * values. The name queries send a blocking call to the bus itself and unwrap the first argument,
 * so a failed call ends as false or an empty string. serverAnswers() works without QtDBus: it
 * takes an address apart, connects to its Unix sockets and speaks the opening of the handshake,
 * all under one deadline. It is meant to run before a real connection, whose own handshake has no
 * such limit.
 */
#include "Platform/InputFramework/DBusCalls.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvane::framework {

QDBusMessage callBlocking(const QDBusConnection& bus, QDBusMessage message, int timeoutMs)
{
    // A call to a service that is not running should fail rather than launch that service.
    message.setAutoStartService(false);
    if (!bus.isConnected())
        return message.createErrorReply(QDBusError::Disconnected, QStringLiteral("not connected"));
    return bus.call(message, QDBus::Block, timeoutMs);
}

std::int32_t statusOf(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return 0;
    // Separates no answer in time, nobody there to answer, and a peer that answered with a
    // refusal. ServiceUnknown, for example, gives kStatusUnreachable, while a general "Failed"
    // error falls to the default and gives kStatusRejected.
    switch (QDBusError(reply).type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return kStatusTimedOut;
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::AccessDenied:
        return kStatusUnreachable;
    default:
        return kStatusRejected;
    }
}

QVariant unwrapVariants(QVariant value)
{
    // Bounded: a hostile peer could nest variants deeply.
    for (int depth = 0; depth < 8; ++depth) {
        if (value.userType() == qMetaTypeId<QDBusVariant>()) {
            value = qvariant_cast<QDBusVariant>(value).variant();
            continue;
        }
        // A variant can also arrive still packed in a QDBusArgument. Only an argument positioned
        // at a variant is read; arrays and structures are returned untouched for the caller to
        // walk.
        if (value.userType() == qMetaTypeId<QDBusArgument>()) {
            const QDBusArgument arg = qvariant_cast<QDBusArgument>(value);
            if (arg.currentType() == QDBusArgument::VariantType) {
                QDBusVariant inner;
                arg >> inner;
                value = inner.variant();
                continue;
            }
        }
        return value;
    }
    // Seven layers still come out, because the eighth pass returns the value. With eight, every
    // pass peels one off and the result is an invalid QVariant.
    return {};
}

// Reads an array of structures into one list of fields per row. A value of another form gives no
// rows, the same as an empty array, so callers cannot tell the two apart.
QList<QVariantList> structRows(const QVariant& value, qsizetype maxRows)
{
    QList<QVariantList> rows;
    const QVariant inner = unwrapVariants(value);
    if (inner.userType() != qMetaTypeId<QDBusArgument>())
        return rows;
    const QDBusArgument arg = qvariant_cast<QDBusArgument>(inner);
    if (arg.currentType() != QDBusArgument::ArrayType)
        return rows;
    arg.beginArray();
    while (!arg.atEnd() && rows.size() < maxRows) {
        if (arg.currentType() != QDBusArgument::StructureType)
            break;
        QVariantList row;
        arg.beginStructure();
        // Fields past the 64th are left out, but the row itself is kept.
        while (!arg.atEnd() && row.size() < 64)
            row.append(arg.asVariant());
        arg.endStructure();
        rows.append(std::move(row));
    }
    arg.endArray();
    return rows;
}

QVariant firstArgument(const QDBusMessage& reply)
{
    // An error reply and a reply without arguments both give an invalid QVariant, so a caller's
    // type check covers them too.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return unwrapVariants(reply.arguments().first());
}

namespace {
// The bus's answer to one of its own methods about `name`.
QVariant askBusAbout(const QDBusConnection& bus, const QString& method, const QString& name)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), method);
    ask << name;
    return firstArgument(callBlocking(bus, ask, kQueryTimeoutMs));
}
} // namespace

bool nameHasOwner(const QDBusConnection& bus, const QString& name)
{
    const QVariant answer = askBusAbout(bus, QStringLiteral("NameHasOwner"), name);
    // A failed query gives an invalid value and so reads as "no owner".
    return answer.typeId() == QMetaType::Bool && answer.toBool();
}

QString nameOwner(const QDBusConnection& bus, const QString& name)
{
    return askBusAbout(bus, QStringLiteral("GetNameOwner"), name).toString();
}

bool sessionBusSetUp()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

QDBusConnection sessionBusIfSetUp()
{
    // A QDBusConnection made from a name nobody registered is simply not connected, so callers
    // need only check isConnected(). It also avoids sessionBus(), for which libdbus may try to
    // launch a bus when none is set up.
    return sessionBusSetUp() ? QDBusConnection::sessionBus() : QDBusConnection(QStringLiteral("orvane-no-session-bus"));
}

namespace {

// An empty name marks a Unix entry without a usable socket, which serverAnswers() skips.
struct UnixEndpoint {
    QByteArray name;
    bool abstract = false;
};

// The socket of one client address entry ("unix:path=/run/x,guid=..."), or
// nothing when the entry names another transport.
std::optional<UnixEndpoint> unixEndpoint(const QString& entry)
{
    if (!entry.startsWith(QLatin1String("unix:")))
        return std::nullopt;
    // The first path or abstract key decides: "unix:path=/run/x,guid=ab" gives the name "/run/x",
    // and other keys are passed over.
    for (const QString& pair : entry.mid(5).split(QLatin1Char(','))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QStringView key = QStringView(pair).left(eq);
        // Values are percent-escaped bytes.
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(eq + 1).toUtf8());
        if (key == QLatin1String("path"))
            return UnixEndpoint{value, false};
        if (key == QLatin1String("abstract"))
            return UnixEndpoint{value, true};
    }
    return UnixEndpoint{}; // a unix form a client cannot use (tmpdir, dir)
}

// Silent means something took the connection, or its queue is full, but did not react in time;
// Refused means this entry has no usable server and the next may be tried.
enum class Probe { Answered, Silent, Refused };

// Waits for `events` on `fd` until `deadline`; false when the time ran out.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        // The remaining time is worked out anew on each pass, so interruptions by signals do not
        // extend the wait.
        const int ready = ::poll(&p, 1, static_cast<int>(qMax<qint64>(0, deadline.remainingTime())));
        // Also true when the socket reports an error or hang-up; the send or receive that follows
        // finds that out.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

Probe probe(const UnixEndpoint& endpoint, const QDeadlineTimer& deadline)
{
    // Zeroed in full, because both the zero after a path and the one before an abstract name come
    // from here.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path needs its terminating zero, an abstract name its leading one.
    const std::size_t room = sizeof(address.sun_path) - 1;
    const auto size = static_cast<std::size_t>(endpoint.name.size());
    // On Linux sun_path has 108 bytes, so a name may have at most 107.
    if (size == 0 || size > room)
        return Probe::Refused;
    std::memcpy(address.sun_path + (endpoint.abstract ? 1 : 0), endpoint.name.constData(), size);
    // The extra 1 is the path's final zero or the abstract name's leading one: "/run/x" counts 6 +
    // 1 bytes after the offset. The length must be exact, as trailing zeros would become part of
    // an abstract name.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + size + 1);

    // Non-blocking, so that only waitFor() waits and the deadline holds.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Probe::Refused;
    const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        // A full backlog: something listens there but takes no one in.
        if (errno == EAGAIN)
            return Probe::Silent;
        if (errno != EINPROGRESS)
            return Probe::Refused;
    }
    if (!waitFor(fd, POLLOUT, deadline))
        return Probe::Silent;
    // The handshake's opening: the credentials byte, then a request for the
    // server's mechanisms, which every server answers with one line.
    static const char hello[] = "\0AUTH\r\n";
    // Leaves out the literal's own final zero but keeps the leading one: 7 bytes in all.
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the
    // process.
    if (::send(fd, hello, sizeof hello - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof hello - 1))
        return Probe::Refused;
    if (!waitFor(fd, POLLIN, deadline))
        return Probe::Silent;
    char answer[64];
    // Any byte counts as an answer and its content is not examined; 0 means the peer closed the
    // connection.
    return ::recv(fd, answer, sizeof answer, 0) > 0 ? Probe::Answered : Probe::Refused;
}

} // namespace

bool serverAnswers(const QString& address, int timeoutMs)
{
    // One deadline for the whole address, so several entries share the time instead of each
    // getting its own.
    const QDeadlineTimer deadline(timeoutMs);
    // libdbus uses the first entry it can connect to; so does this.
    for (const QString& entry : address.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const std::optional<UnixEndpoint> endpoint = unixEndpoint(entry);
        // Entries of another transport are not probed and count as answering.
        if (!endpoint)
            return true;
        if (endpoint->name.isEmpty())
            continue;
        switch (probe(*endpoint, deadline)) {
        case Probe::Answered:
            return true;
        case Probe::Silent:
            // Ends the search, since a client would stay with this entry as well. With
            // "unix:path=/a;unix:path=/b", a refusing /a leads on to /b, but a silent /a gives
            // false even if /b would answer.
            return false;
        case Probe::Refused:
            break;
        }
    }
    return false;
}

} // namespace orvane::framework
