// orvane-bench-wayland: switching on headless Wayland compositors, measured
// and printed as a table, one compositor after the other.
//
//   orvane-bench-wayland [--rounds N] [--idle S] [--gap-ms MS] [--only sway|kwin|gnome]
//       defaults: 200 rounds, 60 s idle, 100 ms between focus changes
//
// For headless sway, for kwin_wayland --virtual and for headless GNOME
// Shell with Orvane's extension (each with two Qt
// windows, BenchA with the English layout by rule and BenchB with the
// Russian one, and everything but this process running as the unprivileged
// user the tests use):
//   1. focus command -> layout change, as a separate probe sees it: this
//      process asks the compositor to focus a window (sway: run_command;
//      KWin: its window search's Run, as KRunner does; GNOME: the window's
//      activate() through Eval, which a test extension allows) and stamps
//      the compositor's own report of the new layout (sway's `input` event,
//      org.kde.keyboard's layoutChanged, the extension's
//      CurrentSourceChanged), with `orvane --headless` running;
//   2. the same run's idle CPU over S seconds and resident memory;
//   3. inside Orvane: its delegate on the real backends, in a process of
//      its own (`orvane-bench-wayland inside sway|kde|gnome`), from the moment the
//      focus change is read off the compositor's connection to the moment
//      the switch is read back and verified.
//
// A benchmark, not a test: it prints figures and judges nothing.

#include "App/Headless.h"
#include "Platform/Sway/SwayConnection.h"
#include "Support/GnomeSession.h"
#include "Support/WaylandSession.h"
#include "x11/Stats.h"

#include <QDBusConnection>
#include <QRandomGenerator>

#include <chrono>
#include <cstdio>

using namespace orvane;
using namespace orvane::test;
using Steady = std::chrono::steady_clock;

