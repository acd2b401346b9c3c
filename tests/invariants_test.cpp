/*
 * Checks that CheckInvariants stays silent on an intact world and reports the right rule on each
 * broken one. TSmallWorld builds a few ants and scenery objects by hand; a case then breaks one
 * thing in a world of its own and looks for its expected text among the messages, where further
 * messages are allowed. The texts name entries, identities and cells, so they hold only for the
 * order of creation and the coordinates in TSmallWorld's constructor.
 */
#include "support/invariants.h"
#include "support/program_start.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "colony/world.h"

namespace {

// A small intact world: three ants and one of each scenery object on the stored background.
struct TSmallWorld {
    explicit TSmallWorld(std::shared_ptr<const TSpriteSet> sprites)
        : world(TWorldStart{.Sprites = std::move(sprites)}), map(world.Map()),
          scenery(world.Scenery()), colony(world.Colony()) {
        // The expected messages depend on this order and these places: the ants get the identities
        // 0 to 2, and the obstacle, food and nest the numbers 0 to 2. The nest at (500, 100), for
        // one, lies in cell (39, 7), as 500 / 12.55 = 39.8 and 100 / 12.61 = 7.9.
        AddAnt(100.0f, 100.0f);
        AddAnt(300.5f, 200.25f);
        AddAnt(600.0f, 440.0f);
        obstacle =
            &Put(scenery.Create<TObstaculo>(world.Generator(), world.Sprites()), 200.0f, 300.0f);
        food = &Put(scenery.Create<TComida>(world.Generator()), 400.0f, 300.0f);
        nest = &Put(scenery.Create<TCueva>(), 500.0f, 100.0f);
    }

    THormiguita& AddAnt(float x, float y) {
        // Each ant has its own allocation, so the address that the map files stays good when the
        // array grows.
        colony.Ants.push_back(std::make_unique<THormiguita>(
            world.Generator(), world.Settings().TrailLength, colony.NextId++));
        colony.Ants.back()->SetPosition(map, x, y);
        return *colony.Ants.back();
    }

    template <class T> T& Put(T& object, float x, float y) {
        // The position and the filing are two separate steps; cases that change Position alone
        // leave the object filed in its old cell.
        object.SetPosition(x, y);
        map.Place(object, x, y);
        return object;
    }

    THormiguita& Ant(size_t entry) { return *colony.Ants[entry]; }

    std::vector<std::string> Check() const { return CheckInvariants(world); }

