/*
 * Serves the selected engine, engine selection and the list of enabled engines over one private
 * connection to IBus's bus. Name changes on the session bus open and close that connection, and
 * the queries and selection go through ensureConnected() first, so they also recover it on demand.
 * Signals from the daemon report a newly selected engine or mark the source list as changed. The
 * state that belongs to a connection (its name, the daemon's name, the announced engines) is
 * renewed in connectToDaemon().
 */
#include "Platform/IBus/IBusInputSources.h"

#include "Platform/IBus/IBusAddress.h"
#include "Platform/IBus/IBusEngines.h"
#include "Platform/InputFramework/DBusCalls.h"

#include <QDBusError>

#include <algorithm>

namespace orvane::ibus {

namespace {
const QString kService = QStringLiteral("org.freedesktop.IBus");
const QString kPath = QStringLiteral("/org/freedesktop/IBus");
const QString kInterface = QStringLiteral("org.freedesktop.IBus");
constexpr int kRetryIntervalMs = 100;
// Thirty attempts 100 ms apart give the daemon about three seconds to publish its address, plus
// the time the attempts themselves take.
constexpr int kRetries = 30;
} // namespace

IBusInputSources::IBusInputSources(framework::LogFunction log, QObject* parent)
    : FrameworkBackend(QStringLiteral("ibus"), std::move(log), parent)
    , m_settings([this] { sourcesChanged(); })
{
    const QDBusConnection session = framework::sessionBusIfSetUp();
    // The daemon also owns its name on the session bus: that is where its
    // comings and goings show.
    if (session.isConnected())
        watchService(kService, session, [this] { daemonAppeared(); }, [this] { daemonVanished(); });
    m_retry.setInterval(kRetryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        // A success ends the timer without touching the count; the thirtieth failure brings it to
        // 0 and ends it too.
        if (connectToDaemon() || --m_retriesLeft <= 0)
            m_retry.stop();
    });
    // Covers a daemon that is already running. A failure here does not start the retry timer; a
    // later name event or call tries again.
    connectToDaemon();
}

IBusInputSources::~IBusInputSources()
{
    dropConnection();
}

// Probes the socket without opening a D-Bus connection, so it leaves nothing to clean up when
// another backend is chosen.
bool IBusInputSources::busAnswers()
{
    const std::optional<QString> address = busAddress(processEnvironment());
    return address && framework::serverAnswers(*address, framework::kQueryTimeoutMs);
}

bool IBusInputSources::connectToDaemon()
{
    if (m_bus && m_bus->isConnected())
        return true;
    // m_bus may still hold a connection that has closed; it is released before its name in
    // m_busName is overwritten below.
    dropConnection();
    const std::optional<QString> address = busAddress(processEnvironment());
    // Connecting waits for the daemon's handshake without a limit: a daemon
    // that hangs would hold this thread (and every activation) with it.
    if (!address || !framework::serverAnswers(*address, framework::kQueryTimeoutMs))
        return false;
    // Qt hands back the existing connection when a name is used twice, so each attempt takes a new
    // number: "orvane-ibus-1", then "orvane-ibus-2".
    const QString name = QStringLiteral("orvane-ibus-%1").arg(++m_connectionCount);
    QDBusConnection bus = QDBusConnection::connectToBus(*address, name);
    if (!bus.isConnected()) {
        // Qt keeps an entry under this name even for a failed attempt, so it is removed here.
        QDBusConnection::disconnectFromBus(name);
        return false;
    }
    // The empty service name accepts signals from any sender on this bus, which is why
    // onPropertiesChanged() checks the sender itself. Subscribing comes before the state is read
    // below, so a change in between still arrives as a signal.
    bus.connect(QString(), kPath, kInterface, QStringLiteral("GlobalEngineChanged"), this,
                SLOT(onGlobalEngineChanged(QString)));
    bus.connect(QString(), kPath, kInterface, QStringLiteral("RegistryChanged"), this, SLOT(onRegistryChanged()));
    bus.connect(QString(), kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                this, SLOT(onPropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    // A new daemon starts with no engines set; its driver sets them again.
    m_preloadEngines.reset();
    const QString owner = framework::nameOwner(bus, kService);
    // Without an owner the well-known name stands in, and the sender check then accepts just that
    // one.
    m_daemonName = owner.isEmpty() ? kService : owner;
    // Must be set before the calls below: currentSource() goes through ensureConnected(), which
    // would otherwise start yet another connection from inside this one.
    m_bus = bus;
    m_busName = name;
    setReachable(true);
    // A new daemon may have other engines and another one selected.
    sourcesChanged();
    // Called for its side effect: it passes the selected engine's id to observeCurrent(). The
    // returned source is not needed.
    currentSource();
    return true;
}

// Releases both our handle and Qt's entry for the name, since the connection stays open while
// either is left. Without m_bus it does nothing, so calling it twice does no harm.
void IBusInputSources::dropConnection()
{
    if (!m_bus)
        return;
    m_bus.reset();
    QDBusConnection::disconnectFromBus(m_busName);
}

bool IBusInputSources::ensureConnected()
{
    if (m_bus && m_bus->isConnected())
        return true;
    // A connection found closed goes through daemonVanished() first, so the source is marked
    // unreachable before a new connection marks it reachable again.
    if (m_bus)
        daemonVanished();
    return connectToDaemon();
}

void IBusInputSources::daemonAppeared()
{
    if (connectToDaemon())
        return;
    // Each appearance of the name starts a full count again, even if an earlier round of retries
    // is still running.
    m_retriesLeft = kRetries;
    m_retry.start();
}

// Reached from the session bus's name event and also from send() and ensureConnected() when they
// find the connection closed, so it must cope with being called more than once for the same loss.
void IBusInputSources::daemonVanished()
{
    m_retry.stop();
    dropConnection();
    setReachable(false);
}

QDBusMessage IBusInputSources::send(QDBusMessage message, Wait wait)
{
    // A missing connection gives an error reply like one from the bus, so callers need to check
    // only the reply's type.
    if (!m_bus)
        return message.createErrorReply(QDBusError::Disconnected, QStringLiteral("no connection to IBus"));
    const QDBusMessage reply = request(*m_bus, message, wait);
    // An error alone does not end the connection: the daemon may just have refused the call, as it
    // does for GlobalEngine before any engine is selected. Only an error on a closed connection
    // counts as losing the daemon.
    if (reply.type() != QDBusMessage::ReplyMessage && !m_bus->isConnected())
        daemonVanished();
    return reply;
}

QDBusMessage IBusInputSources::call(const QString& method, const QVariantList& args, Wait wait)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(args);
    return send(message, wait);
}

QDBusMessage IBusInputSources::livenessProbe() const
{
    return propertyRequest(QStringLiteral("GlobalEngine"));
}

QDBusMessage IBusInputSources::propertyRequest(const QString& name)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
    // The call itself goes to the Properties interface; the interface that owns the property
    // travels as the first argument.
    message << kInterface << name;
    return message;
}

