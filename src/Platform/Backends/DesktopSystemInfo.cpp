#include "Platform/Backends/DesktopSystemInfo.h"

#include "Platform/OsRelease.h"

#include <QLocale>

namespace orvane {

QStringList DesktopSystemInfo::preferredLanguages()
{
    QStringList out;
    for (const QString& tag : QLocale::system().uiLanguages()) {
        // "C" and "POSIX" name no language.
        if (tag.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0 || tag.startsWith(QLatin1String("C-"))
            || tag.compare(QLatin1String("POSIX"), Qt::CaseInsensitive) == 0)
            continue;
        if (!out.contains(tag))
            out.append(tag);
    }
    return out;
}

OperatingSystem DesktopSystemInfo::operatingSystem()
{
    return linuxOperatingSystem();
}

QStringList DesktopSystemInfo::neverLearnedApplications()
{
    // Bundle ids as the X11 workspace names these applications: the GTK or
    // KDE application id where they set one, else their desktop entry or
    // WM_CLASS class name.
    return {
        QStringLiteral("com.apple.finder"), QStringLiteral("com.apple.loginwindow"),
        // file managers
        QStringLiteral("org.gnome.Nautilus"), QStringLiteral("org.kde.dolphin"), QStringLiteral("thunar"),
        QStringLiteral("Thunar"), QStringLiteral("org.xfce.thunar"), QStringLiteral("pcmanfm"),
        QStringLiteral("pcmanfm-qt"), QStringLiteral("nemo"), QStringLiteral("Nemo"), QStringLiteral("caja"),
        QStringLiteral("Caja"),
        // lock screens
        QStringLiteral("xscreensaver"), QStringLiteral("light-locker"), QStringLiteral("i3lock"),
        QStringLiteral("xsecurelock"), QStringLiteral("org.kde.kscreenlocker_greet"),
        QStringLiteral("org.gnome.ScreenSaver"),
    };
}

} // namespace orvane
