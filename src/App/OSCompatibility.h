#pragma once

#include "Core/InputSourceCatalog.h"
#include "Platform/Platform.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// One setup finding. The title is also the finding's kind: it selects the
// texts the banner shows.
struct CompatibilityIssue {
    QString title;
    QString detail;
    bool isBlocking = false;

    bool operator==(const CompatibilityIssue&) const = default;
};

namespace OSCompatibility {

// The newest major system version the behaviour was validated on.
inline constexpr int testedThroughMajor = 26;

// What the check needs to know about the machine beyond the catalog.
struct Environment {
    // The running system's major version where the validated-version rule
    // applies; nothing on Linux.
    std::optional<int> majorVersion;
    bool frontApplicationObservable = true;
    bool inputFrameworkReachable = true;
    // Whether the desktop shows a status icon for Orvane (a system tray).
    bool statusItemShown = true;
    // What a Wayland desktop keeps from Orvane (Workspace::limits).
    bool nativeWindowsFollowed = true;
    bool layoutsSwitchable = true;
    bool secureInputObservable = true;
    bool launcherObservable = true;
    // Orvane's extension on the desktop (GNOME Shell) answers.
    bool desktopExtensionActive = true;
    // What switches by itself, each a finding of its own.
    QList<SelfSwitching> selfSwitching{};
};

Environment environment(Platform platform);

// The findings, in a fixed order: system version, too few sources, no
// English source, no native source, a failed last switch, then what Linux
// adds: the front application cannot be seen, the input framework does not
// answer, no system tray shows the status icon, only XWayland windows are
// followed, the layouts cannot be switched, secure input cannot be seen,
// the launcher overlay cannot be seen, then Orvane's GNOME Shell extension
// is off (in place of "front application unknown" and "input framework not
// reachable", which it explains),
// then each thing that switches by itself. Uses the catalog as it stands,
// without reloading it.
QList<CompatibilityIssue> check(const InputSourceCatalog& catalog, bool lastSwitchFailed,
                                const Environment& environment);

} // namespace OSCompatibility

} // namespace orvane
