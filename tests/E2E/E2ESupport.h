#pragma once

// Shared set-up of the end-to-end tests: a private X desktop per test and
// Orvane's delegate running on the real backends inside the test process.

#include "App/Headless.h"
#include "E2E/Spin.h"
#include "E2E/X11TestClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>


namespace orvane::testing {

inline QCoreApplication& qtApp()
{
    static int argc = 1;
    static char name[] = "e2e_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// Xvfb + openbox + layouts, started by scripts/virtual-desktop and stopped
// by it (by pid) when this goes away.
class VirtualDesktop {
public:
    explicit VirtualDesktop(const QString& layouts = QStringLiteral("us,ru,de"), bool withWindowManager = true)
    {
        m_state = m_dir.filePath(QStringLiteral("desktop.state"));
        QStringList args{QStringLiteral("start"), m_state, layouts};
        if (!withWindowManager)
            args.append(QStringLiteral("--no-wm"));
        // Should this process die mid-test, the desktop goes with it.
        args << QStringLiteral("--owner") << QString::number(QCoreApplication::applicationPid());
        QProcess start;
        start.start(script(), args);
        if (!start.waitForFinished(20000) || start.exitCode() != 0) {
            m_error = QString::fromLocal8Bit(start.readAllStandardError());
            return;
        }
        m_display = start.readAllStandardOutput().trimmed();
    }
    ~VirtualDesktop()
    {
        QProcess stop;
        stop.start(script(), {QStringLiteral("stop"), m_state});
        stop.waitForFinished(20000);
    }
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    bool ok() const { return !m_display.isEmpty(); }
    QString error() const { return m_error; }
    QByteArray display() const { return m_display; }
    // Runs a tool (setxkbmap, ...) on this display; true on exit status 0.
    bool run(const QString& program, const QStringList& args) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        process.setProcessEnvironment(env);
        process.start(program, args);
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }
    // The processes of the desktop, for tests that take them away.
    qint64 serverPID() const { return statePID("XVFB_PID="); }
    qint64 windowManagerPID() const { return statePID("WM_PID="); }

    // Kills the X server outright, as a crash would, and returns once its
    // connections are closed (the process is gone or a zombie), without
    // running the Qt loop: Orvane has not noticed yet.
    bool killServer(int timeoutMs = 5000) const
    {
        const qint64 pid = serverPID();
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), SIGKILL) != 0)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        do {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                return true;
            const QByteArray text = stat.readAll();
            // The state follows the parenthesised command name.
            if (text.mid(text.lastIndexOf(')') + 2, 1) == "Z")
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    static QString script() { return QStringLiteral(ORVANE_SOURCE_DIR "/scripts/virtual-desktop"); }

    // How the desktop's processes are doing and what they logged, for the
    // message of a test that waited on them in vain.
    QString describe() const
    {
        QString out;
        const std::pair<const char*, qint64> processes[] = {{"Xvfb", serverPID()}, {"openbox", windowManagerPID()}};
        for (const auto& [name, pid] : processes) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
            const QByteArray state = stat.open(QIODevice::ReadOnly) ? stat.readAll().trimmed() : "gone";
            const QByteArray waiting = wchan.open(QIODevice::ReadOnly) ? wchan.readAll() : QByteArray();
            out += QStringLiteral("%1 (pid %2) wchan=%3 stat=%4\n")
                       .arg(QLatin1String(name))
                       .arg(pid)
                       .arg(QString::fromLatin1(waiting), QString::fromLatin1(state));
        }
        const QString dir = QString::fromLocal8Bit(stateValue("DESKTOP_DIR="));
        for (const char* log : {"xvfb.log", "openbox.log"}) {
            QFile file(dir + QLatin1Char('/') + QLatin1String(log));
            if (file.open(QIODevice::ReadOnly))
                out += QStringLiteral("--- %1\n%2\n").arg(QLatin1String(log), QString::fromLocal8Bit(file.readAll().right(2000)));
        }
        return out;
    }

private:
    QByteArray stateValue(const QByteArray& key) const
    {
        QFile file(m_state);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith(key))
                return line.mid(key.size());
        }
        return {};
    }
    qint64 statePID(const QByteArray& key) const { return stateValue(key).toLongLong(); }

    QTemporaryDir m_dir;
    QString m_state;
    QByteArray m_display;
    QString m_error;
};

} // namespace orvane::testing
