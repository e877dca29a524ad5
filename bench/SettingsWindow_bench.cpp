// The settings window with 10,000 rules: how long until the rules page is on
// screen with its list, until a search has narrowed the list, and until one
// edit shows; and the process's resident memory once the window has been
// shown. Each time runs from the action to the next frame the window draws.
//
//   build/release/bench/settings_window_bench [--rounds N]
//
// Runs on the offscreen Qt platform unless QT_QPA_PLATFORM says otherwise.
#include "BigConfig.h"

#include "App/AppDelegate.h"
#include "App/DesktopShell.h"
#include "Platform/Appearance.h"
#include "Platform/Sim/SimPlatform.h"
#include "Support/SimSources.h"
#include "UI/SettingsModel.h"
#include "UI/Texts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace orvane;
using namespace orvane::bench;

namespace {

// Runs `action`, then the event loop until `done` holds and a frame has been
// drawn after it; the milliseconds that took.
double untilDrawn(QQuickWindow& window, const std::function<void()>& action, const std::function<bool()>& done)
{
    bool drawn = false;
    // The lambda writes to a local variable of this call, so the connection has to be dropped
    // before the function returns. A later frame would otherwise write to a variable that is gone.
    const QMetaObject::Connection connection
        = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { drawn = true; });
    QElapsedTimer clock;
    clock.start();
    action();
    // This wait has no limit of its own, so callers must pass a condition that the action is sure
    // to bring about.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // Frames swapped while the condition was still false may show the old content, so the flag is
    // cleared here. The explicit update asks for one more frame even when nothing else in the
    // window needs redrawing.
    drawn = false;
    window.update();
    // The ten seconds count from just before the action, not from this loop. When they run out,
    // the time so far is returned like any other sample.
    while (!drawn && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    return ms;
}

// Searches depth first along the visual tree, starting with the root itself, and returns the first
// item with that object name. A null root gives null, so callers can pass on a content item
// without checking it.
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Returns -1 when the status file cannot be opened or has no VmRSS line, so a negative figure in
// the table means unknown.
double residentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The kernel gives the value in kB after a six-character label: "VmRSS:   204800 kB" is
        // cut to "204800 kB", then to 204800, and comes out as 200.0.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

struct Figures {
    std::vector<double> samples;
    void add(double ms) { samples.push_back(ms); }
    // Sorts the samples in place, so their order of arrival is lost after the first call. The
    // index is rounded down: with 15 samples, 0.5 gives index 7, the middle one, and 1.0 gives
    // index 14, the largest. A single sample answers for both.
    double quantile(double q)
    {
        std::sort(samples.begin(), samples.end());
        return samples.empty() ? 0 : samples[static_cast<size_t>(q * static_cast<double>(samples.size() - 1))];
    }
};

void row(const char* what, Figures& f, const char* note)
{
    std::printf("%-52s %9.1f %9.1f  %s\n", what, f.quantile(0.5), f.quantile(1.0), note);
}

} // namespace

