#include "app/mouse_tools.h"
#include "support/program_start.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "colony/population.h"
#include "colony/settings.h"
#include "platform/random.h"
#include "world/sprites.h"

namespace {

uint32_t NextSeed(uint32_t seed) {
    return seed * 134775813u + 1u;
}

class MouseToolsTest : public ProgramStartTest {
protected:
    void SetUp() override {
        ProgramStartTest::SetUp();
        map = std::make_unique<TMap>(51, 38);
        map->LoadBackground();
        startMask = BuildStartMask(*map);
    }

    /// An ant standing at (X, Y), filed in the cell under it, heading (0, 1).
    THormiguita& AddAnt(float x, float y) {
        colony.Ants.push_back(std::make_unique<THormiguita>(*map, scenery, colony.NextId++));
        THormiguita& ant = *colony.Ants.back();
        ant.SetPosition(x, y);
        ant.Direction = MakeVector(0.0f, 1.0f, 0.0f);
        return ant;
    }

    /// Every scenery object filed in any cell of the map.
    std::vector<const TScenery*> SceneryOnMap() const {
        std::vector<const TScenery*> found;
        for (const TGridList& cell : map->Grid) {
            for (const TMapObject* object : cell.List) {
                if (object->Kind != TObjectKind::Ant) {
                    found.push_back(static_cast<const TScenery*>(object));
                }
            }
        }
        return found;
    }

    /// The scenery object filed last in the cell under (X, Y).
    const TScenery* LastFiledAt(float x, float y) const {
        const TGridList& cell = map->Cell(map->RowOf(y), map->ColumnOf(x));
        for (auto it = cell.List.rbegin(); it != cell.List.rend(); ++it) {
            if ((*it)->Kind != TObjectKind::Ant) {
                return static_cast<const TScenery*>(*it);
            }
        }
        return nullptr;
    }

    std::unique_ptr<TMap> map;
    std::unique_ptr<TDrawing> startMask;
    TColony colony;
    TSceneryStore scenery;
};

const TVector3 Heading = MakeVector(0.0f, 1.0f, 0.0f);

TEST_F(MouseToolsTest, OnlyPressesInsideTheFieldAct) {
    struct PressCase {
        int32_t x;
        int32_t y;
        bool acts;
    };
    const std::vector<PressCase> presses = {
        {20, 100, false}, {100, 449, false}, {620, 100, false}, {100, 20, false},
        {21, 100, true},  {619, 448, true},  {100, 448, true},
    };
    for (const PressCase& press : presses) {
        for (int32_t tool = ToolObstacle; tool <= ToolRemove; ++tool) {
            SCOPED_TRACE(testing::Message()
                         << "press at (" << press.x << ", " << press.y << ") with tool " << tool);
            scenery.Clear();
            for (TGridList& cell : map->Grid) {
                cell.List.clear();
            }
            colony.Ants.clear();
            THormiguita& ant =
                AddAnt(static_cast<float>(press.x) + 5.0f, static_cast<float>(press.y) - 5.0f);
            const uint32_t seed = RandSeed();

            FormMouseDown(*map, scenery, tool, press.x, press.y);

            const bool scares = tool != ToolRemove;
            const bool creates = tool <= ToolNest;
            const bool draws = tool == ToolObstacle || tool == ToolFood;
            EXPECT_EQ(ant.Direction != Heading, press.acts && scares);
            EXPECT_EQ(scenery.Count(), press.acts && creates ? 1u : 0u);
            EXPECT_EQ(RandSeed(), press.acts && draws ? NextSeed(seed) : seed);
        }
    }
}

TEST_F(MouseToolsTest, ObstacleToolScaresTheBlockThenFilesTheObstacle) {
    // (200, 200) lies in column 15 and row 15; the 7 x 7 block spans columns and rows 12 to 18.
    THormiguita& near = AddAnt(210.0f, 195.0f);
    THormiguita& corner = AddAnt(151.0f, 238.0f);
    THormiguita& onPoint = AddAnt(200.0f, 200.0f);
    THormiguita& outside = AddAnt(240.0f, 200.0f);
    near.State = StateResting;
    near.RestTicks = 17;
    const uint32_t seed = RandSeed();

    FormMouseDown(*map, scenery, ToolObstacle, 200, 200);

    TVector3 away = MakeVector(10.0f, -5.0f, 0.0f);
    VectorNormalize(away);
    EXPECT_EQ(near.Direction, away);
    EXPECT_EQ(near.State, StateResting);
    EXPECT_EQ(near.RestTicks, 17);
    EXPECT_EQ(near.Position, MakeVector(210.0f, 195.0f, 0.0f));
    TVector3 awayFromCorner = MakeVector(-49.0f, 38.0f, 0.0f);
    VectorNormalize(awayFromCorner);
    EXPECT_EQ(corner.Direction, awayFromCorner);
    EXPECT_EQ(onPoint.Direction, Heading);
    EXPECT_EQ(outside.Direction, Heading);

    EXPECT_EQ(RandSeed(), NextSeed(seed));
    ASSERT_EQ(scenery.Count(), 1u);
    const TScenery* obstacle = LastFiledAt(200.0f, 200.0f);
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->Kind, TObjectKind::Obstacle);
    EXPECT_EQ(obstacle->Position, MakeVector(200.0f, 200.0f, 0.0f));
    EXPECT_EQ(obstacle->CellX, 15);
    EXPECT_EQ(obstacle->CellY, 15);
}

