// Real daemons, one private session bus for the whole run:
//   cmake --preset release && cmake --build --preset release --target framework_bench
//   build/release/bench/framework_bench
// Latency counters are per activation (p50, p99 in milliseconds); the idle
// benchmarks report this process's CPU share over a quiet period, and the
// daemon's, since a poll costs it too.

#include "Activation/KerrowEngine.h"
#include "Core/InputSourceCatalog.h"
#include "Core/Logger.h"
#include "Core/RuleStore.h"
#include "Platform/Fcitx5/Fcitx5InputSources.h"
#include "Platform/IBus/IBusInputSources.h"
#include "Platform/InputFramework/FrameworkTextServices.h"
#include "Platform/MainLoop.h"
#include "Platform/Sim/SimPlatform.h"
#include "Support/RealDaemons.h"
#include "Switching/SwitchCoordinator.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString TERM = QStringLiteral("org.gnome.Terminal");
const QString CHAT = QStringLiteral("org.example.Chat");

struct Session {
    QTemporaryDir home;
    PrivateSessionBus bus;
    bool ok = false;
    Session()
    {
        ensureCoreApp();
        ok = home.isValid() && bus.start();
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        qputenv("GSETTINGS_BACKEND", "keyfile");
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "IBUS_ADDRESS", "IBUS_ADDRESS_FILE"})
            qunsetenv(name);
    }
};

Session& session()
{
    static Session s;
    return s;
}

