#pragma once

#include "Core/InstalledApps.h"
#include "Core/InputSourceCatalog.h"
#include "Core/Logger.h"
#include "Core/PresetStore.h"
#include "Core/RuleStore.h"
#include "Platform/Sim/SimPlatform.h"
#include "Platform/WorkQueue.h"

#include "Support/SimSources.h"

#include <QMetaProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace orvane::test {

inline const QString CHAT = QStringLiteral("org.example.Chat");
inline const QString TERM = QStringLiteral("org.example.Term");
inline const QString BETA = QStringLiteral("org.example.Beta");
inline const QString EDITOR = QStringLiteral("org.gnome.TextEditor");
inline const QString OWN = QStringLiteral("org.orvane.Orvane");

// The presets the model tests use: a terminal that always wants English, a
// chat application that wants the native source for Chinese users, and an
// experimental application.
inline PresetStore testPresets()
{
    PresetStore presets;
    presets.version = 1;
    presets.english = {TERM, EDITOR};
    presets.native.insert(QStringLiteral("zh-Hans"), {CHAT});
    presets.tierB = {BETA};
    return presets;
}

// A simulated desktop with the shared parts every model needs, and the log
// lines (without their time stamps) that they write.
struct UIFixture : ::testing::Test {
    UIFixture()
    {
        logger.setObserver([this](const QString& line) { lines.append(line.mid(line.indexOf(u']') + 2)); });
    }

    // An English layout and a Chinese input method, English current.
    void addUsualSources()
    {
        sim.addSource(layout(US, QStringLiteral("English (US)")));
        sim.addSource(inputMethod(PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}));
        sim.setCurrentSource(US);
    }

    RunningApp runApp(const QString& bundleID, const QString& name,
                      ActivationPolicy policy = ActivationPolicy::Regular)
    {
        RunningApp app;
        app.bundleID = bundleID;
        app.localizedName = name;
        app.pid = m_nextPid++;
        app.activationPolicy = policy;
        sim.addRunningApp(app);
        return app;
    }

    RuleStore& makeStore(AppConfig config = AppConfig())
    {
        catalog.reload();
        store = std::make_unique<RuleStore>(catalog, logger, std::move(config));
        return *store;
    }

    // Every property a view binds to must tell it when to redraw (or never
    // change).
    static void expectEveryPropertyNotifies(const QObject& object)
    {
        const QMetaObject* meta = object.metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            EXPECT_TRUE(property.hasNotifySignal() || property.isConstant()) << property.name();
            EXPECT_TRUE(property.isReadable()) << property.name();
        }
    }

    sim::SimPlatform sim;
    QTemporaryDir folder;
    Logger logger{sim.clock(), folder.filePath(QStringLiteral("log.txt")), nullptr};
    QStringList lines;
    InputSourceCatalog catalog{sim, sim};
    AppPresets presets{testPresets()};
    AppNames names{sim, sim};
    std::unique_ptr<RuleStore> store;

private:
    std::int32_t m_nextPid = 200;
};

} // namespace orvane::test
