/*
 * Keeps the list of enabled sources a daemon reports, passes change notices to registered handlers
 * and bounds how long an unresponsive daemon can hold up the caller. A query that times out makes
 * the backend silent: request() then fails locally while a timer sends asynchronous probes, until
 * one is answered or setReachable() records a change. Subclasses supply the list through
 * readSources() and report what they learn through observeCurrent(), sourcesChanged() and
 * setReachable(). Notices and probes depend on a running event loop.
 */
#include "Platform/InputFramework/FrameworkBackend.h"

#include "Platform/InputFramework/DBusCalls.h"

#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QTimer>

#include <utility>

namespace orvane::framework {

namespace {
// How often a silent daemon is asked whether it answers again, and how long
// one such question may stay open.
constexpr int kProbeIntervalMs = 250;
// Longer than the interval, so about eight ticks (2000 / 250) can pass while one question is open;
// m_probeInFlight makes those ticks do nothing.
constexpr int kProbeTimeoutMs = 2000;
} // namespace

FrameworkBackend::FrameworkBackend(QString label, LogFunction log, QObject* parent)
    : QObject(parent)
    , m_label(std::move(label))
    , m_log(std::move(log))
{
    m_probe.setInterval(kProbeIntervalMs);
    connect(&m_probe, &QTimer::timeout, this, &FrameworkBackend::probeSilentDaemon);
}

FrameworkBackend::~FrameworkBackend() = default;

std::optional<QList<SourceRef>> FrameworkBackend::enabledSources()
{
    // An empty list is not taken as cached, so it is read again on the next call. When a read
    // fails, the old list stays in place for knownOr() and the next call tries again.
    if (m_listStale || m_sources.isEmpty()) {
        std::optional<QList<SourceRef>> fresh = readSources();
        if (!fresh)
            return std::nullopt;
        m_sources = std::move(*fresh);
        m_listStale = false;
    }
    return m_sources;
}

SourceRef FrameworkBackend::currentASCIICapableSource()
{
    const SourceRef current = currentSource();
    if (boolProperty(current, SourceProperty::IsASCIICapable) == true)
        return current;
    const std::optional<QList<SourceRef>> ascii = asciiCapableSources();
    return ascii && !ascii->isEmpty() ? ascii->first() : nullptr;
}

std::optional<QList<SourceRef>> FrameworkBackend::asciiCapableSources()
{
    const std::optional<QList<SourceRef>> all = enabledSources();
    if (!all)
        return std::nullopt;
    QList<SourceRef> out;
    for (const SourceRef& s : *all) {
        if (boolProperty(s, SourceProperty::IsASCIICapable) == true)
            out.append(s);
    }
    return out;
}

void FrameworkBackend::addSelectedSourceChangedHandler(ChangeHandler handler)
{
    m_selectedHandlers.push_back(std::move(handler));
}

void FrameworkBackend::addSourcesChangedHandler(ChangeHandler handler)
{
    m_sourcesHandlers.push_back(std::move(handler));
}

SourceRef FrameworkBackend::knownOr(const SourceDescription& fallback) const
{
    // Looks only in the list already held and does not read a new one, so before the first
    // successful read the result is a new handle.
    for (const SourceRef& s : m_sources) {
        if (stringProperty(s, SourceProperty::ID) == fallback.id)
            return s;
    }
    return makeSource(fallback);
}

void FrameworkBackend::observeCurrent(const QString& id)
{
    if (id == m_lastCurrent)
        return;
    // An empty id is remembered but not announced: going from ibus:anthy to empty and back to
    // ibus:anthy posts one notice, for the return.
    m_lastCurrent = id;
    if (id.isEmpty())
        return;
    // Posted: the read that noticed the change may sit in the middle of a
    // switch, and handlers must not run inside it.
    QTimer::singleShot(0, this, [this] {
        for (const ChangeHandler& handler : m_selectedHandlers)
            handler();
    });
}

void FrameworkBackend::sourcesChanged()
{
    // Set even during silence, so that a list asked for later is read afresh; several changes in
    // that time leave one held notice.
    m_listStale = true;
    if (m_silent) {
        m_listChangeHeld = true;
        return;
    }
    QTimer::singleShot(0, this, [this] {
        for (const ChangeHandler& handler : m_sourcesHandlers)
            handler();
    });
}

void FrameworkBackend::watchService(const QString& service, const QDBusConnection& bus,
                                    std::function<void()> appeared, std::function<void()> vanished)
{
    auto* watcher = new QDBusServiceWatcher(
        service, bus, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [appeared = std::move(appeared)] { appeared(); });
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [vanished = std::move(vanished)] { vanished(); });
}

