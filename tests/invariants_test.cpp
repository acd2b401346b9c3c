#include "support/invariants.h"
#include "support/program_start.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "colony/settings.h"
#include "platform/random.h"
#include "world/sprites.h"

namespace {

// A small intact world: three ants and one of each scenery object on the stored background.
// Members go in reverse order: the ants first, then the scenery, then the map.
struct TWorld {
    TWorld() {
        map.LoadBackground();
        AddAnt(100.0f, 100.0f);
        AddAnt(300.5f, 200.25f);
        AddAnt(600.0f, 440.0f);
        obstacle = &Put(scenery.Create<TObstaculo>(), 200.0f, 300.0f);
        food = &Put(scenery.Create<TComida>(), 400.0f, 300.0f);
        nest = &Put(scenery.Create<TCueva>(), 500.0f, 100.0f);
    }

    THormiguita& AddAnt(float x, float y) {
        colony.Ants.push_back(std::make_unique<THormiguita>(map, scenery, colony.NextId++));
        colony.Ants.back()->SetPosition(x, y);
        return *colony.Ants.back();
    }

    template <class T> T& Put(T& object, float x, float y) {
        object.SetPosition(x, y);
        map.Place(object, x, y);
        return object;
    }

    THormiguita& Ant(size_t entry) { return *colony.Ants[entry]; }

    std::vector<std::string> Check() const { return CheckInvariants(map, colony, scenery); }

