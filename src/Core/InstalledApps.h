#pragma once

#include "Core/PresetStore.h"
#include "Platform/InstalledApplications.h"
#include "Platform/NonCopyable.h"
#include "Platform/Workspace.h"

#include <QHash>
#include <QList>
#include <QString>

#include <mutex>

namespace orvane {

// An application a user can add a rule for.
struct InstalledApp {
    QString bundleID;
    QString name;

    bool operator==(const InstalledApp&) const = default;
};

inline size_t qHash(const InstalledApp& app, size_t seed = 0)
{
    return qHashMulti(seed, app.bundleID, app.name);
}

// The applications on this machine, for the settings' add-application list:
// everything the desktop lists, the launcher overlay, and the preset
// applications wherever they are installed.
class InstalledApps {
public:
    InstalledApps(InstalledApplications& applications, const AppPresets& presets)
        : m_applications(applications)
        , m_presets(presets)
    {
    }

    // Sorted by name as a file browser sorts. Blocking file-system work: run
    // it off the main thread.
    QList<InstalledApp> scan() const;

private:
    InstalledApplications& m_applications;
    const AppPresets& m_presets;
};

// The name to show for a bundle id, and whether the application is
// installed. Names are resolved once and cached for the life of the object
// (or until purge()); the cache may be used from any thread.
class AppNames : NonCopyable {
public:
    AppNames(Workspace& workspace, InstalledApplications& applications)
        : m_workspace(workspace)
        , m_applications(applications)
    {
    }

    // The running application's name, else the installed entry's, else the
    // id itself.
    QString displayName(const QString& bundleID);
    bool isInstalled(const QString& bundleID) const;
    // Forgets every resolved name, as memory pressure would.
    void purge();

private:
    QString resolveDisplayName(const QString& bundleID) const;

    Workspace& m_workspace;
    InstalledApplications& m_applications;
    std::mutex m_mutex;
    QHash<QString, QString> m_displayNameCache;
};

} // namespace orvane
