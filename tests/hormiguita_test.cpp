/*
 * Pins down how a single THormiguita behaves: its creation from random draws, its rest and load
 * countdowns, its walking and turning, its trail and its painting. The tests take generator,
 * settings, map and world from the ColonyTest fixture, set the fields they are about by hand, and
 * then mostly advance the ant with Step. The edge test calls Move directly, and the drawing tests
 * use ants that are never put on the map. Where draws matter, a TReferenceGenerator at the same
 * seed or a count of draws supplies the expectation.
 */
#include <limits>

#include "support/colony_fixture.h"
#include "support/reference_generator.h"

namespace {

class AntTest : public ColonyTest {};

TEST_F(AntTest, CreationTakesFourDrawsInOrder) {
    constexpr uint32_t seed = 0x9E3779B9u;
    TReferenceGenerator reference{seed};
    reference.Real(); // the heading's angle
    const int32_t rest = reference.Integer(200) + 10;
    // The last two results are not used here, but drawing them moves the reference seed on;
    // leaving one out would make the seed comparison below fail.
    reference.Integer(55);
    reference.Integer(155);

    generator.SetRandSeed(seed);
    THormiguita ant(generator, settings.TrailLength, 7);

    EXPECT_EQ(generator.RandSeed(), reference.Seed);
    // The first draw, 0.27979688, times 6.28 is the angle 1.75712442 as a float; the heading is
    // its sine and cosine, each rounded to a float.
    EXPECT_EQ(ant.Direction.X, 0.982691109f);
    EXPECT_EQ(ant.Direction.Y, -0.185251802f);
    EXPECT_EQ(ant.Direction.Z, 0.0f);
    EXPECT_EQ(ant.RestTicks, rest);
    EXPECT_EQ(ant.State, TAntState::Resting);
    EXPECT_EQ(ant.Mode, TAntMode::Outward);
    EXPECT_EQ(ant.Counter, 1000000);
    EXPECT_EQ(ant.BestCounter, 1000000);
    EXPECT_EQ(ant.LoadTicks, 0);
    EXPECT_EQ(ant.Partner, NoAnt);
    EXPECT_EQ(ant.LastPartner, NoAnt);
    EXPECT_EQ(ant.Id, 7);
    EXPECT_EQ(ant.CellX(), -1);
    EXPECT_EQ(ant.Position, MakeVector(0, 0, 0));
    ASSERT_EQ(ant.Trail.size(), 5u);
    for (const TVector3& point : ant.Trail) {
        EXPECT_EQ(point, MakeVector(1, 1, 0));
    }
}

TEST_F(AntTest, SetPositionFilesTheAnt) {
    THormiguita ant(generator, settings.TrailLength, 0);
    ant.SetPosition(map, 100.0f, 200.0f);
    // The cells are 640 / 51 = 12.55 pixels wide and 479 / 38 = 12.61 high.
    EXPECT_EQ(ant.CellX(), 7);
    EXPECT_EQ(ant.CellY(), 15);
    // The quotients are 100 / 12.55 = 7.97 and 200 / 12.61 = 15.87, cut to whole cells. Cell takes
    // the row before the column, and its list holds the ant's own address.
    EXPECT_EQ(map.Cell(ant.CellY(), ant.CellX()).List()[0], &ant);
}

TEST_F(AntTest, RestCountsDownAndEndsWithoutMoving) {
    THormiguita& ant = PlaceAnt(100, 100, MakeVector(1, 0, 0));
    ant.State = TAntState::Resting;
    ant.RestTicks = 2;
    ant.Partner = 42;
    ant.Step(world->StepContext());
    EXPECT_EQ(ant.State, TAntState::Resting);
    EXPECT_EQ(ant.Partner, 42);
    // The second step takes RestTicks from 1 to 0, which ends the rest and clears the partner. The
    // position stays, as the step that ends a rest does not walk as well.
    ant.Step(world->StepContext());
    EXPECT_EQ(ant.State, TAntState::Walking);
    EXPECT_EQ(ant.Partner, NoAnt);
    EXPECT_EQ(ant.Position, MakeVector(100, 100, 0));
}

TEST_F(AntTest, RestThatDrewZeroStillCostsOneTick) {
    THormiguita& ant = PlaceAnt(100, 100, MakeVector(1, 0, 0));
    ant.State = TAntState::Resting;
    ant.RestTicks = 0;
    ant.Step(world->StepContext());
    // One is taken off before the test for the end, so 0 becomes -1 and the rest is over, the same
    // single tick that a rest of 1 costs. A test for exactly 0 would keep this ant resting.
    EXPECT_EQ(ant.RestTicks, -1);
    EXPECT_EQ(ant.State, TAntState::Walking);
    EXPECT_EQ(ant.Position, MakeVector(100, 100, 0));
    ant.Step(world->StepContext());
    EXPECT_NE(ant.Position, MakeVector(100, 100, 0));
}

TEST_F(AntTest, LoadEndsHomewardWithCounterZero) {
    THormiguita& ant = PlaceAnt(100, 100, MakeVector(1, 0, 0));
    ant.State = TAntState::Loading;
    ant.LoadTicks = 1;
    ant.Partner = 3;
    ant.Counter = 500;
    ant.Step(world->StepContext());
    EXPECT_EQ(ant.State, TAntState::Walking);
    EXPECT_EQ(ant.Mode, TAntMode::Homeward);
    EXPECT_EQ(ant.Counter, 1); // set to 0, then aged by the step
    EXPECT_EQ(ant.Partner, 3); // the end of a load leaves the partner
}

TEST_F(AntTest, WalkingStepMovesBySpeedAndRestoresUnitHeading) {
    struct Case {
        float speed;
        float expectedX;
    };
    for (const Case c : {Case{1.0f, 101.0f}, Case{10.0f, 110.0f}, Case{0.5f, 100.5f}}) {
        SCOPED_TRACE(c.speed);
        settings.Speed = c.speed;
        settings.Randomness = 0.0f;
        THormiguita& ant = PlaceAnt(100, 100, MakeVector(1, 0, 0));
        ant.Step(world->StepContext());
        EXPECT_EQ(ant.Position.X, c.expectedX);
        // Move works on a heading already scaled by the speed, as the edge test below prepares it,
        // so Step has to bring the length back to 1 afterwards.
        EXPECT_NEAR(VectorLength(ant.Direction), 1.0f, 1e-6f);
    }
}

TEST_F(AntTest, HeadingThatDriftedToHalfOrTwiceItsLengthIsSetBackToUnit) {
    struct Case {
        float length;
        bool reset;
    };
    settings.Randomness = 0.0f;
    // The bounds themselves count as drifted: 2.0 and 0.5 are set back, while 1.9 and 0.6 stay as
    // they are.
    for (const Case c : {Case{1.9f, false}, Case{0.6f, false}, Case{2.0f, true}, Case{2.5f, true},
                         Case{0.5f, true}, Case{0.3f, true}}) {
        SCOPED_TRACE(c.length);
        RemoveAnts();
        THormiguita& ant = PlaceAnt(300, 200, MakeVector(c.length, 0, 0));
        ant.Step(world->StepContext());
        EXPECT_FLOAT_EQ(VectorLength(ant.Direction), c.reset ? 1.0f : c.length);
    }
}

TEST_F(AntTest, EdgeTurnsWithGrowingAnglesUntilTheNextPointIsInside) {
    struct Case {
        float x, y;
        TVector3 heading;
        float speed;
    };
    // In each case the next point lies outside: 21 - 1 = 20 on the left, where 20 itself is
    // already outside, 619 + 1 = 620 on the right, 448.5 + 1 = 449.5 at the bottom, 20.5 - 0.707 =
    // 19.79 in the corner and 29 - 10 = 19 at speed 10.
    const Case cases[] = {
        {21.0f, 100.0f, MakeVector(-1, 0, 0), 1.0f},                   // left edge
        {619.0f, 100.0f, MakeVector(1, 0, 0), 1.0f},                   // right edge
        {100.0f, 448.5f, MakeVector(0, 1, 0), 1.0f},                   // bottom edge
        {20.5f, 20.5f, MakeVector(-0.7071068f, -0.7071068f, 0), 1.0f}, // corner
        {29.0f, 100.0f, MakeVector(-1, 0, 0), 10.0f}, // ten pixels ahead are outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        THormiguita& ant = PlaceAnt(c.x, c.y, c.heading);
        VectorScale(ant.Direction, c.speed);
        // Read after the ant is placed, since creating an ant draws too. The check below asks only
        // for at least one draw, as the number of tries depends on the angles drawn.
        const uint32_t before = generator.RandSeed();
        ant.Move(world->StepContext());
        EXPECT_EQ(ant.Position, MakeVector(c.x, c.y, 0)) << "an ant turning does not move";
        const TVector3 ahead = VectorAdd(ant.Position, ant.Direction);
        EXPECT_TRUE(map.InField(ahead.X, ahead.Y));
        EXPECT_GE(TReferenceGenerator::DrawsBetween(before, generator.RandSeed()), 1)
            << "one real draw per try";
        EXPECT_NEAR(VectorLength(ant.Direction), c.speed, 1e-4f * c.speed);
    }
}

TEST_F(AntTest, TrailSamplesEveryThirdCounterValue) {
    THormiguita& ant = PlaceAnt(200, 200, MakeVector(1, 0, 0));
    ant.State = TAntState::Resting;
    ant.RestTicks = 1000;
    // The counter is aged first and then tested. From 1000000 the multiples of 3 come at steps 2,
    // 5, 8, 11 and 14, the first being 1000002, so the fifth sample replaces the last starting
    // point at step 14. Resting keeps the ant in place but does not stop the sampling.
    for (int step = 1; step <= 14; ++step) {
        EXPECT_EQ(ant.OldestTrailPoint(), MakeVector(1, 1, 0)) << "before step " << step;
        ant.Step(world->StepContext());
    }
    EXPECT_EQ(ant.OldestTrailPoint(), MakeVector(200, 200, 0));
    EXPECT_EQ(ant.Trail.size(), 5u);
}

TEST_F(AntTest, CountersHoldPastThe32BitRange) {
    THormiguita& ant = PlaceAnt(200, 200, MakeVector(1, 0, 0));
    ant.State = TAntState::Resting;
    ant.RestTicks = 1000;
    ant.Counter = std::numeric_limits<int32_t>::max();
    ant.BestCounter = std::numeric_limits<int32_t>::max();
    ant.Step(world->StepContext());
    // Widened before the addition, as adding 1 to the largest int32_t would overflow, which is
    // undefined for signed numbers.
    EXPECT_EQ(ant.Counter, int64_t{std::numeric_limits<int32_t>::max()} + 1);
    EXPECT_EQ(ant.BestCounter, int64_t{std::numeric_limits<int32_t>::max()} + 1);
    EXPECT_EQ(ant.OldestTrailPoint(), MakeVector(1, 1, 0)) << "2^31 is not a multiple of 3";
    ant.Step(world->StepContext());
    EXPECT_EQ(ant.Trail[0], MakeVector(200, 200, 0)) << "2^31 + 1 is";
}

TEST_F(AntTest, DrawPaintsEightOperationsInOrder) {
    struct Case {
        TAntMode mode;
        TAntState state;
        bool crumb;
    };
    const Case cases[] = {{TAntMode::Homeward, TAntState::Walking, true},
                          {TAntMode::Homeward, TAntState::Resting, true},
                          {TAntMode::Homeward, TAntState::Loading, false},
                          {TAntMode::Outward, TAntState::Walking, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.state));
        map.FrameForWriting().Fill(0x123456);
        THormiguita ant(generator, settings.TrailLength, 0);
        // The half puts the three body points on a tie, so the columns tell rounding to even (100,
        // 102, 102) from rounding up (101, 102, 103).
        ant.Position = MakeVector(100.5f, 50.0f, 0);
        ant.Direction = MakeVector(1.0f, 0.0f, 0);
        ant.Mode = c.mode;
        ant.State = c.state;
        ant.Draw(map.FrameForWriting());
        // R(100.5) = 100, R(101.5) = 102, R(102.5) = 102, crumb R(104.5) = 104: halves to even.
        EXPECT_EQ(map.Frame().GetPixel(100, 50), 0x000000u);
        EXPECT_EQ(map.Frame().GetPixel(101, 50), 0x808080u) << "rear shadow";
        EXPECT_EQ(map.Frame().GetPixel(102, 50), 0x606060u) << "middle and head over shadows";
        EXPECT_EQ(map.Frame().GetPixel(103, 50), 0x808080u) << "head shadow";
        const TPixel crumb = c.crumb ? 0xFFFFFFu : 0x123456u;
        EXPECT_EQ(map.Frame().GetPixel(104, 50), crumb);
        EXPECT_EQ(map.Frame().GetPixel(105, 51), crumb);
        EXPECT_EQ(map.Frame().GetPixel(106, 52), c.crumb ? 0x808080u : 0x123456u);
        EXPECT_EQ(map.Frame().GetPixel(99, 50), 0x123456u);
    }
}

