#include "Platform/Xdg/XdgApplications.h"

#include "Platform/SystemServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gio/gdesktopappinfo.h>

#include <functional>
#include <memory>

namespace orvane::xdg {

namespace {

constexpr int kSearchDepth = 2;
const QLatin1String kExtension(".desktop");

// What one desktop entry says about itself; nothing when GIO does not take
// it as an application (not a key file, Type is not Application, TryExec
// names a program that is not there, ...).
struct Parsed {
    bool hidden = false;
    bool noDisplay = false;
    std::optional<QString> name;
};

std::optional<Parsed> readEntry(const QString& path)
{
    // Only regular files: opening a FIFO that happens to carry the extension
    // would block the scan.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const QByteArray native = QFile::encodeName(path);
    std::unique_ptr<GDesktopAppInfo, decltype(&g_object_unref)> info(
        g_desktop_app_info_new_from_filename(native.constData()), &g_object_unref);
    if (!info)
        return std::nullopt;
    Parsed parsed;
    parsed.hidden = g_desktop_app_info_get_is_hidden(info.get());
    parsed.noDisplay = g_desktop_app_info_get_nodisplay(info.get());
    // Not g_app_info_get_name(): it invents "Unnamed" for an entry without a name.
    if (gchar* name = g_desktop_app_info_get_locale_string(info.get(), "Name")) {
        const QString text = QString::fromUtf8(name);
        g_free(name);
        if (!text.isEmpty())
            parsed.name = text;
    }
    return parsed;
}

bool isEntryName(const QString& fileName)
{
    return fileName.size() > kExtension.size() && fileName.endsWith(kExtension, Qt::CaseInsensitive);
}

// Calls `visit(id, path)` for every entry below `folder`, in name order,
// `remainingDepth` levels deep; it stops early when `visit` returns false.
// With `wanted` set, only entries that can carry that id are visited.
bool walk(const QString& folder, const QString& idPrefix, int remainingDepth, const QString* wanted,
          const std::function<bool(const QString& id, const QString& path)>& visit)
{
    if (remainingDepth <= 0)
        return true;
    // Without QDir::Hidden and QDir::System: no dot files, no FIFOs, sockets,
    // devices or dangling links.
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        if (isEntryName(name)) {
            const QString id = idPrefix + name.chopped(kExtension.size());
            if ((!wanted || *wanted == id) && !visit(id, info.filePath()))
                return false;
            continue;
        }
        if (remainingDepth > 1 && info.isDir() && !info.isSymLink()) {
            const QString prefix = idPrefix + name + QLatin1Char('-');
            if (wanted && !wanted->startsWith(prefix))
                continue;
            if (!walk(info.filePath(), prefix, remainingDepth - 1, wanted, visit))
                return false;
        }
    }
    return true;
}

// The entry that wins for `bundleID`, NoDisplay ones included; nothing when
// there is none or the winner is Hidden.
std::optional<QString> locate(const QString& bundleID)
{
    std::optional<QString> found;
    bool decided = false;
    for (const QString& folder : XdgApplications::applicationFolders()) {
        walk(folder, QString(), kSearchDepth, &bundleID, [&](const QString&, const QString& path) {
            const std::optional<Parsed> parsed = readEntry(path);
            if (!parsed)
                return true; // unreadable entries do not hide later ones
            decided = true;
            if (!parsed->hidden)
                found = path;
            return false;
        });
        if (decided)
            break;
    }
    return found;
}

QString absoluteFromEnvironment(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    // Relative values are invalid and are ignored.
    return QDir::isAbsolutePath(value) ? value : QString();
}

} // namespace

QStringList XdgApplications::applicationFolders()
{
    QStringList bases;
    QString home = absoluteFromEnvironment("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    bases.append(home);
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share/:/usr/share/");
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            bases.append(dir);
    }
    QStringList folders;
    for (const QString& base : bases) {
        const QString folder = QDir::cleanPath(base + QStringLiteral("/applications"));
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

const QStringList& XdgApplications::launcherIDs()
{
    static const QStringList ids{
        QStringLiteral("org.kde.krunner"), QStringLiteral("rofi"),    QStringLiteral("ulauncher"),
        QStringLiteral("albert"),          QStringLiteral("synapse"), QStringLiteral("kupfer"),
    };
    return ids;
}

QList<ApplicationEntry> XdgApplications::scanApplications()
{
    QList<ApplicationEntry> out;
    QSet<QString> taken;
    for (const QString& folder : applicationFolders()) {
        walk(folder, QString(), kSearchDepth, nullptr, [&](const QString& id, const QString& path) {
            if (taken.contains(id))
                return true;
            const std::optional<Parsed> parsed = readEntry(path);
            if (!parsed)
                return true;
            taken.insert(id);
            if (!parsed->hidden && !parsed->noDisplay)
                out.append(ApplicationEntry{id, parsed->name, path});
            return true;
        });
    }
    return out;
}

std::optional<ApplicationEntry> XdgApplications::launcherOverlayEntry()
{
    for (const QString& id : launcherIDs()) {
        const std::optional<QString> location = locate(id);
        if (!location)
            continue;
        if (const std::optional<Parsed> parsed = readEntry(*location))
            return ApplicationEntry{QString::fromLatin1(kLauncherOverlayBundleID), parsed->name, *location};
    }
    return std::nullopt;
}

std::optional<QString> XdgApplications::applicationLocation(const QString& bundleID)
{
    if (bundleID == QLatin1String(kLauncherOverlayBundleID)) {
        if (const auto overlay = launcherOverlayEntry())
            return overlay->location;
        return std::nullopt;
    }
    return locate(bundleID);
}

std::optional<ApplicationEntry> XdgApplications::applicationAt(const QString& location)
{
    const std::optional<Parsed> parsed = readEntry(location);
    if (!parsed || parsed->hidden)
        return std::nullopt;
    const QFileInfo file(location);
    QString id = file.fileName();
    if (isEntryName(id))
        id.chop(kExtension.size());
    // Below one of the folders the id carries the subfolder, as in a scan.
    const QString parent = QDir::cleanPath(file.absolutePath());
    for (const QString& folder : applicationFolders()) {
        if (parent == folder)
            break;
        if (QFileInfo(parent).absolutePath() == folder) {
            id = QFileInfo(parent).fileName() + QLatin1Char('-') + id;
            break;
        }
    }
    return ApplicationEntry{id, parsed->name, location};
}

} // namespace orvane::xdg
