/*
 * Works out which application a window belongs to, and whether it is a launcher or a password
 * prompt, from the names the compositor gives. The launcher and prompt tests share classOf(), so
 * native and XWayland windows are matched by the same X11 rules. resolveApplication() prefers
 * desktop entries and falls back to weaker names; the bundle id stays empty when none is usable.
 */
#include "Platform/Wayland/WaylandApps.h"

#include "Platform/X11/WindowIdentity.h"

#include <QFileInfo>


namespace orvane::wayland {

namespace {

// A native window's app_id fills both halves of the class: "rofi" is matched as instance "rofi"
// and class "rofi". A real X class takes precedence.
std::optional<x11::WmClass> classOf(const WaylandWindow& window)
{
    if (window.x11Class)
        return window.x11Class;
    if (window.appID.isEmpty())
        return std::nullopt;
    return x11::WmClass{window.appID, window.appID};
}

// An entry with an empty name leaves localizedName as it was, so the caller can still put in its
// fallback name.
void describeFrom(RunningApp& app, const std::optional<x11::DesktopEntry>& entry)
{
    if (!entry)
        return;
    if (!entry->name.isEmpty())
        app.localizedName = entry->name;
    app.iconName = entry->iconName;
}

} // namespace

std::optional<QString> executableName(std::int32_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    const QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (target.isEmpty())
        return std::nullopt;
    QString name = QFileInfo(target).fileName();
    // A binary replaced while it runs reads "name (deleted)".
    if (name.endsWith(QLatin1String(" (deleted)")))
        name.chop(10);
    return x11::applicationIDFrom(name);
}

RunningApp resolveApplication(const WaylandWindow& window, x11::DesktopEntries& entries)
{
    RunningApp app;
    app.pid = window.pid;
    std::optional<x11::DesktopEntry> entry;
    if (window.x11Class) {
        const x11::WmClass& cls = *window.x11Class;
        entry = entries.byWMClass(cls.instance, cls.className);
        if (entry)
            app.bundleID = entry->id;
        else if (std::optional<QString> id = x11::applicationIDFrom(cls.className))
            app.bundleID = id;
        else
            app.bundleID = x11::applicationIDFrom(cls.instance);
        // When the id came from the class alone, an entry filed under that id may still supply
        // name and icon; the bundle id is not changed by it.
        describeFrom(app, entry ? entry : (app.bundleID ? entries.byID(*app.bundleID) : std::nullopt));
        if (!app.localizedName)
            app.localizedName = x11::displayNameFrom(cls.className.isEmpty() ? cls.instance : cls.className);
        return app;
    }
    const std::optional<QString> appID = x11::applicationIDFrom(window.appID);
    if (appID) {
        entry = entries.byID(*appID);
        if (!entry)
            entry = entries.byWMClass(*appID, *appID);
    }
    // An app_id without an entry yields to the executable: app_id "foo" from a process running
    // /usr/bin/bar gets the bundle id "bar", and "foo" remains only as the name if no entry
    // supplies one.
    if (entry) {
        app.bundleID = entry->id;
    } else if (std::optional<QString> executable = executableName(window.pid)) {
        app.bundleID = executable;
        entry = entries.byID(*executable);
    } else {
        app.bundleID = appID;
    }
    describeFrom(app, entry);
    if (!app.localizedName && appID)
        app.localizedName = appID;
    return app;
}

bool isLauncher(const WaylandWindow& window, const QStringList& launcherNames)
{
    return x11::matchesClass(classOf(window), launcherNames);
}

bool isPasswordPrompt(const WaylandWindow& window)
{
    return x11::isPasswordPrompt(classOf(window));
}

} // namespace orvane::wayland
