/*
 * Turns the activation of an application into the selection of the input source its rule names. An
 * activation that passes the checks is recorded, selected through the engine and judged by reading
 * the catalog back; a mismatch queues one repair on the scheduler. The generation number ties that
 * repair to its activation, so a newer switch voids it. The recorded bundle, target and time let
 * isExpectedChange() match a source change to the last switch.
 */
#include "Switching/SwitchCoordinator.h"

#include "Switching/SecureInput.h"

namespace orvane {

namespace {
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

SwitchCoordinator::SwitchCoordinator(InputSourceCatalog& catalog, RuleStore& store,
                                     std::unique_ptr<SwitchEngine> engine, Logger& logger, Platform platform)
    : m_catalog(catalog)
    , m_store(store)
    , m_engine(std::move(engine))
    , m_logger(logger)
    , m_platform(platform)
    , m_self(std::make_shared<SwitchCoordinator*>(this))
{
}

SwitchCoordinator::~SwitchCoordinator() = default;

QString SwitchCoordinator::currentID() const
{
    // Without a current source the readback is "?", which then counts as a mismatch with the
    // target.
    const std::optional<SourceInfo> current = m_catalog.current();
    return current ? current->id : QStringLiteral("?");
}

void SwitchCoordinator::handleActivation(const QString& bundleID, const std::optional<QString>& appName,
                                         const std::optional<QString>& ownBundleID)
{
    // The early returns from here on leave m_generation alone, so a repair already pending stays
    // due and checks the frontmost application itself.
    if (!m_store.config().enabled)
        return;
    if (ownBundleID && *ownBundleID == bundleID)
        return;
    const QString name = appName.value_or(bundleID);
    if (SecureInput::isEnabled(m_platform.secureInput)) {
        m_logger.log(QStringLiteral("skip secureInput %1 [%2]").arg(name, bundleID));
        return;
    }
    const std::optional<QString> target = m_store.effectiveTargetID(bundleID);
    if (!target)
        return;
    const std::optional<SourceInfo> source = m_catalog.find(*target);
    if (!source) {
        m_logger.log(QStringLiteral("missing source %1 for %2").arg(*target, bundleID));
        return;
    }

    ++m_generation;
    const std::uint64_t generation = m_generation;
    const QDateTime startedAt = m_platform.clock.now();
    // Recorded before select(), so isExpectedChange() already matches while that call runs.
    m_lastBundle = bundleID;
    m_lastTarget = *target;
    m_lastAt = startedAt;

    const QString before = currentID();
    const std::int32_t status = m_engine->select(source->ref);
    const QString readback = currentID();
    // The status does not count here: a status of 0 with the old source still read back gives
    // ok=false and a repair.
    const bool ok = readback == *target;
    m_logger.log(QStringLiteral("switch %1 [%2] %3 -> %4 status=%5 readback=%6 ok=%7")
                     .arg(name, bundleID, before, *target, QString::number(status), readback, boolText(ok)));
    // The generation was copied before this callback, so if it leads to another switch, the repair
    // queued below is already outdated.
    if (onSwitch)
        onSwitch(SwitchRecord{startedAt, bundleID, name, before, *target, status, ok, false});
    if (ok)
        return;

    std::weak_ptr<SwitchCoordinator*> weak = m_self;
    const QString targetID = *target;
    m_platform.scheduler.postDelayed(kRepairDelay, [weak, generation, bundleID, targetID, name] {
        if (const auto self = weak.lock())
            (*self)->repair(generation, bundleID, targetID, name);
    });
}

void SwitchCoordinator::repair(std::uint64_t generation, const QString& bundleID, const QString& target,
                               const QString& appName)
{
    // If activation 5 fails and activation 6 switches within the delay, the repair carrying 5
    // finds 6 here and stops.
    if (generation != m_generation)
        return;
    const std::optional<RunningApp> front = m_platform.workspace.frontmostApplication();
    if (!front || !front->bundleID || *front->bundleID != bundleID) {
        m_logger.log(QStringLiteral("repair cancelled: frontmost changed"));
        return;
    }
    const std::optional<SourceInfo> current = m_catalog.current();
    if (current && current->id == target)
        return; // the first switch took effect late
    // Looked up afresh, because the source may have left the catalog during the delay.
    const std::optional<SourceInfo> source = m_catalog.find(target);
    if (!source)
        return;
    const QString before = current ? current->id : QStringLiteral("?");
    const std::int32_t status = m_engine->select(source->ref);
    const QString readback = currentID();
    const bool ok = readback == target;
    m_logger.log(QStringLiteral("repair [%1] status=%2 readback=%3 ok=%4")
                     .arg(bundleID, QString::number(status), readback, boolText(ok)));
    // A second record for the same activation; whatever its result, no further repair is queued.
    if (onSwitch)
        onSwitch(SwitchRecord{m_platform.clock.now(), bundleID, appName, before, target, status, ok, false});
}

bool SwitchCoordinator::isExpectedChange(const QString& bundleID, const QString& sourceID, double within) const
{
    if (!m_lastBundle || *m_lastBundle != bundleID)
        return false;
    if (!m_lastTarget || *m_lastTarget != sourceID)
        return false;
    // The bound is inclusive and counts from the activation, since a repair does not renew
    // m_lastAt.
    return secondsBetween(m_lastAt, m_platform.clock.now()) <= within;
}

} // namespace orvane
