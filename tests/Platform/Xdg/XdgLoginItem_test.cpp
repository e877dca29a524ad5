/*
 * Checks starting at login through an autostart entry, and the links to the desktop's keyboard
 * settings. The login tests point the config folder at a temporary root, let XdgLoginItem write,
 * read or remove its entry there, and parse the file again with GLib to see what a desktop would
 * launch. One test changes the entry from outside and runs the event loop until the change handler
 * reports it. The settings test uses its own data folders and checks the order of the links and
 * when one opens.
 */
#include "Platform/Xdg/XdgApplications.h"
#include "Platform/Xdg/XdgLoginItem.h"
#include "Platform/Xdg/XdgSettingsLinks.h"

#include "Support/EnvGuard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gio/gdesktopappinfo.h>

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;
using namespace orvane::xdg;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    file.write(bytes);
}

// GIO reads an entry only when its program exists.
QString makeProgram(const QString& path)
{
    writeFile(path, "#!/bin/sh\n");
    // The owner's execute bit is what makes the script count as a program; without it GIO would
    // treat it as missing.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// What a desktop would run for the entry: its Exec line parsed back by GIO.
QString executableOf(const QString& entryPath)
{
    // The encoded name is kept in a variable because constData() points into it during the call
    // below.
    const QByteArray native = QFile::encodeName(entryPath);
    // The call returns null for an entry it cannot read or whose program is missing. Otherwise the
    // pointer owns one reference and gives it back on every return.
    std::unique_ptr<GDesktopAppInfo, decltype(&g_object_unref)> info(
        g_desktop_app_info_new_from_filename(native.constData()), &g_object_unref);
    if (!info)
        return QStringLiteral("<unreadable>");
    return QString::fromUtf8(g_app_info_get_executable(G_APP_INFO(info.get())));
}

QString stringOf(const QString& entryPath, const char* key)
{
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), &g_key_file_free);
    const QByteArray native = QFile::encodeName(entryPath);
    if (!g_key_file_load_from_file(file.get(), native.constData(), G_KEY_FILE_NONE, nullptr))
        return QStringLiteral("<unreadable>");
    // The string is a fresh copy or null when the key is absent, and g_free accepts both. The text
    // "<absent>" cannot be mistaken for one of the paths the tests expect.
    gchar* value = g_key_file_get_string(file.get(), "Desktop Entry", key, nullptr);
    const QString text = value ? QString::fromUtf8(value) : QStringLiteral("<absent>");
    g_free(value);
    return text;
}

// The Exec line split the way a desktop launches it: shell-style words,
// then field codes expanded ("%%" is a literal "%").
QStringList commandOf(const QString& entryPath)
{
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), &g_key_file_free);
    const QByteArray native = QFile::encodeName(entryPath);
    if (!g_key_file_load_from_file(file.get(), native.constData(), G_KEY_FILE_NONE, nullptr))
        return {QStringLiteral("<unreadable>")};
    // Reading through GKeyFile undoes the key file's own escapes first, so "\\\\" in the file
    // arrives as "\\". The shell quoting is a second layer on top, which is why the order of these
    // steps matters.
    gchar* exec = g_key_file_get_string(file.get(), "Desktop Entry", "Exec", nullptr);
    gint argc = 0;
    gchar** argv = nullptr;
    // A missing Exec skips the parser. On failure argv is never filled in, so the early return has
    // nothing to free.
    const bool parsed = exec && g_shell_parse_argv(exec, &argc, &argv, nullptr);
    g_free(exec);
    if (!parsed)
        return {QStringLiteral("<unparsable>")};
    QStringList words;
    for (gint i = 0; i < argc; ++i) {
        const QString word = QString::fromUtf8(argv[i]);
        QString expanded;
        // Field codes are expanded after the split, word by word. "100%%" becomes "100%", while a
        // bare "%f" becomes an empty word; the ++j below takes the second character along in both
        // cases.
        for (qsizetype j = 0; j < word.size(); ++j) {
            if (word[j] != u'%')
                expanded += word[j];
            else if (++j < word.size() && word[j] == u'%')
                expanded += u'%';
            // any other field code expands to nothing without files
        }
        words.append(expanded);
    }
    // The words are already copied into QStrings, so the whole argument array can go.
    g_strfreev(argv);
    return words;
}

struct XdgLogin : ::testing::Test {
    // The entry's path depends on this variable, so it has to be set before a test makes its
    // XdgLoginItem.
    XdgLogin() { env.set("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toUtf8()); }

    QTemporaryDir root;
    test::EnvGuard env;
};

} // namespace

TEST_F(XdgLogin, RegisterWritesTheAutostartEntryAndUnregisterRemovesIt)
{
    // A real program is needed here because GIO is asked to load the entry that names it.
    const QString program = makeProgram(root.filePath(QStringLiteral("bin/orvane")));
    XdgLoginItem item(program);
    const QString path = root.filePath(QStringLiteral("config/autostart/org.orvane.Orvane.desktop"));
    EXPECT_EQ(item.entryPath(), path);
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);

