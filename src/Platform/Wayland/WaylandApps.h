#pragma once

#include "Platform/Workspace.h"
#include "Platform/X11/DesktopEntries.h"
#include "Platform/X11/X11Properties.h"

#include <QStringList>

#include <cstdint>
#include <optional>

namespace orvane::wayland {

// What a Wayland compositor tells about one window. Every field comes from
// the window's own client (or from the compositor on its behalf) and is
// untrusted.
struct WaylandWindow {
    // The xdg-shell application id; for XWayland windows some compositors
    // give the X class here, others nothing.
    QString appID;
    // XWayland windows where the compositor names their WM_CLASS.
    std::optional<x11::WmClass> x11Class;
    // 0 where the compositor does not say (the foreign-toplevel protocol).
    std::int32_t pid = 0;
    QString title;

    bool operator==(const WaylandWindow& other) const
    {
        return appID == other.appID && pid == other.pid && title == other.title
            && x11Class.has_value() == other.x11Class.has_value()
            && (!x11Class
                || (x11Class->instance == other.x11Class->instance && x11Class->className == other.x11Class->className));
    }
};

// The application a window belongs to. XWayland windows as on X11 (the
// desktop entry claiming their WM_CLASS, else the class name); native ones
// by their app_id's desktop entry, then an entry whose StartupWMClass (or id,
// ignoring case) is the app_id, then the executable of the window's process,
// and where there is no process to ask, the app_id itself.
RunningApp resolveApplication(const WaylandWindow& window, x11::DesktopEntries& entries);

// The file name of the process's executable; nothing when the process is
// gone or cannot be read.
std::optional<QString> executableName(std::int32_t pid);

// Known launchers (KRunner, rofi, ulauncher, ...; ORVANE_LAUNCHERS replaces
// the list) and password prompts, by app_id or X class.
bool isLauncher(const WaylandWindow& window, const QStringList& launcherNames);
bool isPasswordPrompt(const WaylandWindow& window);

} // namespace orvane::wayland
