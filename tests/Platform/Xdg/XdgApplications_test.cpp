/*
 * Checks how installed applications are found through .desktop files. A fixture builds three data
 * folders under a temporary root, points the XDG variables at them and fills them with entries
 * that shadow, hide, break or link to one another. The same set then goes through a full scan, a
 * lookup by ID and a read at a given path, so that the three can be held against each other. An ID
 * is the path below the applications folder, without the suffix and with slashes turned into
 * dashes. Some tests add files or change variables later and expect the next call to see it.
 */
#include "Platform/SystemServices.h"
#include "Platform/Xdg/XdgApplications.h"

#include "Support/EnvGuard.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::xdg;

namespace {

// A null name leaves the Name line out, while an empty one would still write "Name=". The extra
// text goes last, so its lines fall into the Desktop Entry group.
QString entry(const QString& name, const QString& extra = {})
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nExec=true\n");
    if (!name.isNull())
        text += QStringLiteral("Name=%1\n").arg(name);
    return text + extra;
}

// Three data folders (the user's, then two system ones) under a temporary
// root, named in the environment for the life of the fixture.
struct Xdg : ::testing::Test {
    Xdg()
    {
        env.set("HOME", root.filePath(QStringLiteral("h")).toUtf8());
        env.set("XDG_DATA_HOME", root.filePath(QStringLiteral("home")).toUtf8());
        // The last folder is given with a trailing slash. The expected locations under b have
        // single slashes, so the search must not double it.
        env.set("XDG_DATA_DIRS", (root.filePath(QStringLiteral("a")) + QLatin1Char(':') + root.filePath(QStringLiteral("b")) + QLatin1Char('/')).toUtf8());
        // A LANGUAGE set on the machine could otherwise pick Name[de] where the scan test expects
        // the plain name.
        env.unset("LANGUAGE");
    }

    QString path(const QString& relative) const { return root.filePath(relative); }

    // Returns the full path, ready to compare with a location. The open is checked with EXPECT
    // because ASSERT works only in functions that return void.
    QString write(const QString& relative, const QString& text)
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(file);
        f.write(text.toUtf8());
        return file;
    }

    void link(const QString& target, const QString& relative)
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        ASSERT_TRUE(QFile::link(path(target), path(relative)));
    }

    // The usual machine: every rule of the search in one set of folders.
    void populate()
    {
        // Folder a has the same ID; the user's folder is searched first, so this copy wins.
        write(QStringLiteral("home/applications/org.example.Term.desktop"), entry(QStringLiteral("Home Term")));
        // An upper-case suffix counts as well, but the ID keeps the case of the file name, so
        // "Upper" is found and "upper" is not.
        write(QStringLiteral("home/applications/Upper.DESKTOP"), entry(QStringLiteral("Upper")));
        write(QStringLiteral("home/applications/.dot.desktop"), entry(QStringLiteral("Dot file")));
        // A file that is no key file does not claim its ID, so the copy in a is used instead.
        write(QStringLiteral("home/applications/broken.desktop"), QStringLiteral("this is no key file\n"));
        // Hidden=true stands for a deleted entry. It still claims the ID, which blocks the valid
        // copy in a for both the scan and the lookup.
        write(QStringLiteral("home/applications/gone.desktop"), entry(QStringLiteral("Gone"), QStringLiteral("Hidden=true\n")));
        // NoDisplay claims the ID too, but only keeps it out of the scan; a lookup still returns
        // this file and not the one in a.
        write(QStringLiteral("home/applications/quiet.desktop"), entry(QStringLiteral("Quiet"), QStringLiteral("NoDisplay=true\n")));
        write(QStringLiteral("elsewhere/real.desktop"), entry(QStringLiteral("Linked")));
        // A linked file is read through the link, while ID and location stay those of the link:
        // "linked", not "real".
        link(QStringLiteral("elsewhere/real.desktop"), QStringLiteral("home/applications/linked.desktop"));
        write(QStringLiteral("elsewhere/folder/inner.desktop"), entry(QStringLiteral("Inner")));
        // A linked folder is not entered, so there is no "linkdir-inner".
        link(QStringLiteral("elsewhere/folder"), QStringLiteral("home/applications/linkdir"));
        // One folder below applications is searched, and its name becomes part of the ID.
        write(QStringLiteral("home/applications/kde4/okular.desktop"), entry(QStringLiteral("Okular")));
        // Two folders below is too deep for both the scan and the lookup.
        write(QStringLiteral("home/applications/deep/one/two.desktop"), entry(QStringLiteral("Too deep")));
        // An entry without a Name is still listed, with nullopt for its name.
        write(QStringLiteral("home/applications/nameless.desktop"), entry(QString()));
        write(QStringLiteral("home/applications/web.desktop"),
              QStringLiteral("[Desktop Entry]\nType=Link\nName=Web\nURL=https://example.org\n"));
        // TryExec names a program that does not exist, so the entry counts as not installed.
        write(QStringLiteral("home/applications/absent.desktop"),
              entry(QStringLiteral("Absent"), QStringLiteral("TryExec=/nonexistent/orvane-test-binary\n")));
        write(QStringLiteral("a/applications/org.example.Term.desktop"), entry(QStringLiteral("System Term")));
        write(QStringLiteral("a/applications/broken.desktop"), entry(QStringLiteral("Second Broken")));
        write(QStringLiteral("a/applications/gone.desktop"), entry(QStringLiteral("Visible")));
        write(QStringLiteral("a/applications/quiet.desktop"), entry(QStringLiteral("Shown")));
        write(QStringLiteral("a/applications/localized.desktop"),
              entry(QStringLiteral("Plain"), QStringLiteral("Name[de]=Deutsch\nName[ja]=日本語\n")));
        write(QStringLiteral("b/applications/extra.desktop"), entry(QStringLiteral("Extra")));
    }

    QTemporaryDir root;
    test::EnvGuard env;
    // Built before the constructor's body sets the variables, so the tests rely on the environment
    // being read when a method is called, not when this object is made.
    XdgApplications apps;
};

} // namespace

