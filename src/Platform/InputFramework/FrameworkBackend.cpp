#include "Platform/InputFramework/FrameworkBackend.h"

#include <QDBusServiceWatcher>
#include <QTimer>

namespace orvane::framework {

FrameworkBackend::FrameworkBackend(QString label, LogFunction log, QObject* parent)
    : QObject(parent)
    , m_label(std::move(label))
    , m_log(std::move(log))
{
}

FrameworkBackend::~FrameworkBackend() = default;

std::optional<QList<SourceRef>> FrameworkBackend::enabledSources()
{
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
    m_listStale = true;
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
    if (reachable == m_reachable)
        return;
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

void FrameworkBackend::log(const QString& line) const
{
    if (m_log)
        m_log(line);
}

} // namespace orvane::framework
