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
// Where the workspace tells when a launcher starts, a tick that found no
// launcher running marks the poll quiet, and quiet ticks do not reach the
// main thread until the workspace reports a launcher. They would have looked
// up the launcher, found none and changed nothing.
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
    // Whether ticks are passing by without reaching the main thread.
    bool isQuiet() const { return m_quiet->load(); }

    // Whether one window counts as the overlay of process `pid`: its owner
    // is that process, and it is not fully transparent.
    static bool isSpotlightVisible(std::int32_t pid, const WindowInfo& window);

private:
    void check();
    std::int32_t spotlightProcessID();
    void finishCheck(bool visible);

    Clock& m_clock;
    Scheduler& m_scheduler;
    Workspace& m_workspace;
    WindowList& m_windows;
    std::unique_ptr<WorkQueue> m_queue;
    bool m_timerStarted = false;
    bool m_isVisible = false;
    bool m_isChecking = false;
    // Shared with the poll, which may read it on a thread of its own.
    std::shared_ptr<std::atomic<bool>> m_quiet = std::make_shared<std::atomic<bool>>(false);
    bool m_launchesReported = false;
    std::int32_t m_spotlightPID = 0;
    QDateTime m_lastPIDRefresh = distantPast();
    // Ticks and scan results hold this weakly and do nothing once it is gone.
    std::shared_ptr<SpotlightWatcher*> m_self;
};

} // namespace orvane
