/*
 * Runs a whole desktop session and returns its exit status. It creates the QApplication, claims
 * the single instance, builds the delegate with a DesktopShell on the chosen backends, then starts
 * it and enters the event loop. The local objects depend on one another, so their order of
 * declaration is also the order that keeps references valid at shutdown.
 */
#include "App/DesktopApp.h"

#include "App/DesktopShell.h"
#include "App/SingleInstance.h"
#include "Platform/Xdg/XdgAppearance.h"
#include "UI/Texts.h"

#include <QApplication>

#include <cstdio>

namespace orvane {

int runDesktop(const CommandLine& line, const BuildIdentity& identity)
{
    // Qt's own options (-platform, -style, ...) would take ours: every
    // argument has been read already, so Qt gets none.
    static int argc = 1;
    // QApplication keeps references to argc and argv for as long as it lives, so the name's bytes
    // are static as well.
    static QByteArray program = line.arguments.value(0, QStringLiteral("orvane")).toLocal8Bit();
    static char* argv[] = {program.data(), nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(identity.version);
    QApplication::setDesktopFileName(QStringLiteral("org.orvane.Orvane"));
    // Closing the last window leaves the status icon and switching running.
    QApplication::setQuitOnLastWindowClosed(false);
    texts::install();

    SingleInstance::Outcome outcome = SingleInstance::Outcome::Failed;
    QString message;
    std::unique_ptr<SingleInstance> instance = SingleInstance::claim(&outcome, &message);
    // Another running instance is a normal outcome with status 0 and a message on stdout; a failed
    // claim goes to stderr with status 1.
    if (outcome == SingleInstance::Outcome::OtherRunning) {
        std::printf("%s\n", qPrintable(message));
        return 0;
    }
    if (!instance) {
        std::fprintf(stderr, "orvane: %s\n", qPrintable(message));
        return 1;
    }

    // Declared before run, so it is destroyed after it: the shell made below keeps a reference to
    // it through its theme.
    xdg::XdgAppearance appearance;
    AppDelegate::Options options;
    options.version = identity.version;
    options.build = identity.build;
    options.makeShell = [&appearance, &identity](AppDelegate& delegate) {
        return std::make_unique<DesktopShell>(delegate, appearance, DesktopShell::Options{identity.version, true});
    };
    QString error;
    std::unique_ptr<HeadlessRun> run = HeadlessRun::create(line.backends, std::move(options), &error);
    if (!run) {
        std::fprintf(stderr, "orvane: cannot run: %s\n", qPrintable(error));
        return 1;
    }
    AppDelegate* delegate = &run->delegate();
    // A raw pointer is enough while the loop runs, since run owns the delegate until this function
    // returns.
    instance->onShowRequested = [delegate] { delegate->showSettings(); };
    run->start(line.arguments);
    return run->exec();
}

} // namespace orvane
