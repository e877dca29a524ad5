#pragma once

#include "Core/AppConfig.h"
#include "Core/InputSourceCatalog.h"
#include "Core/InstalledApps.h"
#include "Core/Logger.h"
#include "Core/PresetStore.h"
#include "Platform/NonCopyable.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <optional>

namespace orvane {

// Owns the one AppConfig: answers which source an application should get,
// keeps the configuration file (and its backup beside it) and is the only
// code that changes the configuration. Main thread only; file work is
// synchronous.
class RuleStore : NonCopyable {
public:
    // An in-memory store over `initial` without presets: nothing is read or
    // written, edits stay in memory. For tests of the layers above.
    RuleStore(InputSourceCatalog& catalog, Logger& logger, AppConfig initial = AppConfig());
    // The store of the file at `configURL`, loaded at once: the file, else
    // its backup, else a new default configuration, which is saved.
    // Construction never fails.
    RuleStore(QString configURL, InputSourceCatalog& catalog, Logger& logger, const AppPresets& presets,
              AppNames& names);

    // supportFolder()/config.json.
    static QString defaultURL();
    const QString& configURL() const { return m_configURL; }
    QString backupURL() const { return m_configURL + QStringLiteral(".bak"); }

    const AppConfig& config() const { return m_config; }
    // Reads the file again, as at construction.
    void reload();

    // Resolution: every answer is the id of a source the catalog holds now, or nothing.
    std::optional<QString> resolveTarget(const QString& target) const;
    std::optional<QString> effectiveTargetID(const QString& bundleID) const;
    std::optional<QString> targetID(const QString& bundleID) const;
    std::optional<QString> resolvedGlobalDefaultID() const;
    bool isExcluded(const QString& bundleID) const;
    QString normalizedTarget(const QString& target) const;

    // Editing. Each change is made in memory and saved before returning,
    // after the previous file became the backup; a failed save is
    // logged and the change stays in memory. Targets are stored in role form
    // where they name a role's source.
    void setEnabled(bool on);
    void setLearningEnabled(bool on);
    // Nothing: no global default.
    void setGlobalDefault(const std::optional<QString>& target);
    // Only "english" and "native"; nothing or "" removes the role's source.
    void setRoleSource(const QString& role, const std::optional<QString>& sourceID);
    void setLastMode(const QString& bundleID, bool isOn);
    // Nothing removes the rule. Any call ends the preset's claim on the rule;
    // a rule ends the application's exclusion.
    void setRule(const QString& bundleID, const std::optional<QString>& target);
    void setExcluded(const QString& bundleID, bool isExcluded);
    // Remembers a manual choice for a remember-last application; saves only
    // when something changed.
    void recordLastSource(const QString& bundleID, const QString& sourceID);
    void completeOnboarding(const std::optional<QString>& native, const std::optional<QString>& english,
                            const QMap<QString, QString>& rules, const QStringList& removing);
    void markOnboardingDone();

    InputSourceCatalog& catalog() const { return m_catalog; }
    Logger& logger() const { return m_logger; }

private:
    void load();
    // Moves an unreadable file at `path` ("primary" or "backup") to a name
    // of its own and logs why it could not be read and where it went.
    void keepAside(const QString& path, const QString& which, const QString& reason);
    void applyLoaded(AppConfig loaded, const QString& source, bool createBackup);
    void applyPresetsIfNeeded(bool createBackup);
    void normalizeLegacyRoles(bool createBackup);
    void carryOverLauncherOverlay(bool createBackup);
    AppConfig makeDefault() const;
    bool isInstalled(const QString& bundleID) const;
    // True when the primary file now holds `config`.
    bool save(bool createBackup);
    // Makes the backup the current primary file.
    void makeBackup() const;
    // Removes temporary files a killed save left beside the configuration.
    void removeStaleTemporaries() const;
    // Rebuilds what resolution looks up faster than the document allows.
    void indexConfig();

    InputSourceCatalog& m_catalog;
    Logger& m_logger;
    const AppPresets& m_presets;
    AppNames* m_names = nullptr;
    QString m_configURL; // empty: in memory only
    AppConfig m_config;
    // What resolution asks about an application on every activation, found
    // with one hash lookup: exclusion, remember-last and the rule.
    struct AppEntry {
        bool excluded = false;
        bool remember = false;
        std::optional<QString> rule;
    };
    QHash<QString, AppEntry> m_apps;
    // Set while the primary file may be the unreadable one the configuration
    // was recovered from: it must never be copied over the good backup.
    bool m_primaryUnreadable = false;
};

} // namespace orvane
