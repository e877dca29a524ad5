#pragma once

#include "Platform/InputFramework/FrameworkSource.h"
#include "Platform/TextInputSources.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>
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
    QString m_label;
    LogFunction m_log;
    bool m_reachable = false;
    bool m_everReachable = false;
    bool m_listStale = true;
    QList<SourceRef> m_sources;
    QString m_lastCurrent;
    std::vector<ChangeHandler> m_selectedHandlers;
    std::vector<ChangeHandler> m_sourcesHandlers;
};

} // namespace orvane::framework
