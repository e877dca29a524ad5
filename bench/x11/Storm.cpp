// orvane-bench-storm: Orvane under a flood of windows, and over a long run of
// ordinary activations, on the X server of $DISPLAY, which must have no window
// manager: this program stands in for one (it only names itself, so that
// nothing frames, focuses or slows the windows down).
//
//   orvane-bench-storm --orvane PATH [--storm-seconds S] [--rate N] [--after S]
//                      [--activations N] [--skip-storm] [--skip-soak]
//
// It starts `PATH --headless --platform x11 --input xkb` with a configuration
// of two rules under a temporary XDG_CONFIG_HOME (org.orvane.bench.A wants
// group 0, BenchB group 1; the server's layouts must be two), then:
//
// storm: for S seconds (default 60) a client makes N windows a second
//   (default 1800), each created, mapped, named the front window and destroyed
//   at once; afterwards nothing happens for --after seconds (default 10).
//   Printed: Orvane's CPU during the storm and in the seconds after it (% of
//   one core, utime+stime), resident memory before and after, and the lines
//   it wrote (its standard output, which echoes every line of its log).
// soak: N activations (default 100,000), A and B in turn, each waited for
//   until the XKB group is the wanted one (two seconds at most). Printed:
//   resident memory, the log's size on disk (log.txt and the previous file)
//   and the lines written, at the start and at the end, and the failures.

#include "E2E/X11TestClient.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include <thread>
#include <unistd.h>

using orvane::testing::WindowSpec;
using orvane::testing::X11TestClient;
using Clock = std::chrono::steady_clock;

