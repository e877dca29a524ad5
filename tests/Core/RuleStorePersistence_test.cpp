/*
 * Checks what a RuleStore reads, writes and moves when it opens a configuration folder and saves
 * to it. The tests lay out the files they need, open the store and compare the log lines, the
 * store's memory and what the folder holds afterwards. One rule runs through them: a save replaces
 * the primary as a whole and its predecessor becomes the backup, while a file that cannot be read
 * is renamed and kept. Opening may itself save, after a first run, a recovery or a migration, so
 * the state of the backup tells whether a primary was replaced. Where a restriction cannot be
 * undone, the store runs in a forked child and the parent judges the files.
 */
#include "Support/FileSizeLimit.h"
#include "Support/StoreMachine.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString TERMINAL = QStringLiteral("org.gnome.Terminal");
const QString TELEGRAM = QStringLiteral("org.telegram.desktop");

// A current document that needs no migration.
AppConfig settled()
{
    AppConfig c;
    c.sources = {{roles::english, US}, {roles::native, PINYIN}};
    // This single rule is behind the rules=1 in many expected log lines; rows that add rules count
    // up from it.
    c.rules = {{QStringLiteral("org.example.App"), roles::native}};
    c.presetVersion = 2;
    c.onboardingDone = true;
    return c;
}

#if defined(__x86_64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#else
// Other machines get no filter: refuseHardLinks() fails on 0, and the test that needs it is
// skipped.
constexpr std::uint32_t kAuditArch = 0;
#endif

// From here on this process sees a file system without hard links, as vfat
// or some network file systems are: every link fails with `error`, and
// unnamed temporary files are refused as such file systems refuse them.
bool refuseHardLinks(int error)
{
    // The low 16 bits of the return value carry the error number, and the mask keeps it out of the
    // bits that name the action.
    const std::uint32_t refuse = SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA);
    // An unnamed temporary file can get a name only through linkat, so it has to be refused at the
    // open, where the writer can still turn to a named one. O_TMPFILE contains the O_DIRECTORY
    // bit, and the filter fires on any common bit; with that bit left in, plain opens of folders
    // would be refused too.
    const std::uint32_t unnamedTemporary = O_TMPFILE & ~O_DIRECTORY;
    // The two numbers of a jump say how many instructions to skip when it matches and when it does
    // not. A call made for another architecture is allowed at once, because its call numbers mean
    // something else. A matching linkat or link goes on to the refusal, and others step over it. A
    // call other than openat skips three instructions to the final allow, so a line added in
    // between means counting again. link is guarded because aarch64 has linkat only.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, refuse),
