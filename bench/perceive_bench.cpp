// One ant's perception (the neighbourhood query and the reaction to every entry), ant after ant
// in array order, and the time it takes per neighbour-list entry.

#include <benchmark/benchmark.h>

#include "bench_garden.h"
#include "colony/perception_stats.h"

namespace {

void BM_Perceive(benchmark::State& state) {
    const auto garden = StartGarden(static_cast<int32_t>(state.range(0)), state.range(1));
    TWorld& world = garden->World();
    auto& ants = world.Colony().Ants;
    size_t next = 0;
    const uint64_t before = world.PerceptionStats().Entries;
    for (auto _ : state) {
        ants[next]->Perceive(world.StepContext());
        next = next + 1 == ants.size() ? 0 : next + 1;
    }
    const auto entries = static_cast<double>(world.PerceptionStats().Entries - before);
    state.counters["neighbours_per_call"] = entries / static_cast<double>(state.iterations());
    state.counters["seconds_per_neighbour"] =
        benchmark::Counter(entries, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Perceive)
    ->ArgNames({"ants", "at_tick"})
    ->Args({2000, 200})
    ->Args({2000, 3000})
    ->Args({5000, 200})
    ->Args({5000, 3000})
    ->Iterations(100000)
    ->Unit(benchmark::kNanosecond);

} // namespace
