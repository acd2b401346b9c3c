// The colony at work over many ticks: ants fetch food and deliver it, and stay sound at a stone.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/garden.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "colony/hormiguita.h"
#include "runner/runner.h"
#include "support/dump_lines.h"
#include "support/invariants.h"

namespace {

/// The radius of the one food source in a dump.
float FoodAmount(const std::vector<TLine>& dump) {
    const std::vector<TLine> food = LinesOf(dump, "food");
    return food.size() == 1 ? FloatField(food[0].at(4)) : 0.0f;
}

TEST(ColonyAtWork, AntsCarryFoodFromTheSourceToTheNestAndDeliver) {
    constexpr uint64_t TickLimit = 1500;
    TGarden garden;
    garden.Start();
    RunCommands(garden, ParseScenario("press 320 130 food\npress 320 310 nest\n"));
    const float amount = FoodAmount(SplitDump(FormatState(garden.World())));

    std::map<TAntId, TAntMode> modes;
    uint64_t firstCarrying = 0;
    uint64_t firstDelivery = 0;
    while (firstDelivery == 0 && garden.World().TickCount() < TickLimit) {
        garden.Tick();
        for (const auto& ant : garden.World().Colony().Ants) {
            if (firstCarrying == 0 && ant->Mode == TAntMode::Homeward &&
                ant->State != TAntState::Loading) {
                firstCarrying = garden.World().TickCount();
            }
            TAntMode& mode = modes.try_emplace(ant->Id, ant->Mode).first->second;
            if (mode == TAntMode::Homeward && ant->Mode == TAntMode::Outward) {
                firstDelivery = garden.World().TickCount();
            }
            mode = ant->Mode;
        }
    }
    std::printf("first carrying ant after %llu ticks, first delivery after %llu ticks\n",
                static_cast<unsigned long long>(firstCarrying),
                static_cast<unsigned long long>(firstDelivery));
    ASSERT_GT(firstDelivery, 0u) << "no delivery within " << TickLimit << " ticks";

    const std::vector<TLine> lines = SplitDump(FormatState(garden.World()));
    size_t carrying = 0;
    for (const TLine& ant : LinesOf(lines, "ant")) {
        carrying += ant[7] == "1" && ant[6] != "2" ? 1 : 0;
    }
    EXPECT_GT(carrying, 0u);
    EXPECT_LT(FoodAmount(lines), amount);
}

// Ants on the row of a scare turn along the axis, straight at a stone on that row; a randomness
// between about 1e-45 and 1e-37 then turns them by subnormal angles. That once made a heading
// infinite at the stone and the frame was written far outside its pixels; now every heading
// stays finite and every ant inside the field.
TEST(ColonyAtWork, ATinyRandomnessAtAStoneKeepsEveryAntSound) {
    for (const char* randomness : {"1e-39", "-1e-45", "1e-38"}) {
        SCOPED_TRACE(randomness);
        TGarden garden;
        garden.Start();
        RunCommands(garden, ParseScenario("apply \"2000\" \"" + std::string(randomness) +
                                          "\" \"1\"\npress 300 269 obstacle\n"
                                          "press 345 269 scare\n"));
        for (int tick = 0; tick < 400; tick += 20) {
            RunCommands(garden, ParseScenario("tick 20"));
            const std::vector<std::string> broken = CheckInvariants(garden.World());
            ASSERT_TRUE(broken.empty()) << "tick " << tick + 20 << ": " << broken.front();
        }
    }
}

} // namespace
