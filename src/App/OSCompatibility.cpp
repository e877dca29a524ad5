/*
 * Turns what the platform reports about the desktop into a list of setup findings. One function
 * copies the platform's answers into a plain struct; the other reads that struct with the catalog
 * and a flag for the last switch, and asks the platform nothing directly, so a caller may adjust
 * the struct in between. Each finding has a condition of its own, so several can appear at once,
 * in the order of the tests. While the GNOME Shell extension is off, findings that would only
 * follow from that are held back.
 */
#include "App/OSCompatibility.h"

namespace orvane::OSCompatibility {

Environment environment(Platform platform)
{
    // The three values fill the struct's first three members by position, so a member added ahead
    // of them there would shift them. The status icon is not asked about here: statusItemShown
    // keeps its default of true until a caller changes it.
    Environment environment{platform.system.operatingSystem().majorVersion,
                            platform.workspace.canObserveFrontApplication(), platform.sources.isReachable()};
    // A limit added to the platform needs its own line below; without one the member keeps its
    // default, which yields no finding.
    const DesktopLimits limits = platform.workspace.limits();
    environment.nativeWindowsFollowed = limits.nativeWindowsFollowed;
    environment.layoutsSwitchable = limits.layoutsSwitchable;
    environment.secureInputObservable = limits.secureInputObservable;
    environment.launcherObservable = limits.launcherObservable;
    environment.desktopExtensionActive = limits.desktopExtensionActive;
    environment.selfSwitching = limits.selfSwitching;
    return environment;
}

QList<CompatibilityIssue> check(const InputSourceCatalog& catalog, bool lastSwitchFailed,
                                const Environment& environment)
{
    QList<CompatibilityIssue> issues;
    // The first half keeps an empty optional from being read, as on Linux, where no major version
    // is given. With 26 as the validated version, 27 adds the finding and 26 does not.
    if (environment.majorVersion && *environment.majorVersion > testedThroughMajor) {
        issues.append({QStringLiteral("Untested macOS version"),
                       QStringLiteral("macOS %1 is newer than the validated macOS %2.")
                           .arg(*environment.majorVersion)
                           .arg(testedThroughMajor),
                       false});
    }
    // Without the desktop's extension the sources cannot be read at all:
    // an empty catalog then says nothing about the person's setup.
    const bool sourcesKnown = environment.desktopExtensionActive;
    // Two sources are the least between which a switch can happen, so one or none counts as
    // blocking.
    if (sourcesKnown && catalog.sources().size() < 2) {
        issues.append({QStringLiteral("Not enough input sources"),
                       QStringLiteral("Add a second keyboard input source in System Settings."), true});
    }
    // Tested apart from the count: two sources of which neither is English pass the test above and
    // are caught here.
    if (sourcesKnown && !catalog.detectEnglish()) {
        issues.append({QStringLiteral("No English input source"),
                       QStringLiteral("An ASCII-capable English input source is required."), true});
    }
    // Not blocking, unlike the two findings before it.
    if (sourcesKnown && !catalog.detectNative()) {
        issues.append({QStringLiteral("No native input source"),
                       QStringLiteral("No input source matches the system language."), false});
    }
    if (lastSwitchFailed) {
        issues.append({QStringLiteral("Recent switch failed"),
                       QStringLiteral("The last automatic switch did not take effect."), false});
    }
    // The missing extension is why the front application is unknown and the
    // sources do not answer; it is the finding the person can act on.
    if (!environment.frontApplicationObservable && environment.desktopExtensionActive) {
        issues.append({QStringLiteral("Front application unknown"),
                       QStringLiteral("The front application cannot be observed without an EWMH window manager "
                                      "in an X11 session, sway, another wlroots compositor or KDE Plasma."),
                       true});
    }
    // If the extension is off, the front application unknown and the framework silent, only the
    // extension's finding further down is added, not all three.
    if (!environment.inputFrameworkReachable && environment.desktopExtensionActive) {
        issues.append({QStringLiteral("Input framework not reachable"),
                       QStringLiteral("The input framework of the configured backend does not answer."), true});
    }
    // A struct straight from environment() never brings this finding, since the member is still
    // true there; the caller has to report a missing tray.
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
    // The counterpart of the guards above: whatever they held back is explained by this one
    // finding.
    if (!environment.desktopExtensionActive) {
        issues.append({QStringLiteral("GNOME Shell extension off"),
                       QStringLiteral("Orvane follows GNOME through its own GNOME Shell extension, which is off. Turn it "
                                      "on in Orvane's settings (Advanced) or in GNOME's Extensions application; if "
                                      "GNOME does not list it yet, log out and in again."),
                       true});
    }
    // The order of the rows is the order of the findings, whatever order the platform listed the
    // kinds in. The texts go through fromLatin1, so they have to stay plain ASCII or Latin-1: a
    // typographic quote stored as UTF-8 would show up as several wrong characters.
    static const struct {
        SelfSwitching kind;
        const char* title;
        const char* detail;
    } selfSwitchingTexts[] = {
        {SelfSwitching::KdePerWindowLayouts, "KDE keeps a layout per window",
         "KDE Plasma brings back each window's or application's own layout (SwitchMode in kxkbrc), undoing Orvane's "
         "switches. In System Settings > Keyboard > Layouts, set the switching policy to Global."},
        {SelfSwitching::GnomePerWindowSources, "GNOME keeps a source per window",
         "GNOME brings back each window's own input source (per-window in org.gnome.desktop.input-sources), undoing "
         "Orvane's switches. In Settings > Keyboard, choose Use the same source for all windows."},
        {SelfSwitching::Fcitx5StateNotShared, "Fcitx5 keeps an input method per window",
         "Fcitx5 keeps an input method for each window (Share Input State is not All), undoing Orvane's switches. In "
         "Fcitx5's configuration, under Global Options > Behavior, set Share Input State to All."},
        {SelfSwitching::IBusEngineNotGlobal, "IBus keeps an engine per window",
         "IBus keeps an engine for each window (use-global-engine is off), undoing Orvane's switches. In IBus "
         "Preferences > Advanced, turn on Use the same input method for all applications."},
        {SelfSwitching::PerWindowSwitcherRunning, "Another layout switcher is running",
         "kbdd switches layouts for each window too, and each undoes the other's switches. Quit kbdd and remove it "
         "from the programs started at login."},
    };
    // Looping over the rows and not over the platform's list means that a kind listed twice is
    // still reported once, and that a kind without a row gives no finding.
    for (const auto& row : selfSwitchingTexts) {
        if (environment.selfSwitching.contains(row.kind))
            issues.append({QString::fromLatin1(row.title), QString::fromLatin1(row.detail), false});
    }
    return issues;
}

} // namespace orvane::OSCompatibility
