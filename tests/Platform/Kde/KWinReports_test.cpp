/*
 * Feeds window reports, lists of six strings, to parseWindowReport and to KdeWorkspace, and checks
 * which windows, front application and activation notices come out. The report builder makes a
 * well-formed list, while kNothing has the right length but no content. The workspace does not
 * believe an empty report until a settle time has passed, so these tests need an application
 * object and an event loop they turn by hand. Steps that must fall inside the settle time follow
 * each other without turning that loop.
 */
#include "Platform/Kde/KdeWorkspace.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::kde;

namespace {

// QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so both are
// static here. An application that already exists is left in place, because Qt allows one per
// process. The one created here is never deleted and serves the later tests too.
void ensureApp()
{
    static int argc = 1;
    static char name[] = "kde_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// Lets queued timers run for `ms`.
void pass(int ms)
{
    QDeadlineTimer deadline(ms);
    // processEvents returns early when nothing is queued, so the loop has to keep asking until the
    // deadline. The short sleep keeps it from spinning at full speed.
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// The desktop file name goes into the second and the third field alike. The pid stays text, so
// that a test can pass values that are not numbers.
QStringList report(const char* id, const char* desktopFile, const char* pid = "100")
{
    return {QString::fromLatin1(id), QString::fromLatin1(desktopFile), QString::fromLatin1(desktopFile),
            QStringLiteral("bin"), QString::fromLatin1(pid), QStringLiteral("caption")};
}
// Six empty fields, not an empty list: isEmptyReport accepts this one, while the step table below
// uses a list without fields to mean waiting.
const QStringList kNothing{QString(), QString(), QString(), QString(), QString(), QString()};

} // namespace

TEST(KWinReports, ReportsAreReadOrRefused)
{
    const std::optional<KWinWindow> native = parseWindowReport(report("{1}", "org.example.A", "4242"));
    ASSERT_TRUE(native.has_value());
    EXPECT_EQ(native->id, QStringLiteral("{1}"));
    EXPECT_EQ(native->window.appID, QStringLiteral("org.example.A"));
    EXPECT_EQ(native->window.pid, 4242);
    // The third field held a class name here as well, but a window with a desktop file name gets
    // no X11 class.
    EXPECT_FALSE(native->window.x11Class.has_value());
    // An XWayland window without a desktop entry: its WM_CLASS.
    const std::optional<KWinWindow> x11
        = parseWindowReport({QStringLiteral("{2}"), QString(), QStringLiteral("Gimp"), QStringLiteral("gimp"),
                             QStringLiteral("0"), QStringLiteral("GIMP")});
    ASSERT_TRUE(x11.has_value());
    ASSERT_TRUE(x11->window.x11Class.has_value());
    EXPECT_EQ(x11->window.x11Class->className, QStringLiteral("Gimp"));
    // A pid of 0 stands for a process that is not known, and the window is still accepted.
    EXPECT_EQ(x11->window.pid, 0);

    struct Case {
        const char* what;
        QStringList fields;
    };
    const Case refused[] = {
        {"too few fields", report("{1}", "a").mid(0, 5)},
        {"too many fields", report("{1}", "a") + QStringList{QStringLiteral("x")}},
        {"no id", report("", "a")},
        {"an id too long", {QString(65, QLatin1Char('x')), QStringLiteral("a"), QString(), QString(), QString(), QString()}},
        {"a caption too long", {QStringLiteral("{1}"), QStringLiteral("a"), QString(), QString(), QString(), QString(5000, QLatin1Char('c'))}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(parseWindowReport(c.fields).has_value());
        // A refused report must not pass for an empty one either, or a malformed message would
        // count as the focus going away.
        EXPECT_FALSE(isEmptyReport(c.fields));
    }
    // A bad pid does not cost the window: the report still parses and the pid falls back to 0.
    // 2147483648 is one more than a signed 32-bit integer holds, and the leading space and the hex
    // prefix show that the text must be plain decimal digits.
    for (const char* pid : {"-1", "2147483648", "12a", " 12", "0x10"}) {
        SCOPED_TRACE(pid);
        EXPECT_EQ(parseWindowReport(report("{1}", "a", pid))->window.pid, 0);
    }
    EXPECT_TRUE(isEmptyReport(kNothing));
}

// KWin reports every change of focus as "nothing", then the new window.
TEST(KWinReports, TheEmptyReportBetweenTwoWindowsIsNoChange)
{
    ensureApp();
    // In milliseconds. A waiting step passes three times this, 120 ms, so the settle timer has run
    // out by the time the front is checked.
    constexpr int kSettle = 40;
    struct Step {
        QStringList fields; // a report, or empty to let the settle time pass
        const char* front;  // the front application's id afterwards ("" for none)
        int activations;    // activations so far
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // The second and third cases differ from the fourth in the wait alone. Without it the empty
    // report is dropped when the next window arrives; with it the front becomes empty, and
    // org.example.A coming back counts as activation 2.
    const Case cases[] = {
        {"nothing, then the next window at once",
         {{report("{1}", "org.example.A"), "org.example.A", 1},
          {kNothing, "org.example.A", 1},
          {report("{2}", "org.example.B", "200"), "org.example.B", 2},
          {{}, "org.example.B", 2}}},
        {"a focus change within one application is no activation",
         {{report("{1}", "org.example.A"), "org.example.A", 1},
          {kNothing, "org.example.A", 1},
          {report("{3}", "org.example.A"), "org.example.A", 1}}},
        {"nothing that stays: nothing in front, and the same application again is an activation",
         {{report("{1}", "org.example.A"), "org.example.A", 1},
          {kNothing, "org.example.A", 1},
          {{}, "", 1},
          {report("{1}", "org.example.A"), "org.example.A", 2}}},
        {"a malformed report changes nothing",
         {{report("{1}", "org.example.A"), "org.example.A", 1},
          {report("{2}", "org.example.B").mid(0, 4), "org.example.A", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList logged;
        // A new workspace for each case, so that neither a front application nor a running settle
        // timer carries over. The log lines go to a list declared earlier, which therefore
        // outlives the workspace.
        KdeWorkspace workspace([&](const QString& line) { logged.append(line); }, kSettle);
        int activations = 0;
        workspace.addActivationHandler([&](const ActivationNotice& notice) {
            ++activations;
            // Losing the front application sends no notice, so a handler can count on an
            // application being named.
            EXPECT_TRUE(notice.app.has_value());
        });
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE(i);
            // Queued timers get to run in this branch alone. Reports in successive steps therefore
            // arrive within the settle time, however slow the machine is.
            if (step.fields.isEmpty())
                pass(kSettle * 3);
            else
                workspace.windowActivated(step.fields);
            const std::optional<RunningApp> front = workspace.frontmostApplication();
            // No front application and one without an id both compare as the empty string, which
            // the table writes as "".
            EXPECT_EQ(front ? front->bundleID.value_or(QString()) : QString(), QString::fromLatin1(step.front));
            EXPECT_EQ(activations, step.activations);
        }
    }
}

TEST(KWinReports, WindowsComeAndGoWithTheirProcesses)
{
    ensureApp();
    KdeWorkspace workspace(nullptr);
    // The counter is compared with its value at the start, so the test does not depend on where it
    // begins.
    const std::uint64_t before = workspace.changeCounter()->load();
    workspace.windowAdded(report("{1}", "org.example.A", "10"));
    workspace.windowAdded(report("{2}", "krunner", "20"));
    workspace.windowAdded(report("{3}", "org.example.A", "10"));
    workspace.windowRemoved(QStringLiteral("{3}"));
    workspace.windowRemoved(QStringLiteral("{never}"));
    // Three windows added and one removed make four changes. Removing an id that was never added
    // does not count.
    EXPECT_EQ(workspace.changeCounter()->load(), before + 4);
    QList<std::int32_t> pids;
    for (const WindowInfo& window : workspace.windowInfos())
        pids.append(window.ownerPID.toInt());
    // Sorted first, so that the order in which the workspace lists its windows does not matter.
    std::sort(pids.begin(), pids.end());
    // Window {3} shared process 10 with window {1}, so its removal leaves that process listed.
    EXPECT_EQ(pids, (QList<std::int32_t>{10, 20}));
    // KRunner is the launcher overlay, by its process (this test's own
    // process stands in for it: the workspace forgets launchers that ended).
    KdeWorkspace live(nullptr);
    // The temporary byte array lives until the end of the whole statement, and report has copied
    // its text into a QString by then.
    live.windowAdded(report("{9}", "krunner", QByteArray::number(QCoreApplication::applicationPid()).constData()));
    const QList<RunningApp> overlay = live.runningApplications(QString::fromLatin1(kLauncherOverlayBundleID));
    ASSERT_EQ(overlay.size(), 1);
    EXPECT_EQ(overlay.first().pid, QCoreApplication::applicationPid());
    // Taking focus, it is not an application coming to the front.
    int activations = 0;
    live.addActivationHandler([&](const ActivationNotice&) { ++activations; });
    live.windowActivated(report("{9}", "krunner", QByteArray::number(QCoreApplication::applicationPid()).constData()));
    EXPECT_EQ(activations, 0);
}
