// orvane-bench-inside: Orvane's delegate on the real X11 and XKB backends,
// measured from inside.
//
//   orvane-bench-inside latency [--rounds N]
//       from the moment the front-window change is read off the X connection
//       to the moment the switch has been read back and verified
//
// The display is $DISPLAY; the two bench windows get the English and Russian
// layouts by rule. The configuration is written where Orvane keeps it
// ($XDG_CONFIG_HOME/Orvane), so run it with a temporary XDG_CONFIG_HOME.

#include "App/Headless.h"
#include "E2E/Spin.h"
#include "E2E/X11TestClient.h"
#include "Platform/X11/X11Workspace.h"
#include "x11/Stats.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <unistd.h>

using namespace orvane;
using orvane::testing::spinUntil;
using orvane::testing::WindowSpec;
using orvane::testing::X11TestClient;

namespace {

WindowSpec benchWindow(const char* instance, const char* className)
{
    WindowSpec spec;
    spec.title = QString::fromLatin1(className);
    spec.wmClass = std::pair<QByteArray, QByteArray>(instance, className);
    spec.pid = static_cast<std::uint32_t>(::getpid());
    return spec;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    const int rounds = args.contains(QStringLiteral("--rounds"))
        ? args.value(args.indexOf(QStringLiteral("--rounds")) + 1).toInt()
        : 200;

    QTemporaryDir logDir;
    AppDelegate::Options options;
    options.logPath = logDir.filePath(QStringLiteral("log.txt"));
    options.echo = nullptr;
    AppConfig config;
    config.onboardingDone = true;
    config.sources = {{roles::english, QStringLiteral("xkb:us")}, {roles::native, QStringLiteral("xkb:ru")}};
    config.rules = {{QStringLiteral("BenchA"), roles::english}, {QStringLiteral("BenchB"), roles::native}};
    options.initialConfig = config;
    QString error;
    BackendChoice backends;
    backends.platform = QStringLiteral("x11");
    backends.input = QStringLiteral("xkb");
    std::unique_ptr<HeadlessRun> run = HeadlessRun::create(backends, std::move(options), &error);
    if (!run) {
        std::fprintf(stderr, "orvane-bench-inside: %s\n", qPrintable(error));
        return 1;
    }
    run->start();
    X11TestClient driver(qgetenv("DISPLAY"));

    if (mode == QLatin1String("latency")) {
        std::optional<std::chrono::steady_clock::time_point> verified;
        bool ok = false;
        // Stamped first, then the delegate's own handling carries on as
        // usual.
        SwitchCoordinator& coordinator = run->delegate().coordinator();
        coordinator.onSwitch = [&, usual = coordinator.onSwitch](const SwitchRecord& record) {
            verified = std::chrono::steady_clock::now();
            ok = record.ok;
            if (usual)
                usual(record);
        };
        const xcb_window_t windows[] = {driver.createWindow(benchWindow("bench-a", "BenchA")),
                                        driver.createWindow(benchWindow("bench-b", "BenchB"))};
        if (windows[0] == XCB_WINDOW_NONE || windows[1] == XCB_WINDOW_NONE) {
            std::fputs("orvane-bench-inside: the window manager did not manage the bench windows\n", stderr);
            return 1;
        }
        x11::X11Workspace* workspace = run->backends().x11Workspace();
        if (!workspace) {
            std::fputs("orvane-bench-inside: not running on X11\n", stderr);
            return 1;
        }
        // B in front first, so the first round is a change to A.
        driver.activate(windows[1]);
        spinUntil([&] { return driver.activeWindow() == windows[1]; }, 5000);
        spinUntil([] { return false; }, 300);
        std::vector<double> samples;
        int failures = 0;
        for (int i = 0; i < rounds; ++i) {
            verified.reset();
            driver.activate(windows[i % 2]);
            if (spinUntil([&] { return verified.has_value(); }, 2000) && ok) {
                samples.push_back(
                    std::chrono::duration<double, std::milli>(*verified - workspace->lastActivationEventAt()).count());
            } else {
                ++failures;
            }
        }
        printLatency("inside", samples, failures);
        return 0;
    }
    std::fputs("usage: orvane-bench-inside latency [--rounds N]\n", stderr);
    return 2;
}
