// What the statistics window adds to the window's ticks: the trail map's look at the ants after
// each tick, and the stats row of a sample (every 100th tick), in a colony at work.

#include <benchmark/benchmark.h>

#include <string>

#include "app/scenario.h"
#include "app/stats_table.h"
#include "app/trail_map.h"
#include "bench_garden.h"
#include "runner/runner.h"

namespace {

/// 2000 ants foraging between two sources and two nests for 3000 ticks.
std::unique_ptr<TGarden> ForagingGarden() {
    auto garden = StartGarden(2000, 0);
    RunCommands(*garden, ParseScenario("press 300 230 food\npress 420 220 food\n"
                                       "press 200 230 nest\npress 360 250 nest\ntick 3000\n"));
    return garden;
}

// One call after a tick; every second one counts the ants with a crumb.
void BM_TrailMapAfterTick(benchmark::State& state) {
    const auto garden = ForagingGarden();
    TWorld& world = garden->World();
    TTrailMap trails(world.Map().Background().Width(), world.Map().Background().Height());
    uint64_t tick = world.TickCount();
    for (auto _ : state) {
        world.SetTickCount(++tick);
        trails.AfterTick(world);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_TrailMapAfterTick)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_StatsRow(benchmark::State& state) {
    const auto garden = ForagingGarden();
    for (auto _ : state) {
        std::string row = StatsRow(garden->World());
        benchmark::DoNotOptimize(row);
    }
}

BENCHMARK(BM_StatsRow)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
