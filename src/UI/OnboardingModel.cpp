/*
 * Holds the state behind the first-run window and turns it into stored rules. Construction reads
 * the input sources and then builds proposals for installed applications the presets know; that
 * order matters, since the proposals depend on the chosen native and English ids. Edits change the
 * proposals in memory, and refreshSources() repeats both steps while keeping them. save() hands
 * everything to the rule store in one call. runTest() saves first, then starts an asynchronous
 * switch whose answer returns through the scheduler to finishTest().
 */
#include "UI/OnboardingModel.h"

#include "UI/RoleNames.h"

#include <QHash>

#include <algorithm>

namespace orvane {

const QStringList& OnboardingModel::preferredTestApps()
{
    // Built on the first call and shared from then on. The list must not be empty: testAppName()
    // takes its first entry as the last resort.
    static const QStringList ids{
        QStringLiteral("com.apple.TextEdit"), QStringLiteral("com.apple.Safari"),
        // The text editors Debian ships, by desktop id: the desktops' own,
        // then the rest.
        QStringLiteral("org.gnome.TextEditor"), QStringLiteral("org.gnome.gedit"), QStringLiteral("org.kde.kwrite"),
        QStringLiteral("org.kde.kate"), QStringLiteral("org.xfce.mousepad"), QStringLiteral("org.x.editor"),
        QStringLiteral("pluma"), QStringLiteral("featherpad"), QStringLiteral("geany"),
    };
    return ids;
}

// The store, catalog, presets and names are kept as references and must outlive the model. m_self
// owns a small cell holding the this pointer, not the model itself; the cell goes when the model
// dies, and weak copies of it then no longer lock.
OnboardingModel::OnboardingModel(Parts parts, QObject* parent)
    : QObject(parent)
    , m_store(parts.store)
    , m_catalog(parts.catalog)
    , m_platform(parts.platform)
    , m_presets(parts.presets)
    , m_names(parts.names)
    , m_self(std::make_shared<OnboardingModel*>(this))
{
    // Sources come first, because rebuildOptions() reads the native and English ids and
    // m_hasNativeIME.
    reloadSources(false);
    rebuildOptions({});
}

OnboardingModel::~OnboardingModel() = default;

void OnboardingModel::setNativeID(const QString& id)
{
    if (id == m_nativeID)
        return;
    m_nativeID = id;
    emit nativeIDChanged();
    // nativeIsDetected compares this id with the detected one, so it has to be read again too.
    emit sourcesStateChanged();
}

void OnboardingModel::setEnglishID(const QString& id)
{
    if (id == m_englishID)
        return;
    m_englishID = id;
    emit englishIDChanged();
    emit sourcesStateChanged();
}

QVariant OnboardingModel::testResultValue() const
{
    return m_testResult ? QVariant::fromValue(*m_testResult) : QVariant();
}

bool OnboardingModel::hasEnoughSources() const
{
    // Two sources that both type plain ASCII are not enough: ABC with a Pinyin source passes, ABC
    // with U.S. does not.
    return m_sources.size() >= 2 && m_hasNativeIME;
}

bool OnboardingModel::nativeIsDetected() const
{
    return !m_nativeID.isEmpty() && m_detectedNativeID == m_nativeID;
}

bool OnboardingModel::englishIsDetected() const
{
    return !m_englishID.isEmpty() && m_detectedEnglishID == m_englishID;
}

int OnboardingModel::enabledRuleCount() const
{
    return static_cast<int>(std::count_if(m_ruleOptions.cbegin(), m_ruleOptions.cend(),
                                          [](const RuleOption& option) { return !option.target.isEmpty(); }));
}

// Follows the order of the preferred list, not the display order: if gedit and Kate both have
// targets, gedit wins because it is listed earlier. Without a preferred match, the first displayed
// option with a target is taken. The result is empty when no option has one.
std::optional<OnboardingModel::RuleOption> OnboardingModel::testTarget() const
{
    QList<RuleOption> withTarget;
    for (const RuleOption& option : m_ruleOptions) {
        if (!option.target.isEmpty())
            withTarget.append(option);
    }
    for (const QString& id : preferredTestApps()) {
        for (const RuleOption& option : withTarget) {
            if (option.bundleID == id)
                return option;
        }
    }
    if (withTarget.isEmpty())
        return std::nullopt;
    return withTarget.first();
}

// Falls back from the test target to the first preferred application that is installed, then to
// the first preferred id whether installed or not, so there is a name to show even when runTest()
// would have nothing to try.
QString OnboardingModel::testAppName() const
{
    if (const std::optional<RuleOption> target = testTarget())
        return target->appName;
    for (const QString& id : preferredTestApps()) {
        if (m_names.isInstalled(id))
            return m_names.displayName(id);
    }
    return m_names.displayName(preferredTestApps().first());
}

QVariant OnboardingModel::testTargetValue() const
{
    const std::optional<RuleOption> target = testTarget();
    return target ? QVariant::fromValue(*target) : QVariant();
}

void OnboardingModel::reloadSources(bool preservingCurrent)
{
    const QString oldNative = m_nativeID;
    const QString oldEnglish = m_englishID;
    // Worked out before the detected ids are overwritten below. A choice equal to the old
    // detection counts as following it, even if it was picked by hand.
    const bool nativeFollowedDetection = m_detectedNativeID && *m_detectedNativeID == oldNative;
    const bool englishFollowedDetection = m_detectedEnglishID && *m_detectedEnglishID == oldEnglish;

    m_catalog.reload();
    QList<SourceOption> sources;
    bool hasNativeIME = false;
    for (const SourceInfo& source : m_catalog.sources()) {
        sources.append({source.id, source.name});
        hasNativeIME = hasNativeIME || !source.isASCIICapable;
    }
    const auto listed = [&](const QString& id) {
        return std::any_of(sources.cbegin(), sources.cend(), [&](const SourceOption& s) { return s.id == id; });
    };
    const std::optional<SourceInfo> english = m_catalog.detectEnglish();
    const std::optional<SourceInfo> native = m_catalog.detectNative();
    m_detectedEnglishID = english ? std::optional<QString>(english->id) : std::nullopt;
    m_detectedNativeID = native ? std::optional<QString>(native->id) : std::nullopt;

    // Stays empty without a native input method, which makes rebuildOptions() leave out the native
    // proposals. When detection moves from A to B, a choice of A becomes B, while a hand-picked C
    // stays C as long as it is listed.
    QString nativeID;
    if (hasNativeIME) {
        // A source the user picked by hand stays while it is enabled; one
        // that merely followed detection follows the new detection.
        if (preservingCurrent && !nativeFollowedDetection && listed(oldNative))
            nativeID = oldNative;
        else if (m_detectedNativeID)
            nativeID = *m_detectedNativeID;
        else if (!sources.isEmpty())
            nativeID = sources.first().id;
    }
    // Unlike the native side, English has no first-source fallback: with no kept choice and
    // nothing detected it stays empty.
    QString englishID;
    if (preservingCurrent && !englishFollowedDetection && listed(oldEnglish))
        englishID = oldEnglish;
    else if (m_detectedEnglishID)
        englishID = *m_detectedEnglishID;

    if (sources != m_sources) {
        m_sources = std::move(sources);
        emit sourcesChanged();
    }
    if (hasNativeIME != m_hasNativeIME) {
        m_hasNativeIME = hasNativeIME;
        emit hasNativeIMEChanged();
    }
    // The ids are set last, so handlers of their signals already see the new list, flag and
    // detected ids.
    setNativeID(nativeID);
    setEnglishID(englishID);
    // Detection may have moved although the chosen ids did not.
    emit sourcesStateChanged();
}

// Targets in `preserving` override the preset role by bundle id. An empty target counts as well,
// so a rule the user turned off stays off after a refresh.
void OnboardingModel::rebuildOptions(const QList<RuleOption>& preserving)
{
    QHash<QString, QString> kept;
    for (const RuleOption& option : preserving) {
        // The first entry of a repeated bundle id wins; insert() alone would let the last one
        // overwrite it.
        if (!kept.contains(option.bundleID))
            kept.insert(option.bundleID, option.target);
    }
    const QString group = AppPresets::languageGroup(m_catalog, m_nativeID);
    const QMap<QString, QString> presetRoles = m_presets.roles(group);
    QList<RuleOption> options;
    for (auto it = presetRoles.constBegin(); it != presetRoles.constEnd(); ++it) {
        const QString& bundleID = it.key();
        const QString& role = it.value();
        if (!m_names.isInstalled(bundleID))
            continue;
        if (role == roles::native && (!m_hasNativeIME || m_nativeID.isEmpty()))
            continue;
        if (role == roles::english && m_englishID.isEmpty())
            continue;
        const auto keptTarget = kept.constFind(bundleID);
        options.append({bundleID, m_names.displayName(bundleID), role,
                        keptTarget != kept.constEnd() ? *keptTarget : role});
    }
    // The presets iterate in bundle id order, and a stable sort keeps that order between equal
    // names.
    std::stable_sort(options.begin(), options.end(), [](const RuleOption& a, const RuleOption& b) {
        return naturalCompare(a.appName, b.appName) < 0;
    });
    if (options != m_ruleOptions) {
        m_ruleOptions = std::move(options);
        m_ruleOptionList.update(m_ruleOptions);
        emit ruleOptionsChanged();
    }
}

void OnboardingModel::refreshSources()
{
    reloadSources(true);
    // This passes the very list that rebuildOptions() replaces. It works because the targets are
    // copied into a hash before the member is assigned.
    rebuildOptions(m_ruleOptions);
}

std::optional<QString> OnboardingModel::sourceName(const QString& id) const
{
    if (id.isEmpty())
        return std::nullopt;
    for (const SourceOption& source : m_sources) {
        if (source.id == id)
            return source.name;
    }
    return std::nullopt;
}

QString OnboardingModel::sourceNameText(const QString& id) const
{
    return sourceName(id).value_or(QString());
}

QString OnboardingModel::roleLabel(const QString& role) const
{
    return menuRoleLabel(role, sourceName(role == roles::english ? m_englishID : m_nativeID));
}

QString OnboardingModel::targetLabel(const QString& target) const
{
    if (target.isEmpty())
        return qtTrId("menu.disable_rule");
    if (target == roles::english || target == roles::native)
        return roleLabel(target);
    if (const std::optional<QString> name = sourceName(target))
        return *name;
    return qtTrId("settings.source_unavailable");
}

bool OnboardingModel::isKnownTarget(const QString& target) const
{
    return target.isEmpty() || target == roles::english || target == roles::native || sourceName(target);
}

// Turns a source id into the role it serves, so the stored rule names the role. Without the empty
// checks, an empty target would match an unset English id and "no rule" would become "english". If
// both ids are equal, English wins.
QString OnboardingModel::normalizedTarget(const QString& target) const
{
    if (!m_englishID.isEmpty() && target == m_englishID)
        return roles::english;
    if (!m_nativeID.isEmpty() && target == m_nativeID)
        return roles::native;
    return target;
}

// Ids that are not among the proposals are ignored. The target is kept as given; save() normalizes
// it.
void OnboardingModel::setTarget(const QString& bundleID, const QString& target)
{
    for (RuleOption& option : m_ruleOptions) {
        if (option.bundleID != bundleID)
            continue;
        if (option.target != target) {
            option.target = target;
            m_ruleOptionList.update(m_ruleOptions);
            emit ruleOptionsChanged();
        }
        return;
    }
}

void OnboardingModel::save()
{
    QMap<QString, QString> rules;
    QStringList removing;
    for (const RuleOption& option : m_ruleOptions) {
        // Proposals without a target are passed on as removals, not skipped, so the store also
        // hears of the applications turned off.
        if (!option.target.isEmpty())
            rules.insert(option.bundleID, normalizedTarget(option.target));
        else
            removing.append(option.bundleID);
    }
    m_store.completeOnboarding(m_nativeID, m_englishID, rules, removing);
}

void OnboardingModel::runTest()
{
    if (m_isTesting)
        return;
    // Saving comes before the checks, so the proposals are stored even if the test fails at once.
    // Both early failures return before m_isTesting is set and need no reset.
    save();
    const std::optional<RuleOption> target = testTarget();
    if (!target) {
        m_testResult = TestResult::failed(QString());
        emit testResultChanged();
        return;
    }
    if (!testSwitch) {
        m_testResult = TestResult::failed(target->appName);
        emit testResultChanged();
        return;
    }
    m_isTesting = true;
    emit isTestingChanged();
    if (m_testResult) {
        m_testResult.reset();
        emit testResultChanged();
    }
    // The scheduler is captured by reference and must outlive a pending test. The model need not:
    // the weak pointer is locked after the hop to the main thread.
    std::weak_ptr<OnboardingModel*> weak = m_self;
    Scheduler& scheduler = m_platform.scheduler;
    const QString appName = target->appName;
    testSwitch(target->bundleID, [weak, &scheduler, appName](bool ok) {
        // The completion may come from any thread; the model is touched on
        // the main thread only.
        scheduler.post([weak, appName, ok] {
            if (const auto self = weak.lock())
                (*self)->finishTest(appName, ok);
        });
    });
}

void OnboardingModel::finishTest(const QString& appName, bool ok)
{
    // The flag falls first, so a handler of isTestingChanged still finds the result that runTest()
    // cleared; the outcome follows with the second signal.
    m_isTesting = false;
    emit isTestingChanged();
    m_testResult = ok ? TestResult::succeeded(appName) : TestResult::failed(appName);
    emit testResultChanged();
}

void OnboardingModel::openKeyboardSettings()
{
    // Links are tried in order up to the first that opens; if none does, nothing happens.
    for (const QString& link : m_platform.settingsLinks.keyboardSettingsLinks()) {
        if (m_platform.settingsLinks.open(link))
            return;
    }
}

void OnboardingModel::markOnboardingDone()
{
    m_store.markOnboardingDone();
}

} // namespace orvane
