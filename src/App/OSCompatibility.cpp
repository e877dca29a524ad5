#include "App/OSCompatibility.h"

namespace orvane::OSCompatibility {

Environment environment(Platform platform)
{
    Environment environment{platform.system.operatingSystem().majorVersion,
                            platform.workspace.canObserveFrontApplication(), platform.sources.isReachable()};
    const DesktopLimits limits = platform.workspace.limits();
    environment.nativeWindowsFollowed = limits.nativeWindowsFollowed;
    environment.layoutsSwitchable = limits.layoutsSwitchable;
    environment.secureInputObservable = limits.secureInputObservable;
    environment.launcherObservable = limits.launcherObservable;
    return environment;
}

QList<CompatibilityIssue> check(const InputSourceCatalog& catalog, bool lastSwitchFailed,
                                const Environment& environment)
{
    QList<CompatibilityIssue> issues;
    if (environment.majorVersion && *environment.majorVersion > testedThroughMajor) {
        issues.append({QStringLiteral("Untested macOS version"),
                       QStringLiteral("macOS %1 is newer than the validated macOS %2.")
                           .arg(*environment.majorVersion)
                           .arg(testedThroughMajor),
                       false});
    }
    if (catalog.sources().size() < 2) {
        issues.append({QStringLiteral("Not enough input sources"),
                       QStringLiteral("Add a second keyboard input source in System Settings."), true});
    }
    if (!catalog.detectEnglish()) {
        issues.append({QStringLiteral("No English input source"),
                       QStringLiteral("An ASCII-capable English input source is required."), true});
    }
    if (!catalog.detectNative()) {
        issues.append({QStringLiteral("No native input source"),
                       QStringLiteral("No input source matches the system language."), false});
    }
    if (lastSwitchFailed) {
        issues.append({QStringLiteral("Recent switch failed"),
                       QStringLiteral("The last automatic switch did not take effect."), false});
    }
    if (!environment.frontApplicationObservable) {
        issues.append({QStringLiteral("Front application unknown"),
                       QStringLiteral("The front application cannot be observed without an EWMH window manager "
                                      "in an X11 session, sway, another wlroots compositor or KDE Plasma."),
                       true});
    }
    if (!environment.inputFrameworkReachable) {
        issues.append({QStringLiteral("Input framework not reachable"),
                       QStringLiteral("The input framework of the configured backend does not answer."), true});
    }
    if (!environment.statusItemShown) {
        issues.append({QStringLiteral("No system tray"),
                       QStringLiteral("The desktop shows no system tray, so Orvane's status icon is missing; the "
                                      "settings window opens at start instead."),
                       false});
    }
    if (!environment.nativeWindowsFollowed) {
        issues.append({QStringLiteral("Wayland windows not followed"),
                       QStringLiteral("This Wayland compositor lets Orvane follow XWayland windows only."), true});
    }
    if (!environment.layoutsSwitchable) {
        issues.append({QStringLiteral("Layouts cannot be switched"),
                       QStringLiteral("The compositor offers no interface to switch keyboard layouts; run Fcitx5 or "
                                      "IBus."),
                       true});
    }
    if (!environment.secureInputObservable) {
        issues.append({QStringLiteral("Secure input not observable"),
                       QStringLiteral("Password prompts cannot be told from other windows on this desktop."), false});
    }
    if (!environment.launcherObservable) {
        issues.append({QStringLiteral("Launcher overlay not observable"),
                       QStringLiteral("The launcher overlay cannot be seen on this desktop."), false});
    }
    return issues;
}

} // namespace orvane::OSCompatibility
