/*
 * Backs the settings window with a cached view of the rule store, the source catalog and the
 * running and installed applications. Edits to rules, roles and the global default write to the
 * store and then call reload(), which rebuilds the caches and emits signals for what changed;
 * connections made in the constructor turn those signals into list model updates. Search filters
 * are applied on read and leave the caches alone. Installed applications come from a scan on a
 * separate queue, and its result is posted back through the scheduler before the model is touched.
 */
#include "UI/SettingsModel.h"

#include "Core/NaturalOrder.h"
#include "UI/RoleNames.h"

#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <numeric>
#include <vector>

namespace orvane {

namespace {

// The natural order a file browser uses; stable, so equal names keep the
// order in which they were produced.
template <typename T, typename Name>
void sortByName(QList<T>& list, Name name)
{
    std::stable_sort(list.begin(), list.end(),
                     [&](const T& a, const T& b) { return naturalCompare(name(a), name(b)) < 0; });
}

// Seconds since 1970 as the shortest decimal text that reads back as the
// same double, always with a fraction: 1700000000.0, 1700000000.25.
QString secondsText(const QDateTime& date)
{
    const double seconds = static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return text;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

SettingsModel::SettingsModel(Parts parts, QObject* parent)
    : QObject(parent)
    , m_store(parts.store)
    , m_catalog(parts.catalog)
    , m_logger(parts.logger)
    , m_platform(parts.platform)
    , m_presets(parts.presets)
    , m_names(parts.names)
    , m_scanQueue(parts.scanQueue)
    , m_scan(std::move(parts.scan))
    , m_self(std::make_shared<SettingsModel*>(this))
{
    // The fields are filled directly here, without signals, since nothing can be connected to a
    // model still under construction.
    const AppConfig& config = m_store.config();
    m_enabled = config.enabled;
    m_learningEnabled = config.learningEnabled;
    m_globalDefault = config.globalDefault;
    m_launchAtLogin = readLaunchAtLogin();
    // The autostart entry is a file a person may change by hand.
    m_platform.loginItem.setChangeHandler(
        [this] { assign(m_launchAtLogin, readLaunchAtLogin(), &SettingsModel::launchAtLoginChanged); });
    // These connections must exist before reload() runs, so that its first signals already fill
    // the three list models.
    connect(this, &SettingsModel::filteredRulesChanged, this, [this] { m_ruleList.update(filteredRules()); });
    connect(this, &SettingsModel::filteredAvailableAppsChanged, this,
            [this] { m_appList.update(filteredAvailableApps()); });
    connect(this, &SettingsModel::recentSwitchRowsChanged, this, [this] { m_recentList.update(m_recentSwitchRows); });
    reload();
}

SettingsModel::~SettingsModel()
{
    // The handler captures this. Left in place, a later change of the login item would call into a
    // destroyed model.
    m_platform.loginItem.setChangeHandler({});
}

// The field is set before the signal goes out, so handlers read the new value, and an equal value
// emits nothing. `value` is taken by value, which lets callers move a freshly built list into it.
template <typename T, typename Signal>
void SettingsModel::assign(T& field, T value, Signal changed)
{
    if (field == value)
        return;
    field = std::move(value);
    emit(this->*changed)();
}

bool SettingsModel::readLaunchAtLogin() const
{
    return m_platform.loginItem.status() == LoginItemStatus::Enabled;
}

// --- Rebuilding ----------------------------------------------------------------

void SettingsModel::reload()
{
    // The fields are renewed one after another, each with its own signal, so a handler of an early
    // signal may still read older values in later fields. globalDefaultOptionsChanged comes last,
    // when the sources and the default it depends on are current.
    const AppConfig& config = m_store.config();
    assign(m_enabled, config.enabled, &SettingsModel::enabledChanged);
    assign(m_learningEnabled, config.learningEnabled, &SettingsModel::learningEnabledChanged);
    assign(m_globalDefault, config.globalDefault, &SettingsModel::globalDefaultChanged);
    assign(m_launchAtLogin, readLaunchAtLogin(), &SettingsModel::launchAtLoginChanged);

    QList<SourceOption> sources;
    for (const SourceInfo& source : m_catalog.sources())
        sources.append({source.id, source.name, source.isASCIICapable});
    assign(m_sources, std::move(sources), &SettingsModel::sourcesChanged);

    assign(m_nativeSourceID, roleSourceID(roles::native, m_catalog.detectNative()),
           &SettingsModel::nativeSourceIDChanged);
    assign(m_englishSourceID, roleSourceID(roles::english, m_catalog.detectEnglish()),
           &SettingsModel::englishSourceIDChanged);

    const QList<RuleRow> rows = buildRuleRows();
    // Not done through assign() because two signals are due: filteredRules() is computed from
    // m_rules and has to be announced as well.
    if (rows != m_rules) {
        m_rules = rows;
        emit rulesChanged();
        emit filteredRulesChanged();
    }
    assign(m_recentSwitchRows, buildRecentSwitchRows(), &SettingsModel::recentSwitchRowsChanged);
    rebuildAvailableApps();
    // Role names and the stored default may both have moved.
    emit globalDefaultOptionsChanged();
}

// The id is not checked against the catalog, unlike in roleSourceName(). A configured source that
// is gone keeps its id here, and roleOptions() can still offer it as unavailable.
QString SettingsModel::roleSourceID(const QString& role, const std::optional<SourceInfo>& detected) const
{
    // A configured entry wins even when it is empty: the user chose it.
    const auto configured = m_store.config().sources.constFind(role);
    if (configured != m_store.config().sources.constEnd())
        return *configured;
    return detected ? detected->id : QString();
}

// Makes a row for each rule, adds the excluded applications that have no rule, and sorts both
// groups together by name. The method is const but still fills m_sortKeys, the cache of sort keys
// by name.
QList<SettingsModel::RuleRow> SettingsModel::buildRuleRows() const
{
    const AppConfig& config = m_store.config();
    QList<RuleRow> rows;
    rows.reserve(config.rules.size() + config.excluded.size());
    // Thousands of rules hold a handful of targets: each is resolved once.
    QHash<QString, std::optional<QString>> resolvedNames;
    const TierBList tierB(m_presets);
    for (auto it = config.rules.constBegin(); it != config.rules.constEnd(); ++it) {
        RuleRow row;
        row.bundleID = it.key();
        row.appName = m_names.displayName(it.key());
        row.target = it.value();
        auto resolved = resolvedNames.constFind(row.target);
        // Failures are cached too: a target that leads to no source is stored as an empty optional
        // and not tried again. With 3000 rules that all say "english", resolveTarget() runs once.
        if (resolved == resolvedNames.constEnd()) {
            std::optional<QString> name;
            if (const std::optional<QString> id = m_store.resolveTarget(row.target)) {
                if (const std::optional<SourceInfo> source = m_catalog.find(*id))
                    name = source->name;
            }
            resolved = resolvedNames.insert(row.target, name);
        }
        row.resolvedName = *resolved;
        row.isRememberLast = config.lastMode.value(it.key(), false);
        row.isExcluded = false;
        row.isExperimental = tierB.contains(it.key());
        rows.append(std::move(row));
    }
    for (const QString& bundleID : config.excluded) {
        // An application with a rule already got its row above; without this check it would appear
        // twice.
        if (config.rules.contains(bundleID))
            continue;
        RuleRow row;
        row.bundleID = bundleID;
        row.appName = m_names.displayName(bundleID);
        row.isExcluded = true;
        row.isExperimental = tierB.contains(bundleID);
        rows.append(row);
    }
    // Ten thousand rules sort in a blink by keys, not by comparing names:
    // the keys are kept per name for the life of the model.
    for (const RuleRow& row : rows) {
        if (!m_sortKeys.contains(row.appName))
            m_sortKeys.insert(row.appName, naturalSortKey(row.appName));
    }
    // Only once every key is in: an insertion may move the others.
    std::vector<const QCollatorSortKey*> keys;
    keys.reserve(static_cast<size_t>(rows.size()));
    // keys[i] points at the sort key of rows[i]. The pointers are good only as long as m_sortKeys
    // does not change, so nothing may be inserted before the sort is done.
    for (const RuleRow& row : rows)
        keys.push_back(&*m_sortKeys.constFind(row.appName));
    // Positions are sorted, not rows: for the names C, A, B the order 0, 1, 2 becomes 1, 2, 0, and
    // each row is then moved once into its place. The stable sort keeps rules before excluded
    // applications of the same name.
    std::vector<qsizetype> order(static_cast<size_t>(rows.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return keys[static_cast<size_t>(a)]->compare(*keys[static_cast<size_t>(b)]) < 0;
    });
    QList<RuleRow> sorted;
    sorted.reserve(rows.size());
    for (const qsizetype i : order)
        sorted.append(std::move(rows[i]));
    return sorted;
}

QList<SettingsModel::RecentSwitchRow> SettingsModel::buildRecentSwitchRows() const
{
    // Without a provider the history counts as empty.
    const QList<SwitchRecord> records = switchHistoryProvider ? switchHistoryProvider() : QList<SwitchRecord>();
    QList<RecentSwitchRow> rows;
    // Walks backwards so that the record at the end of the history comes first, and stops after
    // five rows: of 8 records, those at 7 down to 3 are shown.
    for (qsizetype i = records.size() - 1; i >= 0 && rows.size() < 5; --i) {
        const SwitchRecord& record = records[i];
        const QString appName = m_names.displayName(record.bundleID);
        const std::optional<SourceInfo> target = m_catalog.find(record.targetID);
        // A target the catalog does not hold is shown by its raw id.
        const QString targetName = target ? target->name : record.targetID;
        const QString time = record.date.toLocalTime().toString(QStringLiteral("HH:mm"));
        RecentSwitchRow row;
        // One arg() call, so that a name holding "%2" is not filled in again.
        row.title = (record.ok ? qtTrId("settings.recent_item") : qtTrId("settings.recent_failed_item"))
                        .arg(time, appName, targetName);
        row.ok = record.ok;
        // The title shows just hours and minutes, so two switches within one minute can read the
        // same; the id uses the full time to tell them apart.
        row.id = secondsText(record.date) + u'-' + record.bundleID + u'-' + record.targetID;
        rows.append(row);
    }
    return rows;
}

// Collects the applications that can still be given a rule, first from the last scan, then from
// those running. Left out are applications with a rule, excluded ones and this application itself.
// A running application replaces a scanned entry with the same id but keeps its place in `order`.
void SettingsModel::rebuildAvailableApps()
{
    const AppConfig& config = m_store.config();
    const std::optional<QString> own = m_platform.system.ownBundleID();
    const auto taken = [&](const QString& id) {
        return config.rules.contains(id) || config.excluded.contains(id) || (own && *own == id);
    };
    QHash<QString, AppOption> byID;
    QStringList order; // first-seen order, so equal names sort the same way every time
    const auto store = [&](const AppOption& option) {
        if (!byID.contains(option.bundleID))
            order.append(option.bundleID);
        byID.insert(option.bundleID, option);
    };
    for (const AppOption& app : m_installedApps) {
        if (!taken(app.bundleID))
            store(app);
    }
    for (const RunningApp& app : m_platform.workspace.runningApplications()) {
        // Running applications count only with a regular activation policy and a bundle id, as a
        // rule is stored under that id.
        if (app.activationPolicy != ActivationPolicy::Regular || !app.bundleID || taken(*app.bundleID))
            continue;
        const QString& id = *app.bundleID;
        // The name the running application reports comes first, then the one from the scan, and
        // the bundle id if there is neither.
        QString name;
        if (app.localizedName)
            name = *app.localizedName;
        else if (byID.contains(id))
            name = byID.value(id).name;
        else
            name = id;
        store({id, name});
    }
    QList<AppOption> apps;
    for (const QString& id : order)
        apps.append(byID.value(id));
    sortByName(apps, [](const AppOption& app) { return app.name; });
    if (apps != m_availableApps) {
        m_availableApps = apps;
        emit availableAppsChanged();
        emit filteredAvailableAppsChanged();
    }
}

// --- Queries and derived lists ----------------------------------------------------

void SettingsModel::setRuleQuery(const QString& query)
{
    if (query == m_ruleQuery)
        return;
    m_ruleQuery = query;
    emit ruleQueryChanged();
    emit filteredRulesChanged();
}

void SettingsModel::setAddQuery(const QString& query)
{
    if (query == m_addQuery)
        return;
    m_addQuery = query;
    emit addQueryChanged();
    emit filteredAvailableAppsChanged();
}

void SettingsModel::setShowAddSheet(bool show)
{
    assign(m_showAddSheet, show, &SettingsModel::showAddSheetChanged);
}

void SettingsModel::setSelectedApps(QSet<QString> ids)
{
    assign(m_selectedApps, std::move(ids), &SettingsModel::selectedAppsChanged);
}

QStringList SettingsModel::selectedAppList() const
{
    QStringList ids(m_selectedApps.cbegin(), m_selectedApps.cend());
    // A set has no fixed order; sorting gives the same list for the same selection.
    ids.sort();
    return ids;
}

void SettingsModel::setSelectedAppList(const QStringList& ids)
{
    setSelectedApps(QSet<QString>(ids.cbegin(), ids.cend()));
}

int SettingsModel::managedAppCount() const
{
    return static_cast<int>(std::count_if(m_rules.cbegin(), m_rules.cend(),
                                          [](const RuleRow& row) { return !row.isExcluded; }));
}

QList<SettingsModel::RuleRow> SettingsModel::filteredRules() const
{
    // Spaces around the query are ignored, so a query of blanks shows all rows. Rules are matched
    // by application name alone, while filteredAvailableApps() also looks at bundle ids.
    const QString query = m_ruleQuery.trimmed();
    if (query.isEmpty())
        return m_rules;
    QList<RuleRow> out;
    for (const RuleRow& row : m_rules) {
        if (row.appName.contains(query, Qt::CaseInsensitive))
            out.append(row);
    }
    return out;
}

QList<SettingsModel::AppOption> SettingsModel::filteredAvailableApps() const
{
    const QString query = m_addQuery.trimmed();
    if (query.isEmpty())
        return m_availableApps;
    QList<AppOption> out;
    for (const AppOption& app : m_availableApps) {
        if (app.name.contains(query, Qt::CaseInsensitive) || app.bundleID.contains(query, Qt::CaseInsensitive))
            out.append(app);
    }
    return out;
}

QList<SettingsModel::GlobalDefaultOption> SettingsModel::globalDefaultOptions() const
{
    QList<GlobalDefaultOption> options{
        {QString(), qtTrId("menu.disable_rule")},
        {roles::english, pickerRoleLabel(roles::english)},
        {roles::native, pickerRoleLabel(roles::native)},
    };
    for (const SourceOption& source : m_sources)
        options.append({source.id, source.name});
    // A stored default whose source is gone still gets an entry, so the picker can show the
    // current value.
    if (!isKnownTarget(m_globalDefault))
        options.append({m_globalDefault, qtTrId("settings.source_unavailable")});
    return options;
}

bool SettingsModel::isKnownTarget(const QString& value) const
{
    if (value.isEmpty() || value == roles::english || value == roles::native)
        return true;
    return std::any_of(m_sources.cbegin(), m_sources.cend(),
                       [&](const SourceOption& source) { return source.id == value; });
}

// Lists the sources of the wanted kind and makes sure the current choice is among them. With ABC
// and a Pinyin source, asciiCapable true and the Pinyin id as current, the result is ABC followed
// by the Pinyin source. A current id that is in no list gets an "unavailable" entry that keeps the
// id.
QList<SettingsSourceOption> SettingsModel::roleOptions(bool asciiCapable, const QString& currentID) const
{
    QList<SourceOption> options;
    for (const SourceOption& source : m_sources) {
        if (source.isASCIICapable == asciiCapable)
            options.append(source);
    }
    const auto hasID = [](const QList<SourceOption>& list, const QString& id) {
        return std::find_if(list.cbegin(), list.cend(), [&](const SourceOption& o) { return o.id == id; });
    };
    if (!currentID.isEmpty() && hasID(options, currentID) == options.cend()) {
        const auto listed = hasID(m_sources, currentID);
        if (listed != m_sources.cend())
            options.append(*listed);
        else
            options.append({currentID, qtTrId("settings.source_unavailable"), asciiCapable});
    }
    // Reached when no source fits and currentID is empty, as a current id would have added an
    // entry above. The picker then still has one line to show.
    if (options.isEmpty())
        options.append({QString(), qtTrId("settings.source_unavailable"), asciiCapable});
    return options;
}

std::optional<QString> SettingsModel::roleSourceName(const QString& role) const
{
    // The namespace is needed: inside the class the plain name finds this member, not the free
    // function.
    return orvane::roleSourceName(m_store.config(), m_catalog, role);
}

QString SettingsModel::roleLabel(const QString& role) const
{
    return settingsRoleLabel(role, roleSourceName(role));
}

QString SettingsModel::pickerRoleLabel(const QString& role) const
{
    return menuRoleLabel(role, roleSourceName(role));
}

// --- Actions ---------------------------------------------------------------------

void SettingsModel::setLaunchAtLogin(bool on)
{
    const std::optional<QString> error = on ? m_platform.loginItem.registerItem()
                                            : m_platform.loginItem.unregisterItem();
    if (error)
        m_logger.log(QStringLiteral("launchAtLogin error: ") + *error);
    // The switch falls back to the real state after a failure or while the
    // system waits for approval.
    assign(m_launchAtLogin, readLaunchAtLogin(), &SettingsModel::launchAtLoginChanged);
}

void SettingsModel::setRule(const QString& bundleID, const QString& selection)
{
    // Picking a target by hand switches remember-last off for the application.
    m_store.setLastMode(bundleID, false);
    if (!selection.isEmpty()) {
        m_store.setRule(bundleID, selection);
    } else {
        m_store.setRule(bundleID, std::nullopt);
        // Without a global default an application with no rule is already
        // left alone; with one it must be excluded to stay alone.
        if (!m_store.config().globalDefault.isEmpty())
            m_store.setExcluded(bundleID, true);
    }
    // Called after the store is written but before reload(), so a listener can read the new rule
    // from the store while this model's rows are still the old ones.
    if (onRuleChanged)
        onRuleChanged(bundleID);
    reload();
}

// An excluded application just has its exclusion lifted. Any other goes through setRule() with an
// empty selection, which under a global default puts an exclusion in place of the rule.
void SettingsModel::remove(const QString& bundleID)
{
    if (onRuleChanged)
        onRuleChanged(bundleID);
    if (m_store.isExcluded(bundleID)) {
        m_store.setExcluded(bundleID, false);
        reload();
        return;
    }
    setRule(bundleID, QString());
}

// Gives each application its first rule and leaves existing rules as they are. The target is the
// preset role for the native source's language group, else the id of the current source, else that
// of the first listed source. With none of these the application is skipped.
void SettingsModel::addApps(const QStringList& bundleIDs)
{
    const QString group = AppPresets::languageGroup(m_catalog, m_nativeSourceID);
    const QMap<QString, QString> presetRoles = m_presets.roles(group);
    for (const QString& bundleID : bundleIDs) {
        if (m_store.config().rules.contains(bundleID))
            continue;
        QString target = presetRoles.value(bundleID);
        if (target.isEmpty()) {
            if (const std::optional<SourceInfo> current = m_catalog.current())
                target = current->id;
            else if (!m_sources.isEmpty())
                target = m_sources.first().id;
            else
                continue;
        }
        m_store.setRule(bundleID, target);
        m_logger.log(QStringLiteral("add rule ") + bundleID + QStringLiteral(" -> ") + target);
    }
    reload();
}

void SettingsModel::toggleSelection(const QString& bundleID)
{
    QSet<QString> ids = m_selectedApps;
    // remove() reports whether the id was present, so one call both tests and deselects. The
    // change is made on a copy because setSelectedApps() compares it with the old set.
    if (!ids.remove(bundleID))
        ids.insert(bundleID);
    setSelectedApps(std::move(ids));
}

void SettingsModel::scanInstalledApps()
{
    // One scan at a time: the flag stays set until the result has come back, and calls made
    // meanwhile are dropped.
    if (m_isScanning)
        return;
    assign(m_isScanning, true, &SettingsModel::isScanningChanged);
    std::weak_ptr<SettingsModel*> weak = m_self;
    Scheduler& scheduler = m_platform.scheduler;
    // The task works on a copy of the scan function and holds the model weakly, so nothing on the
    // queue reaches into the model. The scheduler is captured by reference and must outlive the
    // task. If the model is gone when the result arrives, the result is dropped.
    m_scanQueue.async([weak, scan = m_scan, &scheduler] {
        QList<AppOption> apps = scan ? scan() : QList<AppOption>();
        scheduler.post([weak, apps = std::move(apps)]() mutable {
            const auto self = weak.lock();
            if (!self)
                return;
            SettingsModel& model = **self;
            model.m_installedApps = std::move(apps);
            // The list is rebuilt before the flag falls, so a handler of isScanningChanged finds
            // it finished.
            model.rebuildAvailableApps();
            model.assign(model.m_isScanning, false, &SettingsModel::isScanningChanged);
        });
    });
}

void SettingsModel::diagnose()
{
    // The workspace is asked for the frontmost application only if the provider is unset or has no
    // answer.
    std::optional<QString> front = lastActiveBundleProvider ? lastActiveBundleProvider() : std::nullopt;
    if (!front) {
        if (const std::optional<RunningApp> app = m_platform.workspace.frontmostApplication())
            front = app->bundleID;
    }
    // Missing values keep their place in the log line: an unknown application or current source is
    // written as "?", a missing expected target as "nil".
    const QString frontID = front.value_or(QStringLiteral("?"));
    const std::optional<QString> expected = front ? m_store.targetID(*front) : std::nullopt;
    const std::optional<SourceInfo> current = m_catalog.current();
    m_logger.log(QStringLiteral("diagnose front=") + frontID + QStringLiteral(" expected=")
                 + expected.value_or(QStringLiteral("nil")) + QStringLiteral(" current=")
                 + (current ? current->id : QStringLiteral("?")) + QStringLiteral(" tierB=")
                 + boolText(TierBList(m_presets).contains(frontID)) + QStringLiteral(" experimental=false secure=")
                 + boolText(m_platform.secureInput.isEnabled()) + QStringLiteral(" enabled=")
                 + boolText(m_store.config().enabled));
}

void SettingsModel::copyDiagnostics()
{
    if (copyDiagnosticsAction)
        copyDiagnosticsAction();
}

namespace {

// An empty path, a missing file or a folder is ignored without a message. A relative path is made
// absolute before it goes into the file URL.
void openFile(Workspace& workspace, const QString& path)
{
    if (!path.isEmpty() && QFileInfo(path).isFile())
        workspace.openURL(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace

void SettingsModel::openConfig()
{
    openFile(m_platform.workspace, m_store.configURL());
}

void SettingsModel::openLog()
{
    openFile(m_platform.workspace, m_logger.fileURL());
}

void SettingsModel::openLink(const QString& address)
{
    // Strict mode rejects a malformed address instead of repairing it. The scheme check drops text
    // such as "settings/help", which is a valid relative URL but does not say what should open it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty())
        m_platform.workspace.openURL(url);
}

void SettingsModel::refreshRecentSwitches()
{
    // Renews this one list without the cost of a full reload().
    assign(m_recentSwitchRows, buildRecentSwitchRows(), &SettingsModel::recentSwitchRowsChanged);
}

// --- The window's direct edits ----------------------------------------------------

void SettingsModel::setSwitchingEnabled(bool on)
{
    // No reload() is needed here or in setLearning(): neither flag feeds another cached list.
    m_store.setEnabled(on);
    assign(m_enabled, on, &SettingsModel::enabledChanged);
}

void SettingsModel::setLearning(bool on)
{
    m_store.setLearningEnabled(on);
    assign(m_learningEnabled, on, &SettingsModel::learningEnabledChanged);
}

void SettingsModel::setRoleSource(const QString& role, const QString& sourceID)
{
    // An empty id is passed as no value, not as an empty string, because roleSourceID() takes a
    // stored empty entry as the user's choice and would not fall back to detection.
    m_store.setRoleSource(role, sourceID.isEmpty() ? std::nullopt : std::optional<QString>(sourceID));
    reload();
}

void SettingsModel::setGlobalDefault(const QString& target)
{
    m_store.setGlobalDefault(target.isEmpty() ? std::nullopt : std::optional<QString>(target));
    // The reload also renews the picker's options, where a default without a listed source has its
    // own entry.
    reload();
}

void SettingsModel::setRememberLast(const QString& bundleID, bool isOn)
{
    // The store is written before the listener is called, in the same order as in setRule().
    m_store.setLastMode(bundleID, isOn);
    if (onRuleChanged)
        onRuleChanged(bundleID);
    reload();
}

} // namespace orvane