namespace {

// These ids have to agree in several places: they are the rule keys in benchConfig, the names of
// the desktop files startOrvane writes, the argument each test window is started with, and what
// the focus commands search for.
const QString kA = QStringLiteral("org.orvane.bench.A");
const QString kB = QStringLiteral("org.orvane.bench.B");

double ms(Steady::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Shared by both measurements: startOrvane writes it to a file for the separate process, and
// inside hands it over in memory. A rule names a role, and the role names the layout, so window A
// leads to the English role and from there to xkb:us.
AppConfig benchConfig()
{
    AppConfig config;
    config.onboardingDone = true;
    config.sources = {{roles::english, QStringLiteral("xkb:us")}, {roles::native, QStringLiteral("xkb:ru")}};
    config.rules = {{kA, roles::english}, {kB, roles::native}};
    return config;
}

int option(const QStringList& args, const char* name, int fallback)
{
    // The fallback applies when the name is absent or is the last argument. A value that is not a
    // number becomes 0, not the fallback.
    const qsizetype at = args.indexOf(QLatin1String(name));
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
}

// The expected layout of window i%2: A English (0), B Russian (1).
int layoutOf(int round)
{
    // These are positions in the "us,ru" list given to sway's virtual keyboard, and only the sway
    // run uses them. The KWin run compares with positions in its own list of three.
    return round % 2 == 0 ? 0 : 1;
}

// The Shell's JavaScript that brings the window of `id` to the front.
QString gnomeActivation(const QString& id)
{
    return QStringLiteral("global.get_window_actors().map(a => a.meta_window).find(w => w.get_wm_class() === '%1')"
                          ".activate(global.get_current_time()); global.stage.set_key_focus(null)")
        .arg(id);
}

// ---- inside Orvane (run as the compositor's user) ------------------------

int inside(const QString& platform, int rounds, int gapMs)
{
    // Declared before the run so that the folder is removed only after the run, which logs into
    // it, has been destroyed.
    QTemporaryDir logDir;
    AppDelegate::Options options;
    options.logPath = logDir.filePath(QStringLiteral("log.txt"));
    options.echo = nullptr;
    options.initialConfig = benchConfig();
    QString error;
    BackendChoice choice;
    choice.platform = platform;
    std::unique_ptr<HeadlessRun> run = HeadlessRun::create(choice, std::move(options), &error);
    if (!run) {
        std::fprintf(stderr, "orvane-bench-wayland inside: %s\n", qPrintable(error));
        return 1;
    }
    run->start();
    std::optional<Steady::time_point> verified;
    bool ok = false;
    SwitchCoordinator& coordinator = run->delegate().coordinator();
    // Wraps the handler already installed. The time is stamped first and the usual handler called
    // afterwards, so its work stays out of the figure. The old handler is copied into the lambda
    // before the assignment replaces it, and it may be empty, hence the check.
    coordinator.onSwitch = [&, usual = coordinator.onSwitch](const SwitchRecord& record) {
        verified = Steady::now();
        ok = record.ok;
        if (usual)
            usual(record);
    };
    // The focus changes come from a client of the compositor's own.
    std::function<bool(const QString&)> focus;
    // Set for sway only, and kept outside the branch because the focus function refers to it
    // through all the rounds.
    std::unique_ptr<sway::SwayConnection> commands;
    QHash<QString, QString> kwinMatches;
    if (platform == QLatin1String("sway")) {
        commands = sway::SwayConnection::open(sway::SwayConnection::socketPath(), &error);
        if (!commands) {
            std::fprintf(stderr, "orvane-bench-wayland inside: %s\n", qPrintable(error));
            return 1;
        }
        focus = [&](const QString& id) {
            return commands->request(sway::RunCommand, QStringLiteral("[app_id=\"%1\"] focus").arg(id).toUtf8()).has_value();
        };
    } else if (platform == QLatin1String("gnome")) {
        focus = [&](const QString& id) {
            QDBusMessage eval = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                                               QStringLiteral("org.gnome.Shell"), QStringLiteral("Eval"));
            // Sending only queues the call and does not wait for the reply. Orvane runs in this
            // same process, so a blocking call would hold up the event handling that is being
            // timed.
            eval << gnomeActivation(id);
            return QDBusConnection::sessionBus().send(eval);
        };
    } else {
        // Taken for any platform other than sway and gnome. Run needs the match id that the window
        // search returned, not the window's own id.
        focus = [&](const QString& id) {
            QDBusMessage run = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/WindowsRunner"),
                                                              QStringLiteral("org.kde.krunner1"), QStringLiteral("Run"));
            run << kwinMatches.value(id) << QString();
            return QDBusConnection::sessionBus().send(run);
        };
        // The searches are done once, ahead of the rounds, so that a round sends nothing but the
        // Run call.
        for (const QString& id : {kA, kB})
            kwinMatches.insert(id, kwinWindowMatch(QDBusConnection::sessionBus(), id));
    }
    // Through A to B, so that B's layout is selected and the first round is
    // a change to A.
    focus(kA);
    spin(300);
    focus(kB);
    spin(500);
    std::vector<double> samples;
    int failures = 0;
    for (int i = 0; i < rounds; ++i) {
        // Cleared before the command, so that the wait below cannot end on the previous round's
        // switch.
        verified.reset();
        ok = false;
        focus(i % 2 == 0 ? kA : kB);
        // A round fails when no switch is recorded within two seconds, or when the recorded one
        // did not succeed. Only successful switches add a sample.
        if (waitUntil([&] { return verified.has_value(); }, 2000) && ok)
            samples.push_back(ms(*verified - run->backends().lastActivationEventAt()));
        else
            ++failures;
        spin(gapMs);
    }
    // runInside accepts the output only if it starts with "inside ", so nothing else may be
    // printed to stdout before this line.
    printLatency("inside", samples, failures);
    return 0;
}

// ---- the orchestrating process --------------------------------------------

struct Idle {
    double cpuStat = -1; // utime+stime, % of a core
    double cpuSched = -1; // schedstat, % of a core
    double wakeups = -1;  // voluntary context switches a second
    // Stays at -1 when the status file has no VmRSS line, for instance because the process has
    // ended.
    double rssMB = -1;
};

