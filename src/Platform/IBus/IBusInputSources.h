#pragma once

#include "Platform/IBus/IBusSettings.h"
#include "Platform/InputFramework/FrameworkBackend.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>

#include <optional>

namespace orvane::ibus {

// Input sources from IBus: the engines the user enabled, selected with
// SetGlobalEngine on IBus's own bus. Whoever drives IBus (its own panel from
// its preferences, the GNOME Shell from GNOME's input sources) hands the
// daemon its engines by setting PreloadEngines; the daemon never lets that
// be read back, but announces each setting, so the list is the last one
// announced on this connection, else IBus's own preload-engines setting. The daemon's name on the session bus
// tells when it goes and comes back; every call reconnects on demand, so
// switching resumes by itself after a restart.
class IBusInputSources final : public framework::FrameworkBackend {
    Q_OBJECT
public:
    explicit IBusInputSources(framework::LogFunction log, QObject* parent = nullptr);
    ~IBusInputSources() override;

    // For choosing a backend at start: IBus published an address and its bus
    // answers.
    static bool busAnswers();

    SourceRef currentSource() override;
    std::int32_t select(const SourceRef& source) override;

protected:
    std::optional<QList<SourceRef>> readSources() override;
    QDBusMessage livenessProbe() const override;

private Q_SLOTS:
    void onGlobalEngineChanged(const QString& engine);
    void onRegistryChanged();
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated,
                             const QDBusMessage& message);

private:
    bool ensureConnected();
    bool connectToDaemon();
    void dropConnection();
    void daemonAppeared();
    void daemonVanished();
    QDBusMessage send(QDBusMessage message, Wait wait);
    QDBusMessage call(const QString& method, const QVariantList& args, Wait wait);
    QDBusMessage property(const QString& name);
    static QDBusMessage propertyRequest(const QString& name);

    std::optional<QDBusConnection> m_bus;
    QString m_busName;
    // The daemon's own name on its bus, which its signals come from (IBus
    // 1.5.27 sends as org.freedesktop.IBus, 1.5.32 as a unique name).
    QString m_daemonName;
    int m_connectionCount = 0;
    // The name can come back before the daemon rewrote its address file.
    QTimer m_retry;
    int m_retriesLeft = 0;
    EngineSettings m_settings;
    // PreloadEngines as last set on the daemon, since this connection began.
    std::optional<QStringList> m_preloadEngines;
};

} // namespace orvane::ibus
