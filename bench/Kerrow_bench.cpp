// One successful selection through the simulated desktop's text-services
// port: key-focus lookup, flattening, encoding the request, sending it, the
// port decoding it and selecting, decoding the reply, the focus re-check and
// the read-back.
#include "Activation/KerrowEngine.h"
#include "Activation/KerrowInternal.h"
#include "Platform/Sim/SimPlatform.h"
#include "Support/SimSources.h"

#include <benchmark/benchmark.h>

using namespace orvane;

static void BM_KerrowSelectThroughSimPort(benchmark::State& state)
{
    sim::SimPlatform sim;
    sim.addSource(test::layout(test::US, QStringLiteral("English (US)")));
    sim.addSource(test::inputMethod(test::PINYIN, QStringLiteral("Pinyin"), {QStringLiteral("zh-Hans")}));
    sim.setCurrentSource(test::US);
    sim.addRunningApp({QStringLiteral("org.example.Chat"), QStringLiteral("Chat"), 102, {}, {}});
    sim.setFrontmost(102);
    sim.installTextServices();

    const SourceRef target = sim.sourceWithID(test::PINYIN);
    const KerrowSelectionOptions options = KerrowEngine::options();
    for (auto _ : state) {
        const KerrowSelectionResult result = KerrowSelectInputSourceWithOptions(KerrowSourceRef(target.get()), &options);
        if (result.status != kKerrowSuccess || result.attempts != 1) {
            state.SkipWithError("the selection did not succeed at once");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_KerrowSelectThroughSimPort)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
