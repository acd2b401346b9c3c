/*
 * Exercises the mouse tools on a small colony: a press goes through UseTool and the tests read
 * back the ants' headings, the filed scenery and the random seed. Every tool except the removing
 * one turns nearby ants away from the point, and three of them also file an object there. The seed
 * is compared before and after each press, because an extra or lost draw would shift all later
 * random numbers of the simulation.
 */
#include "app/mouse_tools.h"
#include "support/colony_fixture.h"
#include "support/map_contents.h"
#include "support/reference_generator.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "colony/population.h"

namespace {

class MouseToolsTest : public ColonyTest {
protected:
    /// An ant standing at (X, Y), filed in the cell under it, heading (0, 1).
    THormiguita& AddAntAt(float x, float y) {
        // Tests hold several of these references at once, so adding an ant must leave the earlier
        // ones in place.
        THormiguita& ant = AddAnt();
        ant.SetPosition(map, x, y);
        ant.Direction = MakeVector(0.0f, 1.0f, 0.0f);
        return ant;
    }

    /// Every scenery object filed in any cell of the map.
    std::vector<const TScenery*> SceneryOnMap() const {
        std::vector<const TScenery*> found;
        for (const TMapObject* object : FiledObjects(map)) {
            if (object->Kind() != TObjectKind::Ant) {
                // Whatever is not an ant is taken to be scenery. A further kind of map object that
                // does not derive from TScenery would make this cast invalid, here and in
                // LastFiledAt.
                found.push_back(static_cast<const TScenery*>(object));
            }
        }
        return found;
    }

    /// The scenery object filed last in the cell under (X, Y).
    const TScenery* LastFiledAt(float x, float y) const {
        const TGridList& cell = map.Cell(map.RowOf(y), map.ColumnOf(x));
        // New objects go to the end of a cell's list, so the walk runs backwards and stops at the
        // newest scenery object, passing over ants. A cell without scenery gives nullptr.
        for (auto it = cell.List().rbegin(); it != cell.List().rend(); ++it) {
            if ((*it)->Kind() != TObjectKind::Ant) {
                return static_cast<const TScenery*>(*it);
            }
        }
        return nullptr;
    }

