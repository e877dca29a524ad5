#pragma once

#include "App/AppDelegate.h"
#include "Platform/Backends/Backends.h"

#include <functional>

namespace orvane {

// This build's version and the commit it was built from.
struct BuildIdentity {
    QString version;
    QString build;
};

// Switching without tray or windows: the delegate on the chosen backends,
// driven by the Qt event loop until the display goes away or a signal asks
// to stop. Needs a QCoreApplication.
class HeadlessRun : NonCopyable {
public:
    // Nothing, with the reason in `error`, when the backends cannot run.
    static std::unique_ptr<HeadlessRun> create(const BackendChoice& choice, AppDelegate::Options options,
                                               QString* error);
    ~HeadlessRun();

    AppDelegate& delegate() { return *m_delegate; }
    Backends& backends() { return *m_backends; }
    // Registers for events, logs the backends in use and runs the start-up
    // sequence with `arguments` (the program's own by default).
    void start(std::optional<QStringList> arguments = std::nullopt);
    // Runs the event loop; the process's exit status.
    int exec();

private:
    HeadlessRun() = default;

    std::unique_ptr<Backends> m_backends;
    std::unique_ptr<AppDelegate> m_delegate;
    // Backend findings logged before the delegate existed.
    std::shared_ptr<std::function<void(const QString&)>> m_log;
};

// `orvane --headless`: prints why it cannot run and returns non-zero, or
// runs until stopped.
int runHeadless(const BackendChoice& choice, const BuildIdentity& identity);

// Ends the event loop cleanly on SIGINT and SIGTERM.
void quitOnSignals(QObject* context);

} // namespace orvane
