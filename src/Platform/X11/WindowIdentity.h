#pragma once

#include "Platform/Workspace.h"
#include "Platform/X11/DesktopEntries.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11Properties.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace orvane::x11 {

// What a window says about itself, read in one round trip and checked.
struct WindowFacts {
    xcb_window_t window = XCB_WINDOW_NONE;
    bool exists = false;
    std::optional<QString> gtkApplicationID;
    std::optional<QString> kdeDesktopFile;
    std::optional<WmClass> wmClass;
    std::int32_t pid = 0; // _NET_WM_PID, else the X-Resource answer, else 0
    bool normal = true;   // _NET_WM_WINDOW_TYPE absent or NORMAL first
    bool skipTaskbar = false;
};

using LogSink = std::function<void(const QString&)>;

// Reads the facts of `window`. Faulty properties are left out; each one is
// reported through `log` when it is set.
WindowFacts readWindowFacts(const X11Connection& x, xcb_window_t window, const LogSink& log);

// The application a window belongs to: its bundle id (the GTK application
// id, the KDE desktop file, the desktop entry claiming its WM_CLASS, else
// the WM_CLASS class name), localized name and icon from the desktop entry,
// and the process. The bundle id is absent when the window names nothing.
RunningApp resolveApplication(const WindowFacts& facts, DesktopEntries& entries);

// Known launchers and password prompts, matched against WM_CLASS.
// ORVANE_LAUNCHERS (comma-separated WM_CLASS names) replaces the launcher
// list; an empty value turns launcher detection off.
QStringList launcherClasses();
bool matchesClass(const std::optional<WmClass>& wmClass, const QStringList& names);
bool isPasswordPrompt(const std::optional<WmClass>& wmClass);

// Same application as far as activations go: a change between two windows
// of one application is no activation.
bool sameApplication(const RunningApp& a, const RunningApp& b);

// The launchers seen running (pid -> the name they showed), as the launcher
// overlay's processes; those that have ended are forgotten on the way.
QList<RunningApp> runningLaunchers(QHash<std::int32_t, QString>& launcherPIDs);

} // namespace orvane::x11
