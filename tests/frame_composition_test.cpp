#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "app/garden.h"
#include "support/program_start.h"
#include "support/surfaces.h"

namespace {

// Render puts the background back only where the last frame's objects drew, then draws every
// object. The frame must be the one a full composition gives, bit for bit, after every tick and
// after every tool action: objects come and go (removed, used up), move, change their drawing
// (a crumb), and the colony grows and shrinks.
class FrameCompositionTest : public ProgramStartTest {
protected:
    /// The frame as the last composition left it, against one composed from a whole copy of the
    /// background.
    void ExpectFullComposition(const std::string& when) {
        TMap& map = garden.World().Map();
        const TMap& view = map;
        const auto composed = CopyOf(view.Frame());
        map.Frame(); // handed out for writing: the next composition copies the background whole
        map.Render();
        ASSERT_EQ(FirstDifference(*composed, view.Frame()), "") << when;
    }

    TGarden garden;
};

TEST_F(FrameCompositionTest, EveryFrameEqualsAFullCompositionThroughRandomActions) {
    garden.Start(TWorldStart{.Sprites = Sprites()});
    std::mt19937 generator(4711u);
    auto pick = [&generator](int32_t low, int32_t high) {
        return low + static_cast<int32_t>(generator() % static_cast<uint32_t>(high - low + 1));
    };
    // Food and nests first, so that ants carry crumbs and food is used up along the way.
    for (const auto& [x, y, tool] :
         {std::tuple{240, 200, TTool::Food}, std::tuple{330, 290, TTool::Food},
          std::tuple{180, 260, TTool::Nest}, std::tuple{470, 260, TTool::Nest}}) {
        garden.Press(x, y, tool);
    }
    garden.World().Map().Render();
    ExpectFullComposition("the scenery set");
    for (int32_t tick = 1; tick <= 1500; ++tick) {
        garden.Tick();
        ExpectFullComposition("tick " + std::to_string(tick));
        if (tick % 7 != 0) {
            continue;
        }
        const int32_t roll = pick(0, 9);
        if (roll < 8) {
            const int32_t x = pick(15, 625);
            const int32_t y = pick(15, 455);
            const int32_t tool = pick(0, 4);
            garden.Press(x, y, static_cast<TTool>(tool));
            garden.World().Map().Render(); // as a paused window shows an action at once
            ExpectFullComposition("press " + std::to_string(x) + " " + std::to_string(y) +
                                  " tool " + std::to_string(tool) + " after tick " +
                                  std::to_string(tick));
        } else {
            const std::string count = std::to_string(pick(50, 3000));
            garden.ApplySettings({count, "0.3", "2"});
            garden.World().Map().Render();
            ExpectFullComposition("apply " + count + " after tick " + std::to_string(tick));
        }
    }
}

} // namespace
