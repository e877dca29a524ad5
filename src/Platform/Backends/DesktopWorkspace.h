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
    DesktopWorkspace(Workspace& windows, InstalledApplications& installed)
        : m_windows(windows)
        , m_installed(installed)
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

private:
    Workspace& m_windows;
    InstalledApplications& m_installed;
};

} // namespace orvane