int main(int argc, char** argv)
{
    // QApplication picks its platform plugin while it is being constructed, so the variable has to
    // be set before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Messages go to stderr, which leaves stdout to the table alone.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type >= QtWarningMsg && !message.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication app(argc, argv);
    texts::install();
    int rounds = 15;
    for (int i = 1; i + 1 < argc; ++i) {
        // A value that is not a number reads as 0 and is raised to 1, so each loop below takes at
        // least one sample. A "--rounds" with nothing after it is ignored.
        if (QByteArray(argv[i]) == "--rounds")
            rounds = std::max(1, QByteArray(argv[i + 1]).toInt());
    }

    // Declared before the delegate and therefore destroyed after it: the log and the configuration
    // live in this folder. The same order keeps the simulated platform and the appearance alive
    // for as long as the delegate refers to them.
    QTemporaryDir folder;
    sim::SimPlatform sim;
    sim.addSource(test::layout(test::US, QStringLiteral("English (US)")));
    sim.addSource(test::layout(QStringLiteral("xkb:fr"), QStringLiteral("French"), {QStringLiteral("fr")}));
    sim.addSource(test::inputMethod(test::PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}));
    sim.setCurrentSource(test::US);
    sim.installTextServices();
    FixedAppearance appearance(ColorScheme::Light);
    AppDelegate::Options options;
    options.logPath = folder.filePath(QStringLiteral("log.txt"));
    options.echo = nullptr;
    // A real file, so that each edit's save with its backup is in the figure.
    const QString configPath = folder.filePath(QStringLiteral("config.json"));
    {
        QFile file(configPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bigConfig().encode()) < 0) {
            std::fputs("settings_window_bench: cannot write the configuration\n", stderr);
            return 1;
        }
    }
    options.configPath = configPath;
    options.makeScanQueue = [] { return std::make_unique<InlineWorkQueue>(); };
    options.makeInstalledAppsQueue = [] { return std::make_unique<InlineWorkQueue>(); };
    options.makeShell = [&](AppDelegate& delegate) {
        return std::make_unique<DesktopShell>(delegate, appearance, DesktopShell::Options{QStringLiteral("0.1.0"), false});
    };
    AppDelegate delegate(sim.platform(), std::move(options));
    delegate.applicationDidFinishLaunching({{QStringLiteral("orvane")}, {}});
    sim.runDue();
    // Taken after launch but before the window exists, so the difference from the later figure is
    // what showing the window added.
    const double before = residentMB();

    QQuickWindow* window = nullptr;
    const auto settingsWindow = [&]() -> QQuickWindow* {
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (w->objectName() == QLatin1String("settings"))
                return qobject_cast<QQuickWindow*>(w);
        }
        return nullptr;
    };
    QQuickItem* list = nullptr;
    // Builds a condition for untilDrawn. The count is copied because this lambda's parameter is
    // gone by the time the condition runs. The list is looked up again on each call, since it may
    // not exist until the rules page has been built.
    const auto listShows = [&](int count) {
        return [&, count] {
            list = window ? findItem(window->contentItem(), QStringLiteral("ruleList")) : nullptr;
            return list && list->isVisible() && list->property("count").toInt() == count;
        };
    };

    // The first opening builds the window; the rules page is asked for at
    // once, as the menu's or a person's first click would.
    Figures open;
    QElapsedTimer first;
    first.start();
    delegate.showSettings();
    window = settingsWindow();
    if (!window) {
        std::fputs("settings_window_bench: no settings window\n", stderr);
        return 1;
    }
    window->setProperty("page", QStringLiteral("inputsRules"));
    open.add(untilDrawn(*window, [] {}, listShows(kRules)) + static_cast<double>(first.nsecsElapsed()) / 1e6);
    const double shown = residentMB();
    // Again, as a hidden window is shown later.
    Figures reopen;
    for (int i = 0; i < rounds; ++i) {
        // The same window pointer is used again after this, so closing must only hide the window,
        // not delete it. The events closing leaves behind are handled before the clock starts.
        window->close();
        QCoreApplication::processEvents();
        reopen.add(untilDrawn(*window, [&] { delegate.showSettings(); }, listShows(kRules)));
    }

    SettingsModel& model = delegate.settingsModel();
    Figures filter;
    Figures clear;
    for (int i = 0; i < rounds; ++i) {
        // Four of the five digits are fixed, which leaves ten applications. Round 0 searches for
        // "application0100" and finds 01000 to 01009; round 1 searches for "application0137" and
        // finds 01370 to 01379.
        const QString query = QStringLiteral("application0%1").arg(100 + i * 37);
        filter.add(untilDrawn(*window, [&] { model.setRuleQuery(query); }, listShows(10)));
        clear.add(untilDrawn(*window, [&] { model.setRuleQuery(QString()); }, listShows(kRules)));
    }

    // The edit a row's remember switch makes, on a row in view.
    Figures edit;
    for (int i = 0; i < rounds; ++i) {
        // Cycles through the applications 2, 6, 10, 14 and 18, whose rules select the French
        // layout. The new value is the opposite of the stored one, so the sixth round turns off
        // what the first turned on. Setting the value already stored would meet the condition at
        // once and time no edit.
        const QString id = bundle(2 + 4 * (i % 5));
        const bool on = !delegate.store().config().lastMode.value(id, false);
        edit.add(untilDrawn(
            *window, [&model, &id, on] { model.setRememberLast(id, on); },
            [&] { return delegate.store().config().lastMode.value(id, false) == on; }));
    }

    // Where an edit's time goes: the store's save, the model's rebuild.
    Figures save;
    Figures reload;
    for (int i = 0; i < rounds; ++i) {
        // Takes a row of its own for each round: 3, 7, 11 and so on, the rules whose source is
        // gone. The store and the model are called directly and no frame is awaited, so these two
        // figures leave drawing out.
        const QString id = bundle(3 + 4 * i);
        QElapsedTimer clock;
        clock.start();
        delegate.store().setLastMode(id, i % 2 == 0);
        save.add(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        model.reload();
        reload.add(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }

    std::printf("Settings window, %d rules, %d rounds, Qt platform %s\n", kRules, rounds,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-52s %9s %9s  %s\n", "measure", "p50_ms", "max_ms", "notes");
    // Only one opening can build the window, so this row has a single sample and shows the same
    // number in both columns.
    row("first show, rules page with its list drawn", open, "builds the window; target <= 500");
    row("show again (hidden -> drawn)", reopen, "target <= 500");
    row("search text -> narrowed list drawn", filter, "10 rows match; target <= 50");
    row("search cleared -> whole list drawn", clear, "");
    row("one edit (remember switch) -> drawn", edit, "saves the document too; target <= 50");
    row("  of which: the store's save with its backup", save, "");
    row("  of which: the model's rebuild and the list's update", reload, "");
    std::printf("%-52s %9.1f %9s  %s\n", "resident memory after the window was shown (MB)", shown, "",
                qPrintable(QStringLiteral("%1 MB before it").arg(before, 0, 'f', 1)));
    return 0;
}