// Draw writes its pixels unchecked, so an ant whose state would put a pixel outside the frame
// (it cannot happen while positions stay in the field and headings bounded) is not drawn at all;
// the builds with assertions stop there instead.
TEST_F(AntTest, AnAntThatWouldDrawOutsideTheFrameDrawsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        TVector3 position;
        TVector3 heading;
        TAntMode mode;
        bool inside;
    };
    const int32_t w = map.Frame().Width();
    const auto right = static_cast<float>(w);
    // The limits follow from the offsets in the test above. The rear's shadow lies one column to
    // its right, so a rear at right - 2 just fits. The crumb starts four pixels ahead and its
    // shadow ends two further on: from right - 7 that is right - 1, the last column, whereas from
    // right - 5 it runs off the frame.
    const Case cases[] = {
        {"in the field", MakeVector(300, 200, 0), MakeVector(1, 0, 0), TAntMode::Outward, true},
        {"rear shadow on the last column", MakeVector(right - 2, 100, 0), MakeVector(0, 1, 0),
         TAntMode::Outward, true},
        {"rear shadow beyond it", MakeVector(right - 1, 100, 0), MakeVector(0, 1, 0),
         TAntMode::Outward, false},
        {"head left of the frame", MakeVector(1, 100, 0), MakeVector(-1, 0, 0), TAntMode::Outward,
         false},
        {"head below the frame", MakeVector(100, 477, 0), MakeVector(0, 1, 0), TAntMode::Outward,
         false},
        {"crumb beyond the right edge", MakeVector(right - 5, 100, 0), MakeVector(1, 0, 0),
         TAntMode::Homeward, false},
        {"crumb inside", MakeVector(right - 7, 100, 0), MakeVector(1, 0, 0), TAntMode::Homeward,
         true},
        {"position not a number", MakeVector(nan, 100, 0), MakeVector(1, 0, 0), TAntMode::Outward,
         false},
        {"position infinite", MakeVector(100, -inf, 0), MakeVector(1, 0, 0), TAntMode::Homeward,
         false},
        {"position far outside", MakeVector(3e9f, 100, 0), MakeVector(1, 0, 0), TAntMode::Outward,
         false},
        {"heading not a number", MakeVector(100, 100, 0), MakeVector(nan, nan, 0),
         TAntMode::Outward, false},
        {"heading huge", MakeVector(100, 100, 0), MakeVector(1e6f, 0, 0), TAntMode::Homeward,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        THormiguita ant(generator, settings.TrailLength, 0);
        ant.Position = c.position;
        ant.Direction = c.heading;
        ant.Mode = c.mode;
        ant.State = TAntState::Walking;
        // Counts visits without painting: a refusal has to come before the first pixel, so a
        // half-drawn ant is ruled out.
        int32_t painted = 0;
        EXPECT_EQ(
            ant.ForEachPixel(w, map.Frame().Height(), [&](int32_t, int32_t, TPixel) { ++painted; }),
            c.inside);
        EXPECT_EQ(painted > 0, c.inside);
        if (!c.inside) {
            map.FrameForWriting().Fill(0x123456);
#if GTEST_HAS_DEATH_TEST // not under WebAssembly
            EXPECT_DEBUG_DEATH(ant.Draw(map.FrameForWriting()), "outside the frame");
#endif
            // With assertions on, the death test runs Draw in a child process and this frame stays
            // untouched by it; without them Draw runs here, and the scan shows that it painted
            // nothing.
            for (int32_t y = 0; y < map.Frame().Height(); ++y) {
                for (int32_t x = 0; x < w; ++x) {
                    ASSERT_EQ(map.Frame().GetPixel(x, y), 0x123456u) << x << ", " << y;
                }
            }
        }
    }
}

} // namespace