TEST_F(Xdg, ScanFindsEachApplicationOnceInSearchOrder)
{
    populate();
    const QList<ApplicationEntry> found = apps.scanApplications();
    QMap<QString, ApplicationEntry> byID;
    QStringList order;
    for (const ApplicationEntry& e : found) {
        // Must come before the insert, which would silently replace an earlier entry with the same
        // ID.
        EXPECT_FALSE(byID.contains(e.bundleID)) << qPrintable(e.bundleID);
        byID.insert(e.bundleID, e);
        order.append(e.bundleID);
    }
    const QMap<QString, std::pair<std::optional<QString>, QString>> expected{
        {QStringLiteral("org.example.Term"), {QStringLiteral("Home Term"), path(QStringLiteral("home/applications/org.example.Term.desktop"))}},
        {QStringLiteral("Upper"), {QStringLiteral("Upper"), path(QStringLiteral("home/applications/Upper.DESKTOP"))}},
        {QStringLiteral("linked"), {QStringLiteral("Linked"), path(QStringLiteral("home/applications/linked.desktop"))}},
        {QStringLiteral("kde4-okular"), {QStringLiteral("Okular"), path(QStringLiteral("home/applications/kde4/okular.desktop"))}},
        {QStringLiteral("nameless"), {std::nullopt, path(QStringLiteral("home/applications/nameless.desktop"))}},
        // The user's broken copy is no application, so the system's counts.
        {QStringLiteral("broken"), {QStringLiteral("Second Broken"), path(QStringLiteral("a/applications/broken.desktop"))}},
        {QStringLiteral("localized"), {QStringLiteral("Plain"), path(QStringLiteral("a/applications/localized.desktop"))}},
        {QStringLiteral("extra"), {QStringLiteral("Extra"), path(QStringLiteral("b/applications/extra.desktop"))}},
    };
    // Both key lists come out sorted, so this compares which IDs exist and leaves their order to
    // the checks below. It has to stop the test on a mismatch, because byID[...] would add an
    // empty entry for a missing key.
    ASSERT_EQ(byID.keys(), expected.keys()) << "not listed: dot files, Hidden and NoDisplay winners, "
                                               "folder links, depth three, links and missing programs";
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        EXPECT_EQ(byID[it.key()].name, it->first) << qPrintable(it.key());
        EXPECT_EQ(byID[it.key()].location, it->second) << qPrintable(it.key());
    }
    // Although the user's folder has a broken.desktop as well, the ID belongs to folder a and has
    // to follow the entries of the user's folder.
    EXPECT_LT(order.indexOf(QStringLiteral("kde4-okular")), order.indexOf(QStringLiteral("broken")));
    EXPECT_LT(order.indexOf(QStringLiteral("localized")), order.indexOf(QStringLiteral("extra")));
}