    // nullopt means success; a failure comes back as its message.
    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::Enabled);
    EXPECT_EQ(executableOf(path), program) << "a valid application entry";
    // Exactly one word must come out, which shows that the program is started without arguments.
    EXPECT_EQ(commandOf(path), QStringList{program});
    // Registering again rewrites the same entry.
    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::Enabled);

    // Without the program (uninstalled) a desktop passes the entry over.
    ASSERT_TRUE(QFile::rename(program, program + QStringLiteral(".away")));
    // The entry itself is untouched; only its program has moved away, and that alone makes GIO
    // refuse it.
    EXPECT_EQ(executableOf(path), QStringLiteral("<unreadable>"));
    ASSERT_TRUE(QFile::rename(program + QStringLiteral(".away"), program));

    EXPECT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);
    EXPECT_EQ(item.unregisterItem(), std::nullopt) << "nothing to remove is no error";
}

// An entry a desktop turned off, or one it cannot read, starts nothing.
TEST_F(XdgLogin, StatusReadsTheEntryAsTheDesktopWould)
{
    struct Case {
        const char* text;
        LoginItemStatus status;
    };
    // The status depends on the file being readable as a key file and on Hidden. "maybe" is no
    // boolean and counts as not hidden, and that case is Enabled even without Type or Exec.
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=orvane\n", LoginItemStatus::Enabled},
        {"[Desktop Entry]\nType=Application\nExec=orvane\nHidden=false\n", LoginItemStatus::Enabled},
        {"[Desktop Entry]\nType=Application\nExec=orvane\nHidden=true\n", LoginItemStatus::NotRegistered},
        {"[Desktop Entry]\nHidden=maybe\n", LoginItemStatus::Enabled},
        {"this is not a key file\n", LoginItemStatus::NotRegistered},
    };
    XdgLoginItem item(QStringLiteral("/usr/bin/orvane"));
    for (const Case& c : cases) {
        // The file is truncated at each write, so nothing of the previous case is left over.
        writeFile(item.entryPath(), c.text);
        EXPECT_EQ(item.status(), c.status) << c.text;
    }
    // Turning it on again replaces a hidden entry.
    writeFile(item.entryPath(), "[Desktop Entry]\nType=Application\nExec=orvane\nHidden=true\n");
    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::Enabled);
}

// No character of the program's path is taken as a separator, a field code
// or a shell character when the desktop starts it.
TEST_F(XdgLogin, ProgramPathsWithSpecialCharactersStartThatProgram)
{
    // Each folder tries a different trap: a blank that would split the path, a percent sign that
    // would start a field code, and quotes, dollar, backslash or semicolon that a shell would act
    // on. "%f 'q'" combines several, and would lose its "%f" if the percent sign were not doubled.
    const QString folders[] = {
        QStringLiteral("My Apps"), QStringLiteral("100%"), QStringLiteral("$HOME `x` \"q\""),
        QStringLiteral("back\\slash"), QStringLiteral("a;b&c|d"), QStringLiteral("%f 'q'"),
    };
    for (const QString& folder : folders) {
        const QString program = makeProgram(root.filePath(folder + QStringLiteral("/orvane")));
        XdgLoginItem item(program);
        ASSERT_EQ(item.registerItem(), std::nullopt) << qPrintable(program);
        // commandOf undoes each layer of quoting, so getting the plain path back as a single word
        // shows that the layers were written in the matching order.
        EXPECT_EQ(commandOf(item.entryPath()), QStringList{program}) << qPrintable(XdgLoginItem::execValue(program));
        // TryExec is a plain path, without the quoting Exec needs.
        EXPECT_EQ(stringOf(item.entryPath(), "TryExec"), program);
    }
}

