/*
 * Builds a started garden for the benchmarks, applying settings only when the ant count differs,
 * then ticks it forward.
 */
#include "bench_garden.h"

#include <string>

std::unique_ptr<TGarden> StartGarden(int32_t ants, int64_t ticks) {
    auto garden = std::make_unique<TGarden>();
    garden->Start();
    if (ants != static_cast<int32_t>(garden->World().Colony().Ants.size())) {
        garden->ApplySettings({std::to_string(ants), "0.2", "1"});
    }
    for (int64_t i = 0; i < ticks; ++i) {
        garden->Tick();
    }
    return garden;
}
