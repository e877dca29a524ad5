// orvane-testwin: test windows on an X display, for scripts/run --demo and
// the benchmarks.
//
//   orvane-testwin demo [--rounds N] [--interval SECONDS]
//       opens two windows (a GTK-style editor and a terminal-like window
//       known by WM_CLASS) and brings them to the front in turn.
//   orvane-testwin window --class INSTANCE,CLASS [--gtk-id ID] [--pid N] [--title T]
//       opens one window, prints its id, and keeps it until stdin closes.
//
// The display is $DISPLAY.

#include "E2E/X11TestClient.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

using orvane::testing::WindowSpec;
using orvane::testing::X11TestClient;

namespace {

QByteArray option(const QStringList& args, const char* name, const QByteArray& fallback = {})
{
    const qsizetype at = args.indexOf(QLatin1String(name));
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toUtf8() : fallback;
}

int demo(X11TestClient& x, const QStringList& args)
{
    const int rounds = option(args, "--rounds", "3").toInt();
    const double interval = option(args, "--interval", "1.5").toDouble();
    WindowSpec editor;
    editor.title = QStringLiteral("Demo Editor");
    editor.wmClass = std::pair<QByteArray, QByteArray>("demo-editor", "DemoEditor");
    editor.gtkApplicationID = QByteArray("org.orvane.demo.Editor");
    editor.pid = static_cast<std::uint32_t>(::getpid());
    WindowSpec terminal;
    terminal.title = QStringLiteral("Demo Terminal");
    terminal.wmClass = std::pair<QByteArray, QByteArray>("demo-terminal", "DemoTerminal");
    const xcb_window_t windows[] = {x.createWindow(editor), x.createWindow(terminal)};
    if (windows[0] == XCB_WINDOW_NONE || windows[1] == XCB_WINDOW_NONE) {
        std::fputs("orvane-testwin: the window manager did not take the windows\n", stderr);
        return 1;
    }
    const char* names[] = {"Demo Editor", "Demo Terminal"};
    for (int round = 0; round < rounds * 2; ++round) {
        const int which = round % 2;
        std::printf("demo: bringing %s to the front\n", names[which]);
        std::fflush(stdout);
        x.activate(windows[which]);
        x.waitActive(windows[which]);
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(interval * 1000)));
    }
    return 0;
}

int window(X11TestClient& x, const QStringList& args)
{
    WindowSpec spec;
    const QList<QByteArray> cls = option(args, "--class", "testwin,Testwin").split(',');
    spec.wmClass = std::pair<QByteArray, QByteArray>(cls.value(0), cls.value(1));
    if (const QByteArray id = option(args, "--gtk-id"); !id.isEmpty())
        spec.gtkApplicationID = id;
    if (const QByteArray pid = option(args, "--pid"); !pid.isEmpty())
        spec.pid = pid.toUInt();
    spec.title = QString::fromUtf8(option(args, "--title", "test window"));
    const xcb_window_t id = x.createWindow(spec);
    if (id == XCB_WINDOW_NONE)
        return 1;
    std::printf("%u\n", id);
    std::fflush(stdout);
    char buffer[64];
    while (::read(0, buffer, sizeof buffer) > 0) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    X11TestClient x(qgetenv("DISPLAY"));
    if (!x.ok()) {
        std::fputs("orvane-testwin: cannot open the display\n", stderr);
        return 1;
    }
    if (args.value(0) == QLatin1String("demo"))
        return demo(x, args);
    if (args.value(0) == QLatin1String("window"))
        return window(x, args);
    std::fputs("usage: orvane-testwin demo [--rounds N] [--interval S] | window --class I,C [--gtk-id ID] [--pid N]\n",
               stderr);
    return 2;
}
