#include "Support/ConfigFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace orvane;
using namespace orvane::test;

namespace {

const QString COUNTER = QStringLiteral("counter");

std::optional<long long> counterIn(const QString& path)
{
    const std::optional<AppConfig> config = ConfigFolder::decode(path);
    if (!config)
        return std::nullopt;
    return config->rules.value(COUNTER).toLongLong();
}

// A child that saves in a loop; its standard output reports each save.
class Saver {
public:
    explicit Saver(const QString& configPath)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const QByteArray program = ORVANE_CONFIG_SAVER;
        const QByteArray path = QFile::encodeName(configPath);
        char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(path.constData()), nullptr};
        if (posix_spawn(&m_pid, program.constData(), &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_out = fds[0];
    }
    ~Saver()
    {
        kill();
        if (m_out >= 0)
            ::close(m_out);
    }

    bool running() const { return m_pid > 0; }

    // Reads reports for up to `timeout`; false once the child's output ended.
    bool readReports(std::chrono::microseconds timeout)
    {
        pollfd p{m_out, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>((timeout.count() + 999) / 1000)) <= 0)
            return true;
        char buffer[4096];
        const ssize_t n = ::read(m_out, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_text.append(buffer, n);
        const qsizetype end = m_text.lastIndexOf('\n');
        if (end >= 0) {
            const QByteArray complete = m_text.left(end);
            m_last = complete.mid(complete.lastIndexOf('\n') + 1).toLongLong();
            m_text.remove(0, end + 1);
            ++m_reports;
        }
        return true;
    }

    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        while (readReports(std::chrono::microseconds(0))) {
            pollfd p{m_out, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0)
                break;
        }
    }

    std::optional<long long> last() const { return m_reports ? std::optional(m_last) : std::nullopt; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    QByteArray m_text;
    long long m_last = 0;
    int m_reports = 0;
};

// ORVANE_KILL_ROUNDS=10000 for a long run. A sanitized child takes several
// times longer to start, so that build plays fewer rounds by default.
int rounds()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("ORVANE_KILL_ROUNDS", &ok);
    if (ok && fromEnvironment > 0)
        return fromEnvironment;
#ifdef __SANITIZE_ADDRESS__
    return 50;
#else
    return 200;
#endif
}

} // namespace

// A process killed while it saves leaves a primary that holds the last saved
// document or the one it was writing, and a backup that holds a document.
TEST(CrashSafety, KilledWhileSavingLeavesWholeDocuments)
{
    // In memory when the machine has it: a kill tests what the process leaves
    // behind, not the disk, and the rounds run many times faster.
    ConfigFolder files(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath());
    ASSERT_TRUE(files.root.isValid());
    AppConfig initial;
    initial.onboardingDone = true;
    for (int i = 0; i < 150; ++i)
        initial.rules.insert(QStringLiteral("org.example.Application%1").arg(i), QStringLiteral("native"));
    initial.rules.insert(COUNTER, QStringLiteral("0"));
    ASSERT_TRUE(ConfigFolder::write(files.primary, initial.encode()));

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    const int total = rounds();
    // Where the kills landed: was the document being written, and had its
    // backup been made?
    int primaryAhead = 0;
    int backupAhead = 0;
    for (int round = 0; round < total; ++round) {
        const std::optional<long long> before = counterIn(files.primary);
        ASSERT_TRUE(before) << "round " << round;
        Saver saver(files.primary);
        ASSERT_TRUE(saver.running());
        // Once the child saves, kill it at a random moment of its loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!saver.last() && std::chrono::steady_clock::now() < deadline) {
            if (!saver.readReports(std::chrono::milliseconds(50)))
                break;
        }
        ASSERT_TRUE(saver.last()) << "the child never saved (round " << round << ")";
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(delayMicroseconds(random));
        while (std::chrono::steady_clock::now() < killAt) {
            saver.readReports(std::chrono::duration_cast<std::chrono::microseconds>(killAt - std::chrono::steady_clock::now()));
        }
        saver.kill();
        const long long reported = *saver.last();

        const std::optional<long long> primary = counterIn(files.primary);
        const std::optional<long long> backup = counterIn(files.backup);
        ASSERT_TRUE(primary) << "round " << round << ": the primary does not decode";
        ASSERT_TRUE(backup) << "round " << round << ": the backup does not decode";
        EXPECT_TRUE(*primary == reported || *primary == reported + 1)
            << "round " << round << ": primary " << *primary << ", last reported " << reported;
        EXPECT_TRUE(*backup == reported - 1 || *backup == reported)
            << "round " << round << ": backup " << *backup << ", last reported " << reported;
        if (HasFailure())
            return;
        primaryAhead += *primary == reported + 1 ? 1 : 0;
        backupAhead += *backup == reported ? 1 : 0;
    }
    QStringList leftovers = QDir(files.folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("config.json."));
    leftovers.removeAll(QStringLiteral("config.json.bak"));
    RecordProperty("rounds", total);
    RecordProperty("leftover_temporary_files", static_cast<int>(leftovers.size()));
    std::printf("%d rounds: backup already advanced in %d, primary already advanced in %d; "
                "%lld leftover temporary files\n",
                total, backupAhead, primaryAhead, static_cast<long long>(leftovers.size()));
    // Each start removes what the kill before it left: at most the last kill's.
    EXPECT_LE(leftovers.size(), 1) << leftovers.join(QLatin1Char(' ')).toStdString();
}
