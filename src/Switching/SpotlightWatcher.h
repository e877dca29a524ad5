#pragma once

#include "Platform/Platform.h"
#include "Platform/WorkQueue.h"

#include <QDateTime>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace orvane {

// The launcher overlay's application id. The desktop backend reports the
// processes of known launchers under this id.
inline const QString kSpotlightBundleID = QString::fromLatin1(kLauncherOverlayBundleID);

// Watches whether a window of the launcher overlay is on screen, ten times a
// second, and calls back on the main thread when that changes. The window
// list is read on the watcher's own queue; at most one scan is in flight, so
// a slow scan makes the poll skip ticks instead of piling them up.
//
// Ticks that could not change the answer do not reach the main thread:
// - where the workspace tells when a launcher starts, a tick that found no
//   launcher running marks the poll quiet until the workspace reports one;
// - where the window list keeps a change count, a tick for the same launcher
//   process over an unchanged list keeps the last answer, and the poll wakes
//   the main thread only for a changed list or once the process ids are due to
//   be looked up again.
// Either way the answers and their timing are those of a poll that looks
// every time.
class SpotlightWatcher : NonCopyable {
public:
    static constexpr double kPollInterval = 0.1;
    static constexpr double kPIDCacheSeconds = 5.0;
    static inline const QString kQueueLabel = QStringLiteral("Orvane.SpotlightWatcher");

    // `queue` runs the scans; its jobs return through the platform's scheduler.
    SpotlightWatcher(Platform platform, std::unique_ptr<WorkQueue> queue);
    SpotlightWatcher(Clock& clock, Scheduler& scheduler, Workspace& workspace, WindowList& windows,
                     std::unique_ptr<WorkQueue> queue);
    ~SpotlightWatcher();

    std::function<void()> onShow;
    std::function<void()> onHide;

    // Starts the poll; later calls do nothing. The poll never stops.
    void start();

    bool isVisible() const { return m_isVisible; }
    bool isChecking() const { return m_isChecking; }
    // Whether ticks pass by without reaching the main thread until a
    // launcher is reported.
    bool isQuiet() const { return m_gate->quiet.load(); }

    // Whether one window counts as the overlay of process `pid`: its owner
    // is that process, and it is not fully transparent.
    static bool isSpotlightVisible(std::int32_t pid, const WindowInfo& window);

private:
    static constexpr std::uint64_t kNeverScanned = ~std::uint64_t{0};

    // What the poll asks before it wakes the main thread, shared with it:
    // it may ask on a thread of its own, and after the watcher is gone.
    struct Gate {
        std::atomic<bool> quiet{false};
        // The workspace reported a launcher since the processes were looked up.
        std::atomic<bool> launcherReported{false};
        std::atomic<std::uint64_t> ticks{0};
        // The tick from which the cached process id is looked up again.
        std::atomic<std::uint64_t> lookupAtTick{0};
        // The list's change count when the last finished scan began.
        std::atomic<std::uint64_t> scannedAt{kNeverScanned};
        WindowList::ChangeCount changes; // null: every tick reads the list
        bool due();
    };

    void check();
    // Every launcher process now running; empty when none is.
    QList<std::int32_t> spotlightProcessIDs();
    void finishScan(const QList<std::int32_t>& pids, std::uint64_t changeCount, bool visible);
    void finishCheck(bool visible);

    Clock& m_clock;
    Scheduler& m_scheduler;
    Workspace& m_workspace;
    WindowList& m_windows;
    std::unique_ptr<WorkQueue> m_queue;
    bool m_timerStarted = false;
    bool m_isVisible = false;
    bool m_isChecking = false;
    std::shared_ptr<Gate> m_gate;
    bool m_launchesReported = false;
    QList<std::int32_t> m_scannedPIDs;
    QList<std::int32_t> m_spotlightPIDs;
    QDateTime m_lastPIDRefresh = distantPast();
    // Ticks and scan results hold this weakly and do nothing once it is gone.
    std::shared_ptr<SpotlightWatcher*> m_self;
};

} // namespace orvane