TEST_F(Xdg, LocationByIDFollowsTheSameRules)
{
    populate();
    // Nearly the same answers as the scan, with one difference: "quiet" has a location here though
    // the scan leaves it out. The empty ID must give nullopt too.
    const struct {
        const char* id;
        const char* location; // relative to the root; null = not installed
    } cases[] = {
        {"org.example.Term", "home/applications/org.example.Term.desktop"},
        {"kde4-okular", "home/applications/kde4/okular.desktop"},
        {"Upper", "home/applications/Upper.DESKTOP"},
        {"upper", nullptr},
        {"quiet", "home/applications/quiet.desktop"}, // NoDisplay is still installed
        {"gone", nullptr},                             // Hidden deletes it, whatever comes later
        {"broken", "a/applications/broken.desktop"},
        {"extra", "b/applications/extra.desktop"},
        {"deep-one-two", nullptr},
        {"linkdir-inner", nullptr},
        {"absent", nullptr},
        {"web", nullptr},
        {"nothing.here", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> expected
            = c.location ? std::optional(path(QString::fromUtf8(c.location))) : std::nullopt;
        // The ID goes in the message because the two paths alone would not tell which case failed
        // when both are null.
        EXPECT_EQ(apps.applicationLocation(QString::fromUtf8(c.id)), expected) << c.id;
    }
}

TEST_F(Xdg, EntryAtALocation)
{
    populate();
    // Given only a path, the ID is worked out from the applications folder it lies in:
    // kde4/okular.desktop becomes "kde4-okular".
    EXPECT_EQ(apps.applicationAt(path(QStringLiteral("home/applications/kde4/okular.desktop"))),
              (ApplicationEntry{QStringLiteral("kde4-okular"), QStringLiteral("Okular"),
                                path(QStringLiteral("home/applications/kde4/okular.desktop"))}));
    // This file lies in none of the three data folders, so the ID is just its file name without
    // the suffix.
    EXPECT_EQ(apps.applicationAt(path(QStringLiteral("elsewhere/folder/inner.desktop"))),
              (ApplicationEntry{QStringLiteral("inner"), QStringLiteral("Inner"),
                                path(QStringLiteral("elsewhere/folder/inner.desktop"))}));
    // A path to a hidden entry gives nothing, and so do an unreadable file, a folder and a path
    // that does not exist.
    EXPECT_EQ(apps.applicationAt(path(QStringLiteral("home/applications/gone.desktop"))), std::nullopt);
    EXPECT_EQ(apps.applicationAt(path(QStringLiteral("home/applications/broken.desktop"))), std::nullopt);
    EXPECT_EQ(apps.applicationAt(path(QStringLiteral("home/applications/kde4"))), std::nullopt);
    EXPECT_EQ(apps.applicationAt(path(QStringLiteral("nowhere.desktop"))), std::nullopt);
}

TEST_F(Xdg, NamesFollowTheLanguage)
{
    populate();
    const QString location = path(QStringLiteral("a/applications/localized.desktop"));
    // "ja_JP" has no line of its own and falls back to Name[ja]; "fr" matches no translation and
    // gets the plain Name.
    const struct {
        const char* language;
        const char* name;
    } cases[] = {{"de", "Deutsch"}, {"ja_JP", "日本語"}, {"fr", "Plain"}};
    for (const auto& c : cases) {
        // The same apps object is asked each time, so a name kept from the previous language would
        // fail here.
        env.set("LANGUAGE", c.language);
        const auto found = apps.applicationAt(location);
        ASSERT_TRUE(found) << c.language;
        EXPECT_EQ(found->name, QString::fromUtf8(c.name)) << c.language;
    }
}

TEST_F(Xdg, LauncherOverlayStandsForTheFirstKnownLauncher)
{
    populate();
    // This ID stands for whichever launcher is installed and belongs to no file, so with no known
    // launcher present both calls find nothing.
    const QString overlay = QString::fromLatin1(kLauncherOverlayBundleID);
    EXPECT_EQ(apps.launcherOverlayEntry(), std::nullopt);
    EXPECT_EQ(apps.applicationLocation(overlay), std::nullopt);

    const QString rofi = write(QStringLiteral("b/applications/rofi.desktop"), entry(QStringLiteral("Rofi")));
    // The entry carries the overlay's ID but the name and location of the launcher behind it.
    EXPECT_EQ(apps.launcherOverlayEntry(), (ApplicationEntry{overlay, QStringLiteral("Rofi"), rofi}));
    EXPECT_EQ(apps.applicationLocation(overlay), rofi);

    // KRunner comes first in preference, and a NoDisplay entry still counts.
    const QString krunner = write(QStringLiteral("a/applications/org.kde.krunner.desktop"),
                                  entry(QStringLiteral("KRunner"), QStringLiteral("NoDisplay=true\n")));
    // Rofi is still installed, so the answer changes because of the preference alone, without
    // anything being removed.
    EXPECT_EQ(apps.launcherOverlayEntry(), (ApplicationEntry{overlay, QStringLiteral("KRunner"), krunner}));
}

TEST_F(Xdg, FoldersComeFromTheEnvironment)
{
    // The user's folder comes first, then the system ones in the order of the variable. The slash
    // after b must be gone.
    EXPECT_EQ(XdgApplications::applicationFolders(),
              (QStringList{path(QStringLiteral("home/applications")), path(QStringLiteral("a/applications")),
                           path(QStringLiteral("b/applications"))}));

    // Relative and empty values are invalid and fall back to the defaults.
    env.set("XDG_DATA_HOME", "relative/share");
    env.set("XDG_DATA_DIRS", "");
    // HOME points at h in the fixture, which is why the user's default lies below the temporary
    // root; the system defaults are fixed paths.
    EXPECT_EQ(XdgApplications::applicationFolders(),
              (QStringList{path(QStringLiteral("h/.local/share/applications")),
                           QStringLiteral("/usr/local/share/applications"), QStringLiteral("/usr/share/applications")}));

    // Splits into "relative", a, an empty part and a with a slash. The relative and the empty part
    // are dropped, and the last is the same folder as the second, so a single system folder
    // remains.
    env.set("XDG_DATA_DIRS", ("relative:" + path(QStringLiteral("a")) + "::" + path(QStringLiteral("a/"))).toUtf8());
    env.unset("XDG_DATA_HOME");
    EXPECT_EQ(XdgApplications::applicationFolders(),
              (QStringList{path(QStringLiteral("h/.local/share/applications")), path(QStringLiteral("a/applications"))}));
}
