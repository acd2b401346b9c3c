// Composing one frame of 2000 ants (the background put back where the last frame drew, and every
// object's drawing), and the limit of the same frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench_garden.h"
#include "runner/render_limit.h"

namespace {

void BM_Render(benchmark::State& state) {
    const auto garden = StartGarden(2000, state.range(0));
    TMap& map = garden->World().Map();
    for (auto _ : state) {
        map.Render();
        benchmark::ClobberMemory();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Render)->ArgName("at_tick")->Arg(1)->Arg(3000)->Iterations(2000)->Unit(
    benchmark::kMicrosecond);

// The limit of the same frame: the background put back under the ants' pixels and the pixels
// written, alone.
void BM_RenderLimit(benchmark::State& state) {
    const auto garden = StartGarden(2000, state.range(0));
    TMap& map = garden->World().Map();
    const std::vector<TPixelWrite> writes = AntPixelWrites(map);
    for (auto _ : state) {
        ComposeLimit(writes);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_RenderLimit)
    ->ArgName("at_tick")
    ->Arg(1)
    ->Arg(3000)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
