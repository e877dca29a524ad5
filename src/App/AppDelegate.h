#pragma once

#include "Core/AppConfig.h"
#include "Core/InputSourceCatalog.h"
#include "Core/Logger.h"
#include "Core/RuleStore.h"
#include "Platform/Platform.h"
#include "Switching/SwitchCoordinator.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace orvane {

// The single owner and wiring point. The catalog, the store and the
// coordinator are built on first use and live until the process ends.
class AppDelegate : NonCopyable {
public:
    struct Options {
        // The log file; empty means the default location.
        QString logPath;
        // Where lines are echoed (null: nowhere).
        std::FILE* echo = stdout;
        // The configuration the in-memory store starts from.
        AppConfig initialConfig;
        // Builds the engine the coordinator selects with; by default
        // KerrowEngine, through the text-services port of the key-focus
        // process.
        std::function<std::unique_ptr<SwitchEngine>(Platform)> makeEngine;
    };

    AppDelegate(Platform platform, Options options);
    ~AppDelegate();

    // Registers for activations and source changes.
    void start();

    Logger& logger() { return *m_logger; }
    InputSourceCatalog& catalog();
    RuleStore& store();
    SwitchCoordinator& coordinator();
    Platform platform() const { return m_platform; }

    void appActivated(const ActivationNotice& notice);
    void selectedSourceChanged();

    const std::optional<QString>& lastActivationBundle() const { return m_lastActivationBundle; }
    QDateTime lastActivationAt() const { return m_lastActivationAt; }

private:
    Platform m_platform;
    Options m_options;
    std::unique_ptr<Logger> m_logger;
    std::unique_ptr<InputSourceCatalog> m_catalog;
    std::unique_ptr<RuleStore> m_store;
    std::unique_ptr<SwitchCoordinator> m_coordinator;
    std::optional<QString> m_lastActivationBundle;
    QDateTime m_lastActivationAt = distantPast();
    // Platform callbacks hold this weakly and do nothing once it is gone.
    std::shared_ptr<AppDelegate*> m_self;
};

} // namespace orvane
