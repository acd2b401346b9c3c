// One tick (every ant's step, then the frame) of 2000 and 5000 ants, right after the start
// while the ants still crowd on the start word, and after they have spread over the field.

#include <benchmark/benchmark.h>

#include "bench_garden.h"
#include "colony/perception_stats.h"

namespace {

void BM_Tick(benchmark::State& state) {
    const auto garden = StartGarden(static_cast<int32_t>(state.range(0)), state.range(1));
    const TPerceptionStats before = garden->World().PerceptionStats();
    for (auto _ : state) {
        garden->Tick();
    }
    const TPerceptionStats& after = garden->World().PerceptionStats();
    const double calls = static_cast<double>(after.Calls - before.Calls);
    const double entries = static_cast<double>(after.Entries - before.Entries);
    state.counters["ticks_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["neighbours_per_step"] = calls > 0 ? entries / calls : 0.0;
}

// Clustered: ticks 200 to 400, when nearly every ant has ended its first rest and walks, still
// near the word. Dispersed: from tick 3000 on.
BENCHMARK(BM_Tick)
    ->ArgNames({"ants", "from_tick"})
    ->Args({2000, 200})
    ->Args({5000, 200})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)
    ->ArgNames({"ants", "from_tick"})
    ->Args({2000, 3000})
    ->Args({5000, 3000})
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

} // namespace
