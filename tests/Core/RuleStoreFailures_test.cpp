/*
 * Checks that a failed save loses nothing: memory keeps the edit, the log names the reason, and a
 * document already on disk stays whole. The tests each set up an obstacle, such as permission
 * bits, a limit on file size or a full disk, then open a store, edit it and compare log, memory
 * and file. Obstacles that act on the process or the system are confined to a child process, a
 * block or a mount that is taken away before the results are judged.
 */
#include "Support/FileSizeLimit.h"
#include "Support/StoreMachine.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString APP = QStringLiteral("org.example.App");

// The preset version is the current one, so loading this document saves nothing and a failure line
// can only come from an edit. Padding to five digits, as in org.example.Application00007, makes
// each rule add the same number of bytes.
AppConfig manyRules(int count)
{
    AppConfig c;
    c.sources = {{roles::english, US}, {roles::native, PINYIN}};
    c.presetVersion = 2;
    for (int i = 0; i < count; ++i)
        c.rules.insert(QStringLiteral("org.example.Application%1").arg(i, 5, 10, QLatin1Char('0')), roles::native);
    return c;
}

// Opens a store at `path`, makes one edit and reports what a user would
// see: the failure lines and whether memory kept the edit.
struct Outcome {
    QStringList failures;
    bool memoryKeptTheEdit = false;
};

Outcome openAndEdit(StoreMachine& m, const QString& path)
{
    RuleStore store(path, m.catalog, m.logger, m.presets, m.names);
    store.setRule(APP, US);
    return Outcome{m.lines.filter(QStringLiteral("config save failed: ")),
                   store.config().rules.value(APP) == roles::english};
}

