#pragma once

#include "Platform/NonCopyable.h"
#include "Platform/Sway/SwayIpc.h"

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace orvane::sway {

// One connection to sway's IPC socket. Either it asks and waits for each
// answer (request), or, once subscribed, it hears events from the Qt main
// loop; never both, as events would come between a request and its reply.
class SwayConnection final : public QObject, NonCopyable {
    Q_OBJECT
public:
    // $SWAYSOCK; empty when unset.
    static QString socketPath();
    // Nothing, with the reason in `error`, when the socket cannot be reached.
    static std::unique_ptr<SwayConnection> open(const QString& path, QString* error);
    ~SwayConnection() override;

    // The reply's payload, or nothing when sway did not answer within
    // `timeoutMs` or the connection broke. A broken connection that hears
    // no events is opened again for the next request.
    std::optional<QByteArray> request(std::uint32_t type, const QByteArray& payload = {}, int timeoutMs = 1000);

    // Subscribes to `events` (["window", "workspace"], ...). `onEvent` runs on
    // the main thread for each event; `onLost` once when the connection
    // breaks or sway shuts down. False when sway refused.
    bool subscribe(const QStringList& events, std::function<void(const Message&)> onEvent,
                   std::function<void()> onLost);

    bool broken() const { return m_fd < 0; }

private:
    SwayConnection(int fd, QString path);
    bool writeAll(const QByteArray& bytes);
    // Reads what the socket has (waiting up to `timeoutMs` for the first
    // byte); false on EOF or error.
    bool readSome(int timeoutMs);
    void readEvents();
    void breakOff();

    int m_fd;
    QString m_path;
    MessageDecoder m_decoder;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void(const Message&)> m_onEvent;
    std::function<void()> m_onLost;
};

} // namespace orvane::sway
