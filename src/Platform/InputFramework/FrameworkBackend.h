#pragma once

#include "Platform/InputFramework/FrameworkSource.h"
#include "Platform/TextInputSources.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

namespace orvane::framework {

// Where a backend writes its few lines (daemon gone, daemon back); whoever
// builds the backend passes its logger in.
using LogFunction = std::function<void(const QString& line)>;

// What the IBus and Fcitx5 backends share: handler lists, change notices
// that fire once per change whoever made it, the ASCII-capable views and the
// reachability lines in the log. Subclasses answer the list and the current
// source from their daemon.
class FrameworkBackend : public QObject, public TextInputSources {
    Q_OBJECT
public:
    // `label` names the framework in log lines ("ibus", "fcitx5").
    FrameworkBackend(QString label, LogFunction log, QObject* parent = nullptr);
    ~FrameworkBackend() override;

    // Whether the daemon answered the last time it was asked. False at start
    // when no daemon runs: the compatibility check reports that.
    bool isReachable() override { return m_reachable; }

    std::optional<QList<SourceRef>> enabledSources() override;
    SourceRef currentASCIICapableSource() override;
    std::optional<QList<SourceRef>> asciiCapableSources() override;
    std::uintptr_t inputSourceTypeID() const override { return FrameworkSource::typeTag(); }
    void addSelectedSourceChangedHandler(ChangeHandler handler) override;
    void addSourcesChangedHandler(ChangeHandler handler) override;

protected:
    // Reads the enabled sources from the daemon; nothing when it cannot.
    virtual std::optional<QList<SourceRef>> readSources() = 0;
    // A cheap request the daemon always answers (an error counts), sent
    // without waiting to learn that a silent daemon is back. Backends that
    // send through request() give one.
    virtual QDBusMessage livenessProbe() const { return {}; }

    // What a request waits for: a query is answered at once by a daemon that
    // runs; a selection may first load an input method, which on a slow
    // machine can outlast its bound without anything being wrong.
    enum class Wait { Query, Selection };

    // Every blocking request to the daemon goes through here. A daemon that
    // lets a query time out (stopped, hung) is marked silent: later requests
    // fail at once, each logged, until it answers a probe again. So a stopped
    // daemon costs the main loop one time-out, not one per request, however
    // often applications come to the front (each activation asks first what
    // is selected).
    QDBusMessage request(const QDBusConnection& bus, const QDBusMessage& message, Wait wait);
    bool isSilent() const { return m_silent; }

    // The handle for `id` from the last list, or a new one from `fallback`.
    SourceRef knownOr(const SourceDescription& fallback) const;
    // Records what the daemon reports as selected now (empty: nothing) and
    // posts one change notice when it differs from what was seen before.
    void observeCurrent(const QString& id);
    // The enabled sources may have changed: the next list is read afresh and
    // the owners of lists built from it are told.
    void sourcesChanged();
    // Follows `service` on `bus`: `appeared` and `vanished` run when its
    // owner comes and goes.
    void watchService(const QString& service, const QDBusConnection& bus, std::function<void()> appeared,
                      std::function<void()> vanished);
    // Logs the transitions after the first contact.
    void setReachable(bool reachable);
    void log(const QString& line) const;
    const QString& label() const { return m_label; }

private:
    void markSilent(const QDBusConnection& bus, int waitedMs);
    void probeSilentDaemon();
    // Ends the silence; `answered` says the daemon itself spoke (logged and
    // what was held back is caught up), not that it went away.
    void endSilence(bool answered);

    QString m_label;
    LogFunction m_log;
    bool m_reachable = false;
    bool m_everReachable = false;
    bool m_listStale = true;
    QList<SourceRef> m_sources;
    QString m_lastCurrent;
    std::vector<ChangeHandler> m_selectedHandlers;
    std::vector<ChangeHandler> m_sourcesHandlers;
    bool m_silent = false;
    // A list change that came while the daemon was silent: reading the list
    // then would only fail, so it is read once the daemon answers.
    bool m_listChangeHeld = false;
    bool m_probeInFlight = false;
    std::optional<QDBusConnection> m_silentBus;
    QTimer m_probe;
};

} // namespace orvane::framework