#ifdef __NR_link
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_link, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, refuse),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        // The flags' low word (little-endian).
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + 2 * sizeof(std::uint64_t)),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, unnamedTemporary, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    // An unprivileged process may install a filter only after PR_SET_NO_NEW_PRIVS, so the order of
    // the two calls matters. An installed filter cannot be removed, which is why this belongs in a
    // child process.
    return kAuditArch != 0 && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Runs `body` in a child process after `restrict` (a restriction that must
// not outlive the test). 0: the body's "as expected".
int inChild(const std::function<bool()>& restrict, const std::function<int()>& body)
{
    // 100 means that the restriction could not be set and body did not run. The child works on
    // copies of the parent's objects, so body has to return what it found out; apart from that
    // only its changes to files reach the parent.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(restrict() ? body() : 100);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal is told apart from one that returned: an abort, signal 6, gives
    // 206.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

// Hidden and System add entries that a plain listing leaves out, such as broken symbolic links, so
// that leftovers show. QDir sorts without regard to case by default; the explicit sort gives the
// same order as sort() on a list of expected names.
QStringList entriesOf(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace

TEST(RuleStoreFiles, FirstRunThenSecondStartThenEdit)
{
    StoreMachine m;
    m.install(TERMINAL);
    m.install(TELEGRAM); // "wechat" and "code" are not installed

    RuleStore& first = m.open();
    EXPECT_EQ(m.lines, QStringList{QStringLiteral("config created at ") + m.files.primary});
    EXPECT_FALSE(QFileInfo::exists(m.files.backup)) << "there was no primary to copy";
    AppConfig expected;
    expected.sources = {{roles::english, US}, {roles::native, PINYIN}};
    expected.rules = {{TERMINAL, roles::english}, {TELEGRAM, roles::native}};
    // On a first run the rules come from the presets alone, so presetApplied claims all of them.
    expected.presetApplied = expected.rules;
    expected.presetVersion = 2;
    EXPECT_EQ(first.config(), expected);
    EXPECT_EQ(ConfigFolder::decode(m.files.primary), expected);

    m.lines.clear();
    RuleStore& second = m.open();
    EXPECT_EQ(m.lines, QStringList{QStringLiteral("config loaded from primary rules=2")});
    EXPECT_EQ(second.config(), expected);
    EXPECT_FALSE(QFileInfo::exists(m.files.backup)) << "loading a current document writes nothing";

    second.setRule(QStringLiteral("org.example.Chat"), PINYIN);
    EXPECT_EQ(ConfigFolder::decode(m.files.backup), expected) << "the backup holds the document before the edit";
    AppConfig edited = expected;
    edited.rules.insert(QStringLiteral("org.example.Chat"), roles::native);
    EXPECT_EQ(ConfigFolder::decode(m.files.primary), edited);
}

TEST(RuleStoreFiles, LoadingPrimaryBackupOrDefault)
{
    const QByteArray good = settled().encode();
    // Valid JSON with a value of the wrong type, so it gets past the parser and is rejected for
    // its content.
    const QByteArray corrupt = "{\"enabled\": \"maybe\"}";
    AppConfig noSchema = settled();
    noSchema.schemaVersion = 1;
    QByteArray withoutSchema = noSchema.encode();
    // The text has to match the encoder's spacing exactly. Its comma goes with it, which leaves
    // valid JSON. The expected log line shows that a missing version counts as 1.
    withoutSchema.replace("\"schemaVersion\": 1,", "");
    AppConfig future = settled();
    // Higher than the current schema 2. Such a document is loaded without being lowered or
    // rewritten, so its row expects neither a migration line nor a backup.
    future.schemaVersion = 5;

    struct Case {
        const char* what;
        std::optional<QByteArray> primary, backup;
        QStringList lines;      // "%1" stands for the primary's path
        std::function<void(AppConfig&)> expect; // applied to settled(); null: a created default
        std::optional<QByteArray> backupAfter;  // the backup's bytes afterwards (nothing: no file)
    };
    // The last column follows from how a save treats the primary it finds: that file becomes the
    // backup. Where the primary was missing or moved aside there is none to use, so a good backup
    // stays as it was. The document without a version is migrated and saved, so its old bytes
    // become the backup. A good primary leads to no save, and then even a corrupt backup is left
    // alone.
    const Case cases[] = {
        {"good primary", good, corrupt, {QStringLiteral("config loaded from primary rules=1")}, [](AppConfig&) {}, corrupt},
        {"corrupt primary, good backup", corrupt, good,
         {QStringLiteral("config primary unreadable: \"enabled\" is not a boolean; kept as %1.unreadable-1"),
          QStringLiteral("config primary unreadable, recovered from backup"), QStringLiteral("config loaded from backup rules=1")},
         [](AppConfig&) {}, good},
        {"missing primary, good backup", std::nullopt, good,
         {QStringLiteral("config primary unreadable, recovered from backup"), QStringLiteral("config loaded from backup rules=1")},
         [](AppConfig&) {}, good},
        {"both corrupt", corrupt, "[]",
         {QStringLiteral("config primary unreadable: \"enabled\" is not a boolean; kept as %1.unreadable-1"),
          QStringLiteral("config backup unreadable: the top level is not an object; kept as %1.bak.unreadable-1"),
          QStringLiteral("config created at %1")},
         nullptr, std::nullopt},
        {"corrupt primary, no backup", corrupt, std::nullopt,
         {QStringLiteral("config primary unreadable: \"enabled\" is not a boolean; kept as %1.unreadable-1"),
          QStringLiteral("config created at %1")},
         nullptr, std::nullopt},
        {"nothing at all", std::nullopt, std::nullopt, {QStringLiteral("config created at %1")}, nullptr, std::nullopt},
        {"no schemaVersion", withoutSchema, std::nullopt,
         {QStringLiteral("config migrated schema v1->v2"), QStringLiteral("config loaded from primary rules=1")},
         [](AppConfig&) {}, withoutSchema},
        {"schemaVersion 0 from the backup", corrupt, [] { AppConfig c = settled(); c.schemaVersion = 0; return c.encode(); }(),
         {QStringLiteral("config primary unreadable: \"enabled\" is not a boolean; kept as %1.unreadable-1"),
          QStringLiteral("config primary unreadable, recovered from backup"), QStringLiteral("config migrated schema v0->v2"),
          QStringLiteral("config loaded from backup rules=1")},
         [](AppConfig&) {}, [] { AppConfig c = settled(); c.schemaVersion = 0; return c.encode(); }()},
        {"a newer schema stays", future.encode(), std::nullopt, {QStringLiteral("config loaded from primary rules=1")},
         [](AppConfig& c) { c.schemaVersion = 5; }, std::nullopt},
    };
    for (const Case& c : cases) {
        StoreMachine m;
        if (c.primary) {
            ASSERT_TRUE(ConfigFolder::write(m.files.primary, *c.primary));
        }
        if (c.backup) {
            ASSERT_TRUE(ConfigFolder::write(m.files.backup, *c.backup));
        }
        const RuleStore& store = m.open();
        QStringList expectedLines;
        // arg() prints a warning for a text without a place marker, so such lines are taken as
        // they are.
        for (const QString& line : c.lines)
            expectedLines.append(line.contains(QLatin1String("%1")) ? line.arg(m.files.primary) : line);
        EXPECT_EQ(m.lines, expectedLines) << c.what;
        // An empty function marks the rows that end in a created default. Two fields are enough
        // there to tell it from settled(), which has onboarding done.
        if (c.expect) {
            AppConfig expected = settled();
            c.expect(expected);
            EXPECT_EQ(store.config(), expected) << c.what;
        } else {
            EXPECT_FALSE(store.config().onboardingDone) << c.what << ": a first-run document";
            EXPECT_EQ(store.config().presetVersion, 2) << c.what;
        }
        EXPECT_EQ(ConfigFolder::decode(m.files.primary), store.config()) << c.what << ": the primary holds memory";
        // Compared byte for byte; nothing on both sides means that there is no file.
        EXPECT_EQ(ConfigFolder::read(m.files.backup), c.backupAfter) << c.what;
    }
}

// A file that cannot be read holds the person's rules all the same: it is
// moved to a name no save writes, and stays there through the saves and
// starts that follow, while the reason is in the log.
TEST(RuleStoreFiles, UnreadableFilesAreKeptAside)
{
    QByteArray randomBytes(512, '\0');
    // The fixed seed gives the same bytes on each run, which the expected parser message relies
    // on. Unsigned arithmetic wraps modulo 2 to the power of 32, and the top byte is used because
    // the low bits of such a generator repeat after short periods.
    std::uint32_t state = 12345;
    for (char& byte : randomBytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    // Counted from 0, the stray comma is byte 43 and the closing brace byte 45; the parser reports
    // 46, just past the brace. A change to this text moves the offset in the expected lines.
    const QByteArray typo = "{\n  \"rules\": {\"org.example.Mine\": \"native\"},\n}\n";
    struct Case {
        const char* what;
        std::optional<QByteArray> primary, backup; // nothing: no file
        bool primaryIsFolder;
        std::optional<QByteArray> earlierKept; // already at config.json.unreadable-1
        QStringList lines; // "%1" stands for the primary's path
    };
    const Case cases[] = {
        {"a trailing comma", typo, std::nullopt, false, std::nullopt,
         {QStringLiteral("config primary unreadable: not valid JSON: object is missing after a comma at offset 46; kept as %1.unreadable-1"),
          QStringLiteral("config created at %1")}},
        {"a folder in the file's place", std::nullopt, std::nullopt, true, std::nullopt,
         {QStringLiteral("config primary unreadable: it is a folder; kept as %1.unreadable-1"),
          QStringLiteral("config created at %1")}},
        {"random bytes", randomBytes, std::nullopt, false, std::nullopt,
         {QStringLiteral("config primary unreadable: not valid JSON: illegal value at offset 1; kept as %1.unreadable-1"),
          QStringLiteral("config created at %1")}},
        {"an unreadable backup too", typo, randomBytes, false, std::nullopt,
         {QStringLiteral("config primary unreadable: not valid JSON: object is missing after a comma at offset 46; kept as %1.unreadable-1"),
          QStringLiteral("config backup unreadable: not valid JSON: illegal value at offset 1; kept as %1.bak.unreadable-1"),
          QStringLiteral("config created at %1")}},
        {"an earlier damaged file is kept too", typo, std::nullopt, false, QByteArray("{ earlier"),
         {QStringLiteral("config primary unreadable: not valid JSON: object is missing after a comma at offset 46; kept as %1.unreadable-2"),
          QStringLiteral("config created at %1")}},
    };
    for (const Case& c : cases) {
        StoreMachine m;
        if (c.primary) {
            ASSERT_TRUE(ConfigFolder::write(m.files.primary, *c.primary));
        }
        if (c.primaryIsFolder) {
            // Writing a file below the primary's path turns config.json itself into a folder.
            ASSERT_TRUE(ConfigFolder::write(m.files.primary + QStringLiteral("/notes.txt"), "mine"));
        }
        if (c.backup) {
            ASSERT_TRUE(ConfigFolder::write(m.files.backup, *c.backup));
        }
        if (c.earlierKept) {
            ASSERT_TRUE(ConfigFolder::write(m.files.primary + QStringLiteral(".unreadable-1"), *c.earlierKept));
        }
        // What the folder must hold from now on, whatever is saved.
        QMap<QString, QByteArray> kept;
        // The first free number is taken: with unreadable-1 in use, the new file becomes
        // unreadable-2 and the earlier one is not replaced. The backup is numbered separately,
        // under its own name.
        const QString number = QString::number(c.earlierKept ? 2 : 1);
        if (c.primary)
            kept.insert(m.files.primary + QStringLiteral(".unreadable-") + number, *c.primary);
        if (c.backup)
            kept.insert(m.files.backup + QStringLiteral(".unreadable-1"), *c.backup);
        if (c.earlierKept)
            kept.insert(m.files.primary + QStringLiteral(".unreadable-1"), *c.earlierKept);
        // Used after loading and again after the saves and the restart, so it compares bytes and
        // not just names. A folder has no bytes of its own, so the file inside shows that it was
        // moved with its contents.
        const auto keptIntact = [&] {
            for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
                if (ConfigFolder::read(it.key()) != it.value())
                    return false;
            }
            if (c.primaryIsFolder
                && ConfigFolder::read(m.files.primary + QStringLiteral(".unreadable-1/notes.txt")) != "mine")
                return false;
            return true;
        };

        RuleStore& store = m.open();
        QStringList expectedLines;
        for (const QString& line : c.lines)
            expectedLines.append(line.contains(QLatin1String("%1")) ? line.arg(m.files.primary) : line);
        EXPECT_EQ(m.lines, expectedLines) << c.what;
        EXPECT_TRUE(keptIntact()) << c.what;
        EXPECT_EQ(ConfigFolder::decode(m.files.primary), store.config()) << c.what;

        // Two learned rules, each saved with a backup, then a restart.
        store.setRule(QStringLiteral("org.example.First"), roles::english);
        // The first save turns the created default into the backup and the second replaces that
        // backup, so both kinds of write happen beside the kept files. Nothing is installed, so
        // the default has no rules and the restart counts two.
        store.setRule(QStringLiteral("org.example.Second"), roles::native);
        m.lines.clear();
        m.open();
        EXPECT_TRUE(keptIntact()) << c.what << ": after saves with a backup and a restart";
        // A single line, so files moved aside earlier are neither reported nor moved a second
        // time.
        EXPECT_EQ(m.lines, QStringList{QStringLiteral("config loaded from primary rules=2")}) << c.what;
        EXPECT_EQ(m.lines.filter(QStringLiteral("save failed")), QStringList()) << c.what;
    }
}

// The backup is the previous primary file itself where the file system has
// hard links, and a copy of it where it has none; either way the folder
// holds the two files and nothing else.
TEST(RuleStoreFiles, TheBackupIsThePreviousPrimary)
{
    struct Case {
        const char* what;
        // File systems differ in the error they give for a link they cannot make, and each of the
        // three below has to lead to a copy.
        int linkError;          // 0: hard links work
        bool primaryIsSymlink;  // to a file in another folder
    };
    const Case cases[] = {
        {"hard links", 0, false},
        {"no hard links (EPERM)", EPERM, false},
        {"no hard links (EXDEV)", EXDEV, false},
        {"no hard links (EOPNOTSUPP)", EOPNOTSUPP, false},
        {"a symbolic link as the primary", 0, true},
    };
    for (const Case& c : cases) {
        StoreMachine m;
        const QString elsewhere = m.files.root.filePath(QStringLiteral("dotfiles/config.json"));
        // The file that really holds the document. Behind a symbolic link it lies in another
        // folder, and the backup has to share the inode of this file, not of the link.
        const QString stored = c.primaryIsSymlink ? elsewhere : m.files.primary;
        ASSERT_TRUE(ConfigFolder::write(stored, settled().encode()));
        if (c.primaryIsSymlink) {
            ASSERT_TRUE(QDir().mkpath(m.files.folder));
            ASSERT_TRUE(QFile::link(elsewhere, m.files.primary));
        }
        // Taken before the child runs, while this file still holds the old document.
        const ino_t previous = ConfigFolder::inode(stored);
        const int result = inChild([&] { return c.linkError == 0 || refuseHardLinks(c.linkError); },
                                   [&] {
                                       // The log lines are added to the child's copy of m, so they
                                       // have to be examined here; the parent's copy stays empty.
                                       RuleStore& store = m.open();
                                       store.setRule(QStringLiteral("org.example.Chat"), PINYIN);
                                       return m.lines.filter(QStringLiteral("config save failed: ")).isEmpty() ? 0 : 1;
                                   });
        // On an architecture the filter knows, 100 is a real failure and goes on to the assertion
        // below.
        if (result == 100 && kAuditArch == 0)
            GTEST_SKIP() << "no system call filter for this architecture";
        ASSERT_EQ(result, 0) << c.what;

        AppConfig edited = settled();
        edited.rules.insert(QStringLiteral("org.example.Chat"), roles::native);
        EXPECT_EQ(ConfigFolder::decode(m.files.primary), edited) << c.what;
        EXPECT_EQ(ConfigFolder::read(m.files.backup), settled().encode()) << c.what;
        EXPECT_EQ(ConfigFolder::inode(m.files.backup) == previous, c.linkError == 0)
            << c.what << ": linked, not copied, exactly where links work";
        // A backup that was a symbolic link itself would only point into the other folder instead
        // of holding the old document.
        EXPECT_FALSE(QFileInfo(m.files.backup).isSymLink()) << c.what;
        EXPECT_EQ(entriesOf(m.files.folder), (QStringList{QStringLiteral("config.json"), QStringLiteral("config.json.bak")}))
            << c.what;
    }
}

// A save killed between writing its temporary file and renaming it leaves
// the file behind; the next start removes it, and only files named exactly so.
TEST(RuleStoreFiles, LoadingRemovesTheTemporariesOfKilledSaves)
{
    StoreMachine m;
    ASSERT_TRUE(ConfigFolder::write(m.files.primary, settled().encode()));
    const QStringList stale = {QStringLiteral("config.json.aB3xYz"), QStringLiteral("config.json.bak.Q9wErT")};
    // The names that go are the primary's or the backup's, then a dot and six letters or digits.
    // Most names here miss that in one way: five or seven characters, a hyphen, another separator,
    // another case or another base name. Folder and Linked have six letters and fit, but one is a
    // folder and the other a symbolic link, and neither may be removed.
    const QStringList kept = {
        QStringLiteral("config.json"),        QStringLiteral("config.json.bak"),     QStringLiteral("config.json.aB3xY"),
        QStringLiteral("config.json.aB3xYz1"), QStringLiteral("config.json.aB-xYz"), QStringLiteral("config.jsonXaB3xYz"),
        QStringLiteral("Config.json.aB3xYz"), QStringLiteral("notes.json.aB3xYz"),  QStringLiteral("config.json.bak.Q9wEr"),
        QStringLiteral("config.json.Folder"), QStringLiteral("config.json.Linked"),
    };
    // config.json already holds a good document and is passed over. The backup gets torn contents,
    // which does no harm here because a readable primary is enough to start from.
    for (const QString& name : stale + kept) {
        const QString path = QDir(m.files.folder).filePath(name);
        if (name == QLatin1String("config.json.Folder")) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else if (name == QLatin1String("config.json.Linked")) {
            ASSERT_TRUE(QFile::link(m.files.primary, path));
        } else if (name != QLatin1String("config.json")) {
            ASSERT_TRUE(ConfigFolder::write(path, "{ torn"));
        }
    }
    m.open();
    QStringList expected = kept;
    // Upper case sorts before lower case here as in entriesOf(), so Config.json.aB3xYz comes first
    // in both lists.
    expected.sort();
    EXPECT_EQ(entriesOf(m.files.folder), expected);
    EXPECT_EQ(m.lines, QStringList{QStringLiteral("config loaded from primary rules=1")});
}

TEST(RuleStoreFiles, TheGoodBackupSurvivesTheSavesAfterARecovery)
{
    StoreMachine m;
    const QByteArray good = settled().encode();
    ASSERT_TRUE(ConfigFolder::write(m.files.primary, "{ torn"));
    ASSERT_TRUE(ConfigFolder::write(m.files.backup, good));
    // The torn file is moved aside before the rewrite. If it were still in place, the save would
    // turn it into the backup and the good one would be lost.
    RuleStore& store = m.open();
    EXPECT_EQ(ConfigFolder::decode(m.files.primary), settled()) << "the primary is rewritten at once";

    // It takes two edits to see the chain. The first turns the rewritten primary into the backup,
    // and the second does the same with the first edit's document, so the final backup has enabled
    // off and learning still on.
    store.setEnabled(false);
    store.setLearningEnabled(false);
    EXPECT_TRUE(ConfigFolder::decode(m.files.backup)) << "every backup since is a good document";
    AppConfig before = settled();
    before.enabled = false;
    EXPECT_EQ(ConfigFolder::decode(m.files.backup), before);
}

TEST(RuleStoreFiles, AnUnwritablePrimaryNeverReplacesTheGoodBackup)
{
    const QByteArray good = settled().encode();
    // A torn primary on a disk that takes no more than a few bytes (so the
    // torn file itself could still be copied): it is moved aside, and no
    // save that fails after that touches the good backup.
    StoreMachine m;
    ASSERT_TRUE(ConfigFolder::write(m.files.primary, "{ torn"));
    ASSERT_TRUE(ConfigFolder::write(m.files.backup, good));
    // Nothing is reported while the limit holds: standard output may be a file.
    bool limited = false;
    {
        // A settled document is larger than 64 bytes, so each save fails. Moving the torn file
        // aside still works, because a rename writes no file data.
        FileSizeLimit limit(64);
        limited = limit.active();
        m.open();
        m.store->setRule(QStringLiteral("org.example.Other"), roles::english);
        m.store->setEnabled(false);
    }
    ASSERT_TRUE(limited);
    AppConfig edited = settled();
    edited.rules.insert(QStringLiteral("org.example.Other"), roles::english);
    edited.enabled = false;
    EXPECT_EQ(m.store->config(), edited) << "memory keeps the changes";
    // With the torn file moved away and no new primary written, none of the failed saves found a
    // file to turn into a backup.
    EXPECT_EQ(ConfigFolder::read(m.files.backup), good);
    EXPECT_EQ(ConfigFolder::read(m.files.primary + QStringLiteral(".unreadable-1")), "{ torn");
    EXPECT_EQ(m.lines.filter(QStringLiteral("config save failed: ")).size(), 3)
        << "the rewrite and both edits: " << m.lines.join(QLatin1Char('\n')).toStdString();
}

TEST(RuleStoreFiles, Migrations)
{
    const QString QQ = QStringLiteral("qq");
    const QString FORMER_OVERLAY = QString::fromLatin1(kFormerLauncherOverlayBundleID);
    const QString OVERLAY = QString::fromLatin1(kLauncherOverlayBundleID);
    struct Case {
        const char* what;
        std::function<void(AppConfig&)> stored; // applied to settled()
        QStringList installed;
        // Relative to the stored document and not to settled(), so a row lists only what loading
        // changes and the remaining fields are checked to stay.
        std::function<void(AppConfig&)> expect; // applied to the stored document
        QStringList lines;
    };
    // The rows build on presets at version 2 that give TERMINAL the english role, and TELEGRAM and
    // qq the native one. The number after added= counts new rules only, so a rule that merely
    // changes its role leaves it at 0. In the first row two rules join the one from settled(),
    // which gives added=2 and rules=3.
    const Case cases[] = {
        {"new preset applications are added where installed and their role has a source",
         [](AppConfig& c) { c.presetVersion = 1; }, {TERMINAL, TELEGRAM},
         [](AppConfig& c) {
             c.presetVersion = 2;
             c.rules.insert(TERMINAL, roles::english);
             c.rules.insert(TELEGRAM, roles::native);
             c.presetApplied = {{TERMINAL, roles::english}, {TELEGRAM, roles::native}};
         },
         {QStringLiteral("presets migrated v1->v2 added=2"), QStringLiteral("config loaded from primary rules=3")}},
        {"a rule the user set stays",
         [](AppConfig& c) {
             c.presetVersion = 1;
             // There is no presetApplied entry beside this rule, which marks it as the user's. The
             // presets would give english, and native stays.
             c.rules.insert(TERMINAL, roles::native);
         },
         {TERMINAL}, [](AppConfig& c) { c.presetVersion = 2; },
         {QStringLiteral("presets migrated v1->v2 added=0"), QStringLiteral("config loaded from primary rules=2")}},
        {"a rule the presets set follows them",
         [](AppConfig& c) {
             c.presetVersion = 1;
             c.rules.insert(TELEGRAM, roles::english);
             // The claim equals the rule, so the rule still counts as the presets' own and may go
             // from english to native with them.
             c.presetApplied.insert(TELEGRAM, roles::english);
         },
         {TELEGRAM},
         [](AppConfig& c) {
             c.presetVersion = 2;
             c.rules.insert(TELEGRAM, roles::native);
             c.presetApplied.insert(TELEGRAM, roles::native);
         },
         {QStringLiteral("presets migrated v1->v2 added=0"), QStringLiteral("config loaded from primary rules=2")}},
        {"version 0: a rule equal to what older presets gave counts as preset-made",
         [&](AppConfig& c) {
             // Apart from the version this is the same document as in the next row. At version 0
             // it is enough that the rule equals the older role, english, for the presets to claim
             // it; at version 1 a presetApplied entry is needed, and the rule stays.
             c.presetVersion = 0;
             c.rules.insert(QQ, roles::english);
         },
         {QQ},
         [&](AppConfig& c) {
             c.presetVersion = 2;
             c.rules.insert(QQ, roles::native);
             c.presetApplied.insert(QQ, roles::native);
         },
         {QStringLiteral("presets migrated v0->v2 added=0"), QStringLiteral("config loaded from primary rules=2")}},
        {"version 1: older presets' roles no longer count",
         [&](AppConfig& c) {
             c.presetVersion = 1;
             c.rules.insert(QQ, roles::english);
         },
         {QQ}, [](AppConfig& c) { c.presetVersion = 2; },
         {QStringLiteral("presets migrated v1->v2 added=0"), QStringLiteral("config loaded from primary rules=2")}},
        {"the legacy role's source serves as native before grouping",
         [](AppConfig& c) {
             c.presetVersion = 1;
             // native has no source of its own here. If the presets were grouped by role before
             // the rename, TELEGRAM would be skipped as it is in the next row.
             c.sources = {{roles::legacyChinese, PINYIN}, {roles::english, US}};
         },
         {TELEGRAM},
         [](AppConfig& c) {
             c.presetVersion = 2;
             c.sources = {{roles::native, PINYIN}, {roles::english, US}};
             c.rules.insert(TELEGRAM, roles::native);
             c.presetApplied.insert(TELEGRAM, roles::native);
         },
         {QStringLiteral("presets migrated v1->v2 added=1"), QStringLiteral("config loaded from primary rules=2")}},
        {"no native source: native presets are skipped",
         [](AppConfig& c) {
             c.presetVersion = 1;
             c.sources.remove(roles::native);
         },
         {TERMINAL, TELEGRAM},
         [](AppConfig& c) {
             // The version advances although TELEGRAM was skipped, so a later start will not look
             // at this application again.
             c.presetVersion = 2;
             c.rules.insert(TERMINAL, roles::english);
             c.presetApplied.insert(TERMINAL, roles::english);
         },
         {QStringLiteral("presets migrated v1->v2 added=1"), QStringLiteral("config loaded from primary rules=2")}},
        {"the legacy role is renamed, in sources, rules and presetApplied",
         [](AppConfig& c) {
             // The preset version stays at 2, so the rename is seen alone, without new preset
             // rules. It logs no line of its own but is still saved.
             c.sources = {{roles::legacyChinese, PINYIN}, {roles::english, US}};
             c.rules = {{QStringLiteral("a"), roles::legacyChinese}, {QStringLiteral("b"), roles::legacyChinese}};
             c.presetApplied = {{QStringLiteral("a"), roles::legacyChinese}};
             c.globalDefault = roles::legacyChinese;
         },
         {},
         [](AppConfig& c) {
             c.sources = {{roles::native, PINYIN}, {roles::english, US}};
             c.rules = {{QStringLiteral("a"), roles::native}, {QStringLiteral("b"), roles::native}};
             c.presetApplied = {{QStringLiteral("a"), roles::native}};
             // The global default is left as it was.
         },
         {QStringLiteral("config loaded from primary rules=2")}},
        {"the launcher overlay's settings move from the id earlier versions used",
         [&](AppConfig& c) {
             c.rules.insert(FORMER_OVERLAY, roles::english);
             c.lastMode.insert(FORMER_OVERLAY, true);
             c.lastSources.insert(FORMER_OVERLAY, US);
             c.excluded = {QStringLiteral("x"), FORMER_OVERLAY};
         },
         {},
         [&](AppConfig& c) {
             c.rules.remove(FORMER_OVERLAY);
             c.rules.insert(OVERLAY, roles::english);
             c.lastMode = {{OVERLAY, true}};
             c.lastSources = {{OVERLAY, US}};
             // The id is replaced where it stood in the list, so the other entry keeps its place.
             c.excluded = {QStringLiteral("x"), OVERLAY};
         },
         {QStringLiteral("launcher overlay settings carried over from com.apple.Spotlight to "
                         "org.orvane.LauncherOverlay"),
          QStringLiteral("config loaded from primary rules=2")}},
        {"a rule already under the new id wins over the old one",
         [&](AppConfig& c) {
             c.rules.insert(FORMER_OVERLAY, roles::english);
             // Both ids have a rule now. The native one under the new id stays, and the english
             // one is dropped with the old id, so two rules remain, counting the one from
             // settled().
             c.rules.insert(OVERLAY, roles::native);
         },
         {},
         [&](AppConfig& c) { c.rules.remove(FORMER_OVERLAY); },
         {QStringLiteral("launcher overlay settings carried over from com.apple.Spotlight to "
                         "org.orvane.LauncherOverlay"),
          QStringLiteral("config loaded from primary rules=2")}},
    };
    for (const Case& c : cases) {
        StoreMachine m;
        // Migration asks which applications are installed while the store is loading, so they have
        // to be there before open().
        for (const QString& id : c.installed)
            m.install(id);
        AppConfig stored = settled();
        c.stored(stored);
        ASSERT_TRUE(ConfigFolder::write(m.files.primary, stored.encode()));
        const RuleStore& store = m.open();
        AppConfig expected = stored;
        c.expect(expected);
        EXPECT_EQ(m.lines, c.lines) << c.what;
        EXPECT_EQ(store.config(), expected) << c.what;
        // A migration is written while loading, without waiting for an edit; otherwise the next
        // start would have to do it again.
        EXPECT_EQ(ConfigFolder::decode(m.files.primary), expected) << c.what;
    }
}

TEST(RuleStoreFiles, PresetMigrationIsNotRetriedOnceTheVersionAdvanced)
{
    StoreMachine m;
    m.install(TELEGRAM);
    AppConfig stored = settled();
    stored.presetVersion = 1;
    stored.sources.remove(roles::native);
    ASSERT_TRUE(ConfigFolder::write(m.files.primary, stored.encode()));
    // This start raises the version to 2 and skips TELEGRAM for want of a native source. The
    // source is added only afterwards, when the presets of that version count as dealt with.
    m.open().setRoleSource(roles::native, PINYIN);
    m.lines.clear();
    const RuleStore& again = m.open();
    EXPECT_EQ(m.lines, QStringList{QStringLiteral("config loaded from primary rules=1")});
    EXPECT_FALSE(again.config().rules.contains(TELEGRAM));
}

TEST(RuleStoreFiles, FirstRunWithOneSourceForBothRoles)
{
    StoreMachine m;
    m.sim.removeSource(PINYIN);
    // The simulated system has lost a source, and the catalog must be read again before the store
    // picks the sources of a first run from it.
    m.catalog.reload();
    m.install(TERMINAL);
    m.install(TELEGRAM);
    const RuleStore& store = m.open();
    // The native role gets no entry instead of sharing US with english. TELEGRAM is installed, but
    // its role has no source, so it is left without a rule.
    EXPECT_EQ(store.config().sources, (QMap<QString, QString>{{roles::english, US}}));
    EXPECT_EQ(store.config().rules, (QMap<QString, QString>{{TERMINAL, roles::english}}))
        << "no native source, no native rules";
}
