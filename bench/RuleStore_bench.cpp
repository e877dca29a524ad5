// The rule store with 10,000 rules: load (read, decode, check), save (the
// previous file linked as the backup, the new one written, synced and renamed
// over it, the folder synced) and effectiveTargetID.
//   build/release/bench/rulestore_bench
// The files go to the system's temporary folder ($TMPDIR), which should be
// on the same kind of disk as ~/.config for the save figures to mean much.
#include "Core/InstalledApps.h"
#include "Core/RuleStore.h"
#include "Platform/Sim/SimPlatform.h"

#include "BigConfig.h"
#include "Support/SimSources.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace orvane;
using namespace orvane::bench;

namespace {

struct Machine {
    Machine()
    {
        sim.addSource(test::layout(test::US, QStringLiteral("English (US)")));
        sim.addSource(test::layout(QStringLiteral("xkb:fr"), QStringLiteral("French"), {QStringLiteral("fr")}));
        sim.addSource(test::inputMethod(test::PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}));
        catalog.reload();
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bigConfig().encode());
    }

    sim::SimPlatform sim;
    InputSourceCatalog catalog{sim, sim};
    Logger logger{sim.clock(), QStringLiteral("/dev/null"), nullptr};
    AppPresets presets;
    AppNames names{sim, sim};
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("config.json"));
};

void load(benchmark::State& state)
{
    Machine m;
    for (auto _ : state) {
        RuleStore store(m.path, m.catalog, m.logger, m.presets, m.names);
        benchmark::DoNotOptimize(store.config().rules.size());
    }
    state.counters["bytes"] = static_cast<double>(QFile(m.path).size());
}

void save(benchmark::State& state)
{
    Machine m;
    RuleStore store(m.path, m.catalog, m.logger, m.presets, m.names);
    bool on = false;
    for (auto _ : state) {
        store.setEnabled(on);
        on = !on;
    }
}

void effectiveTargetID(benchmark::State& state)
{
    Machine m;
    RuleStore store(m.path, m.catalog, m.logger, m.presets, m.names);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, kRules + kRules / 10); // some without a rule
    QStringList ids;
    for (int i = 0; i < 4096; ++i)
        ids.append(bundle(pick(random)));
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.effectiveTargetID(ids[next]));
        next = (next + 1) & 4095;
    }
}

} // namespace

BENCHMARK(load)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(save)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(effectiveTargetID)->Unit(benchmark::kNanosecond)->Repetitions(10)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
