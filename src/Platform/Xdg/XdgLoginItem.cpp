#include "Platform/Xdg/XdgLoginItem.h"

#include "Platform/SystemServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSaveFile>
#include <QStandardPaths>

#include <glib.h>

#include <memory>

namespace orvane::xdg {

namespace {

const char* const kGroup = "Desktop Entry";

using KeyFile = std::unique_ptr<GKeyFile, decltype(&g_key_file_free)>;

KeyFile newKeyFile()
{
    return KeyFile(g_key_file_new(), &g_key_file_free);
}

QString takeError(GError* error)
{
    const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
    if (error)
        g_error_free(error);
    return text;
}

} // namespace

XdgLoginItem::XdgLoginItem(QString program, QString folder)
    : m_program(std::move(program))
    , m_folder(std::move(folder))
{
}

XdgLoginItem::~XdgLoginItem() = default;

QString XdgLoginItem::entryPath() const
{
    const QString folder = m_folder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart")
        : m_folder;
    return folder + QLatin1Char('/') + QString::fromLatin1(kOwnBundleID) + QStringLiteral(".desktop");
}

QString XdgLoginItem::execValue(const QString& program)
{
    // Reserved characters make the argument need quotes; inside quotes
    // these four still need a backslash. '%' starts a field code anywhere.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = program.isEmpty();
    for (const QChar c : program)
        needsQuotes = needsQuotes || reserved.contains(c);
    QString arg;
    for (const QChar c : program) {
        if (needsQuotes && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            arg += u'\\';
        arg += c;
        if (c == u'%')
            arg += u'%';
    }
    return needsQuotes ? u'"' + arg + u'"' : arg;
}

LoginItemStatus XdgLoginItem::status()
{
    const QString path = entryPath();
    if (!QFileInfo(path).isFile())
        return LoginItemStatus::NotRegistered;
    KeyFile file = newKeyFile();
    const QByteArray native = QFile::encodeName(path);
    // A file the desktop cannot read starts nothing either.
    if (!g_key_file_load_from_file(file.get(), native.constData(), G_KEY_FILE_NONE, nullptr))
        return LoginItemStatus::NotRegistered;
    GError* error = nullptr;
    const bool hidden = g_key_file_get_boolean(file.get(), kGroup, "Hidden", &error);
    if (error)
        g_error_free(error); // absent or not a boolean: not hidden
    return hidden ? LoginItemStatus::NotRegistered : LoginItemStatus::Enabled;
}

std::optional<QString> XdgLoginItem::registerItem()
{
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot create the folder %1").arg(QFileInfo(path).absolutePath());

    KeyFile file = newKeyFile();
    const auto set = [&](const char* key, const QString& value) {
        // Escapes what the key-file format needs (backslashes, line breaks).
        g_key_file_set_string(file.get(), kGroup, key, value.toUtf8().constData());
    };
    set("Type", QStringLiteral("Application"));
    set("Name", QStringLiteral("Orvane"));
    set("Comment", QStringLiteral("Selects the input source for each application"));
    set("Exec", execValue(m_program));
    // Once the program is gone (the package removed) sessions skip the entry
    // instead of failing at every login; installed again, it starts again.
    set("TryExec", m_program);
    set("Icon", QString::fromLatin1(kOwnBundleID));
    set("Terminal", QStringLiteral("false"));
    set("NoDisplay", QStringLiteral("true"));
    set("X-GNOME-Autostart-enabled", QStringLiteral("true"));
    gsize length = 0;
    GError* error = nullptr;
    gchar* data = g_key_file_to_data(file.get(), &length, &error);
    if (!data)
        return takeError(error);
    const QByteArray bytes(data, static_cast<qsizetype>(length));
    g_free(data);

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
    return std::nullopt;
}

void XdgLoginItem::setChangeHandler(std::function<void()> handler)
{
    m_onChange = std::move(handler);
    if (!m_watcher) {
        m_watcher = std::make_unique<QFileSystemWatcher>();
        const auto changed = [this] {
            watch(); // an entry replaced or created is a new file to watch
            if (m_onChange)
                m_onChange();
        };
        QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, m_watcher.get(), changed);
        QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(), changed);
    }
    watch();
}

void XdgLoginItem::watch()
{
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    if (!m_onChange)
        return;
    // The file for edits in place; its folder for entries written anew,
    // renamed or removed; while the folder is missing, the nearest one that
    // exists, so that creating it (and then the entry) is seen too.
    const QString path = entryPath();
    QStringList paths;
    if (QFileInfo(path).isFile())
        paths.append(path);
    QString folder = QFileInfo(path).absolutePath();
    while (!QFileInfo(folder).isDir() && folder != QFileInfo(folder).absolutePath())
        folder = QFileInfo(folder).absolutePath();
    paths.append(folder);
    m_watcher->addPaths(paths);
}

std::optional<QString> XdgLoginItem::unregisterItem()
{
    QFile file(entryPath());
    if (!file.exists())
        return std::nullopt;
    if (!file.remove())
        return QStringLiteral("cannot remove %1: %2").arg(file.fileName(), file.errorString());
    return std::nullopt;
}

} // namespace orvane::xdg
