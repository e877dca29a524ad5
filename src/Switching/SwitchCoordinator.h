#pragma once

#include "Core/InputSourceCatalog.h"
#include "Core/Logger.h"
#include "Core/RuleStore.h"
#include "Platform/Platform.h"
#include "Switching/SwitchEngine.h"
#include "Switching/SwitchRecord.h"

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// Decides on every activation which source to select, selects it, verifies it
// by reading it back, and repairs a failed switch once 0.3 s later.
class SwitchCoordinator : NonCopyable {
public:
    static constexpr double kRepairDelay = 0.3;

    SwitchCoordinator(InputSourceCatalog& catalog, RuleStore& store, std::unique_ptr<SwitchEngine> engine,
                      Logger& logger, Platform platform);
    ~SwitchCoordinator();

    void handleActivation(const QString& bundleID, const std::optional<QString>& appName,
                          const std::optional<QString>& ownBundleID);
    bool isExpectedChange(const QString& bundleID, const QString& sourceID, double within) const;

    std::function<void(const SwitchRecord&)> onSwitch;

    std::uint64_t generation() const { return m_generation; }
    const std::optional<QString>& lastBundle() const { return m_lastBundle; }
    const std::optional<QString>& lastTarget() const { return m_lastTarget; }
    QDateTime lastAt() const { return m_lastAt; }

private:
    void repair(std::uint64_t generation, const QString& bundleID, const QString& target, const QString& appName);
    QString currentID() const;

    InputSourceCatalog& m_catalog;
    RuleStore& m_store;
    std::unique_ptr<SwitchEngine> m_engine;
    Logger& m_logger;
    Platform m_platform;

    std::uint64_t m_generation = 0;
    std::optional<QString> m_lastBundle;
    std::optional<QString> m_lastTarget;
    QDateTime m_lastAt = distantPast();
    // Delayed repairs hold this weakly and do nothing once it is gone.
    std::shared_ptr<SwitchCoordinator*> m_self;
};

} // namespace orvane