// A file that cannot be read gives an empty array. The parsers below turn that into zeros instead
// of stopping.
QByteArray readProc(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct CpuSample {
    // Running totals since the process or its threads began: clock ticks, nanoseconds on a CPU and
    // voluntary switches. Only the difference between two samples means anything.
    double ticks = 0, nanoseconds = 0, wakeups = 0;
    Steady::time_point at;
};

CpuSample sampleCpu(qint64 pid)
{
    CpuSample s;
    s.at = Steady::now();
    const QByteArray stat = readProc(QStringLiteral("/proc/%1/stat").arg(pid));
    // The program name in parentheses may itself contain spaces or parentheses, so the split
    // starts after the last one. The state letter is then field 0, which puts utime, the 14th
    // value of the whole line, at index 11 and stime at index 12.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    s.ticks = fields.value(11).toDouble() + fields.value(12).toDouble(); // utime, stime
    // The scheduler and context-switch figures are kept per thread, so they are summed over the
    // threads alive at the moment of the sample.
    for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The first number in schedstat is the time spent on a CPU, in nanoseconds, much finer
        // than the clock ticks above.
        s.nanoseconds += readProc(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(task)).split(' ').value(0).toDouble();
        for (const QByteArray& line : readProc(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(task)).split('\n')) {
            // The label is 24 characters long. The "nonvoluntary" line does not match, because the
            // comparison is made from the start of the line. A voluntary switch means that a
            // thread went to sleep, so over an idle period the count stands for wake-ups.
            if (line.startsWith("voluntary_ctxt_switches:"))
                s.wakeups += line.mid(24).trimmed().toDouble();
        }
    }
    return s;
}

