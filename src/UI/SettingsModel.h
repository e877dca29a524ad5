#pragma once

#include "Core/InstalledApps.h"
#include "Core/InputSourceCatalog.h"
#include "Core/Logger.h"
#include "Core/PresetStore.h"
#include "Core/RuleStore.h"
#include "Platform/Platform.h"
#include "Platform/WorkQueue.h"
#include "Switching/SwitchRecord.h"
#include "UI/KeyedListModel.h"

#include <QCollatorSortKey>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// One application with a rule, or an excluded one, in the settings' list.
struct SettingsRuleRow {
    Q_GADGET
    Q_PROPERTY(QString bundleID MEMBER bundleID)
    Q_PROPERTY(QString appName MEMBER appName)
    Q_PROPERTY(QString target MEMBER target)
    Q_PROPERTY(QVariant resolvedName READ resolvedNameValue)
    Q_PROPERTY(bool isExperimental MEMBER isExperimental)
    Q_PROPERTY(bool isRememberLast MEMBER isRememberLast)
    Q_PROPERTY(bool isExcluded MEMBER isExcluded)
public:
    QString bundleID;
    QString appName;
    QString target; // "" for an excluded application without a rule
    std::optional<QString> resolvedName;
    bool isExperimental = false;
    bool isRememberLast = false;
    bool isExcluded = false;

    QVariant resolvedNameValue() const { return resolvedName ? QVariant(*resolvedName) : QVariant(); }
    bool operator==(const SettingsRuleRow&) const = default;
};

struct SettingsSourceOption {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool isASCIICapable MEMBER isASCIICapable)
public:
    QString id;
    QString name;
    bool isASCIICapable = false;

    bool operator==(const SettingsSourceOption&) const = default;
};

struct SettingsAppOption {
    Q_GADGET
    Q_PROPERTY(QString bundleID MEMBER bundleID)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString bundleID;
    QString name;

    bool operator==(const SettingsAppOption&) const = default;
};

struct SettingsRecentSwitchRow {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool ok MEMBER ok)
public:
    QString id;
    QString title;
    bool ok = false;

    bool operator==(const SettingsRecentSwitchRow&) const = default;
};

struct SettingsGlobalDefaultOption {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
public:
    QString id; // a target value; "" for none
    QString label;

    bool operator==(const SettingsGlobalDefaultOption&) const = default;
};

