/*
 * Checks TTrailMap by three routes: through AfterTick with ants placed by hand in a colony,
 * through AdvanceTo and Visit with bare ticks and points, and on a map that has no colony. The
 * world is never simulated; TickAt only sets its tick count, and the tests move the ants
 * themselves. LitCells reduces a map to its cells with heat, so a test can also show that no
 * further cell was lit. A visit belongs to the epoch running when it is made, so the tick is set
 * first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/trail_map.h"
#include "support/colony_fixture.h"

namespace {

constexpr int32_t FieldWidth = 640;
// Odd on purpose of the rounding: 479 pixels at two per cell give 240 rows, the last of which
// covers a single pixel line.
constexpr int32_t FieldHeight = 479;

/// The cells with any heat, as (column, row).
std::vector<std::pair<int32_t, int32_t>> LitCells(const TTrailMap& map) {
    // Filled row by row from the top. The tests compare whole vectors, so expected cells must be
    // listed in that order.
    std::vector<std::pair<int32_t, int32_t>> lit;
    const std::vector<uint64_t> heats = map.Heats();
    for (int32_t row = 0; row < map.Rows(); ++row) {
        for (int32_t column = 0; column < map.Columns(); ++column) {
            if (heats[static_cast<size_t>(row * map.Columns() + column)] != 0) {
                lit.emplace_back(column, row);
            }
        }
    }
    return lit;
}

class TrailMapTest : public ColonyTest {
protected:
    /// Sets the world's tick and lets the map look at it.
    void TickAt(uint64_t tick) {
        world->SetTickCount(tick);
        trails.AfterTick(*world);
    }

    TTrailMap trails{FieldWidth, FieldHeight};
};

TEST_F(TrailMapTest, CoversTheFieldInCellsOfTwoPixels) {
    EXPECT_EQ(trails.Columns(), 320);
    EXPECT_EQ(trails.Rows(), 240);
    EXPECT_TRUE(LitCells(trails).empty());
}

// A homeward ant walking right along a row, one pixel a tick, lights the cell under it on every
// second tick, and no other.
TEST_F(TrailMapTest, ACarryingAntsWalkLightsTheCellsItPassed) {
    THormiguita& ant = PlaceAnt(100.0f, 201.0f, MakeVector(1, 0, 0), TAntMode::Homeward);
    PlaceAnt(300.0f, 300.0f, MakeVector(1, 0, 0), TAntMode::Outward);
    // On tick 2 the ant is at x = 102.5, column 51, and on tick 40 at 140.5, column 70; y = 201 is
    // row 100. Column 50, passed on tick 1, has to stay dark.
    for (uint64_t tick = 1; tick <= 40; ++tick) {
        ant.Position = MakeVector(100.0f + static_cast<float>(tick) + 0.5f, 201.0f, 0.0f);
        TickAt(tick);
    }
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (int32_t column = 51; column <= 70; ++column) {
        expected.emplace_back(column, 100);
    }
    EXPECT_EQ(LitCells(trails), expected);
    // Tick 3 finds the ant at 103.5, still in column 51, so the heat of two visits here would mean
    // that odd ticks count too.
    EXPECT_EQ(trails.Heat(51, 100), uint64_t{TTrailMap::Epochs})
        << "one visit in the running epoch";
}

struct TAntCase {
    const char* Name;
    TAntMode Mode;
    TAntState State;
    bool Lights;
};

void PrintTo(const TAntCase& test, std::ostream* out) {
    *out << test.Name;
}

// The colony fixture is a test class already, so only the parameter interface is added;
// TestWithParam would bring in a second ::testing::Test.
class TrailMapAntTest : public TrailMapTest, public ::testing::WithParamInterface<TAntCase> {};

TEST_P(TrailMapAntTest, OnlyAntsWithACrumbCount) {
    THormiguita& ant = PlaceAnt(50.0f, 60.0f, MakeVector(0, 1, 0), GetParam().Mode);
    ant.State = GetParam().State;
    // An even tick, as on an odd one the homeward ants would light nothing either.
    TickAt(2);
    EXPECT_EQ(trails.Heat(25, 30) != 0, GetParam().Lights);
    EXPECT_EQ(LitCells(trails).size(), GetParam().Lights ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TrailMapAntTest,
    ::testing::Values(TAntCase{"OutwardWalking", TAntMode::Outward, TAntState::Walking, false},
                      TAntCase{"OutwardResting", TAntMode::Outward, TAntState::Resting, false},
                      TAntCase{"OutwardLoading", TAntMode::Outward, TAntState::Loading, false},
                      TAntCase{"HomewardLoading", TAntMode::Homeward, TAntState::Loading, false},
                      TAntCase{"HomewardWalking", TAntMode::Homeward, TAntState::Walking, true},
                      TAntCase{"HomewardResting", TAntMode::Homeward, TAntState::Resting, true}),
    ::testing::PrintToStringParamName());

TEST_F(TrailMapTest, OnlyEverySecondTickIsCounted) {
    PlaceAnt(50.0f, 60.0f, MakeVector(0, 1, 0), TAntMode::Homeward);
    TickAt(1);
    TickAt(3);
    EXPECT_EQ(trails.Heat(25, 30), 0u);
    TickAt(4);
    EXPECT_EQ(trails.Heat(25, 30), uint64_t{TTrailMap::Epochs});
}

// A visit weighs less with every epoch that begins after it and is gone once its epoch has left
// the ring; the newer visits stay.
TEST_F(TrailMapTest, OldVisitsFadeAndVanish) {
    trails.AdvanceTo(10);
    trails.Visit(10.0f, 10.0f);
    const uint64_t epoch = TTrailMap::EpochTicks;
    std::vector<uint64_t> heats;
    // With a visit in epoch 0 the weight is 4 less the epochs begun since: still 4 at the epoch's
    // last tick, 3 from the next tick on, and 0 once four epochs have begun.
    for (uint64_t tick : {epoch - 1, epoch, 2 * epoch + 5, 3 * epoch, 4 * epoch - 1, 4 * epoch}) {
        trails.AdvanceTo(tick);
        heats.push_back(trails.Heat(5, 5));
    }
    EXPECT_EQ(heats, (std::vector<uint64_t>{4, 3, 2, 1, 1, 0}));
    trails.Visit(20.0f, 20.0f);
    trails.AdvanceTo(20 * epoch);
    EXPECT_TRUE(LitCells(trails).empty()) << "a jump over the whole ring forgets everything";
}

TEST_F(TrailMapTest, ATickBeforeTheRunningEpochStartsAfresh) {
    trails.AdvanceTo(5 * TTrailMap::EpochTicks);
    trails.Visit(10.0f, 10.0f);
    trails.AdvanceTo(20);
    EXPECT_TRUE(LitCells(trails).empty());
    // A heat of one visit, not two, shows that the visit from the later epoch is gone and not
    // merely hidden.
    trails.Visit(10.0f, 10.0f);
    EXPECT_EQ(trails.Heat(5, 5), uint64_t{TTrailMap::Epochs});
}

struct TEdgeCase {
    const char* Name;
    float X;
    float Y;
    int32_t Column;
    int32_t Row;
};

void PrintTo(const TEdgeCase& test, std::ostream* out) {
    *out << test.Name;
}

class TrailMapEdgeTest : public ::testing::TestWithParam<TEdgeCase> {};

TEST_P(TrailMapEdgeTest, PointsAtAndBeyondTheEdgesCountInTheEdgeCells) {
    TTrailMap trails(FieldWidth, FieldHeight);
    trails.Visit(GetParam().X, GetParam().Y);
    EXPECT_EQ(LitCells(trails),
              (std::vector<std::pair<int32_t, int32_t>>{{GetParam().Column, GetParam().Row}}));
}

// 640 / 2 would be column 320, one past the last, and is held at 319, while 479 / 2 falls in row
// 239 by itself. 1e30 does not fit an int32_t, so the limit has to be applied before the
// conversion to a whole number.
INSTANTIATE_TEST_SUITE_P(
    Corners, TrailMapEdgeTest,
    ::testing::Values(TEdgeCase{"TopLeft", 0.0f, 0.0f, 0, 0},
                      TEdgeCase{"JustBeforeACellsEdge", 1.99f, 2.0f, 0, 1},
                      TEdgeCase{"BottomRightInside", 639.99f, 478.99f, 319, 239},
                      TEdgeCase{"BottomRightOnTheEdge", 640.0f, 479.0f, 319, 239},
                      TEdgeCase{"LeftOfTheField", -5.0f, 10.0f, 0, 5},
                      TEdgeCase{"RightOfAndAboveTheField", 700.0f, -1.0f, 319, 0},
                      TEdgeCase{"FarBeyond", 1e30f, 1e30f, 319, 239}),
    ::testing::PrintToStringParamName());

} // namespace
