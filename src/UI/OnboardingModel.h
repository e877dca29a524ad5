#pragma once

#include "Core/InstalledApps.h"
#include "Core/InputSourceCatalog.h"
#include "Core/PresetStore.h"
#include "Core/RuleStore.h"
#include "Platform/Platform.h"

#include "UI/KeyedListModel.h"

#include <QAbstractItemModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// One proposed rule of the first-run window.
struct OnboardingRuleOption {
    Q_GADGET
    Q_PROPERTY(QString bundleID MEMBER bundleID)
    Q_PROPERTY(QString appName MEMBER appName)
    Q_PROPERTY(QString role MEMBER role)
    Q_PROPERTY(QString target MEMBER target)
public:
    QString bundleID;
    QString appName;
    QString role;   // "english" or "native", as the presets give it
    QString target; // a target value, or "" for no rule

    bool operator==(const OnboardingRuleOption&) const = default;
};

struct OnboardingSourceOption {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString id;
    QString name;

    bool operator==(const OnboardingSourceOption&) const = default;
};

// The outcome of a test switch, with the tested application's name ("" when
// nothing could be tested).
struct OnboardingTestResult {
    Q_GADGET
    Q_PROPERTY(bool success MEMBER success)
    Q_PROPERTY(QString name MEMBER name)
public:
    bool success = false;
    QString name;

    static OnboardingTestResult succeeded(QString name) { return {true, std::move(name)}; }
    static OnboardingTestResult failed(QString name) { return {false, std::move(name)}; }
    bool operator==(const OnboardingTestResult&) const = default;
};

// The state and logic of the first-run window: detected sources, proposed
// rules, the test switch, and the one call that stores the result.
class OnboardingModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString nativeID READ nativeID WRITE setNativeID NOTIFY nativeIDChanged)
    Q_PROPERTY(QString englishID READ englishID WRITE setEnglishID NOTIFY englishIDChanged)
    Q_PROPERTY(QList<orvane::OnboardingRuleOption> ruleOptions READ ruleOptions NOTIFY ruleOptionsChanged)
    Q_PROPERTY(QList<orvane::OnboardingSourceOption> sources READ sources NOTIFY sourcesChanged)
    Q_PROPERTY(bool hasNativeIME READ hasNativeIME NOTIFY hasNativeIMEChanged)
    Q_PROPERTY(bool isTesting READ isTesting NOTIFY isTestingChanged)
    Q_PROPERTY(QVariant testResult READ testResultValue NOTIFY testResultChanged)
    // Derived, recomputed on every read.
    Q_PROPERTY(bool hasEnoughSources READ hasEnoughSources NOTIFY sourcesStateChanged)
    Q_PROPERTY(bool nativeIsDetected READ nativeIsDetected NOTIFY sourcesStateChanged)
    Q_PROPERTY(bool englishIsDetected READ englishIsDetected NOTIFY sourcesStateChanged)
    Q_PROPERTY(int enabledRuleCount READ enabledRuleCount NOTIFY ruleOptionsChanged)
    Q_PROPERTY(QVariant testTarget READ testTargetValue NOTIFY ruleOptionsChanged)
    // The proposals as a list model: an edit keeps the list's scroll position.
    Q_PROPERTY(QAbstractItemModel* ruleOptionList READ ruleOptionList CONSTANT)
    // Whom the test switch will try: the test target's name, else the first
    // text editor of the platform's list.
    Q_PROPERTY(QString testAppName READ testAppName NOTIFY ruleOptionsChanged)
public:
    using RuleOption = OnboardingRuleOption;
    using SourceOption = OnboardingSourceOption;
    using TestResult = OnboardingTestResult;
    using TestCompletion = std::function<void(bool ok)>;

    // The applications the test switch prefers, in order.
    static const QStringList& preferredTestApps();

    struct Parts {
        RuleStore& store;
        InputSourceCatalog& catalog;
        Platform platform;
        const AppPresets& presets;
        AppNames& names;
    };

    explicit OnboardingModel(Parts parts, QObject* parent = nullptr);
    ~OnboardingModel() override;

    const QString& nativeID() const { return m_nativeID; }
    void setNativeID(const QString& id);
    const QString& englishID() const { return m_englishID; }
    void setEnglishID(const QString& id);
    const QList<RuleOption>& ruleOptions() const { return m_ruleOptions; }
    const QList<SourceOption>& sources() const { return m_sources; }
    bool hasNativeIME() const { return m_hasNativeIME; }
    bool isTesting() const { return m_isTesting; }
    const std::optional<TestResult>& testResult() const { return m_testResult; }
    QVariant testResultValue() const;
    const std::optional<QString>& detectedNativeID() const { return m_detectedNativeID; }
    const std::optional<QString>& detectedEnglishID() const { return m_detectedEnglishID; }

    bool hasEnoughSources() const;
    bool nativeIsDetected() const;
    bool englishIsDetected() const;
    int enabledRuleCount() const;
    std::optional<RuleOption> testTarget() const;
    QVariant testTargetValue() const;
    QAbstractItemModel* ruleOptionList() { return &m_ruleOptionList; }
    QString testAppName() const;

    // Set by the application delegate: runs the test switch for a bundle id
    // and calls the completion exactly once, from any thread.
    std::function<void(const QString& bundleID, TestCompletion completion)> testSwitch;

    Q_INVOKABLE void reloadSources(bool preservingCurrent);
    void rebuildOptions(const QList<RuleOption>& preserving);
    // What the window does whenever the application becomes active again:
    // pick up sources added meanwhile without losing the user's edits.
    Q_INVOKABLE void refreshSources();

    std::optional<QString> sourceName(const QString& id) const;
    Q_INVOKABLE QString sourceNameText(const QString& id) const;
    Q_INVOKABLE QString roleLabel(const QString& role) const;
    Q_INVOKABLE QString targetLabel(const QString& target) const;
    Q_INVOKABLE bool isKnownTarget(const QString& target) const;
    Q_INVOKABLE QString normalizedTarget(const QString& target) const;
    Q_INVOKABLE void setTarget(const QString& bundleID, const QString& target);
    Q_INVOKABLE void save();
    Q_INVOKABLE void runTest();
    Q_INVOKABLE void openKeyboardSettings();
    // The finish button's path when there are too few sources: nothing of
    // the proposals is stored, onboarding is only marked done.
    Q_INVOKABLE void markOnboardingDone();

signals:
    void nativeIDChanged();
    void englishIDChanged();
    void ruleOptionsChanged();
    void sourcesChanged();
    void hasNativeIMEChanged();
    void isTestingChanged();
    void testResultChanged();
    void sourcesStateChanged();

private:
    void finishTest(const QString& appName, bool ok);

    RuleStore& m_store;
    InputSourceCatalog& m_catalog;
    Platform m_platform;
    const AppPresets& m_presets;
    AppNames& m_names;

    QString m_nativeID;
    QString m_englishID;
    QList<RuleOption> m_ruleOptions;
    KeyedListModel m_ruleOptionList{RuleOption::staticMetaObject, "bundleID"};
    QList<SourceOption> m_sources;
    bool m_hasNativeIME = false;
    bool m_isTesting = false;
    std::optional<TestResult> m_testResult;
    std::optional<QString> m_detectedNativeID;
    std::optional<QString> m_detectedEnglishID;

    // Test completions hold this weakly and do nothing once the model is gone.
    std::shared_ptr<OnboardingModel*> m_self;
};

} // namespace orvane