namespace {

QByteArray option(const QStringList& args, const char* name, const QByteArray& fallback = {})
{
    const qsizetype at = args.indexOf(QLatin1String(name));
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toUtf8() : fallback;
}

void sleepFor(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What /proc says of the process.
struct Sample {
    double cpuSeconds = 0; // utime + stime
    long rssKB = 0;
    Clock::time_point at = Clock::now();
};

Sample sample(qint64 pid)
{
    Sample out;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        // Fields after the command name, which may hold spaces: state is 3,
        // utime 14 and stime 15.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        const double hz = static_cast<double>(::sysconf(_SC_CLK_TCK));
        if (fields.size() > 12)
            out.cpuSeconds = (fields[11].toDouble() + fields[12].toDouble()) / hz;
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                out.rssKB = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return out;
}

double cpuPercent(const Sample& from, const Sample& to)
{
    const double wall = std::chrono::duration<double>(to.at - from.at).count();
    return wall > 0 ? 100.0 * (to.cpuSeconds - from.cpuSeconds) / wall : 0;
}

qint64 countLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 lines = 0;
    while (!file.atEnd())
        lines += file.read(1 << 20).count('\n');
    return lines;
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

// The kinds of lines after the first `skip`, most frequent first: a line
// without its time stamp, window ids and numbers.
std::vector<std::pair<qint64, QString>> lineKinds(const QString& path, qint64 skip)
{
    QFile file(path);
    QHash<QString, qint64> kinds;
    if (file.open(QIODevice::ReadOnly)) {
        static const QRegularExpression numbers(QStringLiteral("0x[0-9a-f]+|[0-9]+"));
        for (qint64 line = 0; !file.atEnd(); ++line) {
            const QString text = QString::fromUtf8(file.readLine()).trimmed();
            if (line >= skip)
                ++kinds[text.mid(text.indexOf(QLatin1Char(']')) + 2).replace(numbers, QStringLiteral("N"))];
        }
    }
    std::vector<std::pair<qint64, QString>> out;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        out.emplace_back(it.value(), it.key());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (out.size() > 4)
        out.resize(4);
    return out;
}

bool waitForGroup(X11TestClient& x, int group, double timeout)
{
    const Clock::time_point start = Clock::now();
    while (secondsSince(start) < timeout) {
        if (x.group() == group)
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const QString orvane = QString::fromLocal8Bit(option(args, "--orvane"));
    if (orvane.isEmpty()) {
        std::fputs("usage: orvane-bench-storm --orvane PATH [--storm-seconds S] [--rate N] [--after S] "
                   "[--activations N] [--skip-storm] [--skip-soak]\n",
                   stderr);
        return 2;
    }
    const double stormSeconds = option(args, "--storm-seconds", "60").toDouble();
    const int rate = option(args, "--rate", "1800").toInt();
    const double after = option(args, "--after", "10").toDouble();
    const long activations = option(args, "--activations", "100000").toLong();

    X11TestClient x(qgetenv("DISPLAY"));
    if (!x.ok() || !x.actAsWindowManager("orvane-bench-storm")) {
        std::fputs("orvane-bench-storm: cannot open the display\n", stderr);
        return 1;
    }
    WindowSpec a;
    a.title = QStringLiteral("Bench A");
    a.wmClass = std::pair<QByteArray, QByteArray>("bench-a", "BenchA");
    a.gtkApplicationID = QByteArray("org.orvane.bench.A");
    WindowSpec b;
    b.title = QStringLiteral("Bench B");
    b.wmClass = std::pair<QByteArray, QByteArray>("benchb", "BenchB");
    const xcb_window_t windowA = x.createUnmanagedWindow(a);
    const xcb_window_t windowB = x.createUnmanagedWindow(b);
    x.setFront(windowA);
    x.sync();

    QTemporaryDir config;
    const QString folder = config.filePath(QStringLiteral("Orvane"));
    QDir().mkpath(folder);
    {
        QFile file(folder + QStringLiteral("/config.json"));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(R"({"enabled": true, "onboardingDone": true, "schemaVersion": 2, "learningEnabled": true,
 "sources": {"english": "xkb:us", "native": "xkb:ru"},
 "rules": {"org.orvane.bench.A": "english", "BenchB": "native"}})");
    }
    const QString output = config.filePath(QStringLiteral("stdout.txt"));
    const QString logFile = folder + QStringLiteral("/log.txt");
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(output);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(orvane, {QStringLiteral("--headless"), QStringLiteral("--platform"), QStringLiteral("x11"),
                           QStringLiteral("--input"), QStringLiteral("xkb")});
    if (!process.waitForStarted(10000)) {
        std::fputs("orvane-bench-storm: orvane did not start\n", stderr);
        return 1;
    }
    const qint64 pid = process.processId();
    const Clock::time_point started = Clock::now();
    while (countLines(output) == 0) {
        if (secondsSince(started) > 20 || process.state() == QProcess::NotRunning) {
            std::fputs("orvane-bench-storm: orvane wrote nothing\n", stderr);
            return 1;
        }
        sleepFor(0.05);
    }
    sleepFor(3);
    std::printf("measure                                                value\n");

    if (!args.contains(QStringLiteral("--skip-storm"))) {
        const Sample before = sample(pid);
        const qint64 linesBefore = countLines(output);
        // Batches every 10 ms, each waited for by the server, so the rate is
        // the server's handling and not a queue building up in this client.
        const int perBatch = std::max(1, rate / 100);
        long made = 0;
        const Clock::time_point stormStart = Clock::now();
        while (secondsSince(stormStart) < stormSeconds) {
            const double due = static_cast<double>(made) / rate;
            if (secondsSince(stormStart) < due) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            x.storm(perBatch);
            x.sync();
            made += perBatch;
        }
        const double stormTook = secondsSince(stormStart);
        const Sample stormEnd = sample(pid);
        sleepFor(after);
        const Sample afterStorm = sample(pid);
        const qint64 lines = countLines(output) - linesBefore;
        std::printf("storm: windows made in %.0f s (asked %d/s)              %ld (%.0f/s)\n", stormTook, rate, made,
                    static_cast<double>(made) / stormTook);
        std::printf("storm: CPU during the storm (%% of a core)              %.2f\n", cpuPercent(before, stormEnd));
        std::printf("storm: CPU in the %.0f s after it (%% of a core)          %.2f\n", after, cpuPercent(stormEnd, afterStorm));
        std::printf("storm: resident memory before / at its end / %.0f s after (MB)  %.1f / %.1f / %.1f\n", after,
                    before.rssKB / 1024.0, stormEnd.rssKB / 1024.0, afterStorm.rssKB / 1024.0);
        std::printf("storm: log lines written                              %lld\n", static_cast<long long>(lines));
        for (const auto& [count, kind] : lineKinds(output, linesBefore))
            std::printf("storm:   of which \"%s\"  %lld\n", qPrintable(kind), static_cast<long long>(count));
        std::fflush(stdout);
    }

    if (!args.contains(QStringLiteral("--skip-soak"))) {
        // Start from A in front, group 0.
        x.setFront(windowB);
        x.sync();
        waitForGroup(x, 1, 2);
        x.setFront(windowA);
        x.sync();
        waitForGroup(x, 0, 2);
        sleepFor(1);
        const Sample start = sample(pid);
        const qint64 linesStart = countLines(output);
        const qint64 logStart = fileSize(logFile) + fileSize(logFile + QStringLiteral(".1"));
        long failures = 0;
        const Clock::time_point soakStart = Clock::now();
        for (long i = 0; i < activations; ++i) {
            const bool toB = i % 2 == 0;
            x.setFront(toB ? windowB : windowA);
            if (!waitForGroup(x, toB ? 1 : 0, 2))
                ++failures;
        }
        const double soakSeconds = secondsSince(soakStart);
        sleepFor(1);
        const Sample end = sample(pid);
        const qint64 logEnd = fileSize(logFile) + fileSize(logFile + QStringLiteral(".1"));
        std::printf("soak: activations, failed, seconds                    %ld, %ld, %.0f\n", activations, failures,
                    soakSeconds);
        std::printf("soak: resident memory start / end (MB)                %.1f / %.1f\n", start.rssKB / 1024.0,
                    end.rssKB / 1024.0);
        std::printf("soak: log on disk start / end (KB, log.txt + log.txt.1)  %.0f / %.0f\n", logStart / 1024.0,
                    logEnd / 1024.0);
        std::printf("soak: log lines written                               %lld\n",
                    static_cast<long long>(countLines(output) - linesStart));
        std::printf("soak: CPU during the soak (%% of a core)                %.2f\n", cpuPercent(start, end));
    }
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    return 0;
}