void FrameworkBackend::setReachable(bool reachable)
{
    // m_reachable starts false, so a daemon that is absent from the start logs nothing here.
    if (reachable == m_reachable)
        return;
    // A daemon that went away or came back is no longer the silent one.
    endSilence(false);
    m_reachable = reachable;
    if (reachable) {
        // The first contact is the start log's business, not a return.
        if (m_everReachable)
            log(QStringLiteral("%1: daemon is back").arg(m_label));
        m_everReachable = true;
    } else {
        log(QStringLiteral("%1: daemon went away").arg(m_label));
    }
}

QDBusMessage FrameworkBackend::request(const QDBusConnection& bus, const QDBusMessage& message, Wait wait)
{
    if (m_silent) {
        log(QStringLiteral("%1: %2 not sent: the daemon is not answering").arg(m_label, message.member()));
        // Built locally, so the caller gets a time-out error without spending another 300 or 500
        // ms waiting.
        return message.createErrorReply(QDBusError::TimedOut, QStringLiteral("the daemon is not answering"));
    }
    const int timeoutMs = wait == Wait::Query ? kQueryTimeoutMs : kSelectTimeoutMs;
    QDBusMessage reply = callBlocking(bus, message, timeoutMs);
    // A slow selection does not count as silence. A backend that keeps the default, invalid
    // livenessProbe() is not marked either, since no probe could end the state.
    if (wait == Wait::Query && statusOf(reply) == kStatusTimedOut
        && livenessProbe().type() != QDBusMessage::InvalidMessage)
        markSilent(bus, timeoutMs);
    return reply;
}

void FrameworkBackend::markSilent(const QDBusConnection& bus, int waitedMs)
{
    m_silent = true;
    m_silentBus = bus;
    log(QStringLiteral("%1: the daemon did not answer in %2 ms; requests fail at once until it answers again")
            .arg(m_label)
            .arg(waitedMs));
    m_probe.start();
}

void FrameworkBackend::probeSilentDaemon()
{
    if (!m_silent || m_probeInFlight || !m_silentBus)
        return;
    QDBusMessage probe = livenessProbe();
    probe.setAutoStartService(false);
    m_probeInFlight = true;
    auto* watcher = new QDBusPendingCallWatcher(m_silentBus->asyncCall(probe, kProbeTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // Cleared whatever the outcome, or a probe that timed out would block the ones after it.
        m_probeInFlight = false;
        const std::int32_t status = statusOf(w->reply());
        // An error reply is an answer too; a time-out or a lost bus is not.
        if (m_silent && (status == 0 || status == kStatusRejected))
            endSilence(true);
    });
}

void FrameworkBackend::endSilence(bool answered)
{
    if (!m_silent)
        return;
    // Must come before sourcesChanged() below, which would otherwise hold the notice back again
    // instead of posting it.
    m_silent = false;
    m_silentBus.reset();
    m_probe.stop();
    if (!answered)
        return;
    log(QStringLiteral("%1: the daemon answers again").arg(m_label));
    if (std::exchange(m_listChangeHeld, false))
        sourcesChanged();
}

void FrameworkBackend::log(const QString& line) const
{
    if (m_log)
        m_log(line);
}

} // namespace orvane::framework
