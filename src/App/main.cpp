/*
 * Decodes the process arguments, lets the command line parser choose a mode, and runs that mode to
 * get the exit status. Bad arguments and a scenario whose result is not ok both end in 2; help,
 * version and a successful scenario end in 0. The headless and desktop modes return whatever their
 * run function reports.
 */
#include "App/CommandLine.h"
#include "App/DesktopApp.h"
#include "App/Headless.h"
#include "App/ScenarioRunner.h"
#include "UI/Texts.h"

#include "BuildInfo.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    // Built from argv directly: QCoreApplication::arguments() needs an application object, and the
    // error, help and version modes finish without creating one.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const orvane::CommandLine line = orvane::CommandLine::parse(arguments);
    const orvane::BuildIdentity identity{QStringLiteral(ORVANE_VERSION), QStringLiteral(ORVANE_BUILD)};

    switch (line.mode) {
    case orvane::CommandLine::Mode::Error:
        std::fprintf(stderr, "orvane: %s\nTry 'orvane --help'.\n", qPrintable(line.text));
        return 2;
    case orvane::CommandLine::Mode::Help:
        std::fputs(qPrintable(line.text), stdout);
        return 0;
    case orvane::CommandLine::Mode::Version:
        std::printf("orvane %s (build %s)\n", ORVANE_VERSION, ORVANE_BUILD);
        return 0;
    case orvane::CommandLine::Mode::Scenario: {
        QCoreApplication app(argc, argv);
        // Scenarios are compared with expected logs: the same texts for all.
        orvane::texts::install(QStringLiteral("en"));
        const orvane::ScenarioRunner::Result result = orvane::ScenarioRunner::runFile(line.scenario, stdout);
        if (!result.ok) {
            std::fprintf(stderr, "orvane: %s\n", qPrintable(result.error));
            return 2;
        }
        return 0;
    }
    case orvane::CommandLine::Mode::Headless: {
        // Local to this case, so it exists before runHeadless() starts and outlives that call.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Orvane"));
        QCoreApplication::setApplicationVersion(identity.version);
        orvane::texts::install();
        return orvane::runHeadless(line.backends, identity);
    }
    case orvane::CommandLine::Mode::Tray:
        return orvane::runDesktop(line, identity);
    }
    return 2;
}