Idle measureIdle(qint64 pid, int seconds)
{
    const CpuSample a = sampleCpu(pid);
    spin(seconds * 1000);
    const CpuSample b = sampleCpu(pid);
    // The rates are divided by the time that really passed between the samples, as the wait may
    // run longer than asked.
    const double span = std::chrono::duration<double>(b.at - a.at).count();
    Idle idle;
    // With 100 ticks a second, 3 ticks over 60 seconds are 0.03 s of CPU time, or 0.05 % of a
    // core. A single tick is already about 0.017 %, which is why the scheduler's figure is
    // reported as well.
    idle.cpuStat = 100.0 * (b.ticks - a.ticks) / double(sysconf(_SC_CLK_TCK)) / span;
    idle.cpuSched = 100.0 * (b.nanoseconds - a.nanoseconds) / 1e9 / span;
    idle.wakeups = (b.wakeups - a.wakeups) / span;
    for (const QByteArray& line : readProc(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
        if (line.startsWith("VmRSS:"))
            idle.rssMB = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return idle;
}

struct Results {
    // Both are lines of "name=value" parts that printResults takes apart with field(). The inside
    // line may instead hold a text starting with "error". A non-empty error below means that the
    // compositor was not measured at all.
    QString probe, inside;
    Idle idle;
    QString error;
};

// The other half of "inside": this binary again, as the compositor's user.
QString runInside(const QString& platform, const QProcessEnvironment& env, int rounds, int gapMs)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(kSetpriv, asUnprivileged(programCopies().of(QCoreApplication::applicationFilePath()),
                                           {QStringLiteral("inside"), platform, QStringLiteral("--rounds"),
                                            QString::number(rounds), QStringLiteral("--gap-ms"), QString::number(gapMs)}));
    // Allows each round its full two-second wait, its gap and half a second to spare, plus 30
    // seconds for starting up: 200 rounds with a gap of 100 ms get 550 seconds.
    if (!process.waitForFinished(rounds * (gapMs + 2500) + 30000))
        return QStringLiteral("error: timed out");
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return out.startsWith(QLatin1String("inside ")) ? out
                                                    : QStringLiteral("error: ") + QString::fromLocal8Bit(process.readAllStandardError());
}

bool startOrvane(OrvaneProcess& orvane, const UnprivilegedDir& home, const QProcessEnvironment& env)
{
    // The configuration and desktop files must be in place before Orvane starts, and the chain
    // stops at the first step that fails. Waiting for the "started" line keeps the first focus
    // change from coming before Orvane is ready for it.
    return home.write(QStringLiteral(".config/Orvane/config.json"), benchConfig().encode())
        && home.write(QStringLiteral(".local/share/applications/org.orvane.bench.A.desktop"), desktopEntry(QStringLiteral("Bench A")))
        && home.write(QStringLiteral(".local/share/applications/org.orvane.bench.B.desktop"), desktopEntry(QStringLiteral("Bench B")))
        && orvane.start({QStringLiteral("--headless")}, env,
                        QStringList{kSetpriv} + asUnprivileged(programCopies().of(QStringLiteral(ORVANE_BINARY))))
        && orvane.waitFor(QStringLiteral("started build="));
}

std::vector<std::unique_ptr<WaylandClient>> benchWindows(const QProcessEnvironment& session)
{
    std::vector<std::unique_ptr<WaylandClient>> windows;
    QProcessEnvironment env = session;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    for (const QString& id : {kA, kB}) {
        auto window = std::make_unique<WaylandClient>();
        // The windows come up one after the other, each awaited before the next is started. If
        // either fails, the result is an empty list, which is what the callers test for.
        if (!window->start(programCopies().of(QStringLiteral(ORVANE_WAYWIN)), {id}, env) || !window->out().waitFor(QStringLiteral("shown")))
            return {};
        windows.push_back(std::move(window));
    }
    return windows;
}

QString latencyLine(const std::vector<double>& samples, int failures)
{
    // field() relies on this form: parts separated by single spaces, each a name, an equals sign
    // and a value without spaces.
    return QStringLiteral("probe samples=%1 failures=%2 early=0 p50_ms=%3 p99_ms=%4")
        .arg(samples.size())
        .arg(failures)
        .arg(percentile(samples, 50), 0, 'f', 3)
        .arg(percentile(samples, 99), 0, 'f', 3);
}

// Brings A and B to the front in turn, `rounds` times, `gapMs` plus a random
// 0-49 ms apart; `landed(round)` is when the compositor reported the round's
// layout, once it has; `reset` forgets the last report before each round.
QString probeRounds(int rounds, int gapMs, const std::function<bool(const QString&)>& focus,
                    const std::function<std::optional<Steady::time_point>(int)>& landed,
                    const std::function<void()>& reset)
{
    // Through A to B, so that B's layout is selected and the first round is
    // a change to A.
    focus(kA);
    spin(300);
    focus(kB);
    spin(500);
    std::vector<double> samples;
    int failures = 0;
    for (int i = 0; i < rounds; ++i) {
        // Without this, a round that brought no report would spoil the next. If round 3 stayed
        // silent, the report of round 2 would still be there, and it names the very layout round 4
        // waits for. Round 4 would end at once with a time stamped before its own start.
        reset();
        const Steady::time_point start = Steady::now();
        // The result is not looked at: a command that fails brings no layout report, so the round
        // is counted as failed when its two seconds are over.
        focus(i % 2 == 0 ? kA : kB);
        if (waitUntil([&] { return landed(i).has_value(); }, 2000))
            samples.push_back(ms(*landed(i) - start));
        else
            ++failures;
        spin(gapMs + int(QRandomGenerator::global()->bounded(50)));
    }
    return latencyLine(samples, failures);
}

Results benchSway(int rounds, int idleSeconds, int gapMs)
{
    Results results;
    // Declared first, so that on every return the windows, the keyboard and Orvane are destroyed
    // before the compositor they are connected to.
    SwaySession sway;
    if (const QString error = sway.start(); !error.isEmpty())
        return {{}, {}, {}, error};
    // Its layout list decides the indexes sway reports, us as 0 and ru as 1, and must stay in the
    // order layoutOf expects.
    WaylandClient keyboard;
    if (!keyboard.start(programCopies().of(QStringLiteral(ORVANE_VIRTUAL_KEYBOARD)), {QStringLiteral("us,ru")}, sway.environment())
        || !keyboard.out().waitFor(QStringLiteral("ready")))
        return {{}, {}, {}, QStringLiteral("the virtual keyboard did not start")};
    const auto windows = benchWindows(sway.environment());
    if (windows.empty())
        return {{}, {}, {}, QStringLiteral("the bench windows did not appear")};
    OrvaneProcess orvane;
    if (!startOrvane(orvane, sway.home(), sway.environment()))
        return {{}, {}, {}, QStringLiteral("orvane did not start: ") + orvane.output()};

    // The probe: commands on one connection, sway's input events on another.
    QString error;
    const QString socket = sway.environment().value(QStringLiteral("SWAYSOCK"));
    std::unique_ptr<sway::SwayConnection> commands = sway::SwayConnection::open(socket, &error);
    // Opened only if the first connection succeeded, so the single null check below covers both.
    std::unique_ptr<sway::SwayConnection> events = commands ? sway::SwayConnection::open(socket, &error) : nullptr;
    std::optional<int> seen;
    Steady::time_point seenAt;
    if (!events
        || !events->subscribe({QStringLiteral("input")},
                              [&](const sway::Message& message) {
                                  const std::optional<QJsonObject> event = sway::parseObject(message.payload);
                                  // Other input events, such as a device being added, say nothing
                                  // about a switch and are passed over.
                                  if (!event || event->value(QLatin1String("change")).toString() != QLatin1String("xkb_layout"))
                                      return;
                                  // An event without an index is stored as -1, which matches
                                  // neither layout.
                                  seen = event->value(QLatin1String("input")).toObject().value(QLatin1String("xkb_active_layout_index")).toInt(-1);
                                  seenAt = Steady::now();
                              },
                              [] {}))
        return {{}, {}, {}, QStringLiteral("the probe cannot reach sway: ") + error};
    auto focus = [&](const QString& id) {
        return commands->request(sway::RunCommand, QStringLiteral("[app_id=\"%1\"] focus").arg(id).toUtf8()).has_value();
    };
    results.probe = probeRounds(rounds, gapMs, focus, [&](int round) -> std::optional<Steady::time_point> {
        // An optional without a value is unequal to any number, so this also covers the time
        // before the first report of the round.
        if (seen != layoutOf(round))
            return std::nullopt;
        return seenAt;
    }, [&] { seen.reset(); });
    // The process has just been through all the switches, so the idle figures describe it after
    // use, not fresh from its start.
    results.idle = measureIdle(orvane.pid(), idleSeconds);
    // Has to stop before the inside run, which brings up a second Orvane in the same session.
    // Otherwise both would answer each focus change.
    orvane.stop();
    results.inside = runInside(QStringLiteral("sway"), sway.environment(), rounds, gapMs);
    return results;
}

// Stamps org.kde.keyboard's layoutChanged as it arrives.
class LayoutSignal final : public QObject {
    Q_OBJECT
public:
    std::optional<uint> seen;
    Steady::time_point seenAt;
public Q_SLOTS:
    // QtDBus finds this slot by its signature, so the parameter type must match both the signal's
    // argument and the SLOT text in benchKWin.
    void changed(uint index)
    {
        seen = index;
        seenAt = Steady::now();
    }
};

Results benchKWin(int rounds, int idleSeconds, int gapMs)
{
    // The steps and their order are those of benchSway: session, windows, Orvane, probe, idle
    // period, stop, inside run. The session again comes first so that it is destroyed last.
    Results results;
    KWinSession kwin;
    if (const QString error = kwin.start(); !error.isEmpty())
        return {{}, {}, {}, error};
    const auto windows = benchWindows(kwin.environment());
    if (windows.empty())
        return {{}, {}, {}, QStringLiteral("the bench windows did not appear")};
    OrvaneProcess orvane;
    if (!startOrvane(orvane, kwin.home(), kwin.environment()))
        return {{}, {}, {}, QStringLiteral("orvane did not start: ") + orvane.output()};

    LayoutSignal layouts;
    // Connected before the rounds begin, since a layout change reported earlier than this would be
    // missed.
    kwin.bus().connect(QStringLiteral("org.kde.keyboard"), QStringLiteral("/Layouts"),
                       QStringLiteral("org.kde.KeyboardLayouts"), QStringLiteral("layoutChanged"), &layouts,
                       SLOT(changed(uint)));
    // KWin's layouts are us, de, ru: A wants 0, B 2.
    auto focus = [&](const QString& id) { return kwin.activate(id); };
    results.probe = probeRounds(rounds, gapMs, focus, [&](int round) -> std::optional<Steady::time_point> {
        if (layouts.seen != (round % 2 == 0 ? 0u : 2u))
            return std::nullopt;
        return layouts.seenAt;
    }, [&] { layouts.seen.reset(); });
    results.idle = measureIdle(orvane.pid(), idleSeconds);
    orvane.stop();
    // The inside mode calls this platform "kde", while the --only option calls the compositor
    // "kwin".
    results.inside = runInside(QStringLiteral("kde"), kwin.environment(), rounds, gapMs);
    return results;
}

// Stamps the extension's CurrentSourceChanged as it arrives.
class SourceSignal final : public QObject {
    Q_OBJECT
public:
    std::optional<QString> seen;
    Steady::time_point seenAt;
public Q_SLOTS:
    // Takes the whole message because the signal carries a structure, which has to be unpacked by
    // hand.
    void changed(const QDBusMessage& message)
    {
        if (message.arguments().isEmpty())
            return;
        const QDBusArgument source = message.arguments().first().value<QDBusArgument>();
        QString type, id;
        // The two strings must be read in the order they were sent and between the begin and end
        // calls. "xkb" and "us" are then joined to "xkb:us", the form the rounds compare with.
        source.beginStructure();
        source >> type >> id;
        source.endStructure();
        seen = type + QLatin1Char(':') + id;
        seenAt = Steady::now();
    }
};

Results benchGnome(int rounds, int idleSeconds, int gapMs)
{
    Results results;
    GnomeSession gnome;
    if (const QString error = gnome.start(QStringLiteral(ORVANE_GNOME_EXTENSIONS), QStringLiteral(ORVANE_GNOME_TEST_HELPER));
        !error.isEmpty())
        return {{}, {}, {}, error};
    const auto windows = benchWindows(gnome.environment());
    if (windows.empty())
        return {{}, {}, {}, QStringLiteral("the bench windows did not appear")};
    OrvaneProcess orvane;
    if (!startOrvane(orvane, gnome.home(), gnome.environment()))
        return {{}, {}, {}, QStringLiteral("orvane did not start: ") + orvane.output()};

    SourceSignal sources;
    gnome.bus().connect(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/orvane/Shell"),
                        QStringLiteral("org.orvane.Shell1"), QStringLiteral("CurrentSourceChanged"), &sources,
                        SLOT(changed(QDBusMessage)));
    // The Shell's sources are us, de, ru: A wants us, B ru.
    auto focus = [&](const QString& id) { return gnome.activate(id); };
    results.probe = probeRounds(rounds, gapMs, focus, [&](int round) -> std::optional<Steady::time_point> {
        if (sources.seen != (round % 2 == 0 ? QStringLiteral("xkb:us") : QStringLiteral("xkb:ru")))
            return std::nullopt;
        return sources.seenAt;
    }, [&] { sources.seen.reset(); });
    results.idle = measureIdle(orvane.pid(), idleSeconds);
    orvane.stop();
    results.inside = runInside(QStringLiteral("gnome"), gnome.environment(), rounds, gapMs);
    return results;
}

QString field(const QString& line, const QString& name)
{
    // The equals sign is part of the comparison, so a name cannot match a longer one that starts
    // the same way. In "probe samples=200 failures=1", asking for "failures" gives "1". A missing
    // name gives a dash, which is how an error line fills its number columns.
    for (const QString& part : line.split(QLatin1Char(' '))) {
        if (part.startsWith(name + QLatin1Char('=')))
            return part.mid(name.size() + 1);
    }
    return QStringLiteral("-");
}

void printResults(const char* compositor, const Results& r)
{
    auto row = [](const QString& what, const QString& p50, const QString& p99, const QString& notes) {
        std::printf("%-58s %10s %10s  %s\n", qPrintable(what), qPrintable(p50), qPrintable(p99), qPrintable(notes));
    };
    auto counts = [&](const QString& line) {
        return QStringLiteral("%1 samples, %2 failed").arg(field(line, QStringLiteral("samples")), field(line, QStringLiteral("failures")));
    };
    const QString name = QString::fromLatin1(compositor);
    if (!r.error.isEmpty()) {
        row(name + QStringLiteral(": not measured"), QStringLiteral("-"), QStringLiteral("-"), r.error);
        return;
    }
    row(name + QStringLiteral(": focus command -> layout change (probe)"), field(r.probe, QStringLiteral("p50_ms")),
        field(r.probe, QStringLiteral("p99_ms")), counts(r.probe));
    // A failed inside run does not hide the other rows: the figures become dashes and the error
    // text takes the place of the notes.
    row(name + QStringLiteral(": inside Orvane, focus -> verified switch"), field(r.inside, QStringLiteral("p50_ms")),
        field(r.inside, QStringLiteral("p99_ms")),
        r.inside.startsWith(QLatin1String("error")) ? r.inside : counts(r.inside) + QStringLiteral("; target p50 <= 3"));
    // CPU and memory are single values, not distributions, so the p50 column stays blank and the
    // value stands in the last number column.
    row(name + QStringLiteral(": idle CPU, orvane --headless (% of a core)"), QString(),
        QString::number(r.idle.cpuStat, 'f', 4),
        QStringLiteral("utime+stime; target <= 0.1 (scheduler: %1 %, %2 wake-ups/s)")
            .arg(r.idle.cpuSched, 0, 'f', 4)
            .arg(r.idle.wakeups, 0, 'f', 1));
    row(name + QStringLiteral(": resident memory (MB)"), QString(), QString::number(r.idle.rssMB, 'f', 1),
        QStringLiteral("VmRSS at the end of the idle period"));
}

QString loadAverage()
{
    // Keeps the first three fields, the averages over 1, 5 and 15 minutes: "0.10 0.20 0.30 1/200
    // 999" becomes "0.10 0.20 0.30".
    return QString::fromLatin1(readProc(QStringLiteral("/proc/loadavg"))).section(QLatin1Char(' '), 0, 2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = option(args, "--rounds", 200);
    const int gap = option(args, "--gap-ms", 100);
    // Must come before the check for root, because runInside starts this mode as the unprivileged
    // user.
    if (args.value(1) == QLatin1String("inside"))
        return inside(args.value(2), rounds, gap);
    const int idle = option(args, "--idle", 60);
    // Without a value after it, the option is empty and all three compositors are run. A name that
    // matches none of them leaves the table with only its header.
    const QString only = args.contains(QStringLiteral("--only")) ? args.value(args.indexOf(QStringLiteral("--only")) + 1) : QString();
    if (::getuid() != 0) {
        std::fputs("orvane-bench-wayland: run as root; the compositors run as user 65534 through setpriv\n", stderr);
        return 2;
    }
    const QString loadStart = loadAverage();
    // An empty optional means that the compositor was not asked for and gets no rows. One that was
    // asked for but could not be measured holds Results with an error and gets a row saying so.
    std::optional<Results> sway;
    std::optional<Results> kwin;
    std::optional<Results> gnome;
    if (only.isEmpty() || only == QLatin1String("sway"))
        sway = benchSway(rounds, idle, gap);
    if (only.isEmpty() || only == QLatin1String("kwin"))
        kwin = benchKWin(rounds, idle, gap);
    if (only.isEmpty() || only == QLatin1String("gnome"))
        gnome = benchGnome(rounds, idle, gap);
    // Printed only after all the runs, so the load average at the end covers the whole
    // measurement. The upper bound adds the 49 ms that probeRounds may draw at random.
    std::printf("\nWayland switching: %d focus changes %d-%d ms apart, %d s idle; two Qt windows, rules English / "
                "Russian\n",
                rounds, gap, gap + 49, idle);
    std::printf("load average at start: %s; at end: %s; %ld cores\n", qPrintable(loadStart), qPrintable(loadAverage()),
                sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%-58s %10s %10s  %s\n", "measure", "p50_ms", "p99_ms", "notes");
    if (sway)
        printResults("sway 1.7 headless", *sway);
    if (kwin)
        printResults("KWin 5.27 --virtual", *kwin);
    if (gnome)
        printResults("GNOME Shell 43 headless", *gnome);
    return 0;
}

#include "WaylandBench.moc"