// What a person does to the entry by hand, from a file manager, an editor
// or the desktop's own settings, is noticed while Orvane runs.
TEST_F(XdgLogin, ChangesByHandAreNoticed)
{
    int argc = 1;
    // A writable array, since argv takes char pointers. Qt refers to argc and argv for as long as
    // the application object lives, so they are declared before it.
    char name[] = "xdg_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    XdgLoginItem item(QStringLiteral("/usr/bin/orvane"));
    const QString path = item.entryPath();
    // What a window showing the state would show after each notice.
    int calls = 0;
    LoginItemStatus seen = item.status();
    // The handler writes to calls and seen by reference, so both have to outlive it. It asks for
    // the status anew, as a window would, because the notice carries no value.
    item.setChangeHandler([&] {
        ++calls;
        seen = item.status();
    });
    // Runs the event loop in slices of up to 20 ms until a notice arrives, and gives up after 10
    // seconds. The caller takes the count before making the change, so a notice that comes in
    // early is not lost.
    const auto noticed = [&calls](int before) {
        QDeadlineTimer deadline(10000);
        while (calls == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return calls > before;
    };
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Orvane\nExec=orvane\n";

    struct Step {
        const char* what;
        std::function<void()> change;
        LoginItemStatus status;
    };
    // The steps build on each other: each starts from the file the one before left behind, so they
    // cannot be reordered or dropped singly. The appended Hidden=true lands in the Desktop Entry
    // group because that is the only group in the file.
    const Step steps[] = {
        // Neither the autostart folder nor the configuration folder exists yet.
        {"created with its folders", [&] { writeFile(path, entry); }, LoginItemStatus::Enabled},
        {"edited in place", [&] {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("Hidden=true\n");
         }, LoginItemStatus::NotRegistered},
        {"saved anew over the old one", [&] {
             writeFile(path + QStringLiteral(".new"), entry);
             // QFile::rename does not overwrite, so the old entry has to go first. The path then
             // names a different file, and the edit in the next step shows whether that new file
             // is being followed as well.
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::rename(path + QStringLiteral(".new"), path));
         }, LoginItemStatus::Enabled},
        {"edited in place again", [&] {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("Hidden=true\n");
         }, LoginItemStatus::NotRegistered},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(path)); }, LoginItemStatus::NotRegistered},
        {"removed with its folder, then made again", [&] {
             ASSERT_TRUE(QDir(QFileInfo(path).absolutePath()).removeRecursively());
             // Waits until the removal has been noticed before the folder is made again; otherwise
             // the two changes could run together and the step would not test coming back from a
             // lost folder.
             ASSERT_TRUE(noticed(calls));
             writeFile(path, entry);
         }, LoginItemStatus::Enabled},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Taken afresh for each step, since one step can add several calls.
        const int before = calls;
        step.change();
        ASSERT_TRUE(noticed(before));
        // One change may bring several notices; the last must see its end.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        EXPECT_EQ(seen, step.status);
    }

    // An empty handler switches the notices off. The entry is then really removed, so there is a
    // change that could have been reported.
    item.setChangeHandler({});
    const int before = calls;
    ASSERT_TRUE(QFile::remove(path));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(calls, before) << "no handler, no calls";
}

TEST_F(XdgLogin, AFailedWriteIsReportedAndChangesNothing)
{
    // A file where the autostart folder should be.
    writeFile(root.filePath(QStringLiteral("config/autostart")), "not a folder");
    XdgLoginItem item(QStringLiteral("/usr/bin/orvane"));
    const std::optional<QString> error = item.registerItem();
    // Has to stop the test when there is no error, because the next line reads the message.
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->isEmpty());
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);
}

// The links are offered by desktop alone, and whether a settings entry is installed matters only
// when one is opened.
TEST(XdgSettingsLinks, TheRunningDesktopComesFirstAndOnlyInstalledEntriesOpen)
{
    QTemporaryDir root;
    test::EnvGuard env;
    // Both variables lead into the empty root, so the settings entries of the machine running the
    // test are not found.
    env.set("XDG_DATA_HOME", root.filePath(QStringLiteral("home")).toUtf8());
    env.set("XDG_DATA_DIRS", root.filePath(QStringLiteral("system")).toUtf8());
    XdgApplications applications;
    XdgSettingsLinks links(applications);

    const QStringList all{QStringLiteral("gnome-keyboard-panel"), QStringLiteral("kcm_keyboard"),
                          QStringLiteral("xfce-keyboard-settings")};
    env.unset("XDG_CURRENT_DESKTOP");
    // With no desktop named, the list keeps its fixed order, though none of the entries is
    // installed yet.
    EXPECT_EQ(links.keyboardSettingsLinks(), all);
    env.set("XDG_CURRENT_DESKTOP", "KDE");
    // The running desktop's link moves to the front and the other two keep their order: 0, 1, 2
    // becomes 1, 0, 2.
    EXPECT_EQ(links.keyboardSettingsLinks(), (QStringList{all[1], all[0], all[2]}));
    env.set("XDG_CURRENT_DESKTOP", "XFCE");
    EXPECT_EQ(links.keyboardSettingsLinks(), (QStringList{all[2], all[0], all[1]}));

    EXPECT_FALSE(links.open(QStringLiteral("kcm_keyboard"))) << "not installed";
    // Written after links was made, so open has to look for the entry at the time of the call. Its
    // command is "true", which exits at once and shows no window.
    writeFile(root.filePath(QStringLiteral("system/applications/kcm_keyboard.desktop")),
              "[Desktop Entry]\nType=Application\nName=Keyboard\nExec=true\n");
    EXPECT_TRUE(links.open(QStringLiteral("kcm_keyboard")));
}