// Runs `body` as an unprivileged user, because root writes where the
// permission bits say no. Returns the body's result (0 = as expected).
int asUnprivilegedUser(const QStringList& owned, const std::function<int()>& body)
{
    // Without root the permission bits apply already, so the body runs in this process.
    if (::geteuid() != 0)
        return body();
    const uid_t nobody = 65534;
    // The child has to own the files, so that the owner bits decide and it may change the folder's
    // mode itself.
    for (const QString& path : owned) {
        if (::chown(QFile::encodeName(path).constData(), nobody, nobody) != 0)
            return 100;
    }
    const pid_t child = ::fork();
    // _exit skips exit handlers and the flushing of output buffers copied from the parent, which
    // would print their contents twice.
    if (child == 0) {
        // The group goes first, because after setuid the process has lost the right to change it.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(101);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

} // namespace

TEST(RuleStoreSaveFailures, PlacesThatCannotBeWritten)
{
    struct Case {
        const char* what;
        std::function<QString(ConfigFolder&)> prepare; // returns the configuration path
        const char* reason;
    };
    // Both places refuse even root, since nothing can be created below a plain file and /proc
    // takes no new folders. The result does not depend on who runs the test.
    const Case cases[] = {
        {"the folder's parent is a file",
         [](ConfigFolder& f) {
             ConfigFolder::write(f.root.filePath(QStringLiteral("blocker")), "x");
             return f.root.filePath(QStringLiteral("blocker/Orvane/config.json"));
         },
         "cannot create the folder"},
        {"a folder nobody may create", [](ConfigFolder&) { return QStringLiteral("/proc/orvane-test/config.json"); },
         "cannot create the folder /proc/orvane-test"},
    };
    for (const Case& c : cases) {
        StoreMachine m;
        const QString path = c.prepare(m.files);
        const Outcome outcome = openAndEdit(m, path);
        ASSERT_EQ(outcome.failures.size(), 2) << c.what << ": the first run's save and the edit's";
        EXPECT_TRUE(outcome.failures.first().contains(QLatin1String(c.reason))) << qPrintable(outcome.failures.first());
        EXPECT_TRUE(outcome.memoryKeptTheEdit) << c.what;
        EXPECT_EQ(m.lines.filter(QStringLiteral("config created at ")), QStringList()) << c.what << ": nothing was created";
    }
}

TEST(RuleStoreSaveFailures, ReadOnlyFileAndFolder)
{
    for (const bool readOnlyFolder : {false, true}) {
        ConfigFolder files;
        const QByteArray before = manyRules(1).encode();
        ASSERT_TRUE(ConfigFolder::write(files.primary, before));
        // The root folder is not handed over to the child's user, who needs search permission on
        // it to reach the files below.
        ASSERT_EQ(::chmod(QFile::encodeName(files.root.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(files.primary).constData(), readOnlyFolder ? 0644 : 0444), 0);
        // As root this runs in a child under another user id; everything it
        // uses is made there, after the fork.
        const int result = asUnprivilegedUser({files.folder, files.primary}, [&]() -> int {
            if (readOnlyFolder && ::chmod(QFile::encodeName(files.folder).constData(), 0555) != 0)
                return 1;
            StoreMachine m;
            const Outcome outcome = openAndEdit(m, files.primary);
            // Loading writes nothing, so the one failure is the edit's. Each check returns its own
            // number, which is all that a child can pass on to the parent's EXPECT_EQ.
            if (outcome.failures.size() != 1)
                return 2;
            // Replacing a file by a rename needs write permission on the folder only, so a
            // read-only file has to be noticed by looking at the file itself. That is why the two
            // messages differ.
            if (!outcome.failures.first().endsWith(readOnlyFolder ? QLatin1String("Permission denied")
                                                                  : QLatin1String("is not writable")))
                return 5;
            if (!outcome.memoryKeptTheEdit)
                return 3;
            if (ConfigFolder::read(files.primary) != before)
                return 4;
            return 0;
        });
        EXPECT_EQ(result, 0) << (readOnlyFolder ? "read-only folder" : "read-only file");
        ::chmod(QFile::encodeName(files.folder).constData(), 0755);
    }
}

TEST(RuleStoreSaveFailures, WriteFailsPartWay)
{
    StoreMachine m;
    const AppConfig small = manyRules(2);
    ASSERT_TRUE(ConfigFolder::write(m.files.primary, small.encode()));
    QStringList failures;
    AppConfig inMemory;
    RuleStore store(m.files.primary, m.catalog, m.logger, m.presets, m.names);
    {
        // The edit makes the document larger than any file may grow.
        FileSizeLimit limit(static_cast<rlim_t>(small.encode().size() + 16));
        ASSERT_TRUE(limit.active());
        // The id alone has 48 characters, more than the 16 spare bytes.
        store.setRule(QStringLiteral("org.example.AVeryLongApplicationIdentifierIndeed"), PINYIN);
        // Copied out under the limit and judged after it, since a test report that goes to a file
        // would meet the same limit.
        inMemory = store.config();
        failures = m.lines.filter(QStringLiteral("config save failed: "));
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().endsWith(QLatin1String("File too large"))) << qPrintable(failures.first());
    EXPECT_EQ(inMemory.rules.size(), 3);
    EXPECT_EQ(ConfigFolder::decode(m.files.primary), small) << "the old document stays whole";
    // The backup was made before the write failed, so both names hold the old document now.
    EXPECT_EQ(ConfigFolder::decode(m.files.backup), small);

    // The next save, with room again, starts from a backup that already is
    // the primary file, and leaves nothing else behind.
    store.setEnabled(false);
    // A save writes the whole of memory, so the rule that failed to reach the disk earlier arrives
    // with this one.
    EXPECT_EQ(ConfigFolder::decode(m.files.primary), store.config());
    EXPECT_EQ(ConfigFolder::decode(m.files.backup), small);
    EXPECT_EQ(QDir(m.files.folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("config.json"), QStringLiteral("config.json.bak")}));
}

TEST(RuleStoreSaveFailures, DiskFull)
{
    StoreMachine m;
    ASSERT_TRUE(QDir().mkpath(m.files.folder));
    const QByteArray mountPoint = QFile::encodeName(m.files.folder);
    // The folder itself becomes the small file system, so the primary, the backup and any
    // temporary file share its 16 KiB.
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    const AppConfig fits = manyRules(40);
    // Below 8192 bytes, the first document leaves room for a second of its size, so the space runs
    // out only as rules are added.
    ASSERT_LT(fits.encode().size() * 2, 16 * 1024);
    ASSERT_TRUE(ConfigFolder::write(m.files.primary, fits.encode()));
    {
        RuleStore store(m.files.primary, m.catalog, m.logger, m.presets, m.names);
        for (int i = 0; i < 200; ++i)
            store.setRule(QStringLiteral("org.example.Added%1").arg(i), US);
        EXPECT_EQ(store.config().rules.size(), 240) << "memory keeps every change";
    }
    const QStringList failures = m.lines.filter(QStringLiteral("config save failed: "));
    // Read before the unmount, which uncovers the empty folder beneath.
    const std::optional<AppConfig> onDisk = ConfigFolder::decode(m.files.primary);
    ::umount2(mountPoint.constData(), MNT_DETACH);
    // The assertions from here on wait for the unmount, because an ASSERT that fails leaves the
    // test at once.
    ASSERT_FALSE(failures.isEmpty());
    EXPECT_TRUE(failures.first().endsWith(QLatin1String("No space left on device"))) << qPrintable(failures.first());
    ASSERT_TRUE(onDisk) << "the primary is always a whole document";
    EXPECT_GE(onDisk->rules.size(), 40);
    EXPECT_LT(onDisk->rules.size(), 240);
}
