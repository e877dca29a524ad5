/*
 * Presents the input methods of fcitx5's current group as selectable sources over D-Bus. The
 * service watch drives daemonAppeared and daemonVanished, which flip m_present and start or stop
 * two timers: poll reports the current method, and checkGroup looks for a group whose items differ
 * from m_groupItems. readSources records that list and joins it with the details from
 * AvailableInputMethods. The timers go through callAsync and do not wait for the answer, while
 * currentSource, select and readSources use call, which hands back the reply itself.
 */
#include "Platform/Fcitx5/Fcitx5InputSources.h"

#include "Platform/InputFramework/DBusCalls.h"
#include "Platform/InputFramework/Languages.h"

#include <QDBusError>
#include <QDBusPendingCallWatcher>

namespace orvane::fcitx5 {

namespace {
const QString kService = QStringLiteral("org.fcitx.Fcitx5");
const QString kPath = QStringLiteral("/controller");
const QString kInterface = QStringLiteral("org.fcitx.Fcitx.Controller1");
const QString kKeyboardPrefix = QStringLiteral("keyboard-");

// A missing column and one of another type both give an empty string, so callers need a single
// test.
QString textAt(const QVariantList& row, int index)
{
    return index < row.size() && row[index].typeId() == QMetaType::QString ? row[index].toString() : QString();
}
} // namespace

framework::SourceDescription describe(const QString& id, const std::optional<InputMethodInfo>& info)
{
    framework::SourceDescription d;
    // The prefix marks the id as belonging to this backend; select relies on it to get the fcitx5
    // name back.
    d.id = kSourcePrefix + id;
    if (info) {
        d.name = info->name;
        d.languages = framework::languageTags(info->languageCode);
    }
    d.isInputMethod = !id.startsWith(kKeyboardPrefix);
    if (!d.isInputMethod) {
        // Layout names hold no "-"; what follows the first one is the variant.
        const QString spec = id.mid(kKeyboardPrefix.size());
        // "keyboard-us-intl" leaves "us-intl" with the dash at 2, so layout "us" and variant
        // "intl"; "keyboard-us" has no dash left, so the whole rest is the layout and the variant
        // is empty.
        const qsizetype dash = spec.indexOf(QLatin1Char('-'));
        d.asciiCapable = framework::layoutTypesLatinLetters(spec.left(dash < 0 ? spec.size() : dash),
                                                           dash < 0 ? QString() : spec.mid(dash + 1));
    }
    return d;
}

QHash<QString, InputMethodInfo> parseAvailable(const QVariant& value)
{
    QHash<QString, InputMethodInfo> out;
    for (const QVariantList& row : framework::structRows(value)) {
        const QString id = textAt(row, 0);
        // The language code sits at index 5, so a row with fewer than six columns is dropped
        // whole.
        if (row.size() < 6 || id.isEmpty())
            continue;
        out.insert(id, InputMethodInfo{textAt(row, 1), textAt(row, 5)});
    }
    return out;
}

// Keeps the group's order and the first of any duplicates, so two results can be compared directly
// to detect a change.
QStringList parseGroupItems(const QVariant& value)
{
    QStringList out;
    for (const QVariantList& row : framework::structRows(value)) {
        const QString id = textAt(row, 0);
        if (!id.isEmpty() && !out.contains(id))
            out.append(id);
    }
    return out;
}

Fcitx5InputSources::Fcitx5InputSources(framework::LogFunction log, QDBusConnection bus, QObject* parent)
    : FrameworkBackend(QStringLiteral("fcitx5"), std::move(log), parent)
    , m_bus(std::move(bus))
{
    m_poll.setInterval(kPollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
    m_groupCheck.setInterval(kGroupCheckIntervalMs);
    connect(&m_groupCheck, &QTimer::timeout, this, [this] { checkGroup(); });
    if (!m_bus.isConnected())
        return;
    watchService(kService, m_bus, [this] { daemonAppeared(); }, [this] { daemonVanished(); });
    // Qt follows the owner of the name for this match; it never calls the
    // service itself.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("InputMethodGroupsChanged"), this,
                  SLOT(onGroupsChanged()));
    // Picks up a daemon that already owns the name; asked once the watch and the signal match are
    // in place.
    if (isRunning(m_bus))
        daemonAppeared();
}

Fcitx5InputSources::~Fcitx5InputSources() = default;

bool Fcitx5InputSources::isRunning(const QDBusConnection& bus)
{
    return framework::nameHasOwner(bus, kService);
}

void Fcitx5InputSources::daemonAppeared()
{
    // Must come first: call and callAsync both refuse to send while this is false, so the poll
    // below would do nothing.
    m_present = true;
    setReachable(true);
    sourcesChanged();
    poll();
    m_poll.start();
    m_groupCheck.start();
}

void Fcitx5InputSources::daemonVanished()
{
    m_present = false;
    m_poll.stop();
    m_groupCheck.stop();
    setReachable(false);
}

QDBusMessage Fcitx5InputSources::message(const QString& method, const QVariantList& args) const
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    m.setArguments(args);
    // Without this the bus could launch fcitx5 merely because it was asked a question.
    m.setAutoStartService(false);
    return m;
}

