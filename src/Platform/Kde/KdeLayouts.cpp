/*
 * Presents KWin's keyboard layouts to the CompositorLayouts base class through blocking D-Bus
 * calls. The constructor subscribes to KWin's signals and watches the service before it asks
 * whether the service is there now, so a start in between is not missed. After that the signals
 * and the watcher only report that something changed or whether the service can be reached.
 */
#include "Platform/Kde/KdeLayouts.h"

#include "Platform/InputFramework/DBusCalls.h"
#include "Platform/Kde/KWinReports.h"

#include <QDBusMessage>

namespace orvane::kde {

namespace {

const QString kService = QStringLiteral("org.kde.keyboard");
const QString kPath = QStringLiteral("/Layouts");
const QString kInterface = QStringLiteral("org.kde.KeyboardLayouts");

} // namespace

KdeLayouts::KdeLayouts(QDBusConnection bus, framework::LogFunction log)
    : CompositorLayouts(QStringLiteral("kde"), std::move(log))
    , m_bus(std::move(bus))
{
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("layoutChanged"), this, SLOT(layoutChanged(uint)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("layoutListChanged"), this, SLOT(layoutListChanged()));
    // With a single layout KWin offers no layout service; it appears when a
    // second layout is set up.
    watchService(kService, m_bus, [this] { layoutListChanged(); }, [this] { setReachable(false); });
    setReachable(framework::nameHasOwner(m_bus, kService));
}

KdeLayouts::~KdeLayouts() = default;

std::optional<QList<wayland::LayoutCode>> KdeLayouts::readLayouts()
{
    // No service is a normal state and gives an empty list; a call that fails gives nothing, so
    // the two stay distinct.
    if (!framework::nameHasOwner(m_bus, kService))
        return QList<wayland::LayoutCode>();
    const QDBusMessage reply = framework::callBlocking(
        m_bus, QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("getLayoutsList")),
        framework::kQueryTimeoutMs);
    if (framework::statusOf(reply) != 0)
        return std::nullopt;
    return parseLayoutsList(framework::firstArgument(reply), registry());
}

std::optional<int> KdeLayouts::readCurrent()
{
    const QDBusMessage reply = framework::callBlocking(
        m_bus, QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("getLayout")),
        framework::kQueryTimeoutMs);
    bool ok = false;
    const uint index = framework::firstArgument(reply).toUInt(&ok);
    // An error reply or an argument that is no number gives nothing. The upper bound also ensures
    // that the cast to int keeps the value.
    if (framework::statusOf(reply) != 0 || !ok || index > 1024)
        return std::nullopt;
    return static_cast<int>(index);
}

bool KdeLayouts::switchTo(int index)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("setLayout"));
    // D-Bus matches a method by its argument types, so the index has to travel as an unsigned
    // number; a plain int would give the call another signature.
    message << static_cast<uint>(index);
    const QDBusMessage reply = framework::callBlocking(m_bus, message, framework::kSelectTimeoutMs);
    // A delivered call is not yet a switch: KWin's own answer must be true as well.
    return framework::statusOf(reply) == 0 && framework::firstArgument(reply).toBool();
}

void KdeLayouts::layoutChanged(uint)
{
    noticeCurrentChange();
}

void KdeLayouts::layoutListChanged()
{
    // This also runs when the service appears, so the source is marked reachable before its
    // layouts and the current one are announced as changed.
    setReachable(true);
    sourcesChanged();
    noticeCurrentChange();
}

} // namespace orvane::kde