    // Has to stand before the three references, which the constructor binds to parts of it:
    // members are initialised in the order of declaration.
    TWorld world;
    TMap& map;
    TSceneryStore& scenery;
    TColony& colony;
    TObstaculo* obstacle = nullptr;
    TComida* food = nullptr;
    TCueva* nest = nullptr;
    std::unique_ptr<THormiguita> stray; ///< an ant outside the array, for one case
    std::unique_ptr<TCueva> strayNest;  ///< scenery outside the store, for one case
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
    TSmallWorld world(Sprites());
    const std::vector<std::string> messages = world.Check();
    EXPECT_TRUE(messages.empty()) << Joined(messages);
}

// The step sets a heading back to unit length only once it has left (0.5, 2), so every length
// in between is sound; after 200,000 ticks at speed 1.9937 the headings that met nobody have
// drifted far from 1 and are still kept.
TEST_F(InvariantsTest, AHeadingBetweenHalfAndTwiceItsLengthIsKept) {
    TSmallWorld world(Sprites());
    world.Ant(0).Direction = MakeVector(1.99f, 0.0f, 0.0f);
    world.Ant(1).Direction = MakeVector(0.0f, -0.501f, 0.0f);
    world.Ant(2).Direction = MakeVector(0.6f, 0.6f, 0.0f);
    const std::vector<std::string> messages = world.Check();
    EXPECT_TRUE(messages.empty()) << Joined(messages);
}

// One way to break an intact world. Expected is only a part of a message, so a text may stop
// before details that do not matter to the case.
struct TBreakCase {
    std::string Name;
    std::function<void(TSmallWorld&)> Break;
    std::string Expected;
};

TEST_F(InvariantsTest, EachRuleCatchesItsBreak) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Where a case only moves an object, the text follows from the cell size: X = 140 lies in
    // column 140 / 12.55 = 11.2, cut to 11, while the ant stays filed in column 7. The positions X
    // = 20 and Y = 449 already count as outside the field.
    const std::vector<TBreakCase> cases = {
        {"null array entry",
         [](TSmallWorld& w) {
             // Taken off the map first, while the ant still exists; otherwise the cell would keep
             // the address of a destroyed ant.
             w.map.Remove(w.Ant(1));
             w.colony.Ants[1].reset();
         },
         "ant array entry 1 is null"},
        {"position outside the field", [](TSmallWorld& w) { w.Ant(0).Position.X = 20.0f; },
         "ant 0 (entry 0): position (20, 100) outside the field"},
        {"position off the plane", [](TSmallWorld& w) { w.Ant(0).Position.Z = 0.5f; },
         "ant 0 (entry 0): position has z 0.5"},
        {"heading not a number", [nan](TSmallWorld& w) { w.Ant(1).Direction.X = nan; },
         "ant 1 (entry 1): heading (nan"},
        {"heading infinite", [infinity](TSmallWorld& w) { w.Ant(1).Direction.Y = infinity; },
         "ant 1 (entry 1): heading"},
        {"heading zero", [](TSmallWorld& w) { w.Ant(2).Direction = MakeVector(0.0f, 0.0f, 0.0f); },
         "ant 2 (entry 2): heading length 0 is not between"},
        {"heading too long",
         [](TSmallWorld& w) { w.Ant(2).Direction = MakeVector(0.0f, 2.01f, 0.0f); },
         "ant 2 (entry 2): heading length 2.01 is not between"},
        {"heading too short",
         [](TSmallWorld& w) { w.Ant(2).Direction = MakeVector(0.49f, 0.0f, 0.0f); },
         "ant 2 (entry 2): heading length 0.49"},
        {"heading off the plane",
         [](TSmallWorld& w) { w.Ant(2).Direction = MakeVector(0.0f, 0.0f, 1.0f); },
         "ant 2 (entry 2): heading has z 1"},
        {"empty trail", [](TSmallWorld& w) { w.Ant(0).Trail.clear(); },
         "ant 0 (entry 0): trail is empty"},
        {"trail head past the end", [](TSmallWorld& w) { w.Ant(0).TrailHead = 5; },
         "ant 0 (entry 0): trail head 5 beyond its 5 entries"},
        {"unknown state", [](TSmallWorld& w) { w.Ant(1).State = static_cast<TAntState>(3); },
         "ant 1 (entry 1): unknown state 3"},
        {"unknown mode", [](TSmallWorld& w) { w.Ant(1).Mode = static_cast<TAntMode>(0); },
         "ant 1 (entry 1): unknown mode 0"},
        {"negative counter", [](TSmallWorld& w) { w.Ant(1).Counter = -1; },
         "ant 1 (entry 1): negative counter -1"},
        {"negative best counter", [](TSmallWorld& w) { w.Ant(1).BestCounter = -2; },
         "ant 1 (entry 1): negative best counter -2"},
        {"ant taken off the map", [](TSmallWorld& w) { w.map.Remove(w.Ant(0)); },
         "ant 0 (entry 0): not filed: cell (7, 7) does not hold it at index 0"},
        {"ant never placed",
         [](TSmallWorld& w) {
             // Without SetPosition the ant keeps its starting cell (-1, -1). As the fourth ant it
             // gets entry 3 and identity 3.
             w.colony.Ants.push_back(std::make_unique<THormiguita>(
                 w.world.Generator(), w.world.Settings().TrailLength, w.colony.NextId++));
         },
         "ant 3 (entry 3): not filed: its cell (-1, -1) is not in the grid"},
        {"ant moved without filing", [](TSmallWorld& w) { w.Ant(0).Position.X = 140.0f; },
         "ant 0 (entry 0): filed in cell (7, 7) but its position lies in cell (11, 7)"},
        {"ant not in the array",
         [](TSmallWorld& w) {
             // The small world holds the stray ant so that it lives until the check has run, since
             // the map knows it only by its address. 50 / 12.55 and 50 / 12.61 are both just under
             // 4, hence cell (3, 3).
             w.stray = std::make_unique<THormiguita>(w.world.Generator(), 5, 99);
             w.stray->SetPosition(w.map, 50.0f, 50.0f);
         },
         "cell (3, 3) entry 0: ant 99 is not in the ant array"},
        {"used-up food left on the map", [](TSmallWorld& w) { w.food->Radius = 0.0f; },
         "cell (31, 23) entry 0: food 1 with radius 0 remains on the map"},
        {"food with a radius not a number", [nan](TSmallWorld& w) { w.food->Radius = nan; },
         "food 1 with radius nan remains on the map"},
        {"obstacle with an infinite radius",
         [infinity](TSmallWorld& w) { w.obstacle->Radius = infinity; },
         "cell (15, 23) entry 0: obstacle 0 has radius inf"},
        {"scenery outside the field", [](TSmallWorld& w) { w.nest->Position.Y = 449.0f; },
         "nest 2 stands at (500, 449, 0), outside the field"},
        {"scenery moved without filing", [](TSmallWorld& w) { w.nest->Position.Y = 200.0f; },
         "nest 2: filed in cell (39, 7) but its position lies in cell (39, 15)"},
        {"scenery the store does not own",
         [](TSmallWorld& w) {
             // Put files this nest like the others, yet it was not made by Create, so the store
             // does not know it. It reports as nest 0, a number the obstacle has as well, so a
             // check by number alone would miss it.
             w.strayNest = std::make_unique<TCueva>();
             w.Put(*w.strayNest, 200.0f, 100.0f);
         },
         "cell (15, 7) entry 0: nest 0 is not held by the scenery store"},
        {"scenery of the store left unfiled",
         [](TSmallWorld& w) { w.scenery.Create<TCueva>().SetPosition(100.0f, 400.0f); },
         "the store holds 4 scenery objects but 3 are filed"},
    };
    for (const TBreakCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // A fresh world for every case, so one break cannot cause or hide the message of another.
        TSmallWorld world(Sprites());
        test.Break(world);
        const std::vector<std::string> messages = world.Check();
        EXPECT_TRUE(Mentions(messages, test.Expected))
            << "expected \"" << test.Expected << "\" among:" << Joined(messages);
    }
}

} // namespace