    TMap map{51, 38};
    TSceneryStore scenery;
    TColony colony;
    TObstaculo* obstacle = nullptr;
    TComida* food = nullptr;
    TCueva* nest = nullptr;
    std::unique_ptr<THormiguita> stray; ///< an ant outside the array, for one case
    std::unique_ptr<TComida> strayFood; ///< scenery outside the store, for one case
};

class InvariantsTest : public ProgramStartTest {};

/// Whether one of the messages contains the text.
bool Mentions(const std::vector<std::string>& messages, const std::string& text) {
    for (const std::string& message : messages) {
        if (message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string Joined(const std::vector<std::string>& messages) {
    std::string all;
    for (const std::string& message : messages) {
        all += "\n  " + message;
    }
    return all;
}

TEST_F(InvariantsTest, AnIntactWorldKeepsEveryRule) {
    TWorld world;
    const std::vector<std::string> messages = world.Check();
    EXPECT_TRUE(messages.empty()) << Joined(messages);
}

TEST_F(InvariantsTest, AHeadingThatDriftedWithinTheToleranceIsKept) {
    TWorld world;
    const auto drift = static_cast<float>(DirectionLengthTolerance / 2.0);
    world.Ant(0).Direction = MakeVector(1.0f + drift, 0.0f, 0.0f);
    world.Ant(1).Direction = MakeVector(0.0f, -(1.0f - drift), 0.0f);
    const std::vector<std::string> messages = world.Check();
    EXPECT_TRUE(messages.empty()) << Joined(messages);
}

struct TBreakCase {
    std::string Name;
    std::function<void(TWorld&)> Break;
    std::string Expected;
};

TEST_F(InvariantsTest, EachRuleCatchesItsBreak) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const std::vector<TBreakCase> cases = {
        {"null array entry",
         [](TWorld& w) {
             w.map.Remove(w.Ant(1));
             w.colony.Ants[1].reset();
         },
         "ant array entry 1 is null"},
        {"position outside the field", [](TWorld& w) { w.Ant(0).Position.X = 20.0f; },
         "ant 0 (entry 0): position (20, 100) outside the field"},
        {"position off the plane", [](TWorld& w) { w.Ant(0).Position.Z = 0.5f; },
         "ant 0 (entry 0): position has z 0.5"},
        {"heading not a number", [nan](TWorld& w) { w.Ant(1).Direction.X = nan; },
         "ant 1 (entry 1): heading (nan"},
        {"heading infinite", [infinity](TWorld& w) { w.Ant(1).Direction.Y = infinity; },
         "ant 1 (entry 1): heading"},
        {"heading zero", [](TWorld& w) { w.Ant(2).Direction = MakeVector(0.0f, 0.0f, 0.0f); },
         "ant 2 (entry 2): heading is zero"},
        {"heading too long", [](TWorld& w) { w.Ant(2).Direction = MakeVector(0.0f, 1.5f, 0.0f); },
         "ant 2 (entry 2): heading length 1.5 is not within 0.01 of 1"},
        {"heading too short", [](TWorld& w) { w.Ant(2).Direction = MakeVector(0.6f, 0.0f, 0.0f); },
         "ant 2 (entry 2): heading length 0.6"},
        {"heading off the plane",
         [](TWorld& w) { w.Ant(2).Direction = MakeVector(0.0f, 0.0f, 1.0f); },
         "ant 2 (entry 2): heading has z 1"},
        {"empty trail", [](TWorld& w) { w.Ant(0).Trail.clear(); },
         "ant 0 (entry 0): trail is empty"},
        {"trail head past the end", [](TWorld& w) { w.Ant(0).TrailHead = 5; },
         "ant 0 (entry 0): trail head 5 beyond its 5 entries"},
        {"unknown state", [](TWorld& w) { w.Ant(1).State = 3; },
         "ant 1 (entry 1): unknown state 3"},
        {"unknown mode", [](TWorld& w) { w.Ant(1).Mode = 0; }, "ant 1 (entry 1): unknown mode 0"},
        {"negative counter", [](TWorld& w) { w.Ant(1).Counter = -1; },
         "ant 1 (entry 1): negative counter -1"},
        {"negative best counter", [](TWorld& w) { w.Ant(1).BestCounter = -2; },
         "ant 1 (entry 1): negative best counter -2"},
        {"ant taken off the map", [](TWorld& w) { w.map.Remove(w.Ant(0)); },
         "ant 0 (entry 0): not filed: cell (7, 7) does not hold it at index 0"},
        {"ant never placed",
         [](TWorld& w) {
             w.colony.Ants.push_back(
                 std::make_unique<THormiguita>(w.map, w.scenery, w.colony.NextId++));
         },
         "ant 3 (entry 3): not filed: its cell (-1, -1) is not in the grid"},
        {"ant moved without filing", [](TWorld& w) { w.Ant(0).Position.X = 140.0f; },
         "ant 0 (entry 0): filed in cell (7, 7) but its position lies in cell (11, 7)"},
        {"wrong index", [](TWorld& w) { w.Ant(1).Index = 4; },
         "cell (23, 15) entry 0: ant 1 records cell (23, 15) entry 4"},
        {"wrong cell recorded", [](TWorld& w) { w.Ant(1).CellX = 24; },
         "cell (23, 15) entry 0: ant 1 records cell (24, 15) entry 0"},
        {"null grid entry", [](TWorld& w) { w.map.Cell(5, 6).List.push_back(nullptr); },
         "cell (6, 5) entry 0: null"},
        {"filed twice", [](TWorld& w) { w.map.Cell(30, 40).List.push_back(&w.Ant(2)); },
         "cell (47, 34) entry 0: ant 2 is filed again, first in cell (40, 30) entry 0"},
        {"ant not in the array",
         [](TWorld& w) {
             w.stray = std::make_unique<THormiguita>(w.map, w.scenery, 99);
             w.stray->SetPosition(50.0f, 50.0f);
         },
         "cell (3, 3) entry 0: ant 99 is not in the ant array"},
        {"used-up food left on the map", [](TWorld& w) { w.food->Radius = 0.0f; },
         "cell (31, 23) entry 0: food 1 with radius 0 remains on the map"},
        {"food with a radius not a number", [nan](TWorld& w) { w.food->Radius = nan; },
         "food 1 with radius nan remains on the map"},
        {"obstacle with an infinite radius",
         [infinity](TWorld& w) { w.obstacle->Radius = infinity; },
         "cell (15, 23) entry 0: obstacle 0 has radius inf"},
        {"scenery outside the field", [](TWorld& w) { w.nest->Position.Y = 449.0f; },
         "nest 2 stands at (500, 449, 0), outside the field"},
        {"scenery moved without filing", [](TWorld& w) { w.nest->Position.Y = 200.0f; },
         "nest 2: filed in cell (39, 7) but its position lies in cell (39, 15)"},
        {"store slot out of range", [](TWorld& w) { w.nest->StoreSlot = 7; },
         "nest 2 names store slot 7 of only 3"},
        {"scenery the store does not own",
         [](TWorld& w) {
             w.strayFood = std::make_unique<TComida>();
             w.Put(*w.strayFood, 200.0f, 100.0f);
         },
         "obstacle 0 shares store slot 0 with food 0"},
        {"scenery of the store left unfiled",
         [](TWorld& w) { w.scenery.Create<TCueva>().SetPosition(100.0f, 400.0f); },
         "the store holds 4 scenery objects but 3 are filed"},
    };
    for (const TBreakCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TWorld world;
        test.Break(world);
        const std::vector<std::string> messages = world.Check();
        EXPECT_TRUE(Mentions(messages, test.Expected))
            << "expected \"" << test.Expected << "\" among:" << Joined(messages);
    }
}

} // namespace
