#pragma once

#include "Platform/InstalledApplications.h"
#include "Platform/Workspace.h"

namespace orvane {

// The desktop's workspace as the rest of Orvane sees it: the window
// manager's side (front application, running applications, activating,
// launching) from one backend, and where an application is installed from
// the installed-applications scan, so that the settings, the menu and the
// launcher overlay agree on one answer (the scan also knows the overlay's
// own entry, which the window manager side does not).
class DesktopWorkspace final : public Workspace {
public:
    // `limits` adds what the choice of backends keeps from Orvane to what
    // the window manager side reports itself.
    DesktopWorkspace(Workspace& windows, InstalledApplications& installed, DesktopLimits limits = {})
        : m_windows(windows)
        , m_installed(installed)
        , m_limits(std::move(limits))
    {
    }

    std::optional<RunningApp> frontmostApplication() override { return m_windows.frontmostApplication(); }
    bool canObserveFrontApplication() override { return m_windows.canObserveFrontApplication(); }
    QList<RunningApp> runningApplications() override { return m_windows.runningApplications(); }
    QList<RunningApp> runningApplications(const QString& bundleID) override
    {
        return m_windows.runningApplications(bundleID);
    }
    bool addLaunchHandler(const QString& bundleID, LaunchHandler handler) override
    {
        return m_windows.addLaunchHandler(bundleID, std::move(handler));
    }
    void addActivationHandler(ActivationHandler handler) override { m_windows.addActivationHandler(std::move(handler)); }
    std::optional<QString> applicationLocation(const QString& bundleID) override
    {
        return m_installed.applicationLocation(bundleID);
    }
    bool activate(const RunningApp& app) override { return m_windows.activate(app); }
    void activateSelf() override { m_windows.activateSelf(); }
    void openApplication(const QString& location, OpenCompletion completion) override
    {
        m_windows.openApplication(location, std::move(completion));
    }
    bool openURL(const QUrl& url) override { return m_windows.openURL(url); }
    ExtensionSetup enableDesktopExtension(QString* detail) override { return m_windows.enableDesktopExtension(detail); }
    DesktopLimits limits() override
    {
        DesktopLimits out = m_windows.limits();
        out.nativeWindowsFollowed = out.nativeWindowsFollowed && m_limits.nativeWindowsFollowed;
        out.layoutsSwitchable = out.layoutsSwitchable && m_limits.layoutsSwitchable;
        out.secureInputObservable = out.secureInputObservable && m_limits.secureInputObservable;
        out.launcherObservable = out.launcherObservable && m_limits.launcherObservable;
        out.desktopExtensionActive = out.desktopExtensionActive && m_limits.desktopExtensionActive;
        // Read afresh each time: the person may just have changed the setting.
        if (m_selfSwitching)
            out.selfSwitching += m_selfSwitching();
        out.notes = m_limits.notes + out.notes;
        return out;
    }

    // What on this desktop switches by itself, asked on every limits().
    void setSelfSwitchingCheck(std::function<QList<SelfSwitching>()> check) { m_selfSwitching = std::move(check); }

private:
    std::function<QList<SelfSwitching>()> m_selfSwitching;
    Workspace& m_windows;
    InstalledApplications& m_installed;
    DesktopLimits m_limits;
};

} // namespace orvane
