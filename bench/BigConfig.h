#pragma once

// The configuration of 10,000 rules the benchmarks work on: a quarter each
// English, native, French and a source that is gone; every hundredth
// application also excluded, every fiftieth remembering its last source,
// every tenth set by the presets; English as the global default.
#include "Core/AppConfig.h"
#include "Support/SimSources.h"

namespace orvane::bench {

constexpr int kRules = 10000;

inline QString bundle(int i)
{
    return QStringLiteral("org.example.application%1").arg(i, 5, 10, QLatin1Char('0'));
}

inline AppConfig bigConfig()
{
    AppConfig c;
    c.onboardingDone = true;
    c.sources = {{roles::english, test::US}, {roles::native, test::PINYIN}};
    const QString targets[] = {roles::english, roles::native, QStringLiteral("xkb:fr"), QStringLiteral("xkb:gone")};
    for (int i = 0; i < kRules; ++i) {
        c.rules.insert(bundle(i), targets[i % 4]);
        if (i % 100 == 0)
            c.excluded.append(bundle(i));
        if (i % 50 == 1) {
            c.lastMode.insert(bundle(i), true);
            c.lastSources.insert(bundle(i), test::US);
        }
        if (i % 10 == 2)
            c.presetApplied.insert(bundle(i), targets[i % 4]);
    }
    c.globalDefault = roles::english;
    return c;
}

} // namespace orvane::bench
