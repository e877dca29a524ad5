/*
 * Sets up the model side of the application for controller tests, without a delegate or real
 * windows. The constructor prepares the desktop; a test then calls start() with its configuration,
 * which builds the rule store and the coordinator. Switches made by that coordinator end up in
 * `history`, and log messages in `lines`.
 */
#pragma once

#include "Core/InstalledApps.h"
#include "Core/InputSourceCatalog.h"
#include "Core/Logger.h"
#include "Core/PresetStore.h"
#include "Core/RuleStore.h"
#include "Platform/Sim/SimPlatform.h"
#include "Platform/WorkQueue.h"
#include "Switching/LearningPolicy.h"
#include "Switching/SwitchCoordinator.h"
#include "Switching/SwitchHistory.h"
#include "UI/SettingsModel.h"

#include "Support/SimSources.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace orvane::test {

// The parts the menu and onboarding controllers work with, on a simulated
// desktop with an English layout, a Chinese input method, a chat
// application (rule: native) and Orvane itself running.
struct ControllerFixture : ::testing::Test {
    static inline const QString CHAT = QStringLiteral("org.example.Chat");
    static constexpr std::int32_t kOwnPid = 100;
    static constexpr std::int32_t kChatPid = 102;

    ControllerFixture()
    {
        sim.addSource(layout(US, QStringLiteral("English (US)")));
        sim.addSource(inputMethod(PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}));
        sim.setCurrentSource(US);
        sim.addRunningApp({QString::fromLatin1(kOwnBundleID), QStringLiteral("Orvane"), kOwnPid, {}, {}});
        sim.addRunningApp({CHAT, QStringLiteral("Chat"), kChatPid, {}, QStringLiteral("chat-icon")});
        // Cuts off everything up to the first closing bracket and the space after it, so "[time]
        // text" is kept as "text".
        logger.setObserver([this](const QString& line) { lines.append(line.mid(line.indexOf(u']') + 2)); });
    }

    void start(AppConfig config)
    {
        // The catalog has to know the desktop's sources before the store and the coordinator are
        // built on it.
        catalog.reload();
        store = std::make_unique<RuleStore>(catalog, logger, std::move(config));
        coordinator = std::make_unique<SwitchCoordinator>(catalog, *store, std::make_unique<TISEngine>(sim), logger,
                                                          sim.platform());
        coordinator->onSwitch = [this](const SwitchRecord& record) { history.append(record); };
    }

    // Made on first use and then shared. start() must have run before, because the store is
    // dereferenced here.
    SettingsModel& settingsModel()
    {
        if (!settings) {
            settings = std::make_unique<SettingsModel>(SettingsModel::Parts{
                *store, catalog, logger, sim.platform(), presets, names, queue, {}});
        }
        return *settings;
    }

    // Declaration order matters: members are destroyed in reverse, so the model, coordinator and
    // store go before the catalog, logger and desktop they were built with. `folder` precedes
    // `logger`, whose file lies inside it.
    sim::SimPlatform sim;
    QTemporaryDir folder;
    Logger logger{sim.clock(), folder.filePath(QStringLiteral("log.txt")), nullptr};
    QStringList lines;
    InputSourceCatalog catalog{sim, sim};
    AppPresets presets;
    AppNames names{sim, sim};
    LearningPolicy learning{2, 120};
    SwitchHistory history{20};
    InlineWorkQueue queue;
    std::unique_ptr<RuleStore> store;
    std::unique_ptr<SwitchCoordinator> coordinator;
    std::unique_ptr<SettingsModel> settings;
};

} // namespace orvane::test
