#include "Switching/SpotlightWatcher.h"

#include "Platform/Sim/SimPlatform.h"
#include "Support/StepWorkQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace orvane;
using namespace orvane::sim;
using namespace orvane::test;

namespace {

constexpr std::int32_t kLauncherPID = 50;

// The simulated window list, counting how often it is read.
class CountingWindows final : public WindowList {
public:
    explicit CountingWindows(WindowList& inner) : m_inner(inner) {}
    std::optional<QList<WindowInfo>> onScreenWindows() override
    {
        ++reads;
        return m_inner.onScreenWindows();
    }
    ChangeCount changeCount() override { return m_inner.changeCount(); }
    int reads = 0;

private:
    WindowList& m_inner;
};

// The simulated workspace, counting the launcher lookups: each is a tick
// that reached the main thread.
class CountingWorkspace final : public Workspace {
public:
    explicit CountingWorkspace(Workspace& inner) : m_inner(inner) {}
    QList<RunningApp> runningApplications(const QString& bundleID) override
    {
        ++lookups;
        return m_inner.runningApplications(bundleID);
    }
    bool addLaunchHandler(const QString& bundleID, LaunchHandler handler) override
    {
        return m_inner.addLaunchHandler(bundleID, std::move(handler));
    }
    std::optional<RunningApp> frontmostApplication() override { return m_inner.frontmostApplication(); }
    bool canObserveFrontApplication() override { return m_inner.canObserveFrontApplication(); }
    QList<RunningApp> runningApplications() override { return m_inner.runningApplications(); }
    void addActivationHandler(ActivationHandler handler) override { m_inner.addActivationHandler(std::move(handler)); }
    std::optional<QString> applicationLocation(const QString& id) override { return m_inner.applicationLocation(id); }
    bool activate(const RunningApp& app) override { return m_inner.activate(app); }
    void activateSelf() override { m_inner.activateSelf(); }
    void openApplication(const QString& location, OpenCompletion done) override
    {
        m_inner.openApplication(location, std::move(done));
    }
    bool openURL(const QUrl& url) override { return m_inner.openURL(url); }
    int lookups = 0;

private:
    Workspace& m_inner;
};

// The simulated scheduler, counting the poll's runs on the main thread.
class CountingScheduler final : public Scheduler {
public:
    explicit CountingScheduler(Scheduler& inner) : m_inner(inner) {}
    void post(Task task) override { m_inner.post(std::move(task)); }
    void postDelayed(double seconds, Task task) override { m_inner.postDelayed(seconds, std::move(task)); }
    void repeatWhenDue(double seconds, std::weak_ptr<const void> owner, std::function<bool()> due, Task task) override
    {
        m_inner.repeatWhenDue(seconds, std::move(owner), std::move(due), [this, task = std::move(task)] {
            ++mainRuns;
            task();
        });
    }
    int mainRuns = 0;

private:
    Scheduler& m_inner;
};

WindowInfo window(QVariant owner, QVariant alpha = {})
{
    return WindowInfo{std::move(owner), std::move(alpha)};
}

struct Watcher : ::testing::Test {
    Watcher()
    {
        auto stepping = std::make_unique<StepWorkQueue>();
        queue = stepping.get();
        watcher = std::make_unique<SpotlightWatcher>(sim.clock(), sim.scheduler(), workspace, windows,
                                                     std::move(stepping));
        watcher->onShow = [this] { events.push_back({true, sim.clock().elapsed()}); };
        watcher->onHide = [this] { events.push_back({false, sim.clock().elapsed()}); };
    }

    void launcherRuns(std::int32_t pid = kLauncherPID)
    {
        sim.addRunningApp(RunningApp{kSpotlightBundleID, QStringLiteral("Launcher"), pid, {}, {}});
    }
    void showLauncher(std::int32_t pid = kLauncherPID) { sim.setWindows(QList<WindowInfo>{window(pid, 1.0)}); }
    void hideLauncher() { sim.setWindows(QList<WindowInfo>{}); }

    // Moves time on, running each scan as soon as it was asked for.
    void advance(double seconds)
    {
        const double end = sim.clock().elapsed() + seconds;
        while (sim.clock().elapsed() + 1e-9 < end) {
            sim.advance(std::min(0.05, end - sim.clock().elapsed()));
            queue->runAll();
            sim.runDue();
        }
    }

    struct Event {
        bool shown;
        double at;
        bool operator==(const Event&) const = default;
    };

    SimPlatform sim;
    CountingWorkspace workspace{sim};
    CountingWindows windows{sim};
    StepWorkQueue* queue = nullptr;
    std::unique_ptr<SpotlightWatcher> watcher;
    std::vector<Event> events;
};

} // namespace

