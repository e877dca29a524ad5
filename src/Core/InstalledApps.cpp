/*
 * Gathers the applications a user can pick from and resolves bundle ids to names for display. A
 * scan merges three origins into a hash keyed by bundle id, then sorts the values by name. Name
 * lookups go through a mutex-guarded cache and, on a miss, ask the workspace before the installed
 * applications.
 */
#include "Core/InstalledApps.h"

#include "Core/InputSourceCatalog.h"

#include <QFileInfo>

#include <algorithm>

namespace orvane {

namespace {

// The first entry found for an id wins.
void add(const ApplicationEntry& entry, QHash<QString, InstalledApp>& found)
{
    // An entry without an id is skipped, since the id is the key here.
    if (entry.bundleID.isEmpty() || found.contains(entry.bundleID))
        return;
    // The fallback drops only the last suffix: "org.example.Editor.desktop" becomes
    // "org.example.Editor".
    const QString name = entry.name && !entry.name->isEmpty() ? *entry.name
                                                               : QFileInfo(entry.location).completeBaseName();
    found.insert(entry.bundleID, InstalledApp{entry.bundleID, name});
}

} // namespace

QList<InstalledApp> InstalledApps::scan() const
{
    QHash<QString, InstalledApp> found;
    for (const ApplicationEntry& entry : m_applications.scanApplications())
        add(entry, found);
    // The overlay is an application to the user even though no folder lists it.
    if (const std::optional<ApplicationEntry> overlay = m_applications.launcherOverlayEntry())
        add(*overlay, found);
    // Presets come last, so they only add applications that the scan did not list. Those that are
    // not installed have no location and are left out.
    for (const QString& bundleID : m_presets.allBundleIDs()) {
        if (found.contains(bundleID))
            continue;
        const std::optional<QString> location = m_applications.applicationLocation(bundleID);
        if (!location)
            continue;
        if (const std::optional<ApplicationEntry> entry = m_applications.applicationAt(*location))
            add(*entry, found);
    }
    QList<InstalledApp> out = found.values();
    // The hash yields its values in no fixed order, and the sort leaves the order of equal names
    // unspecified.
    std::sort(out.begin(), out.end(),
              [](const InstalledApp& a, const InstalledApp& b) { return naturalCompare(a.name, b.name) < 0; });
    return out;
}

QString AppNames::displayName(const QString& bundleID)
{
    {
        // The lock covers only the lookup and is released before resolving, so a slow resolution
        // does not hold up other threads. Two threads that miss the same id both resolve it, and
        // the later insert replaces the earlier.
        std::lock_guard lock(m_mutex);
        const auto cached = m_displayNameCache.constFind(bundleID);
        if (cached != m_displayNameCache.constEnd())
            return *cached;
    }
    const QString name = resolveDisplayName(bundleID);
    std::lock_guard lock(m_mutex);
    m_displayNameCache.insert(bundleID, name);
    return name;
}

bool AppNames::isInstalled(const QString& bundleID) const
{
    // Asks afresh on each call; the name cache plays no part, so purge() does not affect the
    // answer.
    return m_applications.applicationLocation(bundleID).has_value();
}

void AppNames::purge()
{
    std::lock_guard lock(m_mutex);
    m_displayNameCache.clear();
}

QString AppNames::resolveDisplayName(const QString& bundleID) const
{
    const QList<RunningApp> running = m_workspace.runningApplications(bundleID);
    // Only the first running instance is considered; if its name is missing or empty, the
    // installed entry is tried.
    if (!running.isEmpty() && running.first().localizedName && !running.first().localizedName->isEmpty())
        return *running.first().localizedName;
    if (const std::optional<QString> location = m_applications.applicationLocation(bundleID)) {
        const std::optional<ApplicationEntry> entry = m_applications.applicationAt(*location);
        if (entry && entry->name && !entry->name->isEmpty())
            return *entry->name;
    }
    return bundleID;
}

} // namespace orvane
