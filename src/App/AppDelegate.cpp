#include "App/AppDelegate.h"

#include "Activation/KerrowEngine.h"

namespace orvane {

AppDelegate::AppDelegate(Platform platform, Options options)
    : m_platform(platform)
    , m_options(std::move(options))
    , m_logger(std::make_unique<Logger>(platform.clock, m_options.logPath, m_options.echo))
    , m_self(std::make_shared<AppDelegate*>(this))
{
}

AppDelegate::~AppDelegate() = default;

InputSourceCatalog& AppDelegate::catalog()
{
    if (!m_catalog)
        m_catalog = std::make_unique<InputSourceCatalog>(m_platform.sources, m_platform.system);
    return *m_catalog;
}

RuleStore& AppDelegate::store()
{
    if (!m_store)
        m_store = std::make_unique<RuleStore>(catalog(), *m_logger, m_options.initialConfig);
    return *m_store;
}

SwitchCoordinator& AppDelegate::coordinator()
{
    if (!m_coordinator) {
        std::unique_ptr<SwitchEngine> engine = m_options.makeEngine
            ? m_options.makeEngine(m_platform)
            : std::make_unique<KerrowEngine>();
        m_coordinator = std::make_unique<SwitchCoordinator>(catalog(), store(), std::move(engine), *m_logger,
                                                            m_platform);
    }
    return *m_coordinator;
}

void AppDelegate::start()
{
    std::weak_ptr<AppDelegate*> weak = m_self;
    m_platform.workspace.addActivationHandler([weak](const ActivationNotice& notice) {
        if (const auto self = weak.lock())
            (*self)->appActivated(notice);
    });
    m_platform.sources.addSelectedSourceChangedHandler([weak] {
        if (const auto self = weak.lock())
            (*self)->selectedSourceChanged();
    });
    // The user added or removed layouts or input methods: rules must resolve
    // against what is enabled now.
    m_platform.sources.addSourcesChangedHandler([weak] {
        if (const auto self = weak.lock())
            (*self)->catalog().reload();
    });
}

void AppDelegate::appActivated(const ActivationNotice& notice)
{
    if (!notice.app || !notice.app->bundleID)
        return;
    const QString bundleID = *notice.app->bundleID;
    const std::optional<SourceInfo> current = catalog().current();
    m_logger->log(QStringLiteral("activate %1 [%2] current=%3")
                      .arg(notice.app->localizedName.value_or(QStringLiteral("?")), bundleID,
                           current ? current->id : QStringLiteral("?")));
    const std::optional<QString> own = m_platform.system.ownBundleID();
    if (own && *own == bundleID)
        return;
    m_lastActivationBundle = bundleID;
    m_lastActivationAt = m_platform.clock.now();
    coordinator().handleActivation(bundleID, notice.app->localizedName, own);
}

void AppDelegate::selectedSourceChanged()
{
    const std::optional<SourceInfo> current = catalog().current();
    if (!current)
        return;
    m_logger->log(QStringLiteral("sourceChanged -> %1").arg(current->id));
}

} // namespace orvane
