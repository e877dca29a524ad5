#pragma once

// What the end-to-end tests of Orvane's binary on a private X desktop share:
// a session bus, a temporary HOME, Xvfb with openbox, two test windows
// (a terminal and an editor, each with a rule), and Orvane started headless
// with a chosen --input. The framework's own state is asked by the test
// itself, on connections of its own.

#include "E2E/E2ESupport.h"
#include "Support/OrvaneProcess.h"

#include <gtest/gtest.h>

namespace orvane::test {

struct DesktopEndToEnd : ::testing::Test {
    // The windows' WM_CLASS class names, which are also their applications' ids.
    inline static const QString kTerminal = QStringLiteral("OrvaneTestTerm");
    inline static const QString kEditor = QStringLiteral("OrvaneTestEditor");

    // What the framework reports as selected now, as the test reads it.
    virtual QString currentInputMethod() = 0;
    // The application is about to come to the front (its toolkit focuses
    // its input context then).
    virtual void willComeToFront(xcb_window_t) {}

    // Starts the bus and the desktop, writes the two rules (source ids) and
    // opens the windows, the terminal in front. Call from SetUp with
    // ASSERT_NO_FATAL_FAILURE.
    void setUpDesktop(const char* daemonProgram, const QString& terminalSource, const QString& editorSource)
    {
        ensureCoreApp();
        for (const char* program : {daemonProgram, "dbus-daemon", "Xvfb", "openbox"})
            ASSERT_TRUE(hasProgram(QLatin1String(program))) << program << ": the test packages are not installed";
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(bus.start());
        desktop = std::make_unique<testing::VirtualDesktop>(QStringLiteral("us"));
        ASSERT_TRUE(desktop->ok()) << qPrintable(desktop->error());
        ASSERT_TRUE(writeOrvaneConfig(home.path(), {{kTerminal, terminalSource}, {kEditor, editorSource}}));
        x = std::make_unique<testing::X11TestClient>(desktop->display());
        ASSERT_TRUE(x->ok());
        terminal = makeWindow(kTerminal.toLatin1());
        editor = makeWindow(kEditor.toLatin1());
        ASSERT_TRUE(terminal && editor);
        // The terminal is in front when Orvane starts, so every later
        // activation is a change it hears of.
        x->activate(terminal);
        ASSERT_TRUE(x->waitActive(terminal));
    }

    // Call first in the subclass's TearDown; the bus goes last.
    void tearDownDesktop()
    {
        orvane.stop();
        x.reset();
        desktop.reset();
    }

    xcb_window_t makeWindow(const QByteArray& appClass)
    {
        testing::WindowSpec spec;
        spec.title = QString::fromLatin1(appClass);
        spec.wmClass = std::pair<QByteArray, QByteArray>(appClass.toLower(), appClass);
        spec.pid = static_cast<std::uint32_t>(QCoreApplication::applicationPid());
        return x->createWindow(spec);
    }

    bool startOrvane(const QString& input)
    {
        return orvane.start({QStringLiteral("--headless"), QStringLiteral("--platform"), QStringLiteral("x11"),
                             QStringLiteral("--input"), input},
                            orvaneEnvironment(home.path(), bus.address(), desktop->display()));
    }

    // The start log's line naming the backends and why this input backend.
    QString backendsLine(const QString& inputAndReason) const
    {
        return QStringLiteral("backends: x11 (Openbox on %1) + %2")
            .arg(QString::fromLatin1(desktop->display()), inputAndReason);
    }

    // Brings the window to the front; true once Orvane switched for it and
    // the framework reports `id`.
    bool frontAndLand(xcb_window_t window, const QString& id)
    {
        const QString switched = QStringLiteral("switch %1 [").arg(window == editor ? kEditor : kTerminal);
        const qsizetype before = orvane.count(switched);
        willComeToFront(window);
        x->activate(window);
        if (!x->waitActive(window)) {
            ADD_FAILURE() << "the window manager did not activate the window";
            return false;
        }
        if (waitUntil([&] { return orvane.count(switched) > before && currentInputMethod() == id; }, 10000))
            return true;
        ADD_FAILURE() << "the framework reports \"" << currentInputMethod().toStdString() << "\", not \""
                      << id.toStdString() << "\"; Orvane's output:\n"
                      << orvane.output().toStdString();
        return false;
    }

    // The editor and the terminal in turn, `rounds` times each.
    void alternate(int rounds, const QString& terminalID, const QString& editorID)
    {
        for (int i = 0; i < rounds; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(frontAndLand(editor, editorID));
            ASSERT_TRUE(frontAndLand(terminal, terminalID));
        }
    }

    std::string output() { return orvane.output().toStdString(); }

    QTemporaryDir home;
    PrivateSessionBus bus;
    std::unique_ptr<testing::VirtualDesktop> desktop;
    std::unique_ptr<testing::X11TestClient> x;
    xcb_window_t terminal = XCB_WINDOW_NONE;
    xcb_window_t editor = XCB_WINDOW_NONE;
    OrvaneProcess orvane;
};

} // namespace orvane::test
