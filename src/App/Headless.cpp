#include "App/Headless.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace orvane {

namespace {

// SIGINT and SIGTERM end the loop cleanly, so the log is flushed and the
// display connections are closed in order.
int gSignalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
}

} // namespace

void quitOnSignals(QObject* context)
{
    if (gSignalPipe[0] < 0 && ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [] {
        char buffer[16];
        while (::read(gSignalPipe[0], buffer, sizeof buffer) > 0) {
        }
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

std::unique_ptr<HeadlessRun> HeadlessRun::create(const BackendChoice& choice, AppDelegate::Options options,
                                                 QString* error)
{
    // An X server that dies between xcb's poll and its write would end the
    // process by SIGPIPE before the lost connection could be seen, logged
    // and exited from in order. Ignored, the write fails and xcb reports the
    // connection broken.
    std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<HeadlessRun> run(new HeadlessRun);
    auto sink = std::make_shared<std::function<void(const QString&)>>(
        [](const QString& line) { std::fprintf(stderr, "orvane: %s\n", qPrintable(line)); });
    run->m_log = sink;
    run->m_backends = Backends::create(choice, [sink](const QString& line) { (*sink)(line); }, error);
    if (!run->m_backends)
        return nullptr;
    run->m_delegate = std::make_unique<AppDelegate>(run->m_backends->platform(), std::move(options));
    Logger* logger = &run->m_delegate->logger();
    *sink = [logger](const QString& line) { logger->log(line); };
    return run;
}

HeadlessRun::~HeadlessRun()
{
    // The backends' findings must not reach a logger that is gone.
    if (m_log)
        *m_log = [](const QString&) {};
}

void HeadlessRun::start(std::optional<QStringList> arguments)
{
    quitOnSignals(QCoreApplication::instance());
    m_delegate->logger().log(QStringLiteral("backends: %1").arg(m_backends->description()));
    Logger* logger = &m_delegate->logger();
    m_backends->setConnectionLostHandler([logger, name = m_backends->connectionName()] {
        logger->log(QStringLiteral("%1 connection lost; exiting").arg(name));
        QCoreApplication::exit(1);
    });
    m_delegate->applicationDidFinishLaunching(
        {arguments.value_or(QCoreApplication::arguments()), QProcessEnvironment::systemEnvironment()});
}

int HeadlessRun::exec()
{
    const int status = QCoreApplication::exec();
    m_delegate->logger().flush();
    return status;
}

int runHeadless(const BackendChoice& choice, const BuildIdentity& identity)
{
    QString error;
    AppDelegate::Options options;
    options.version = identity.version;
    options.build = identity.build;
    std::unique_ptr<HeadlessRun> run = HeadlessRun::create(choice, std::move(options), &error);
    if (!run) {
        std::fprintf(stderr, "orvane: cannot run: %s\n", qPrintable(error));
        return 1;
    }
    run->start();
    return run->exec();
}

} // namespace orvane
