#pragma once

// What the IBus and Fcitx5 end-to-end tests share: a private session bus, a
// temporary HOME, the application's delegate over a real input backend, and
// the simulated workspace for the front application.

#include "App/AppDelegate.h"
#include "Platform/InputFramework/FrameworkTextServices.h"
#include "Platform/MainLoop.h"
#include "Platform/Sim/SimPlatform.h"
#include "Support/RealDaemons.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace orvane::test {

// One source as a backend should list it.
struct ExpectedSource {
    QString id;
    QString name;
    QStringList languages;
    bool ascii;
    const char* type;
};

inline void expectSources(const std::optional<QList<SourceRef>>& sources, const QList<ExpectedSource>& expected)
{
    ASSERT_TRUE(sources);
    ASSERT_EQ(sources->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const SourceRef& s = sources->at(i);
        const ExpectedSource& e = expected[i];
        const std::string id = e.id.toStdString();
        EXPECT_EQ(stringProperty(s, SourceProperty::ID), e.id);
        EXPECT_EQ(stringProperty(s, SourceProperty::LocalizedName), e.name) << id;
        EXPECT_EQ(stringListProperty(s, SourceProperty::Languages), e.languages) << id;
        EXPECT_EQ(boolProperty(s, SourceProperty::IsASCIICapable), e.ascii) << id;
        EXPECT_EQ(stringProperty(s, SourceProperty::Type), QString::fromLatin1(e.type)) << id;
        EXPECT_EQ(stringProperty(s, SourceProperty::Category), QString::fromLatin1(kKeyboardCategory)) << id;
    }
}

struct FrameworkEndToEnd : ::testing::Test {
    static constexpr std::int32_t kTerminal = 101;
    static constexpr std::int32_t kChat = 102;
    static constexpr std::int32_t kJot = 103;