QDBusMessage IBusInputSources::property(const QString& name)
{
    return send(propertyRequest(name), Wait::Query);
}

SourceRef IBusInputSources::currentSource()
{
    if (!ensureConnected())
        return nullptr;
    const QDBusMessage reply = property(QStringLiteral("GlobalEngine"));
    // Before any engine was selected the daemon answers "No global engine".
    if (reply.type() != QDBusMessage::ReplyMessage)
        return nullptr;
    const std::optional<EngineDesc> engine = parseEngineDesc(framework::firstArgument(reply));
    if (!engine) {
        log(QStringLiteral("ibus: unreadable description of the selected engine"));
        return nullptr;
    }
    const framework::SourceDescription description = describe(*engine);
    // The same report that onGlobalEngineChanged() makes, so an engine learned by asking is noted
    // like one learned from the signal.
    observeCurrent(description.id);
    return knownOr(description);
}

std::int32_t IBusInputSources::select(const SourceRef& source)
{
    // A source that yields no engine name is refused before any connection is tried.
    const std::optional<QString> engine = framework::localName(source, kSourcePrefix);
    if (!engine)
        return framework::kStatusBadSource;
    if (!ensureConnected())
        return framework::kStatusUnreachable;
    return framework::statusOf(call(QStringLiteral("SetGlobalEngine"), {*engine}, Wait::Selection));
}

// Nothing means the list could not be read; an empty list is a valid answer meaning no engines are
// enabled.
std::optional<QList<SourceRef>> IBusInputSources::readSources()
{
    if (!ensureConnected())
        return std::nullopt;
    QList<EngineDesc> engines;
    // An empty list set on the bus is an answer too: the desktop has no
    // engines beside its layouts.
    const QStringList names = m_preloadEngines ? *m_preloadEngines : m_settings.preloadEngines();
    if (!names.isEmpty()) {
        const QDBusMessage reply = call(QStringLiteral("GetEnginesByNames"), {names}, Wait::Query);
        // Without the enabled engines the list would be wrong, so this failure ends the read. A
        // failed ActiveEngines query below only leaves out the additions.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return std::nullopt;
        engines = parseEngineDescList(framework::firstArgument(reply));
    }
    // Engines that registered themselves at run time are enabled as well.
    const QDBusMessage active = property(QStringLiteral("ActiveEngines"));
    if (active.type() == QDBusMessage::ReplyMessage) {
        for (const EngineDesc& e : parseEngineDescList(framework::firstArgument(active))) {
            // Compared by name, with the enabled engines first: "anthy" enabled and "anthy",
            // "libpinyin" active give "anthy", "libpinyin".
            const bool listed = std::any_of(engines.cbegin(), engines.cend(),
                                            [&](const EngineDesc& known) { return known.name == e.name; });
            if (!listed)
                engines.append(e);
        }
    }
    QList<SourceRef> out;
    for (const EngineDesc& e : engines)
        out.append(framework::makeSource(describe(e)));
    return out;
}

void IBusInputSources::onGlobalEngineChanged(const QString& engine)
{
    // An empty name stays an empty id; prefixing it would give "ibus:", which names no engine.
    observeCurrent(engine.isEmpty() ? QString() : kSourcePrefix + engine);
}

void IBusInputSources::onRegistryChanged()
{
    sourcesChanged();
}

// Qt fills the trailing QDBusMessage parameter with the signal itself, which is how its sender is
// known. A signal without PreloadEngines, or with a value of another type, leaves the stored list
// as it was.
void IBusInputSources::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                           const QStringList& invalidated, const QDBusMessage& message)
{
    (void)invalidated;
    // Only the daemon itself may speak for its engines: other clients of
    // IBus's bus can send this signal too.
    if (interface != kInterface || (message.service() != kService && message.service() != m_daemonName))
        return;
    const auto value = changed.constFind(QStringLiteral("PreloadEngines"));
    if (value == changed.cend())
        return;
    const QVariant inner = framework::unwrapVariants(*value);
    if (inner.typeId() != QMetaType::QStringList) {
        log(QStringLiteral("ibus: PreloadEngines was set to a value that is no list of names; ignored"));
        return;
    }
    const QStringList names = inner.toStringList();
    // An unset optional differs from an empty list, so a first announcement of no engines is
    // stored and from then on overrides the setting.
    if (m_preloadEngines == names)
        return;
    m_preloadEngines = names;
    log(QStringLiteral("ibus: engines set on the bus: %1")
            .arg(names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "))));
    sourcesChanged();
}

} // namespace orvane::ibus
