/*
 * Turns the program's argument list into a CommandLine value that says which mode to run in, on
 * which backends, and with what text to print. The options are declared first and the list is
 * parsed once, then the results are tested in a fixed order, where the first match decides the
 * mode. Bad input comes back as Mode::Error with the complaint in text; nothing is printed here
 * and the process is not ended.
 */
#include "App/CommandLine.h"

#include <QCommandLineParser>

namespace orvane {

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine line;
    // Filled before the first return, so Error, Help and Version results carry the arguments too.
    line.arguments = arguments;

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Orvane switches the keyboard input source whenever another application comes to the "
                       "front.\nWithout options it runs in the system tray."));
    // By default Qt reads a single dash as a bundle of one-letter options, so "-help" would mean
    // -h -e -l -p. In this mode "-help" equals "--help".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version and exit."));
    // This option, settings and compat-banner are declared so that the parser accepts them and the
    // help lists them. No field records them: they travel on in line.arguments.
    const QCommandLineOption onboarding(QStringLiteral("onboarding"),
                                        QStringLiteral("Show the welcome window, even when set-up is done."));
    const QCommandLineOption settings(QStringLiteral("settings"), QStringLiteral("Open the settings window at start."));
    const QCommandLineOption banner(QStringLiteral("compat-banner"),
                                    QStringLiteral("Show a sample compatibility banner instead of the real check."));
    const QCommandLineOption headless(QStringLiteral("headless"),
                                      QStringLiteral("Switch only: no tray icon and no windows; what would be shown "
                                                     "is written to the log."));
    const QCommandLineOption platform(
        QStringLiteral("platform"),
        QStringLiteral("The desktop to follow: %1. \"auto\" (the default) picks the session's own.")
            .arg(Backends::platformNames().join(QStringLiteral(", "))),
        QStringLiteral("name"), QStringLiteral("auto"));
    const QCommandLineOption input(
        QStringLiteral("input"),
        QStringLiteral("How input sources are switched: %1. \"auto\" (the default) prefers a running Fcitx5, "
                       "then IBus, then the keyboard layouts.")
            .arg(Backends::inputNames().join(QStringLiteral(", "))),
        QStringLiteral("name"), QStringLiteral("auto"));
    const QCommandLineOption scenario(QStringLiteral("scenario"),
                                      QStringLiteral("Play a scenario on the simulated desktop, print its log and "
                                                     "exit."),
                                      QStringLiteral("file"));
    parser.addOptions({help, version, onboarding, settings, banner, headless, platform, input, scenario});

    // Returns a copy of line as filled so far, so backends may already hold the rejected name.
    auto fail = [&line](const QString& why) {
        line.mode = Mode::Error;
        line.text = why;
        return line;
    };
    // parse() reports an unknown option or a missing value by returning false, where process()
    // would print the message and exit by itself.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    // Help is tested before the version and the backend names: "--help --platform nope" prints the
    // help, while an unknown option has already failed above.
    if (parser.isSet(help)) {
        line.mode = Mode::Help;
        line.text = parser.helpText();
        // Without a QCoreApplication (none runs yet) Qt names the program
        // "<executable_name>"; the manual page is made from this text.
        const qsizetype end = line.text.indexOf(QLatin1Char('\n'));
        line.text.replace(0, end, QStringLiteral("Usage: orvane [options]"));
        return line;
    }
    if (parser.isSet(version)) {
        line.mode = Mode::Version;
        return line;
    }
    line.backends.platform = parser.value(platform);
    line.backends.input = parser.value(input);
    // The default is checked like a typed name, so "auto" has to be in both name lists or a plain
    // start would fail.
    if (!Backends::platformNames().contains(line.backends.platform))
        return fail(QStringLiteral("unknown platform \"%1\" (expected one of %2)")
                        .arg(line.backends.platform, Backends::platformNames().join(QStringLiteral(", "))));
    if (!Backends::inputNames().contains(line.backends.input))
        return fail(QStringLiteral("unknown input backend \"%1\" (expected one of %2)")
                        .arg(line.backends.input, Backends::inputNames().join(QStringLiteral(", "))));
    // Scenario wins over headless when both are given, and a wrong backend name is refused even
    // for a scenario.
    if (parser.isSet(scenario)) {
        line.mode = Mode::Scenario;
        line.scenario = parser.value(scenario);
        return line;
    }
    line.mode = parser.isSet(headless) ? Mode::Headless : Mode::Tray;
    return line;
}

} // namespace orvane