double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// utime + stime of another process, in seconds.
double processCpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields[11].toLongLong() + fields[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// The switching stack over one backend, the front application simulated.
struct Stack {
    sim::SimPlatform sim;
    SystemClock clock;
    MainLoopScheduler scheduler;
    Logger logger{clock, QStringLiteral("/dev/null"), nullptr};
    std::unique_ptr<InputSourceCatalog> catalog;
    std::unique_ptr<RuleStore> store;
    std::unique_ptr<SwitchCoordinator> coordinator;
    // The application's engine: the activation library, whose port requests
    // the framework answers for the focused application (this process).
    framework::FrameworkTextServices textServices;

    Stack(TextInputSources& sources, const QString& english, const QString& native)
        : textServices(sources, [] { return std::optional<pid_t>(::getpid()); })
    {
        privateservices::install(textServices);
        const Platform platform = simWithRealSources(sim, clock, scheduler, sources);
        catalog = std::make_unique<InputSourceCatalog>(sources, sim);
        AppConfig config;
        config.rules[TERM] = english;
        config.rules[CHAT] = native;
        store = std::make_unique<RuleStore>(*catalog, logger, config);
        coordinator = std::make_unique<SwitchCoordinator>(*catalog, *store, std::make_unique<KerrowEngine>(),
                                                          logger, platform);
    }

    ~Stack() { privateservices::uninstall(textServices); }

    // Alternates the two applications; each activation is timed until the
    // coordinator returns with its read-back done.
    void run(benchmark::State& state, TextInputSources& sources, const QString& english, const QString& native)
    {
        std::vector<double> ms;
        int failures = 0;
        bool chat = false;
        for (auto _ : state) {
            chat = !chat;
            QElapsedTimer t;
            t.start();
            coordinator->handleActivation(chat ? CHAT : TERM, chat ? QStringLiteral("Chat") : QStringLiteral("Terminal"),
                                          QString::fromLatin1(kOwnBundleID));
            const double elapsed = t.nsecsElapsed() / 1e6;
            state.SetIterationTime(elapsed / 1000.0);
            ms.push_back(elapsed);
            if (stringProperty(sources.currentSource(), SourceProperty::ID) != (chat ? native : english))
                ++failures;
            // Queued signals and notices of the switch are handled between
            // activations, as the main loop would.
            QCoreApplication::processEvents();
        }
        std::sort(ms.begin(), ms.end());
        if (!ms.empty()) {
            state.counters["p50_ms"] = ms[ms.size() / 2];
            state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        }
        state.counters["failed"] = failures;
    }
};

// CPU shares of this process and of the daemon while the event loop sits idle
// for `seconds` (no busy waiting: the loop sleeps until a timer fires).
struct IdleShares {
    double orvane = 0;
    double daemon = 0;
};
IdleShares idleFor(qint64 daemonPid, double seconds)
{
    const double before = cpuSeconds();
    const double daemonBefore = processCpuSeconds(daemonPid);
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    const double elapsed = wall.nsecsElapsed() / 1e9;
    return {100.0 * (cpuSeconds() - before) / elapsed, 100.0 * (processCpuSeconds(daemonPid) - daemonBefore) / elapsed};
}

struct IBusFixture {
    static QString english() { return QStringLiteral("ibus:xkb:us::eng"); }
    static QString native() { return QStringLiteral("ibus:libpinyin"); }
    std::unique_ptr<IBusDaemon> daemon;
    std::unique_ptr<ibus::IBusInputSources> backend;
    bool start()
    {
        IBusDaemon::enableEngines(session().home.path(), {QStringLiteral("xkb:us::eng"), QStringLiteral("libpinyin")});
        daemon = std::make_unique<IBusDaemon>(session().home.path(), session().bus.address());
        if (!session().ok || !daemon->start())
            return false;
        makeBackend();
        return backend->isReachable();
    }
    void makeBackend()
    {
        backend = std::make_unique<ibus::IBusInputSources>(nullptr);
    }
};

struct Fcitx5Fixture {
    static QString english() { return QStringLiteral("fcitx5:keyboard-us"); }
    static QString native() { return QStringLiteral("fcitx5:pinyin"); }
    std::unique_ptr<Fcitx5Daemon> daemon;
    std::unique_ptr<Fcitx5Client> app;
    std::unique_ptr<fcitx5::Fcitx5InputSources> backend;
    bool start()
    {
        Fcitx5Daemon::writeProfile(session().home.path(), {QStringLiteral("keyboard-us"), QStringLiteral("pinyin")});
        daemon = std::make_unique<Fcitx5Daemon>(session().home.path(), session().bus.address());
        if (!session().ok || !daemon->start())
            return false;
        app = std::make_unique<Fcitx5Client>(session().bus.address(), QStringLiteral("bench"));
        if (!app->createAndFocus())
            return false;
        makeBackend();
        return backend->isReachable();
    }
    void makeBackend()
    {
        backend = std::make_unique<fcitx5::Fcitx5InputSources>(nullptr);
    }
};

template <class Fixture>
void activationToVerifiedSwitch(benchmark::State& state)
{
    Fixture f;
    if (!f.start()) {
        state.SkipWithError("the daemon did not start");
        return;
    }
    Stack stack(*f.backend, Fixture::english(), Fixture::native());
    // The first switch to an engine may start its process: not what is measured.
    stack.coordinator->handleActivation(CHAT, QStringLiteral("Chat"), QString::fromLatin1(kOwnBundleID));
    spin(300);
    stack.run(state, *f.backend, Fixture::english(), Fixture::native());
}

// The daemon alone first, then with the backend watching it.
template <class Fixture>
void idleCost(benchmark::State& state)
{
    Fixture f;
    if (!f.start()) {
        state.SkipWithError("the daemon did not start");
        return;
    }
    constexpr double kSeconds = 20.0;
    for (auto _ : state) {
        f.backend.reset();
        const IdleShares alone = idleFor(f.daemon->pid(), kSeconds);
        f.makeBackend();
        const IdleShares watched = idleFor(f.daemon->pid(), kSeconds);
        state.counters["orvane_cpu_pct"] = watched.orvane;
        state.counters["daemon_cpu_pct_alone"] = alone.daemon;
        state.counters["daemon_cpu_pct_watched"] = watched.daemon;
    }
}

BENCHMARK_TEMPLATE(activationToVerifiedSwitch, IBusFixture)
    ->UseManualTime()->Iterations(400)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(activationToVerifiedSwitch, Fcitx5Fixture)
    ->UseManualTime()->Iterations(400)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(idleCost, IBusFixture)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_TEMPLATE(idleCost, Fcitx5Fixture)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
