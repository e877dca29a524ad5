#include "Switching/SpotlightWatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {

namespace {

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false; // text, booleans, lists: not a number
    }
}

// The owner as a whole number, cut toward zero as an integer reading of any
// number is; nothing when it is not a number or cannot be a process id.
std::optional<std::int64_t> ownerPID(const QVariant& value)
{
    if (!isNumber(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::fabs(number) > 4.0e9)
            return std::nullopt;
        return static_cast<std::int64_t>(std::trunc(number));
    }
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
        if (value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
    }
    return value.toLongLong();
}

} // namespace

SpotlightWatcher::SpotlightWatcher(Platform platform, std::unique_ptr<WorkQueue> queue)
    : SpotlightWatcher(platform.clock, platform.scheduler, platform.workspace, platform.windows, std::move(queue))
{
}

SpotlightWatcher::SpotlightWatcher(Clock& clock, Scheduler& scheduler, Workspace& workspace, WindowList& windows,
                                   std::unique_ptr<WorkQueue> queue)
    : m_clock(clock)
    , m_scheduler(scheduler)
    , m_workspace(workspace)
    , m_windows(windows)
    , m_queue(std::move(queue))
    , m_gate(std::make_shared<Gate>())
    , m_self(std::make_shared<SpotlightWatcher*>(this))
{
}

SpotlightWatcher::~SpotlightWatcher()
{
    // Results still on their way find the watcher gone.
    m_self.reset();
    m_queue.reset();
}

void SpotlightWatcher::start()
{
    if (m_timerStarted)
        return;
    m_timerStarted = true;
    // The poll ends with the watcher; the workspace's reports touch only the
    // gate, which may outlive it.
    std::weak_ptr<SpotlightWatcher*> weak = m_self;
    m_launchesReported = m_workspace.addLaunchHandler(kSpotlightBundleID, [gate = m_gate] {
        gate->launcherReported.store(true);
        gate->quiet.store(false);
        gate->scannedAt.store(kNeverScanned);
    });
    m_gate->changes = m_windows.changeCount();
    m_scheduler.repeatWhenDue(
        kPollInterval, weak, [gate = m_gate] { return gate->due(); },
        [weak] {
            if (const auto self = weak.lock())
                (*self)->check();
        });
}

bool SpotlightWatcher::Gate::due()
{
    const std::uint64_t tick = ticks.fetch_add(1) + 1;
    if (quiet.load())
        return false;
    if (!changes)
        return true;
    return changes->load() != scannedAt.load() || tick >= lookupAtTick.load();
}

void SpotlightWatcher::check()
{
    if (m_isChecking)
        return;
    m_isChecking = true;
    const QList<std::int32_t> pids = spotlightProcessIDs();
    // Without a launcher process nothing can be on screen. Answering here
    // spares the queue's thread and the main loop a wake-up ten times a
    // second while no launcher runs, which is most of the time.
    if (pids.isEmpty()) {
        // Until the workspace reports a launcher every tick would end here,
        // with nothing changed. Marked before the callbacks, so that a
        // launcher reported from inside one is not missed.
        if (m_launchesReported)
            m_gate->quiet.store(true);
        m_gate->scannedAt.store(kNeverScanned);
        finishCheck(false);
        return;
    }
    const WindowList::ChangeCount& changes = m_gate->changes;
    if (changes && pids == m_scannedPIDs && changes->load() == m_gate->scannedAt.load()) {
        // The same processes over the same list: the same answer.
        finishCheck(m_isVisible);
        return;
    }
    const std::uint64_t changeCount = changes ? changes->load() : 0;
    std::weak_ptr<SpotlightWatcher*> weak = m_self;
    WindowList& windows = m_windows;
    Scheduler& scheduler = m_scheduler;
    // The job touches no watcher state: only the window list, then the
    // scheduler to bring its answer back to the main thread.
    m_queue->async([weak, pids, changeCount, &windows, &scheduler] {
        bool visible = false;
        if (const std::optional<QList<WindowInfo>> list = windows.onScreenWindows()) {
            for (const WindowInfo& window : *list) {
                visible = std::any_of(pids.begin(), pids.end(),
                                      [&](std::int32_t pid) { return isSpotlightVisible(pid, window); });
                if (visible)
                    break;
            }
        }
        scheduler.post([weak, pids, changeCount, visible] {
            if (const auto self = weak.lock())
                (*self)->finishScan(pids, changeCount, visible);
        });
    });
}

void SpotlightWatcher::finishScan(const QList<std::int32_t>& pids, std::uint64_t changeCount, bool visible)
{
    m_scannedPIDs = pids;
    m_gate->scannedAt.store(changeCount);
    finishCheck(visible);
}

void SpotlightWatcher::finishCheck(bool visible)
{
    m_isChecking = false;
    if (visible == m_isVisible)
        return;
    m_isVisible = visible;
    const std::function<void()>& callback = visible ? onShow : onHide;
    if (callback)
        callback();
}

QList<std::int32_t> SpotlightWatcher::spotlightProcessIDs()
{
    const QDateTime now = m_clock.now();
    // A launcher the workspace has just reported is followed at once, not
    // when the cached answer runs out.
    const bool reported = m_gate->launcherReported.exchange(false);
    if (!reported && !m_spotlightPIDs.isEmpty() && secondsBetween(m_lastPIDRefresh, now) < kPIDCacheSeconds)
        return m_spotlightPIDs;
    // Every launcher process: with two running (a dock's search and rofi,
    // say), either one's window is the overlay.
    m_spotlightPIDs.clear();
    for (const RunningApp& app : m_workspace.runningApplications(kSpotlightBundleID)) {
        if (app.pid != 0 && !m_spotlightPIDs.contains(app.pid))
            m_spotlightPIDs.append(app.pid);
    }
    m_lastPIDRefresh = now;
    // Ticks come every kPollInterval; the first one at or after the cache's
    // end looks the process up again, as when every tick asks.
    const auto ticksCached = static_cast<std::uint64_t>(std::lround(kPIDCacheSeconds / kPollInterval));
    m_gate->lookupAtTick.store(m_gate->ticks.load() + ticksCached);
    return m_spotlightPIDs;
}

bool SpotlightWatcher::isSpotlightVisible(std::int32_t pid, const WindowInfo& window)
{
    const std::optional<std::int64_t> owner = ownerPID(window.ownerPID);
    if (!owner || *owner != pid)
        return false;
    // No opacity, or one that is not a number, means an opaque window.
    return !isNumber(window.alpha) || window.alpha.toDouble() > 0;
}

} // namespace orvane
