/*
 * Lets the first process claim the session and turns a later start into a request to it. claim()
 * uses the session bus when it is set up and connected, where owning the service name decides;
 * otherwise a lock file decides and a local socket carries the request. Both routes end in
 * ShowSettings(), which does nothing until onShowRequested is set. Keep the returned object alive,
 * as destroying it releases the lock and closes the server.
 */
#include "App/SingleInstance.h"

#include "Platform/InputFramework/DBusCalls.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace orvane {

namespace {

// Applies to each blocking wait. The socket route has two, so it can take up to 4000 ms.
constexpr int kAskTimeoutMs = 2000;
// The newline is part of the request: the receiver reads whole lines and compares them with the
// newline included.
const char kShowRequest[] = "show-settings\n";

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

// A display name as part of a file name: ":1" and "wayland-0" alike.
QString displayTag()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    // WAYLAND_DISPLAY may be an absolute path; "/run/wayland-0" becomes "_run_wayland-0" and stays
    // a single file name.
    display.replace(QLatin1Char('/'), QLatin1Char('_'));
    return display.isEmpty() ? QStringLiteral("none") : display;
}

} // namespace

QString SingleInstance::lockPath()
{
    return runtimeFolder() + QStringLiteral("/orvane-%1.lock").arg(displayTag());
}

QString SingleInstance::socketPath()
{
    return runtimeFolder() + QStringLiteral("/orvane-%1.socket").arg(displayTag());
}

std::unique_ptr<SingleInstance> SingleInstance::claim(Outcome* outcome, QString* message)
{
    // The constructor is private, so std::make_unique cannot be used.
    std::unique_ptr<SingleInstance> instance(new SingleInstance);
    const QString already = QStringLiteral("Orvane is already running; its settings window is shown.");

    if (framework::sessionBusSetUp()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            // The object first, so that a second start that sees the name
            // can always reach it.
            bus.registerObject(kObjectPath, instance.get(), QDBusConnection::ExportScriptableSlots);
            if (bus.registerService(kServiceName)) {
                *outcome = Outcome::First;
                return instance;
            }
            bus.unregisterObject(kObjectPath);
            QDBusMessage show = QDBusMessage::createMethodCall(kServiceName, kObjectPath, kServiceName,
                                                               QStringLiteral("ShowSettings"));
            const QDBusMessage reply = bus.call(show, QDBus::Block, kAskTimeoutMs);
            if (reply.type() == QDBusMessage::ReplyMessage) {
                *outcome = Outcome::OtherRunning;
                *message = already;
            } else {
                *outcome = Outcome::Failed;
                *message = QStringLiteral("another Orvane owns %1 on the session bus but does not answer (%2)")
                               .arg(kServiceName, reply.errorMessage());
            }
            return nullptr;
        }
    }

    instance->m_lock = std::make_unique<QLockFile>(lockPath());
    // Zero turns off expiry by age, so a first instance that runs for days keeps its lock.
    instance->m_lock->setStaleLockTime(0);
    if (!instance->m_lock->tryLock(0)) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(kAskTimeoutMs)) {
            socket.write(kShowRequest);
            socket.waitForBytesWritten(kAskTimeoutMs);
            *outcome = Outcome::OtherRunning;
            *message = already;
        } else {
            *outcome = Outcome::Failed;
            *message = QStringLiteral("another Orvane holds %1 but does not answer on %2")
                           .arg(lockPath(), socketPath());
        }
        return nullptr;
    }
    instance->m_server = std::make_unique<QLocalServer>();
    instance->m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock means no other instance is listening, so a socket file found here is left
    // over; listen() would fail on it.
    QLocalServer::removeServer(socketPath());
    if (!instance->m_server->listen(socketPath())) {
        *outcome = Outcome::Failed;
        *message = QStringLiteral("cannot listen on %1: %2").arg(socketPath(), instance->m_server->errorString());
        return nullptr;
    }
    SingleInstance* raw = instance.get();
    // The lambdas capture the raw pointer because the unique_ptr is moved to the caller. With raw
    // as context object, the connections end when it is destroyed.
    connect(raw->m_server.get(), &QLocalServer::newConnection, raw, [raw] {
        while (QLocalSocket* peer = raw->m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, raw, [raw, peer] {
                // One signal may bring several lines or part of one; an incomplete line stays
                // buffered until more data arrives.
                while (peer->canReadLine()) {
                    if (peer->readLine() == kShowRequest)
                        raw->ShowSettings();
                }
            });
        }
    });
    *outcome = Outcome::First;
    return instance;
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

void SingleInstance::ShowSettings()
{
    if (onShowRequested)
        onShowRequested();
}

} // namespace orvane
