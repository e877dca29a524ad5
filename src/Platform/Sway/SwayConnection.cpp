/*
 * Talks to sway over its IPC socket, in two ways that share one descriptor and one decoder.
 * request() writes an encoded message and blocks, polling, until a message of the same type comes
 * back or time runs out. subscribe() makes one such request and then lets a socket notifier drive
 * readEvents(), which hands decoded messages to the event handler. Whatever leaves the stream
 * unusable ends in breakOff(), after which only a connection without a subscription is opened
 * again.
 */
#include "Platform/Sway/SwayConnection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSocketNotifier>

#include <QDeadlineTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvane::sway {

QString SwayConnection::socketPath()
{
    return qEnvironmentVariable("SWAYSOCK");
}

std::unique_ptr<SwayConnection> SwayConnection::open(const QString& path, QString* error)
{
    auto fail = [&](const QString& why) -> std::unique_ptr<SwayConnection> {
        if (error)
            *error = why;
        return nullptr;
    };
    const QByteArray local = path.toLocal8Bit();
    sockaddr_un address{};
    // The path must leave room for the terminating zero, which the zero-initialised address
    // supplies; an unset SWAYSOCK gives an empty path and fails here as well.
    if (local.isEmpty() || static_cast<std::size_t>(local.size()) >= sizeof address.sun_path)
        return fail(QStringLiteral("no usable sway IPC socket path (SWAYSOCK=\"%1\")").arg(path));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, local.constData(), static_cast<std::size_t>(local.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return fail(QStringLiteral("cannot make a socket: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    // A local connect completes at once or fails; it never stays pending.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Saved first, because close() may overwrite errno.
        const int code = errno;
        ::close(fd);
        return fail(QStringLiteral("cannot connect to sway's IPC socket %1: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(code))));
    }
    return std::unique_ptr<SwayConnection>(new SwayConnection(fd, path));
}

SwayConnection::SwayConnection(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}

SwayConnection::~SwayConnection()
{
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void SwayConnection::breakOff()
{
    if (m_fd < 0)
        return;
    // The notifier goes before the descriptor is closed, so that it never watches a closed number
    // or one the system has given out again.
    m_notifier.reset();
    ::close(m_fd);
    m_fd = -1;
}

bool SwayConnection::writeAll(const QByteArray& bytes)
{
    qsizetype done = 0;
    // One second for the whole message, not for each send.
    QDeadlineTimer deadline(1000);
    while (m_fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done),
                                 MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && (errno == EINTR))
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !deadline.hasExpired()) {
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, static_cast<int>(deadline.remainingTime()));
            continue;
        }
        // Part of the message may already be out, and anything written later would be read as the
        // rest of it, so the connection cannot be kept.
        breakOff();
        return false;
    }
    return m_fd >= 0;
}

bool SwayConnection::readSome(int timeoutMs)
{
    if (m_fd < 0)
        return false;
    pollfd p{m_fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // False tells the caller that the connection is of no more use; on a poll error the descriptor
    // is still open here, and both callers then break off.
    if (ready <= 0)
        return ready == 0; // a time-out is no break
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            m_decoder.feed(QByteArray(buffer, n));
            // A short read means the socket was drained for now. A read that fills the buffer
            // exactly goes round again, and the non-blocking socket ends the loop with EAGAIN if
            // nothing is left.
            if (static_cast<std::size_t>(n) < sizeof buffer)
                return true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        breakOff(); // EOF or error
        return false;
    }
}

std::optional<QByteArray> SwayConnection::request(std::uint32_t type, const QByteArray& payload, int timeoutMs)
{
    // A reply that came too late broke the connection off; sway itself may
    // well be there still.
    if (m_fd < 0 && !m_onEvent) {
        // Not tried once an event handler is set: a new socket would carry no subscription, and
        // the owner learns of the loss through m_onLost instead.
        if (std::unique_ptr<SwayConnection> again = open(m_path, nullptr)) {
            m_fd = again->m_fd;
            // Takes the descriptor over, so that the temporary's destructor does not close it.
            again->m_fd = -1;
            // Drops any half-received message of the old stream.
            m_decoder = MessageDecoder();
        }
    }
    if (!writeAll(encodeMessage(type, payload)))
        return std::nullopt;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Decoded messages are looked at before the deadline, so a reply brought in by the last
        // read still counts.
        while (std::optional<Message> message = m_decoder.next()) {
            if (message->type == type)
                return message->payload;
        }
        if (!m_decoder.error().isEmpty()) {
            breakOff();
            return std::nullopt;
        }
        if (deadline.hasExpired() || !readSome(static_cast<int>(deadline.remainingTime())))
            break;
    }
    // A reply that comes late would answer the next request: give up on
    // this connection rather than mix them.
    breakOff();
    return std::nullopt;
}

bool SwayConnection::subscribe(const QStringList& events, std::function<void(const Message&)> onEvent,
                               std::function<void()> onLost)
{
    const QByteArray body = QJsonDocument(QJsonArray::fromStringList(events)).toJson(QJsonDocument::Compact);
    const std::optional<QByteArray> reply = request(Subscribe, body);
    const std::optional<QJsonObject> answer = reply ? parseObject(*reply) : std::nullopt;
    if (!answer || !answer->value(QLatin1String("success")).toBool())
        return false;
    // Set only after sway has agreed, so a refused subscription leaves request() free to
    // reconnect.
    m_onEvent = std::move(onEvent);
    m_onLost = std::move(onLost);
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readEvents(); });
    // Events may have come in with the reply.
    QMetaObject::invokeMethod(this, [this] { readEvents(); }, Qt::QueuedConnection);
    return true;
}

void SwayConnection::readEvents()
{
    const bool open = readSome(0);
    while (std::optional<Message> message = m_decoder.next()) {
        if (m_onEvent)
            m_onEvent(*message);
        // What follows a shutdown event stays in the decoder. The event alone does not report a
        // loss; a closed socket or a decoding error does.
        if (message->type == ShutdownEvent)
            break;
    }
    if (!open || !m_decoder.error().isEmpty()) {
        breakOff();
        if (m_onLost) {
            // Moved out and cleared before the call, so one subscription reports its loss at most
            // once, even if readEvents() runs again.
            auto lost = std::move(m_onLost);
            m_onLost = nullptr;
            lost();
        }
    }
}

} // namespace orvane::sway