    // The reference is bound while the fixture is constructed, so world must exist once the base
    // constructor is done. Creating it in SetUp would be too late.
    TColony& colony = world->Colony();
};

// The heading AddAntAt gives, used to tell whether an ant was turned.
const TVector3 Heading = MakeVector(0.0f, 1.0f, 0.0f);

TEST_F(MouseToolsTest, OnlyPressesInsideTheFieldAct) {
    struct PressCase {
        int32_t x;
        int32_t y;
        bool acts;
    };
    // The cases sit on both sides of the limits: x acts from 21 to 619, and y still acts at 448
    // but not at 449 or at 20.
    const std::vector<PressCase> presses = {
        {20, 100, false}, {100, 449, false}, {620, 100, false}, {100, 20, false},
        {21, 100, true},  {619, 448, true},  {100, 448, true},
    };
    for (const PressCase& press : presses) {
        for (const TTool tool :
             {TTool::Obstacle, TTool::Food, TTool::Nest, TTool::Scare, TTool::Remove}) {
            SCOPED_TRACE(testing::Message() << "press at (" << press.x << ", " << press.y
                                            << ") with tool " << static_cast<int>(tool));
            // Each combination starts with an empty map, so the count below is 0 or 1.
            // SceneryOnMap returns its own list, which lets the loop unfile objects without
            // disturbing its iteration.
            for (const TScenery* object : SceneryOnMap()) {
                scenery.RemoveForGood(map, const_cast<TScenery&>(*object));
            }
            RemoveAnts();
            // The ant stands off the point because one exactly on it would keep its heading. Its
            // offset of (5, -5) leads to a new heading that differs from (0, 1) in any case.
            THormiguita& ant =
                AddAntAt(static_cast<float>(press.x) + 5.0f, static_cast<float>(press.y) - 5.0f);
            const uint32_t seed = generator.RandSeed();

            UseTool(*world, tool, press.x, press.y);

            // The nest tool scares and creates like the obstacle and food tools but draws no
            // random number.
            const bool scares = tool != TTool::Remove;
            const bool creates =
                tool == TTool::Obstacle || tool == TTool::Food || tool == TTool::Nest;
            const bool draws = tool == TTool::Obstacle || tool == TTool::Food;
            EXPECT_EQ(ant.Direction != Heading, press.acts && scares);
            EXPECT_EQ(scenery.Count(), press.acts && creates ? 1u : 0u);
            // A press that draws moves the seed on by exactly one step, and every other press
            // leaves it alone.
            EXPECT_EQ(generator.RandSeed(),
                      press.acts && draws ? TReferenceGenerator::After(seed) : seed);
        }
    }
}

TEST_F(MouseToolsTest, ObstacleToolScaresTheBlockThenFilesTheObstacle) {
    // (200, 200) lies in column 15 and row 15; the 7 x 7 block spans columns and rows 12 to 18.
    THormiguita& near = AddAntAt(210.0f, 195.0f);
    THormiguita& corner = AddAntAt(151.0f, 238.0f);
    // There is no direction away from the point for an ant standing on it, so it keeps its
    // heading.
    THormiguita& onPoint = AddAntAt(200.0f, 200.0f);
    // The block is made of cells and not of a radius: this ant is 40 away and is left alone, while
    // the corner ant, about 62 away, is turned.
    THormiguita& outside = AddAntAt(240.0f, 200.0f);
    // A resting ant is turned as well, but it must not wake up, lose rest ticks or move.
    near.State = TAntState::Resting;
    near.RestTicks = 17;
    const uint32_t seed = generator.RandSeed();

    UseTool(*world, TTool::Obstacle, 200, 200);

    // Away from the point: (10, -5) and (-49, 38) scaled by the reciprocal of their lengths,
    // sqrt(125) and sqrt(3845), rounded to floats first. The floats nearest to the exact
    // quotients would be (0.89442718, -0.44721359) and (-0.790219784, 0.612823546).
    EXPECT_EQ(near.Direction, MakeVector(0.89442724f, -0.44721362f, 0.0f));
    EXPECT_EQ(near.State, TAntState::Resting);
    EXPECT_EQ(near.RestTicks, 17);
    EXPECT_EQ(near.Position, MakeVector(210.0f, 195.0f, 0.0f));
    EXPECT_EQ(corner.Direction, MakeVector(-0.790219784f, 0.612823486f, 0.0f));
    EXPECT_EQ(onPoint.Direction, Heading);
    EXPECT_EQ(outside.Direction, Heading);

    EXPECT_EQ(generator.RandSeed(), TReferenceGenerator::After(seed));
    ASSERT_EQ(scenery.Count(), 1u);
    const TScenery* obstacle = LastFiledAt(200.0f, 200.0f);
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->Kind(), TObjectKind::Obstacle);
    EXPECT_EQ(obstacle->Position, MakeVector(200.0f, 200.0f, 0.0f));
    EXPECT_EQ(obstacle->CellX(), 15);
    EXPECT_EQ(obstacle->CellY(), 15);
}

TEST_F(MouseToolsTest, EachObjectToolFilesItsKindWithItsDraws) {
    struct ToolCase {
        TTool tool;
        TObjectKind kind;
        int draws;
    };
    const std::vector<ToolCase> tools = {
        {TTool::Obstacle, TObjectKind::Obstacle, 1},
        {TTool::Food, TObjectKind::Food, 1},
        {TTool::Nest, TObjectKind::Nest, 0},
    };
    // The three objects pile up at one point without clearing in between, which is why the newest
    // one is looked up and the count ends at 3.
    for (const ToolCase& c : tools) {
        SCOPED_TRACE(testing::Message() << "tool " << static_cast<int>(c.tool));
        const uint32_t seed = generator.RandSeed();
        UseTool(*world, c.tool, 300, 300);
        // Any number of draws other than 1 is treated as none, so a tool with two draws would need
        // a different check.
        EXPECT_EQ(generator.RandSeed(), c.draws == 1 ? TReferenceGenerator::After(seed) : seed);
        const TScenery* object = LastFiledAt(300.0f, 300.0f);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->Kind(), c.kind);
        EXPECT_EQ(object->Position, MakeVector(300.0f, 300.0f, 0.0f));
    }
    EXPECT_EQ(scenery.Count(), 3u);
}

