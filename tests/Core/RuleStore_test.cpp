/*
 * Checks how a RuleStore turns an app's configuration into the input source to select. Both tests
 * run on a simulated machine, whose sources reach the store through an InputSourceCatalog. The
 * first walks a table of configurations, comparing the full decision from effectiveTargetID with
 * the rule-only answer from targetID. The second goes the other way, from a source id back to the
 * role configured for it.
 */
#include "Core/RuleStore.h"
#include "Platform/Sim/SimPlatform.h"

#include "Support/SimSources.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::sim;
using namespace orvane::test;

namespace {

const QString APP = QStringLiteral("org.example.App");
const QString GONE = QStringLiteral("xkb:de");

// Two ASCII layouts and one input method; GONE is named by configurations
// but not enabled.
struct Machine {
    // The catalog is built from this object, so a Machine is declared before the catalog and
    // outlives it.
    SimPlatform sim;
    Machine()
    {
        sim.addSource(layout(US, QStringLiteral("English (US)")));
        sim.addSource(layout(QStringLiteral("xkb:fr"), QStringLiteral("French"), {QStringLiteral("fr")}));
        sim.addSource(inputMethod(PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}));
        // zh-Hans-CN matches the zh-Hans of the input method, and the cases below expect
        // roles::native to detect PINYIN without any configured source.
        sim.setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
    }
};

} // namespace

TEST(RuleStore, EffectiveTargetOrder)
{
    struct Case {
        const char* what;
        std::function<void(AppConfig&)> setUp;
        // Expected effectiveTargetID: exclusion first, then the remembered source, the rule and
        // the global default; nullopt means no source is chosen.
        std::optional<QString> effective;
        // Expected targetID, which looks at the app's rule alone: exclusion, remember-last and the
        // default leave it unchanged.
        std::optional<QString> single;
    };
    const Case cases[] = {
        {"nothing configured", [](AppConfig&) {}, std::nullopt, std::nullopt},
        {"excluded wins over rule, remember-last and default",
         [](AppConfig& c) {
             c.rules[APP] = QStringLiteral("xkb:fr");
             c.lastMode[APP] = true;
             c.lastSources[APP] = US;
             c.globalDefault = roles::native;
             // Every other setting is filled in too, so nullopt can only come from the exclusion,
             // while targetID still reports the rule's xkb:fr.
             c.excluded = {APP};
         },
         std::nullopt, QStringLiteral("xkb:fr")},
        {"remember-last beats the rule",
         [](AppConfig& c) {
             c.rules[APP] = QStringLiteral("xkb:fr");
             c.lastMode[APP] = true;
             c.lastSources[APP] = US;
         },
         US, QStringLiteral("xkb:fr")},
        {"remember-last without a remembered source falls to the rule",
         [](AppConfig& c) {
             c.rules[APP] = QStringLiteral("xkb:fr");
             c.lastMode[APP] = true;
         },
         QStringLiteral("xkb:fr"), QStringLiteral("xkb:fr")},
        {"remembered source disabled falls through to the default",
         [](AppConfig& c) {
             c.lastMode[APP] = true;
             // With no rule to catch the fall, the english default decides and is detected as US;
             // targetID stays empty because it never consults the default.
             c.lastSources[APP] = GONE;
             c.globalDefault = roles::english;
         },
         US, std::nullopt},
        {"lastMode false behaves as off",
         [](AppConfig& c) {
             // The remembered US is present but must be ignored, so the native rule gives PINYIN.
             c.lastMode[APP] = false;
             c.lastSources[APP] = US;
             c.rules[APP] = roles::native;
         },
         PINYIN, PINYIN},
        {"rule naming a disabled source falls to the default",
         [](AppConfig& c) {
             c.rules[APP] = GONE;
             c.globalDefault = QStringLiteral("xkb:fr");
         },
         QStringLiteral("xkb:fr"), std::nullopt},
        {"default native without a rule", [](AppConfig& c) { c.globalDefault = roles::native; }, PINYIN, std::nullopt},
        {"default that resolves to nothing", [](AppConfig& c) { c.globalDefault = GONE; }, std::nullopt, std::nullopt},
        {"configured role source wins over detection",
         [](AppConfig& c) {
             c.sources[roles::english] = QStringLiteral("xkb:fr");
             c.rules[APP] = roles::english;
         },
         QStringLiteral("xkb:fr"), QStringLiteral("xkb:fr")},
        {"configured role source disabled: detection",
         [](AppConfig& c) {
             // An english role whose configured source is not enabled falls back to detection,
             // hence US rather than nothing.
             c.sources[roles::english] = GONE;
             c.rules[APP] = roles::english;
         },
         US, US},
        {"legacy role with a disabled source resolves to nothing",
         [](AppConfig& c) {
             // Unlike english above, this role has no detection to fall back on, so both answers
             // are empty.
             c.sources[roles::legacyChinese] = GONE;
             c.rules[APP] = roles::legacyChinese;
         },
         std::nullopt, std::nullopt},
        {"legacy role with an enabled source",
         [](AppConfig& c) {
             c.sources[roles::legacyChinese] = PINYIN;
             c.rules[APP] = roles::legacyChinese;
         },
         PINYIN, PINYIN},
        {"a role name beats a source id of the same text",
         [](AppConfig& c) {
             // US is here both an enabled source and a key in sources. The key is looked up first,
             // so the rule yields xkb:fr.
             c.sources[US] = QStringLiteral("xkb:fr");
             c.rules[APP] = US;
         },
         QStringLiteral("xkb:fr"), QStringLiteral("xkb:fr")},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh machine, catalog and config, so no setting leaks into the next
        // one.
        Machine m;
        InputSourceCatalog catalog(m.sim, m.sim);
        sim::SimClock clock;
        Logger logger(clock, QStringLiteral("/dev/null"), nullptr);
        AppConfig config;
        // Runs before the store is built, since the store receives the config in its constructor.
        c.setUp(config);
        RuleStore store(catalog, logger, config);
        EXPECT_EQ(store.effectiveTargetID(APP), c.effective) << c.what;
        EXPECT_EQ(store.targetID(APP), c.single) << c.what;
    }
}

TEST(RuleStore, NormalizedTargetAndGlobalDefault)
{
    Machine m;
    InputSourceCatalog catalog(m.sim, m.sim);
    sim::SimClock clock;
    Logger logger(clock, QStringLiteral("/dev/null"), nullptr);
    AppConfig config;
    config.sources[roles::native] = PINYIN;
    config.sources[roles::english] = US;
    RuleStore store(catalog, logger, config);
    EXPECT_EQ(store.normalizedTarget(PINYIN), roles::native);
    EXPECT_EQ(store.normalizedTarget(US), roles::english);
    // No role is configured with xkb:fr, so the id comes back unchanged, as does a target that
    // already is a role name.
    EXPECT_EQ(store.normalizedTarget(QStringLiteral("xkb:fr")), QStringLiteral("xkb:fr"));
    EXPECT_EQ(store.normalizedTarget(roles::native), roles::native);
    EXPECT_FALSE(store.resolvedGlobalDefaultID());
    EXPECT_FALSE(store.isExcluded(APP));

    AppConfig both;
    // One source serves both roles, so only the order of the checks decides which name is
    // returned.
    both.sources[roles::native] = US;
    both.sources[roles::english] = US;
    RuleStore twice(catalog, logger, both);
    EXPECT_EQ(twice.normalizedTarget(US), roles::english) << "english is tested first";
}
