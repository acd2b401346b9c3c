#include "bench_garden.h"

#include <string>

#include "platform/random.h"

std::unique_ptr<THeadlessGarden> StartGarden(int32_t ants, int64_t ticks) {
    SetRandSeed(0);
    auto headless = std::make_unique<THeadlessGarden>();
    TGarden& garden = headless->Garden();
    if (ants != static_cast<int32_t>(garden.Colony.Ants.size())) {
        std::string count = std::to_string(ants);
        garden.ApplySettings(count, "0.2", "1");
    }
    for (int64_t i = 0; i < ticks; ++i) {
        garden.Tick();
    }
    return headless;
}