// The state and actions behind the settings window. Every edit goes through
// the rule store, which saves; the lists are then rebuilt from the store.
// Main thread only, except the installed-application scan, which runs on
// `scanQueue` and hands its result back through the scheduler.
class SettingsModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool learningEnabled READ learningEnabled NOTIFY learningEnabledChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(QString globalDefault READ globalDefault NOTIFY globalDefaultChanged)
    Q_PROPERTY(QList<orvane::SettingsRuleRow> rules READ rules NOTIFY rulesChanged)
    Q_PROPERTY(QList<orvane::SettingsSourceOption> sources READ sources NOTIFY sourcesChanged)
    Q_PROPERTY(QString nativeSourceID READ nativeSourceID NOTIFY nativeSourceIDChanged)
    Q_PROPERTY(QString englishSourceID READ englishSourceID NOTIFY englishSourceIDChanged)
    Q_PROPERTY(QList<orvane::SettingsAppOption> availableApps READ availableApps NOTIFY availableAppsChanged)
    Q_PROPERTY(QList<orvane::SettingsRecentSwitchRow> recentSwitchRows READ recentSwitchRows NOTIFY
                   recentSwitchRowsChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(QString ruleQuery READ ruleQuery WRITE setRuleQuery NOTIFY ruleQueryChanged)
    Q_PROPERTY(QString addQuery READ addQuery WRITE setAddQuery NOTIFY addQueryChanged)
    Q_PROPERTY(bool showAddSheet READ showAddSheet WRITE setShowAddSheet NOTIFY showAddSheetChanged)
    Q_PROPERTY(QStringList selectedApps READ selectedAppList WRITE setSelectedAppList NOTIFY selectedAppsChanged)
    // Derived, recomputed on every read.
    Q_PROPERTY(int managedAppCount READ managedAppCount NOTIFY rulesChanged)
    // Every row, before the search: tells an empty list from one the search empties.
    Q_PROPERTY(int ruleCount READ ruleCount NOTIFY rulesChanged)
    Q_PROPERTY(QList<orvane::SettingsRuleRow> filteredRules READ filteredRules NOTIFY filteredRulesChanged)
    Q_PROPERTY(QList<orvane::SettingsAppOption> filteredAvailableApps READ filteredAvailableApps NOTIFY
                   filteredAvailableAppsChanged)
    Q_PROPERTY(QList<orvane::SettingsGlobalDefaultOption> globalDefaultOptions READ globalDefaultOptions NOTIFY
                   globalDefaultOptionsChanged)
    // The lists a person scrolls, as list models that change row by row: an
    // edit keeps the scroll position and the row under the pointer.
    Q_PROPERTY(QAbstractItemModel* ruleList READ ruleList CONSTANT)
    Q_PROPERTY(QAbstractItemModel* appList READ appList CONSTANT)
    Q_PROPERTY(QAbstractItemModel* recentList READ recentList CONSTANT)
public:
    using RuleRow = SettingsRuleRow;
    using SourceOption = SettingsSourceOption;
    using AppOption = SettingsAppOption;
    using RecentSwitchRow = SettingsRecentSwitchRow;
    using GlobalDefaultOption = SettingsGlobalDefaultOption;

    // The installed-application scan: blocking, called on `scanQueue`.
    using InstalledAppsScan = std::function<QList<AppOption>()>;

    struct Parts {
        RuleStore& store;
        InputSourceCatalog& catalog;
        Logger& logger;
        Platform platform;
        const AppPresets& presets;
        AppNames& names;
        WorkQueue& scanQueue;
        InstalledAppsScan scan;
    };

    explicit SettingsModel(Parts parts, QObject* parent = nullptr);
    ~SettingsModel() override;

    bool enabled() const { return m_enabled; }
    bool learningEnabled() const { return m_learningEnabled; }
    bool launchAtLogin() const { return m_launchAtLogin; }
    const QString& globalDefault() const { return m_globalDefault; }
    const QList<RuleRow>& rules() const { return m_rules; }
    const QList<SourceOption>& sources() const { return m_sources; }
    const QString& nativeSourceID() const { return m_nativeSourceID; }
    const QString& englishSourceID() const { return m_englishSourceID; }
    const QList<AppOption>& availableApps() const { return m_availableApps; }
    const QList<RecentSwitchRow>& recentSwitchRows() const { return m_recentSwitchRows; }
    bool isScanning() const { return m_isScanning; }
    const QString& ruleQuery() const { return m_ruleQuery; }
    void setRuleQuery(const QString& query);
    const QString& addQuery() const { return m_addQuery; }
    void setAddQuery(const QString& query);
    bool showAddSheet() const { return m_showAddSheet; }
    void setShowAddSheet(bool show);
    const QSet<QString>& selectedApps() const { return m_selectedApps; }
    void setSelectedApps(QSet<QString> ids);
    QStringList selectedAppList() const;
    void setSelectedAppList(const QStringList& ids);
    const QList<AppOption>& installedApps() const { return m_installedApps; }

    int managedAppCount() const;
    int ruleCount() const { return static_cast<int>(m_rules.size()); }
    QList<RuleRow> filteredRules() const;
    QList<AppOption> filteredAvailableApps() const;
    QList<GlobalDefaultOption> globalDefaultOptions() const;
    QAbstractItemModel* ruleList() { return &m_ruleList; }
    QAbstractItemModel* appList() { return &m_appList; }
    QAbstractItemModel* recentList() { return &m_recentList; }

    // Wired by the application delegate; each may stay unset.
    std::function<std::optional<QString>()> lastActiveBundleProvider;
    std::function<QList<SwitchRecord>()> switchHistoryProvider;
    std::function<void()> copyDiagnosticsAction;
    std::function<void(const QString& bundleID)> onRuleChanged;

    Q_INVOKABLE void reload();
    Q_INVOKABLE void setLaunchAtLogin(bool on);
    Q_INVOKABLE void setRule(const QString& bundleID, const QString& selection);
    Q_INVOKABLE void remove(const QString& bundleID);
    Q_INVOKABLE void addApps(const QStringList& bundleIDs);
    Q_INVOKABLE void toggleSelection(const QString& bundleID);
    Q_INVOKABLE void scanInstalledApps();
    Q_INVOKABLE void diagnose();
    Q_INVOKABLE void copyDiagnostics();
    // Fire and forget: the desktop's default handler opens the file or the
    // address; nothing is reported. A missing file, an address that does not
    // parse, or a document kept in memory opens nothing.
    Q_INVOKABLE void openConfig();
    Q_INVOKABLE void openLog();
    Q_INVOKABLE void openLink(const QString& address);
    // Only the recent switches, after a new attempt while the window is open.
    void refreshRecentSwitches();

    std::optional<QString> roleSourceName(const QString& role) const;
    Q_INVOKABLE QString roleLabel(const QString& role) const;
    Q_INVOKABLE QString pickerRoleLabel(const QString& role) const;
    Q_INVOKABLE bool isKnownTarget(const QString& value) const;
    Q_INVOKABLE QList<orvane::SettingsSourceOption> roleOptions(bool asciiCapable, const QString& currentID) const;
    void rebuildAvailableApps();

    // The window's own edits, which go straight to the store and then
    // bring the matching property up to date.
    Q_INVOKABLE void setSwitchingEnabled(bool on);
    Q_INVOKABLE void setLearning(bool on);
    Q_INVOKABLE void setRoleSource(const QString& role, const QString& sourceID);
    Q_INVOKABLE void setGlobalDefault(const QString& target);
    Q_INVOKABLE void setRememberLast(const QString& bundleID, bool isOn);

signals:
    void enabledChanged();
    void learningEnabledChanged();
    void launchAtLoginChanged();
    void globalDefaultChanged();
    void rulesChanged();
    void sourcesChanged();
    void nativeSourceIDChanged();
    void englishSourceIDChanged();
    void availableAppsChanged();
    void recentSwitchRowsChanged();
    void isScanningChanged();
    void ruleQueryChanged();
    void addQueryChanged();
    void showAddSheetChanged();
    void selectedAppsChanged();
    void filteredRulesChanged();
    void filteredAvailableAppsChanged();
    void globalDefaultOptionsChanged();

private:
    template <typename T, typename Signal>
    void assign(T& field, T value, Signal changed);
    bool readLaunchAtLogin() const;
    QList<RuleRow> buildRuleRows() const;
    QList<RecentSwitchRow> buildRecentSwitchRows() const;
    QString roleSourceID(const QString& role, const std::optional<SourceInfo>& detected) const;

    RuleStore& m_store;
    InputSourceCatalog& m_catalog;
    Logger& m_logger;
    Platform m_platform;
    const AppPresets& m_presets;
    AppNames& m_names;
    WorkQueue& m_scanQueue;
    InstalledAppsScan m_scan;

    bool m_enabled = true;
    bool m_learningEnabled = true;
    bool m_launchAtLogin = false;
    QString m_globalDefault;
    QList<RuleRow> m_rules;
    QList<SourceOption> m_sources;
    QString m_nativeSourceID;
    QString m_englishSourceID;
    QList<AppOption> m_availableApps;
    QList<RecentSwitchRow> m_recentSwitchRows;
    bool m_isScanning = false;
    QString m_ruleQuery;
    QString m_addQuery;
    bool m_showAddSheet = false;
    QSet<QString> m_selectedApps;
    QList<AppOption> m_installedApps;
    // The rules' sort keys by name; names come and go rarely.
    mutable QHash<QString, QCollatorSortKey> m_sortKeys;
    KeyedListModel m_ruleList{RuleRow::staticMetaObject, "bundleID"};
    KeyedListModel m_appList{AppOption::staticMetaObject, "bundleID"};
    KeyedListModel m_recentList{RecentSwitchRow::staticMetaObject, "id"};

    // Scans in flight hold this weakly; a result that outlives the model is dropped.
    std::shared_ptr<SettingsModel*> m_self;
};

} // namespace orvane
