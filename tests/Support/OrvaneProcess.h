#pragma once

// Orvane's own binary, run headless as a user starts it, for end-to-end
// tests against real daemons: its environment, its configuration file and
// its output, gathered as it comes. Every wait is bounded.

#include "Core/AppConfig.h"
#include "Support/RealDaemons.h"

#include <QProcess>

#include <csignal>

namespace orvane::test {

// The session a daemon of RealDaemons.h runs in, plus the display and the
// GSettings key file the IBus backend reads the user's engines from.
// Sanitizer settings pass through, so a run under the asan preset reports.
inline QProcessEnvironment orvaneEnvironment(const QString& home, const QString& busAddress,
                                             const QByteArray& display)
{
    QProcessEnvironment env = daemonEnvironment(home, busAddress);
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    const QProcessEnvironment outer = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (outer.contains(QLatin1String(name)))
            env.insert(QLatin1String(name), outer.value(QLatin1String(name)));
    }
    return env;
}

// The configuration Orvane finds at start: these rules, onboarding done.
inline bool writeOrvaneConfig(const QString& home, const QMap<QString, QString>& rules)
{
    AppConfig config;
    config.rules = rules;
    config.onboardingDone = true;
    return writeFile(home + QStringLiteral("/.config/Orvane/config.json"), config.encode());
}

class OrvaneProcess {
public:
    OrvaneProcess() = default;
    OrvaneProcess(const OrvaneProcess&) = delete;
    OrvaneProcess& operator=(const OrvaneProcess&) = delete;
    ~OrvaneProcess() { stop(); }

    // With a `wrapper` (a program and its arguments, such as setpriv's), the
    // wrapper runs and is handed the binary's arguments; it names the binary
    // itself.
    bool start(const QStringList& args, const QProcessEnvironment& env, const QStringList& wrapper = {})
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        if (wrapper.isEmpty())
            m_process.start(QStringLiteral(ORVANE_BINARY), args);
        else
            m_process.start(wrapper.first(), wrapper.mid(1) + args);
        return m_process.waitForStarted(5000);
    }

    // True once it ended by itself within `timeoutMs`.
    bool waitForExit(int timeoutMs)
    {
        return waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
    }

    // Everything it printed so far.
    const QString& output()
    {
        m_output += QString::fromLocal8Bit(m_process.readAll());
        return m_output;
    }

    qsizetype count(const QString& text) { return output().count(text); }
    qint64 pid() const { return m_process.processId(); }

    // True once the output holds `text` at least `times` times. The bound is
    // generous: a sanitizer build starting on a loaded machine is slow.
    bool waitFor(const QString& text, int timeoutMs = 30000, qsizetype times = 1)
    {
        return waitUntil([&] { return count(text) >= times || m_process.state() == QProcess::NotRunning; },
                         timeoutMs)
            && count(text) >= times;
    }

    // Asks it to stop as a session would (SIGTERM); its exit status, or -1
    // when it did not end normally in time.
    int stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
        m_process.terminate();
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
            return -1;
        }
        output();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

private:
    QProcess m_process;
    QString m_output;
};

} // namespace orvane::test
