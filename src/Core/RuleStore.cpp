#include "Core/RuleStore.h"

namespace orvane {

RuleStore::RuleStore(InputSourceCatalog& catalog, Logger& logger, AppConfig initial)
    : m_catalog(catalog)
    , m_logger(logger)
    , m_config(std::move(initial))
{
}

std::optional<QString> RuleStore::resolveTarget(const QString& target) const
{
    const auto detected = [this](const QString& role) -> std::optional<QString> {
        const std::optional<SourceInfo> source
            = role == roles::english ? m_catalog.detectEnglish() : m_catalog.detectNative();
        if (!source)
            return std::nullopt;
        return source->id;
    };

    const auto configured = m_config.sources.constFind(target);
    if (configured != m_config.sources.constEnd()) {
        if (m_catalog.find(*configured))
            return *configured;
        // The role's source was removed or disabled: fall back to detection,
        // which legacy role names do not have.
        if (target == roles::english || target == roles::native)
            return detected(target);
        return std::nullopt;
    }
    if (target == roles::english || target == roles::native)
        return detected(target);
    if (m_catalog.find(target))
        return target;
    return std::nullopt;
}

std::optional<QString> RuleStore::effectiveTargetID(const QString& bundleID) const
{
    if (isExcluded(bundleID))
        return std::nullopt;
    if (m_config.lastMode.value(bundleID, false)) {
        const auto last = m_config.lastSources.constFind(bundleID);
        if (last != m_config.lastSources.constEnd() && m_catalog.find(*last))
            return *last;
    }
    const auto rule = m_config.rules.constFind(bundleID);
    if (rule != m_config.rules.constEnd()) {
        if (auto id = resolveTarget(*rule))
            return id;
    }
    return resolvedGlobalDefaultID();
}

std::optional<QString> RuleStore::targetID(const QString& bundleID) const
{
    const auto rule = m_config.rules.constFind(bundleID);
    if (rule == m_config.rules.constEnd())
        return std::nullopt;
    return resolveTarget(*rule);
}

std::optional<QString> RuleStore::resolvedGlobalDefaultID() const
{
    if (m_config.globalDefault.isEmpty())
        return std::nullopt;
    return resolveTarget(m_config.globalDefault);
}

bool RuleStore::isExcluded(const QString& bundleID) const
{
    return m_config.excluded.contains(bundleID);
}

QString RuleStore::normalizedTarget(const QString& target) const
{
    const auto english = m_config.sources.constFind(roles::english);
    if (english != m_config.sources.constEnd() && *english == target)
        return roles::english;
    const auto native = m_config.sources.constFind(roles::native);
    if (native != m_config.sources.constEnd() && *native == target)
        return roles::native;
    return target;
}

} // namespace orvane
