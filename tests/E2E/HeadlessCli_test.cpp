/*
 * Runs the built program as a child process and judges it from outside, by exit code, printed text
 * and the configuration file it leaves. One test gives it command lines or displays it must turn
 * down; the other brings it up on a private X desktop, ends the run in different ways and compares
 * the configuration before and after. Both go through the fixture, which builds the child's
 * environment and owns its configuration folder. A run has to report that it started before a test
 * may end it.
 */
#include "E2E/E2ESupport.h"

#include <QFile>

#include <csignal>
#include <functional>

namespace orvane::testing {
namespace {

// `orvane --headless` as a user starts it, on a private desktop or none.
class HeadlessCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qtApp(); }

    QProcessEnvironment environment(const QByteArray& display) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Dropped first, so that an empty `display` really means none and the child can't fall
        // back on the desktop the tests were started from.
        env.remove(QStringLiteral("DISPLAY"));
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        // The log and configuration stay in the test's own folder.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
        return env;
    }

    // Returns void because gtest's fatal assertions need it. They leave only this function, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void start(QProcess& process, const QByteArray& display, const QStringList& args)
    {
        process.setProcessEnvironment(environment(display));
        process.start(QStringLiteral(ORVANE_BINARY), args);
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    // Starts `orvane --headless` and waits for its backends line; what it
    // printed so far goes to `out`.
    void startRunning(QProcess& process, const QByteArray& display, QByteArray& out)
    {
        ASSERT_NO_FATAL_FAILURE(start(process, display, {QStringLiteral("--headless")}));
        ASSERT_TRUE(spinUntil([&] {
            // Each read drains the pipe, so the pieces are gathered: the awaited line may arrive
            // split over two turns.
            out += process.readAllStandardOutput();
            return out.contains("backends: x11 (Openbox on ");
        }, 10000)) << out.constData() << process.readAllStandardError().constData();
    }

    // New for each test but shared by the cases within one, so a later run in HowARunEnds starts
    // with the configuration an earlier one left.
    QTemporaryDir m_home;
};

TEST_F(HeadlessCli, RefusesToRunWhereItCannot)
{
    VirtualDesktop bare(QStringLiteral("us"), /*withWindowManager=*/false);
    ASSERT_TRUE(bare.ok()) << qPrintable(bare.error());
    struct Case {
        const char* what;
        QByteArray display;
        QStringList args;
        QString message;
        int status; // 2 for a command line that is wrong in itself
    };
    // The bare display gives 1 with valid arguments but 2 with `--platform mac`, so a wrong
    // command line has to win over an unusable desktop.
    const Case cases[] = {
        {"no display", {}, {QStringLiteral("--headless")}, QStringLiteral("DISPLAY is not set"), 1},
        {"no EWMH window manager", bare.display(), {QStringLiteral("--headless")},
         QStringLiteral("has no EWMH window manager"), 1},
        {"unknown platform", bare.display(),
         {QStringLiteral("--headless"), QStringLiteral("--platform"), QStringLiteral("mac")},
         QStringLiteral("unknown platform \"mac\""), 2},
        {"unknown input backend", bare.display(),
         {QStringLiteral("--headless"), QStringLiteral("--input"), QStringLiteral("m17n")},
         QStringLiteral("unknown input backend \"m17n\""), 2},
        {"a misspelt option", bare.display(), {QStringLiteral("--headles")}, QStringLiteral("headles"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess process;
        ASSERT_NO_FATAL_FAILURE(start(process, c.display, c.args));
        ASSERT_TRUE(process.waitForFinished(10000));
        // Checked along with the code, which means nothing after a crash.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.status);
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_TRUE(err.contains(c.message)) << qPrintable(err);
    }
}

TEST_F(HeadlessCli, HowARunEnds)
{
    struct Case {
        const char* what;
        std::function<void(VirtualDesktop&, QProcess&)> stop;
        int exitCode;
        QByteArray line; // expected in the output, when not empty
    };
    const Case cases[] = {
        {"the X server goes away",
         [](VirtualDesktop& desktop, QProcess&) { ASSERT_TRUE(desktop.killServer()); },
         1, "X server connection lost; exiting"},
        // What the process gets when the server dies just as a request is
        // written: it must still end by the lost connection.
        {"a broken pipe as the X server goes away",
         [](VirtualDesktop& desktop, QProcess& process) {
             // SIGPIPE's default action kills the process, which would show below as CrashExit
             // instead of a normal exit with 1.
             ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGPIPE), 0);
             ASSERT_TRUE(desktop.killServer());
         },
         1, "X server connection lost; exiting"},
        {"SIGTERM", [](VirtualDesktop&, QProcess& process) { process.terminate(); }, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh desktop for each case, since some of them kill its server.
        VirtualDesktop desktop;
        ASSERT_TRUE(desktop.ok()) << qPrintable(desktop.error());
        const QString configPath = m_home.filePath(QStringLiteral("Orvane/config.json"));
        QProcess process;
        QByteArray out;
        ASSERT_NO_FATAL_FAILURE(startRunning(process, desktop.display(), out));
        // The backends line alone is too early: the configuration is read next and must already be
        // on disk.
        ASSERT_TRUE(spinUntil([&] {
            out += process.readAllStandardOutput();
            return out.contains("started build=");
        }, 10000)) << out.constData();
        QFile config(configPath);
        ASSERT_TRUE(config.open(QIODevice::ReadOnly)) << qPrintable(configPath);
        const QByteArray saved = config.readAll();
        config.close();
        ASSERT_NO_FATAL_FAILURE(c.stop(desktop, process));
        ASSERT_TRUE(process.waitForFinished(10000));
        // Collects what was printed after the last read, including the line about the lost
        // connection.
        out += process.readAllStandardOutput();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.exitCode);
        if (!c.line.isEmpty()) {
            EXPECT_TRUE(out.contains(c.line)) << out.constData();
        }
        // However the run ends, the configuration is left as it was saved.
        ASSERT_TRUE(config.open(QIODevice::ReadOnly));
        EXPECT_EQ(config.readAll(), saved);
    }
}

} // namespace
} // namespace orvane::testing
