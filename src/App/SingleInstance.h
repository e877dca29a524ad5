#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace orvane {

// One Orvane per user session. The first one owns the name
// org.orvane.Orvane on the session bus (without a session bus: a lock and
// a socket in the runtime folder, per display); a later one asks it to
// show its settings window instead of starting.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvane.Orvane")
public:
    static inline const QString kServiceName = QStringLiteral("org.orvane.Orvane");
    static inline const QString kObjectPath = QStringLiteral("/org/orvane/Orvane");

    enum class Outcome {
        First,        // this process is the instance
        OtherRunning, // another one runs and was asked to show its settings
        Failed        // neither could be decided; `message` says why
    };

    // Claims the session; `message` receives a sentence for the user when
    // the outcome is not First.
    static std::unique_ptr<SingleInstance> claim(Outcome* outcome, QString* message);
    ~SingleInstance() override;

    // Another start asked for the settings window.
    std::function<void()> onShowRequested;

    // Where the lock and the socket live without a session bus.
    static QString lockPath();
    static QString socketPath();

public slots:
    Q_SCRIPTABLE void ShowSettings();

private:
    SingleInstance() = default;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace orvane