TEST_F(MouseToolsTest, EachObjectToolFilesItsKindWithItsDraws) {
    struct ToolCase {
        int32_t tool;
        TObjectKind kind;
        int draws;
    };
    const std::vector<ToolCase> tools = {
        {ToolObstacle, TObjectKind::Obstacle, 1},
        {ToolFood, TObjectKind::Food, 1},
        {ToolNest, TObjectKind::Nest, 0},
    };
    for (const ToolCase& c : tools) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool);
        const uint32_t seed = RandSeed();
        FormMouseDown(*map, scenery, c.tool, 300, 300);
        EXPECT_EQ(RandSeed(), c.draws == 1 ? NextSeed(seed) : seed);
        const TScenery* object = LastFiledAt(300.0f, 300.0f);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->Kind, c.kind);
        EXPECT_EQ(object->Position, MakeVector(300.0f, 300.0f, 0.0f));
    }
    EXPECT_EQ(scenery.Count(), 3u);
}

TEST_F(MouseToolsTest, ScareToolTurnsAntsAndCreatesNothing) {
    THormiguita& ant = AddAnt(100.0f, 90.0f);
    const uint32_t seed = RandSeed();

    FormMouseDown(*map, scenery, ToolScare, 100, 100);

    EXPECT_EQ(ant.Direction, MakeVector(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(scenery.Count(), 0u);
    EXPECT_TRUE(SceneryOnMap().empty());
    EXPECT_EQ(RandSeed(), seed);
}

TEST_F(MouseToolsTest, RemoveToolTakesEverySceneryObjectOfTheBlockAndNoAnt) {
    // (200, 200) lies in column 15 and row 15; the 3 x 3 block spans columns and rows 14 to 16.
    FormMouseDown(*map, scenery, ToolObstacle, 200, 200);
    FormMouseDown(*map, scenery, ToolFood, 205, 190);
    FormMouseDown(*map, scenery, ToolNest, 176, 213); // column 14, row 16: far, but in the block
    FormMouseDown(*map, scenery, ToolObstacle, 240, 200); // column 19: outside
    THormiguita& ant = AddAnt(201.0f, 201.0f);
    const TScenery* outside = LastFiledAt(240.0f, 200.0f);
    ASSERT_EQ(scenery.Count(), 4u);
    const uint32_t seed = RandSeed();

    FormMouseDown(*map, scenery, ToolRemove, 200, 200);

    EXPECT_EQ(scenery.Count(), 1u);
    EXPECT_EQ(SceneryOnMap(), std::vector<const TScenery*>{outside});
    TObjectList block;
    map->CollectNear(200.0f, 200.0f, 1, block);
    EXPECT_EQ(block, TObjectList{&ant});
    ASSERT_EQ(colony.Ants.size(), 1u);
    EXPECT_EQ(ant.Direction, Heading);
    EXPECT_EQ(RandSeed(), seed);
}

TEST_F(MouseToolsTest, UnknownToolDoesNothing) {
    THormiguita& ant = AddAnt(105.0f, 95.0f);
    const uint32_t seed = RandSeed();
    for (const int32_t tool : {-1, 5, 100}) {
        FormMouseDown(*map, scenery, tool, 100, 100);
    }
    EXPECT_EQ(ant.Direction, Heading);
    EXPECT_EQ(scenery.Count(), 0u);
    EXPECT_EQ(RandSeed(), seed);
}

TEST_F(MouseToolsTest, TwoPressesAtOnePointStackTwoObjects) {
    FormMouseDown(*map, scenery, ToolObstacle, 300, 300);
    FormMouseDown(*map, scenery, ToolObstacle, 300, 300);

    ASSERT_EQ(scenery.Count(), 2u);
    const TGridList& cell = map->Cell(map->RowOf(300.0f), map->ColumnOf(300.0f));
    ASSERT_EQ(cell.List.size(), 2u);
    EXPECT_NE(cell.List[0], cell.List[1]);
    EXPECT_EQ(cell.List[0]->Index, 0);
    EXPECT_EQ(cell.List[1]->Index, 1);
}

} // namespace
