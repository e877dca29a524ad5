#include "App/Headless.h"
#include "App/ScenarioRunner.h"
#include "UI/Texts.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

const char* const kUsage =
    "usage: orvane [--onboarding] [--settings] [--compat-banner] [--headless]\n"
    "              [--platform auto|x11|sim] [--input auto|xkb|ibus|fcitx5]\n"
    "              [--scenario FILE] [--version] [--help]\n";

int runScenario(const QString& path)
{
    const orvane::ScenarioRunner::Result result = orvane::ScenarioRunner::runFile(path, stdout);
    if (!result.ok) {
        std::fprintf(stderr, "orvane: %s\n", qPrintable(result.error));
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    orvane::texts::install();
    const QStringList args = QCoreApplication::arguments();

    bool headless = false;
    orvane::BackendChoice backends;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--headless")) {
            headless = true;
            continue;
        }
        if (arg == QLatin1String("--platform") || arg == QLatin1String("--input")) {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "orvane: %s needs a value\n", qPrintable(arg));
                return 2;
            }
            (arg == QLatin1String("--platform") ? backends.platform : backends.input) = args[++i];
            continue;
        }
        if (arg == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == QLatin1String("--version")) {
            std::printf("orvane %s\n", ORVANE_VERSION);
            return 0;
        }
        if (arg == QLatin1String("--scenario")) {
            if (i + 1 >= args.size()) {
                std::fputs("orvane: --scenario needs a file\n", stderr);
                return 2;
            }
            return runScenario(args[i + 1]);
        }
    }
    if (headless)
        return orvane::runHeadless(backends);
    std::fputs("orvane: the tray interface is not built yet; run switching alone with --headless, or a simulated "
               "scenario with --scenario FILE\n",
               stderr);
    std::fputs(kUsage, stderr);
    return 2;
}
