// The neighbourhood query of a walking step: CollectAround with the search radius 2 for every ant
// in turn, into a list that is emptied and reused as Perceive does.

#include <benchmark/benchmark.h>

#include "bench_garden.h"

namespace {

void BM_CollectAround(benchmark::State& state) {
    const auto garden = StartGarden(static_cast<int32_t>(state.range(0)), state.range(1));
    const TWorld& world = garden->World();
    const TMap& map = world.Map();
    const auto& ants = world.Colony().Ants;
    TObjectList list;
    size_t next = 0;
    size_t entries = 0;
    for (auto _ : state) {
        list.clear();
        map.CollectAround(*ants[next], world.Settings().SearchRadius, list);
        entries += list.size();
        benchmark::DoNotOptimize(list.data());
        next = next + 1 == ants.size() ? 0 : next + 1;
    }
    state.counters["entries_per_call"] =
        static_cast<double>(entries) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_CollectAround)
    ->ArgNames({"ants", "at_tick"})
    ->Args({2000, 200})
    ->Args({2000, 3000})
    ->Args({5000, 200})
    ->Iterations(200000)
    ->Unit(benchmark::kNanosecond);

} // namespace