QDBusMessage Fcitx5InputSources::call(const QString& method, const QVariantList& args, Wait wait)
{
    const QDBusMessage m = message(method, args);
    // Absence is returned as an ordinary D-Bus error, so callers handle it on the same path as a
    // failed call.
    if (!m_present)
        return m.createErrorReply(QDBusError::ServiceUnknown, QStringLiteral("fcitx5 is not running"));
    return request(m_bus, m, wait);
}

QDBusMessage Fcitx5InputSources::livenessProbe() const
{
    return message(QStringLiteral("CurrentInputMethod"), {});
}

// Allows one outstanding request per flag; a call made while the flag is set is dropped, not
// queued. The flag is captured by reference and written when the reply arrives, so it must be a
// member, not a local.
void Fcitx5InputSources::callAsync(const QString& method, const QVariantList& args, bool& inFlight,
                                   std::function<void(const QDBusMessage&)> done)
{
    if (!m_present || inFlight)
        return;
    inFlight = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message(method, args), framework::kQueryTimeoutMs),
                                                this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, &inFlight, done = std::move(done)](QDBusPendingCallWatcher* w) {
                // Cleared before done runs, which lets checkGroup send its second request under
                // the same flag.
                inFlight = false;
                const QDBusMessage reply = w->reply();
                w->deleteLater();
                // A reply that arrives after the daemon has gone is discarded.
                if (m_present)
                    done(reply);
            });
}

void Fcitx5InputSources::poll()
{
    callAsync(QStringLiteral("CurrentInputMethod"), {}, m_pollInFlight, [this](const QDBusMessage& reply) {
        const QVariant im = framework::firstArgument(reply);
        // An empty name is passed on without the prefix, so it stays recognisable as "no current
        // method". Error replies and other types report nothing.
        if (im.typeId() == QMetaType::QString)
            observeCurrent(im.toString().isEmpty() ? QString() : kSourcePrefix + im.toString());
    });
}

void Fcitx5InputSources::checkGroup()
{
    callAsync(QStringLiteral("CurrentInputMethodGroup"), {}, m_groupCheckInFlight, [this](const QDBusMessage& reply) {
        const QVariant group = framework::firstArgument(reply);
        if (group.typeId() != QMetaType::QString)
            return;
        callAsync(QStringLiteral("InputMethodGroupInfo"), {group}, m_groupCheckInFlight,
                  [this](const QDBusMessage& info) {
                      if (info.type() != QDBusMessage::ReplyMessage || info.arguments().size() < 2)
                          return;
                      // Order counts: "keyboard-us", "pinyin" against a stored "pinyin",
                      // "keyboard-us" is a change.
                      if (parseGroupItems(info.arguments().at(1)) != m_groupItems)
                          sourcesChanged();
                  });
    });
}

SourceRef Fcitx5InputSources::currentSource()
{
    const QVariant im = framework::firstArgument(call(QStringLiteral("CurrentInputMethod")));
    // Empty while no input context has focus.
    if (im.typeId() != QMetaType::QString || im.toString().isEmpty())
        return nullptr;
    const QString id = im.toString();
    observeCurrent(kSourcePrefix + id);
    // Built from the id alone, so it carries no name or languages.
    const framework::SourceDescription fallback = describe(id, std::nullopt);
    return knownOr(fallback);
}

std::int32_t Fcitx5InputSources::select(const SourceRef& source)
{
    // Checked before the daemon's presence, so a source of another backend is a bad source even
    // while fcitx5 is down.
    const std::optional<QString> im = framework::localName(source, kSourcePrefix);
    if (!im)
        return framework::kStatusBadSource;
    if (!m_present)
        return framework::kStatusUnreachable;
    return framework::statusOf(call(QStringLiteral("SetCurrentIM"), {*im}, Wait::Selection));
}

// nullopt means the daemon could not be read, which stays distinct from an empty list for a group
// without items.
std::optional<QList<SourceRef>> Fcitx5InputSources::readSources()
{
    const QVariant group = framework::firstArgument(call(QStringLiteral("CurrentInputMethodGroup")));
    if (group.typeId() != QMetaType::QString)
        return std::nullopt;
    const QDBusMessage info = call(QStringLiteral("InputMethodGroupInfo"), {group});
    if (info.type() != QDBusMessage::ReplyMessage || info.arguments().size() < 2)
        return std::nullopt;
    const QStringList items = parseGroupItems(info.arguments().at(1));
    m_groupItems = items;
    const QDBusMessage available = call(QStringLiteral("AvailableInputMethods"));
    if (available.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    const QHash<QString, InputMethodInfo> known = parseAvailable(framework::firstArgument(available));
    QList<SourceRef> out;
    for (const QString& id : items) {
        const auto it = known.constFind(id);
        // An item without details still becomes a source, only unnamed, so the result keeps the
        // group's length and order.
        out.append(framework::makeSource(describe(id, it == known.constEnd() ? std::nullopt
                                                                              : std::optional(*it))));
    }
    return out;
}

void Fcitx5InputSources::onGroupsChanged()
{
    sourcesChanged();
}

} // namespace orvane::fcitx5