TEST_F(MouseToolsTest, ScareToolTurnsAntsAndCreatesNothing) {
    // The offset from the press is (0, -10), which scales to (0, -1), the reverse of the ant's
    // first heading.
    THormiguita& ant = AddAntAt(100.0f, 90.0f);
    const uint32_t seed = generator.RandSeed();

    UseTool(*world, TTool::Scare, 100, 100);

    EXPECT_EQ(ant.Direction, MakeVector(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(scenery.Count(), 0u);
    EXPECT_TRUE(SceneryOnMap().empty());
    EXPECT_EQ(generator.RandSeed(), seed);
}

TEST_F(MouseToolsTest, RemoveToolTakesEverySceneryObjectOfTheBlockAndNoAnt) {
    // (200, 200) lies in column 15 and row 15; the 3 x 3 block spans columns and rows 14 to 16.
    UseTool(*world, TTool::Obstacle, 200, 200);
    UseTool(*world, TTool::Food, 205, 190);
    UseTool(*world, TTool::Nest, 176, 213);     // column 14, row 16: far, but in the block
    UseTool(*world, TTool::Obstacle, 240, 200); // column 19: outside
    // The ant is added after the four presses, since each of those tools would have turned it and
    // the heading check below would fail.
    THormiguita& ant = AddAntAt(201.0f, 201.0f);
    const TScenery* outside = LastFiledAt(240.0f, 200.0f);
    ASSERT_EQ(scenery.Count(), 4u);
    const uint32_t seed = generator.RandSeed();

    UseTool(*world, TTool::Remove, 200, 200);

    EXPECT_EQ(scenery.Count(), 1u);
    // Comparing pointers shows that the very object outside the block survived, not merely that
    // one object is left.
    EXPECT_EQ(SceneryOnMap(), std::vector<const TScenery*>{outside});
    TObjectList block;
    // A reach of 1 collects the cell and its neighbours on each side, the same 3 x 3 block the
    // tool clears. Only the ant may remain in it.
    map.CollectNear(200.0f, 200.0f, 1, block);
    EXPECT_EQ(block, TObjectList{&ant});
    ASSERT_EQ(colony.Ants.size(), 1u);
    EXPECT_EQ(ant.Direction, Heading);
    EXPECT_EQ(generator.RandSeed(), seed);
}

TEST(MouseTools, TheRadioItemsAreTheToolsInOrderAndNoOtherIndexIsATool) {
    EXPECT_EQ(ToolOfItem(0), TTool::Obstacle);
    EXPECT_EQ(ToolOfItem(1), TTool::Food);
    EXPECT_EQ(ToolOfItem(2), TTool::Nest);
    EXPECT_EQ(ToolOfItem(3), TTool::Scare);
    EXPECT_EQ(ToolOfItem(4), TTool::Remove);
    // Indexes just below and just above the five items, and one far away, give an empty optional
    // instead of a tool.
    for (const int32_t index : {-1, 5, 100}) {
        EXPECT_FALSE(ToolOfItem(index).has_value()) << index;
    }
}

TEST_F(MouseToolsTest, TwoPressesAtOnePointStackTwoObjects) {
    UseTool(*world, TTool::Obstacle, 300, 300);
    UseTool(*world, TTool::Obstacle, 300, 300);

    ASSERT_EQ(scenery.Count(), 2u);
    const TGridList& cell = map.Cell(map.RowOf(300.0f), map.ColumnOf(300.0f));
    // The size is asserted first because the lines below index both entries. The second press
    // neither replaces the first object nor is refused, and the indexes 0 and 1 follow the order
    // of the presses.
    ASSERT_EQ(cell.List().size(), 2u);
    EXPECT_NE(cell.List()[0], cell.List()[1]);
    EXPECT_EQ(cell.List()[0]->Index(), 0);
    EXPECT_EQ(cell.List()[1]->Index(), 1);
}

} // namespace
