/*
 * Asks the Shell extension over D-Bus for GNOME's sources and hands the answers to the framework
 * backend. Replies pass statusOf() first and then the parsers of ShellReports, which also convert
 * between the Shell's type and id pair and the ids used here. The reads update reachability as
 * they go, while select() leaves it alone. Signals take a shorter path: one reports the list as
 * changed, the other passes on the id it carries without a call.
 */
#include "Platform/Gnome/GnomeInputSources.h"

#include "Platform/InputFramework/DBusCalls.h"

namespace orvane::gnome {

namespace {
// The Shell answers from its JavaScript, slower than a framework's daemon
// while it is busy (starting, under load).
constexpr int kReadTimeoutMs = 1000;
} // namespace

// The signals are connected before the first call, so a change during that blocking call is still
// delivered. GetCurrentSource serves only as a probe here: its status counts, its value is
// dropped.
GnomeInputSources::GnomeInputSources(QDBusConnection bus, framework::LogFunction log)
    : FrameworkBackend(QStringLiteral("gnome"), std::move(log))
    , m_bus(std::move(bus))
{
    m_bus.connect(kShellService, kExtensionPath, kExtensionInterface, QStringLiteral("SourcesChanged"), this,
                  SLOT(onSourcesChanged()));
    m_bus.connect(kShellService, kExtensionPath, kExtensionInterface, QStringLiteral("CurrentSourceChanged"), this,
                  SLOT(onCurrentSourceChanged(QDBusMessage)));
    setReachable(framework::statusOf(call(QStringLiteral("GetCurrentSource"), {}, kReadTimeoutMs)) == 0);
}

GnomeInputSources::~GnomeInputSources() = default;

QDBusMessage GnomeInputSources::call(const QString& method, const QVariantList& args, int timeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kShellService, kExtensionPath, kExtensionInterface, method);
    message.setArguments(args);
    return framework::callBlocking(m_bus, message, timeoutMs);
}

// Loaded on first use and kept, so a load error is logged once and not retried. The reference
// points into m_registry and lives as long as this object.
const xkb::XkbRegistry& GnomeInputSources::registry()
{
    if (!m_registry) {
        QString error;
        m_registry = xkb::XkbRegistry::load(xkb::XkbRegistry::pathForRules(QStringLiteral("evdev")), &error);
        if (!error.isEmpty())
            log(QStringLiteral("gnome: %1").arg(error));
    }
    return *m_registry;
}

std::optional<QList<SourceRef>> GnomeInputSources::readSources()
{
    const QDBusMessage reply = call(QStringLiteral("GetSources"), {}, kReadTimeoutMs);
    if (framework::statusOf(reply) != 0) {
        setReachable(false);
        return std::nullopt;
    }
    const std::optional<QList<ShellSource>> sources = parseSources(framework::firstArgument(reply));
    // A malformed list is still an answer, so reachability stays as it was. nullopt means nothing
    // was read, unlike an empty list, which is a valid result.
    if (!sources) {
        log(QStringLiteral("gnome: a malformed list of sources from the Shell extension; ignored"));
        return std::nullopt;
    }
    setReachable(true);
    QList<SourceRef> out;
    for (const ShellSource& source : *sources)
        out.append(framework::makeSource(describe(source, registry())));
    return out;
}

SourceRef GnomeInputSources::currentSource()
{
    const QDBusMessage reply = call(QStringLiteral("GetCurrentSource"), {}, kReadTimeoutMs);
    if (framework::statusOf(reply) != 0) {
        setReachable(false);
        return nullptr;
    }
    setReachable(true);
    const std::optional<ShellSource> current = parseCurrentSource(framework::firstArgument(reply));
    if (!current || current->type.isEmpty())
        return nullptr;
    const QString id = sourceID(*current);
    observeCurrent(id);
    return knownOr(describe(*current, registry()));
}

std::int32_t GnomeInputSources::select(const SourceRef& source)
{
    // A source without an ID property gives an empty id, which shellSourceFor() refuses, so no
    // call is made for it.
    const QString id = stringProperty(source, SourceProperty::ID).value_or(QString());
    const std::optional<ShellSource> target = shellSourceFor(id);
    if (!target)
        return framework::kStatusBadSource;
    const QDBusMessage reply = call(QStringLiteral("ActivateSource"), {target->type, target->id}, framework::kSelectTimeoutMs);
    const std::int32_t status = framework::statusOf(reply);
    if (status != 0)
        return status;
    // False: the Shell has no such source (any more).
    return framework::firstArgument(reply).toBool() ? 0 : kNotApplied;
}

void GnomeInputSources::extensionChanged(bool answers)
{
    setReachable(answers);
    if (answers) {
        sourcesChanged();
        // Called for its effect: it reads the current source anew and passes its id to
        // observeCurrent().
        currentSource();
    }
}

void GnomeInputSources::onSourcesChanged()
{
    sourcesChanged();
}

void GnomeInputSources::onCurrentSourceChanged(const QDBusMessage& message)
{
    if (message.arguments().size() != 1)
        return;
    const std::optional<ShellSource> current = parseCurrentSource(message.arguments().first());
    // An empty type is passed on as an empty id, meaning no current source; a malformed signal
    // changes nothing.
    if (current)
        observeCurrent(current->type.isEmpty() ? QString() : sourceID(*current));
}

} // namespace orvane::gnome