TEST(SpotlightWindow, OwnerMustMatchAndAlphaMustNotBeZero)
{
    struct Case {
        const char* name;
        WindowInfo window;
        bool visible;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"opaque window of the launcher", window(kLauncherPID, 1.0), true},
        {"no alpha entry", window(kLauncherPID), true},
        {"alpha is text", window(kLauncherPID, QStringLiteral("0")), true},
        {"half transparent", window(kLauncherPID, 0.5), true},
        {"alpha zero", window(kLauncherPID, 0.0), false},
        {"alpha zero as an integer", window(kLauncherPID, 0), false},
        {"alpha negative", window(kLauncherPID, -0.1), false},
        {"alpha not a number", window(kLauncherPID, nan), false},
        {"another process", window(kLauncherPID + 1, 1.0), false},
        {"no owner", window(QVariant(), 1.0), false},
        {"owner is text", window(QStringLiteral("50"), 1.0), false},
        {"owner is a boolean", window(true, 1.0), false},
        {"owner as a 64-bit number", window(qlonglong(kLauncherPID), 1.0), true},
        {"owner as a fraction", window(50.7, 1.0), true},
        {"owner far out of range", window(qulonglong(std::numeric_limits<qulonglong>::max()), 1.0), false},
        {"owner infinite", window(std::numeric_limits<double>::infinity(), 1.0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpotlightWatcher::isSpotlightVisible(kLauncherPID, c.window), c.visible) << c.name;
}

TEST_F(Watcher, LauncherNotRunningMeansNoScanAndNoCallbacks)
{
    sim.setWindows(QList<WindowInfo>{window(0, 1.0)}); // a window "owned" by pid 0 must not count
    watcher->start();
    advance(2.0);
    EXPECT_EQ(windows.reads, 0);
    EXPECT_EQ(queue->submitted(), 0) << "with nothing to scan the queue is not woken";
    EXPECT_FALSE(watcher->isChecking());
    EXPECT_FALSE(watcher->isVisible());
    EXPECT_TRUE(events.empty());
}

// Where the workspace reports launchers, ticks that could only find none
// again stop reaching the main thread; where it cannot, every tick looks.
// Either way a launcher is seen at the same tick.
TEST_F(Watcher, WithoutALauncherTicksReachTheMainThreadOnlyWhereLaunchesGoUnreported)
{
    for (const bool reported : {true, false}) {
        SCOPED_TRACE(reported ? "launches reported" : "launches not reported");
        SimPlatform sim;
        sim.setLaunchesObservable(reported);
        CountingWorkspace workspace{sim};
        SpotlightWatcher watcher(sim.clock(), sim.scheduler(), workspace, sim, std::make_unique<InlineWorkQueue>());
        std::vector<Event> events;
        watcher.onShow = [&] { events.push_back({true, sim.clock().elapsed()}); };
        watcher.onHide = [&] { events.push_back({false, sim.clock().elapsed()}); };
        watcher.start();

        sim.advance(1.05);
        EXPECT_EQ(workspace.lookups, reported ? 1 : 10);
        EXPECT_EQ(watcher.isQuiet(), reported);

        sim.addRunningApp(RunningApp{kSpotlightBundleID, QStringLiteral("Launcher"), kLauncherPID, {}, {}});
        sim.setWindows(QList<WindowInfo>{window(kLauncherPID, 1.0)});
        sim.advance(0.1);
        EXPECT_FALSE(watcher.isQuiet());

        // The launcher quits; once its pid is no longer trusted (five seconds
        // after the lookup at 1.1) the poll goes quiet again.
        sim.removeRunningApp(kLauncherPID);
        sim.setWindows(QList<WindowInfo>{});
        sim.advance(5.0);
        const int lookups = workspace.lookups;
        sim.advance(1.0);
        EXPECT_EQ(workspace.lookups - lookups, reported ? 0 : 10);
        EXPECT_EQ(events, (std::vector<Event>{{true, 1.1}, {false, 1.2}}));
    }
}

// A launcher reported while the watcher is telling of a hide (from inside
// the callback) is looked for at the next tick, not lost to the quiet poll.
TEST_F(Watcher, LauncherReportedFromInsideTheHideCallbackIsNotMissed)
{
    launcherRuns();
    showLauncher();
    watcher->onHide = [this] {
        events.push_back({false, sim.clock().elapsed()});
        launcherRuns(kLauncherPID + 1);
        showLauncher(kLauncherPID + 1);
    };
    watcher->start();
    advance(0.1);
    sim.removeRunningApp(kLauncherPID);
    advance(5.0); // the lookup at 5.1 finds no launcher and tells of the hide
    advance(0.1);
    EXPECT_EQ(events, (std::vector<Event>{{true, 0.1}, {false, 5.1}, {true, 5.2}}));
}

// A window list that keeps a change count spares the scans of an unchanged
// list, and the main thread those ticks, without changing a single answer or
// its moment: the same story gives the same events either way.
TEST(WatcherWithChangeCount, AnswersAsWhenEveryTickReadsTheList)
{
    struct Run {
        std::vector<std::pair<bool, double>> events;
        int reads = 0;
        int mainRuns = 0;
    };
    auto story = [](bool counted) {
        SimPlatform sim;
        sim.setWindowChangesObservable(counted);
        CountingScheduler scheduler{sim.scheduler()};
        CountingWindows windows{sim};
        SpotlightWatcher watcher(sim.clock(), scheduler, sim, windows, std::make_unique<InlineWorkQueue>());
        Run run;
        watcher.onShow = [&] { run.events.emplace_back(true, sim.clock().elapsed()); };
        watcher.onHide = [&] { run.events.emplace_back(false, sim.clock().elapsed()); };
        auto launcher = [&](std::int32_t pid) {
            sim.addRunningApp(RunningApp{kSpotlightBundleID, QStringLiteral("Launcher"), pid, {}, {}});
        };
        auto shows = [&](std::int32_t pid, double alpha) {
            sim.setWindows(QList<WindowInfo>{window(kLauncherPID + 7, 1.0), window(pid, alpha)});
        };
        watcher.start();
        sim.advance(0.25);
        launcher(kLauncherPID); // stays running, hidden, as a launcher daemon does
        sim.advance(2.0);
        shows(kLauncherPID, 1.0);
        sim.advance(0.5);
        shows(kLauncherPID, 0.0); // fully transparent
        sim.advance(3.0);
        shows(kLauncherPID, 0.5);
        sim.advance(0.3);
        sim.removeRunningApp(kLauncherPID); // quits; its window is left behind
        sim.advance(6.0);
        launcher(kLauncherPID + 1); // another launcher, over the same list
        sim.advance(1.0);
        shows(kLauncherPID + 1, 1.0);
        sim.advance(0.4);
        sim.setWindows(QList<WindowInfo>{});
        sim.advance(12.0);
        run.reads = windows.reads;
        run.mainRuns = scheduler.mainRuns;
        return run;
    };
    const Run everyTick = story(false);
    const Run counted = story(true);
    EXPECT_EQ(counted.events, everyTick.events);
    EXPECT_EQ(everyTick.events.size(), 6u);
    // About 250 ticks had a launcher to look for.
    EXPECT_GT(everyTick.reads, 200);
    EXPECT_LT(counted.reads, 12) << "one read per change of the list or of the launcher";
    EXPECT_LT(counted.mainRuns, 30) << "ticks reach the main thread for a change or a lookup due";
}

TEST_F(Watcher, LauncherThatQuitsWhileShownIsReportedHidden)
{
    launcherRuns();
    showLauncher();
    watcher->start();
    advance(0.1);
    sim.removeRunningApp(kLauncherPID); // its window stays in the list
    advance(5.1);
    // The pid found at 0.1 is trusted for five seconds; the lookup at 5.1
    // finds no launcher, so nothing can be on screen.
    EXPECT_EQ(events, (std::vector<Event>{{true, 0.1}, {false, 5.1}}));
}

TEST_F(Watcher, ShowAndHideAreSeenOnTheNextTick)
{
    launcherRuns();
    watcher->start();
    watcher->start(); // a second start adds no second timer
    advance(0.25);
    showLauncher();
    advance(0.3);
    hideLauncher();
    advance(0.2);
    EXPECT_EQ(events, (std::vector<Event>{{true, 0.3}, {false, 0.6}}));
    EXPECT_EQ(queue->submitted(), 7) << "one scan per tick, ten ticks a second";
}

TEST_F(Watcher, AlreadyVisibleAtStartIsReportedOnTheFirstScan)
{
    launcherRuns();
    showLauncher();
    watcher->start();
    advance(0.5);
    EXPECT_EQ(events, (std::vector<Event>{{true, 0.1}}));
}

TEST_F(Watcher, WindowListThatCannotAnswerMeansNotVisible)
{
    launcherRuns();
    showLauncher();
    watcher->start();
    advance(0.1);
    sim.setWindows(std::nullopt);
    advance(0.1);
    EXPECT_EQ(events, (std::vector<Event>{{true, 0.1}, {false, 0.2}}));
}

// A launcher the workspace reports is followed at once; where launches go
// unreported, a found process id is trusted for five seconds.
TEST(WatcherProcessLookup, FoundIdsAreTrustedForFiveSecondsUnlessALauncherIsReported)
{
    struct Case {
        const char* what;
        bool launchesReported;
        std::vector<bool> shownAfterRestart; // at 0.5, 5.3, 5.4
    };
    const Case cases[] = {
        {"reported", true, {true, true, true}},
        {"unreported", false, {false, false, true}},
    };
    for (const Case& c : cases) {
        SimPlatform sim;
        sim.setLaunchesObservable(c.launchesReported);
        auto stepping = std::make_unique<StepWorkQueue>();
        StepWorkQueue* queue = stepping.get();
        SpotlightWatcher watcher(sim.clock(), sim.scheduler(), sim, sim, std::move(stepping));
        const auto advance = [&](double seconds) {
            const double end = sim.clock().elapsed() + seconds;
            while (sim.clock().elapsed() + 1e-9 < end) {
                sim.advance(std::min(0.05, end - sim.clock().elapsed()));
                queue->runAll();
                sim.runDue();
            }
        };
        const auto launcher = [&](std::int32_t pid) {
            sim.addRunningApp(RunningApp{kSpotlightBundleID, QStringLiteral("Launcher"), pid, {}, {}});
            sim.setWindows(QList<WindowInfo>{window(pid, 1.0)});
        };
        watcher.start();
        advance(0.3);
        launcher(kLauncherPID); // starts between ticks: found on the very next one
        advance(0.1);
        ASSERT_TRUE(watcher.isVisible()) << c.what;

        // The launcher restarts under another pid (looked up last at 0.4).
        sim.removeRunningApp(kLauncherPID);
        launcher(kLauncherPID + 1);
        std::vector<bool> shown;
        advance(0.1);
        shown.push_back(watcher.isVisible());
        advance(4.8);
        shown.push_back(watcher.isVisible());
        advance(0.1);
        shown.push_back(watcher.isVisible());
        EXPECT_EQ(shown, c.shownAfterRestart) << c.what;
    }
}

TEST_F(Watcher, MissingLauncherIsLookedUpOnEachTickWhereLaunchesGoUnreported)
{
    sim.setLaunchesObservable(false);
    watcher->start();
    advance(1.0);
    const int before = workspace.lookups;
    advance(1.0);
    EXPECT_EQ(workspace.lookups - before, 10);
    launcherRuns();
    showLauncher();
    advance(0.1);
    EXPECT_EQ(events, (std::vector<Event>{{true, 2.1}}));
}

// With two launchers running, the window of either is the overlay, and the
// one started second counts from the moment it is reported.
TEST_F(Watcher, EveryRunningLauncherIsFollowed)
{
    watcher->start();
    launcherRuns(kLauncherPID);
    advance(0.5);
    launcherRuns(kLauncherPID + 1);
    showLauncher(kLauncherPID + 1);
    advance(0.1);
    EXPECT_EQ(events, (std::vector<Event>{{true, 0.6}}));
    hideLauncher();
    advance(0.1);
    showLauncher(kLauncherPID);
    advance(0.1);
    EXPECT_EQ(events, (std::vector<Event>{{true, 0.6}, {false, 0.7}, {true, 0.8}}));
    // Neither claims a window of some third process.
    sim.setWindows(QList<WindowInfo>{window(kLauncherPID + 2, 1.0)});
    advance(0.1);
    EXPECT_EQ(events.back(), (Event{false, 0.9}));
}

TEST_F(Watcher, TicksWhileAScanRunsAreSkipped)
{
    launcherRuns();
    showLauncher();
    watcher->start();
    sim.advance(0.35); // ticks at 0.1, 0.2 and 0.3; the first scan never finishes
    EXPECT_EQ(queue->submitted(), 1);
    EXPECT_TRUE(watcher->isChecking());
    queue->runAll();
    sim.runDue();
    EXPECT_FALSE(watcher->isChecking());
    EXPECT_EQ(events, (std::vector<Event>{{true, 0.35}}));
    sim.advance(0.05);
    EXPECT_EQ(queue->submitted(), 2) << "the tick after the scan finished starts the next";
}

TEST_F(Watcher, ResultArrivingAfterTheWatcherIsGoneIsDropped)
{
    launcherRuns();
    showLauncher();
    watcher->start();
    sim.advance(0.1);
    queue->runAll(); // the result is now posted, not yet delivered
    queue = nullptr; // goes with the watcher
    watcher.reset();
    sim.advance(1.0);
    EXPECT_TRUE(events.empty());
}