    // Starts the bus; false (with a failure) when the packages are missing.
    bool startBus(const QString& daemonProgram)
    {
        ensureCoreApp();
        if (!hasProgram(daemonProgram) || !hasProgram(QStringLiteral("dbus-daemon"))) {
            ADD_FAILURE() << "the test packages of scripts/deps.sh are not installed";
            return false;
        }
        if (!home.isValid() || !bus.start()) {
            ADD_FAILURE() << "no private session bus";
            return false;
        }
        sim.addRunningApp({QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), kTerminal, {}, {}});
        sim.addRunningApp({QStringLiteral("org.example.Chat"), QStringLiteral("Chat"), kChat, {}, {}});
        sim.addRunningApp({QStringLiteral("org.example.Jot"), QStringLiteral("Jot"), kJot, {}, {}});
        return true;
    }

    // The delegate, catalog, store and coordinator over `sources`; the
    // backend's own lines go to the same log.
    void buildDelegate(TextInputSources& sources)
    {
        // The activation library reaches the focused application's port
        // through the framework; key focus follows the simulated front.
        textServices = std::make_unique<framework::FrameworkTextServices>(
            sources, [this]() -> std::optional<pid_t> { return sim.keyFocus(); });
        privateservices::install(*textServices);
        AppDelegate::Options options;
        options.logPath = home.path() + QStringLiteral("/log.txt");
        options.echo = nullptr;
        AppConfig inMemory = config;
        inMemory.onboardingDone = true;
        options.initialConfig = inMemory;
        options.configPath = home.path() + QStringLiteral("/config.json");
        delegate = std::make_unique<AppDelegate>(simWithRealSources(sim, clock, scheduler, sources),
                                                 std::move(options));
        delegate->logger().setObserver([this](const QString& line) { lines.append(line.mid(15)); });
        delegate->applicationDidFinishLaunching(
            LaunchContext{{QStringLiteral("orvane"), QStringLiteral("--headless")}, QProcessEnvironment()});
        delegate->coordinator();
    }

    void TearDown() override
    {
        delegate.reset();
        if (textServices)
            privateservices::uninstall(*textServices);
    }

    // For the backend's constructor: its lines reach the delegate's log.
    std::function<void(const QString&)> logToDelegate()
    {
        return [this](const QString& line) {
            if (delegate)
                delegate->logger().log(line);
        };
    }

    QString currentID() const
    {
        return stringProperty(delegate->platform().sources.currentSource(), SourceProperty::ID)
            .value_or(QStringLiteral("none"));
    }

    qsizetype count(const QString& text) const
    {
        return std::count_if(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.contains(text); });
    }

    // The coordinator's latest "switch" line, or an empty one.
    QString lastSwitch() const
    {
        const auto it = std::find_if(lines.crbegin(), lines.crend(),
                                     [](const QString& l) { return l.startsWith(QLatin1String("switch ")); });
        return it == lines.crend() ? QString() : *it;
    }

    std::string log() const { return lines.join(QLatin1Char('\n')).toStdString(); }

    // The simulated workspace delivers its notice on its own scheduler.
    void front(std::int32_t pid)
    {
        sim.bringToFront(pid);
        sim.runDue();
    }

    // The application comes to the front; true once the source its rule
    // names is selected (by the switch or its repair).
    bool activateAndLand(std::int32_t pid, const QString& target, int timeoutMs = 5000)
    {
        front(pid);
        if (waitUntil([&] { return currentID() == target; }, timeoutMs))
            return true;
        ADD_FAILURE() << "not switched to " << target.toStdString() << "; log:\n" << log();
        return false;
    }

    // Kills the daemon `restarts` times; each time an activation comes while
    // it is away, then it is started again and the next activation must land.
    // `label` is the backend's log prefix. Prints the resume figures.
    struct Torture {
        QString label;
        std::function<void()> crash;
        std::function<bool()> start;
        std::function<void(int round)> whileAway;
        std::function<bool(int round)> landAfterRestart;
    };
    void restartTorture(const Torture& t, int restarts)
    {
        const QString away = t.label + QStringLiteral(": daemon went away");
        const QString back = t.label + QStringLiteral(": daemon is back");
        QList<qint64> resumeMs;
        for (int i = 0; i < restarts; ++i) {
            t.crash();
            ASSERT_TRUE(waitUntil([&] { return count(away) == i + 1; }, 5000)) << "restart " << i;
            t.whileAway(i);
            QElapsedTimer sinceStart;
            sinceStart.start();
            ASSERT_TRUE(t.start()) << "restart " << i;
            ASSERT_TRUE(waitUntil([&] { return count(back) == i + 1; }, 5000)) << "restart " << i;
            if (t.landAfterRestart(i))
                resumeMs.append(sinceStart.elapsed());
        }
        EXPECT_EQ(resumeMs.size(), restarts) << log();
        EXPECT_EQ(count(away), restarts);
        EXPECT_EQ(count(back), restarts);
        std::sort(resumeMs.begin(), resumeMs.end());
        if (!resumeMs.isEmpty())
            std::printf("%s restart torture: %lld/%d resumed; daemon start to landed switch: median %lld ms, "
                        "max %lld ms\n",
                        qPrintable(t.label), static_cast<long long>(resumeMs.size()), restarts,
                        resumeMs.at(resumeMs.size() / 2), resumeMs.last());
    }

    // Stops the daemon `pid` for `ms` while the terminal and the chat take
    // turns at the front every 0.5 s, then lets it go on. Returns the longest
    // the main loop went without turning: a heartbeat every 10 ms measures it.
    qint64 longestStallWhileStopped(pid_t pid, int ms)
    {
        if (::kill(pid, SIGSTOP) != 0) {
            ADD_FAILURE() << "could not stop the daemon";
            return -1;
        }
        auto resume = qScopeGuard([pid] { ::kill(pid, SIGCONT); });
        qint64 longest = 0;
        QElapsedTimer sinceBeat;
        QTimer heartbeat;
        heartbeat.setInterval(10);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] { longest = std::max(longest, sinceBeat.restart()); });
        int turn = 0;
        QTimer activations;
        activations.setInterval(500);
        QObject::connect(&activations, &QTimer::timeout, [&] { front(++turn % 2 ? kChat : kTerminal); });
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        sinceBeat.start();
        heartbeat.start();
        activations.start();
        loop.exec();
        std::printf("daemon stopped %d ms, %d activations: main loop held at most %lld ms\n", ms, turn,
                    static_cast<long long>(longest));
        return longest;
    }

    QTemporaryDir home;
    PrivateSessionBus bus;
    sim::SimPlatform sim;
    SystemClock clock;
    MainLoopScheduler scheduler;
    AppConfig config;
    std::unique_ptr<framework::FrameworkTextServices> textServices;
    std::unique_ptr<AppDelegate> delegate;
    QStringList lines; // without the time stamp
};

} // namespace orvane::test
