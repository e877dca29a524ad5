/*
 * Finds the desktop entry behind an application id or a window class, and launches applications
 * and opens addresses. byWMClass() searches two hashes that refreshIndex() rebuilds from GIO's
 * list once they are too old; they hold only ids, and byID() then loads the entry itself, so its
 * details are fetched anew at each call. launch() and openURI() use no state of the object.
 */
#include "Platform/X11/DesktopEntries.h"

#include <QProcess>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>

namespace orvane::x11 {

namespace {

// New applications are picked up without a restart, but the entries are not
// parsed again on every activation.
constexpr qint64 kIndexLifetimeSeconds = 30;

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfoPtr = std::unique_ptr<GDesktopAppInfo, GObjectUnref>;

QString idWithoutSuffix(const char* id)
{
    QString out = QString::fromUtf8(id ? id : "");
    if (out.endsWith(QLatin1String(".desktop")))
        out.chop(8);
    return out;
}

DesktopEntry describe(GDesktopAppInfo* info)
{
    DesktopEntry entry;
    entry.id = idWithoutSuffix(g_app_info_get_id(G_APP_INFO(info)));
    entry.name = QString::fromUtf8(g_app_info_get_name(G_APP_INFO(info)));
    if (GIcon* icon = g_app_info_get_icon(G_APP_INFO(info))) {
        // The icon is borrowed from `info`, but its text is a new string that has to be freed. It
        // is null for an icon with no text form, and a path when the entry names an icon file.
        gchar* text = g_icon_to_string(icon);
        entry.iconName = QString::fromUtf8(text ? text : "");
        g_free(text);
    }
    entry.filename = QString::fromUtf8(g_desktop_app_info_get_filename(info));
    return entry;
}

} // namespace

std::optional<DesktopEntry> DesktopEntries::byID(const QString& id) const
{
    // Without this the lookup would be for a file called just ".desktop".
    if (id.isEmpty())
        return std::nullopt;
    const QByteArray file = (id + QStringLiteral(".desktop")).toUtf8();
    AppInfoPtr info(g_desktop_app_info_new(file.constData()));
    if (!info)
        return std::nullopt;
    return describe(info.get());
}

void DesktopEntries::refreshIndex()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The first call always builds, as m_indexedAt starts invalid. After a build at 10:00:00, a
    // call at 10:00:29 keeps the index and one at 10:00:30 rebuilds it.
    if (m_indexedAt.isValid() && m_indexedAt.secsTo(now) < kIndexLifetimeSeconds)
        return;
    m_indexedAt = now;
    m_byWMClass.clear();
    m_byLowerID.clear();
    GList* all = g_app_info_get_all();
    for (GList* item = all; item; item = item->next) {
        if (!G_IS_DESKTOP_APP_INFO(item->data))
            continue;
        GDesktopAppInfo* info = G_DESKTOP_APP_INFO(item->data);
        const QString id = idWithoutSuffix(g_app_info_get_id(G_APP_INFO(info)));
        if (id.isEmpty())
            continue;
        m_byLowerID.insert(id.toLower(), id);
        if (const char* wmClass = g_desktop_app_info_get_startup_wm_class(info)) {
            const QString key = QString::fromUtf8(wmClass).toLower();
            // The first entry to claim a class keeps it, whereas of ids that differ only in case
            // the last one listed wins.
            if (!key.isEmpty() && !m_byWMClass.contains(key))
                m_byWMClass.insert(key, id);
        }
    }
    g_list_free_full(all, g_object_unref);
}

std::optional<DesktopEntry> DesktopEntries::byWMClass(const QString& instance, const QString& className)
{
    refreshIndex();
    // StartupWMClass is tried with both names before the ids are, and the class goes before the
    // instance each time. An id whose entry was removed since the index was built fails in byID(),
    // and the search goes on.
    for (const QHash<QString, QString>* index : {&m_byWMClass, &m_byLowerID}) {
        for (const QString& name : {className, instance}) {
            if (name.isEmpty())
                continue;
            const auto it = index->constFind(name.toLower());
            if (it != index->constEnd()) {
                if (std::optional<DesktopEntry> entry = byID(*it))
                    return entry;
            }
        }
    }
    return std::nullopt;
}

std::optional<QString> DesktopEntries::launch(const QString& filename)
{
    const QByteArray path = filename.toLocal8Bit();
    AppInfoPtr info(g_desktop_app_info_new_from_filename(path.constData()));
    if (!info)
        return QStringLiteral("%1 is not a readable desktop entry").arg(filename);
    GError* error = nullptr;
    if (g_app_info_launch(G_APP_INFO(info.get()), nullptr, nullptr, &error))
        return std::nullopt;
    // Copied before the error, which owns the message, is freed.
    QString reason = QString::fromUtf8(error && error->message ? error->message : "launch failed");
    g_clear_error(&error);
    return reason;
}

bool DesktopEntries::openURI(const QString& uri)
{
    // xdg-open knows each desktop's own way to the default handler (and a
    // person or a test may put their own first on PATH). Started detached
    // with the address as its one argument, never through a shell, and not
    // waited for: opening is fire and forget.
    if (QProcess::startDetached(QStringLiteral("xdg-open"), {uri}))
        return true;
    // Reached only when xdg-open could not be started; a failure after it has started goes
    // unnoticed.
    const QByteArray utf8 = uri.toUtf8();
    GError* error = nullptr;
    const bool ok = g_app_info_launch_default_for_uri(utf8.constData(), nullptr, &error);
    g_clear_error(&error);
    return ok;
}

} // namespace orvane::x11
