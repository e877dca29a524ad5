/*
 * Lists keyboard settings entries from a fixed table and launches the one asked for.
 * keyboardSettingsLinks() only orders the table and does not check what is installed; open() finds
 * that out by resolving the id through the InstalledApplications reference, which must outlive
 * this object.
 */
#include "Platform/Xdg/XdgSettingsLinks.h"

#include <QFile>

#include <gio/gdesktopappinfo.h>

#include <memory>

namespace orvane::xdg {

namespace {

struct DesktopLink {
    const char* desktop; // as $XDG_CURRENT_DESKTOP names it
    const char* id;
};

const DesktopLink kKeyboardLinks[] = {
    {"GNOME", "gnome-keyboard-panel"},
    {"KDE", "kcm_keyboard"},
    {"XFCE", "xfce-keyboard-settings"},
};

} // namespace

XdgSettingsLinks::XdgSettingsLinks(InstalledApplications& applications)
    : m_applications(applications)
{
}

QStringList XdgSettingsLinks::keyboardSettingsLinks()
{
    const QStringList current = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    QStringList first;
    QStringList rest;
    // With "KDE" as the current desktop the result is kcm_keyboard, gnome-keyboard-panel,
    // xfce-keyboard-settings; with no match the table order stays.
    for (const DesktopLink& link : kKeyboardLinks) {
        const bool ours = current.contains(QLatin1String(link.desktop), Qt::CaseInsensitive);
        (ours ? first : rest).append(QString::fromLatin1(link.id));
    }
    return first + rest;
}

bool XdgSettingsLinks::open(const QString& link)
{
    const std::optional<QString> location = m_applications.applicationLocation(link);
    if (!location)
        return false;
    const QByteArray native = QFile::encodeName(*location);
    std::unique_ptr<GDesktopAppInfo, decltype(&g_object_unref)> info(
        g_desktop_app_info_new_from_filename(native.constData()), &g_object_unref);
    if (!info)
        return false;
    GError* error = nullptr;
    // GIO allocates the error on failure, so it is freed here; the caller learns only that the
    // launch failed.
    const bool launched = g_app_info_launch(G_APP_INFO(info.get()), nullptr, nullptr, &error);
    if (error)
        g_error_free(error);
    return launched;
}

} // namespace orvane::xdg
