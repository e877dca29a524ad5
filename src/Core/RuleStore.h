#pragma once

#include "Core/AppConfig.h"
#include "Core/InputSourceCatalog.h"
#include "Core/Logger.h"
#include "Platform/NonCopyable.h"

#include <optional>

namespace orvane {

// Owns the one AppConfig and answers which source an application should get.
// Main thread only.
class RuleStore : NonCopyable {
public:
    // An in-memory store over `initial`; nothing is read from or written to disk.
    RuleStore(InputSourceCatalog& catalog, Logger& logger, AppConfig initial = AppConfig());

    const AppConfig& config() const { return m_config; }

    // Resolution: every answer is the id of a source the catalog holds now, or nothing.
    std::optional<QString> resolveTarget(const QString& target) const;
    std::optional<QString> effectiveTargetID(const QString& bundleID) const;
    std::optional<QString> targetID(const QString& bundleID) const;
    std::optional<QString> resolvedGlobalDefaultID() const;
    bool isExcluded(const QString& bundleID) const;
    QString normalizedTarget(const QString& target) const;

    InputSourceCatalog& catalog() const { return m_catalog; }
    Logger& logger() const { return m_logger; }

private:
    InputSourceCatalog& m_catalog;
    Logger& m_logger;
    AppConfig m_config;
};

} // namespace orvane
