#pragma once

#include "Core/InstalledApps.h"
#include "Core/RuleStore.h"
#include "Platform/Sim/SimPlatform.h"

#include "Support/ConfigFolder.h"
#include "Support/SimSources.h"

#include <memory>

namespace orvane::test {

// A simulated machine with an English layout and a Chinese input method,
// small presets, and a configuration folder: everything a file-backed
// RuleStore needs. Log lines are collected without their time stamps.
struct StoreMachine {
    StoreMachine()
    {
        sim.setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
        sim.addSource(layout(US, QStringLiteral("English (US)")));
        sim.addSource(inputMethod(PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}));
        catalog.reload();
        logger.setObserver([this](const QString& line) { lines.append(line.mid(15)); });
    }

    static PresetStore smallPresets()
    {
        PresetStore p;
        p.version = 2;
        p.english = {QStringLiteral("org.gnome.Terminal"), QStringLiteral("code")};
        p.native = {{QStringLiteral("zh-Hans"), {QStringLiteral("org.telegram.desktop"), QStringLiteral("wechat"), QStringLiteral("qq")}},
                    {QStringLiteral("ja"), {QStringLiteral("jp.only")}}};
        // Older presets gave QQ the English source.
        p.legacyRoles = {{QStringLiteral("qq"), QStringLiteral("english")}};
        return p;
    }

    void install(const QString& bundleID)
    {
        sim.addInstalledApp(bundleID, bundleID, QStringLiteral("/usr/share/applications/%1.desktop").arg(bundleID));
    }

    RuleStore& open()
    {
        store.reset();
        store = std::make_unique<RuleStore>(files.primary, catalog, logger, presets, names);
        return *store;
    }

    sim::SimPlatform sim;
    InputSourceCatalog catalog{sim, sim};
    Logger logger{sim.clock(), QStringLiteral("/dev/null"), nullptr};
    AppPresets presets{smallPresets()};
    AppNames names{sim, sim};
    ConfigFolder files;
    QStringList lines;
    std::unique_ptr<RuleStore> store;
};

} // namespace orvane::test
