/*
 * Puts single ants beside other ants, stones, food and nests at chosen distances and calls one
 * reaction directly, mostly without running a tick, so that one rule decides each result.
 * Distances lie just on or inside a limit, and the checks read heading, mode, state and counters
 * afterwards. The ants, the scenery, the settings and the random generator come from the
 * ColonyTest fixture. Where a reaction must draw no random number, the generator's seed is
 * compared before and after.
 */
#include <cmath>
#include <limits>

#include "support/colony_fixture.h"
#include "support/map_contents.h"

namespace {

// X and Y allow for the rounding of a normalised vector; Z must be exactly 0, as headings stay in
// the plane.
void ExpectHeading(const TVector3& actual, const TVector3& expected) {
    EXPECT_NEAR(actual.X, expected.X, 1e-6f);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-6f);
    EXPECT_EQ(actual.Z, 0.0f);
}

class PerceptionTest : public ColonyTest {};

TEST_F(PerceptionTest, AntIgnoresItselfAndAnAntOnTheSamePoint) {
    THormiguita& ant = PlaceAnt(100, 100, MakeVector(1, 0, 0));
    THormiguita& twin = PlaceAnt(100, 100, MakeVector(1, 0, 0), TAntMode::Homeward);
    // With the opposite mode and counter 0 the twin would be the best news possible; only the zero
    // distance keeps the ant from hearing it, and BestCounter stays at its starting value.
    twin.Counter = 0;
    ant.MeetAnt(settings, ant);
    ant.MeetAnt(settings, twin);
    EXPECT_EQ(ant.State, TAntState::Walking);
    EXPECT_EQ(ant.BestCounter, 1000000);
}

TEST_F(PerceptionTest, MeetAntGuards) {
    struct Case {
        const char* what;
        float otherX;
        TAntMode otherMode;
        TAntId otherPartner;
        bool lastPartnerIsOther;
        bool reacts;
    };
    // All ants stand at y 100, so the distance is otherX - 100: 130 is exactly 30 away and not
    // heard, 129.9 is. Each refused row changes one thing against an accepted one, so a failure
    // points at its guard.
    const Case cases[] = {
        {"other mode, close ahead", 103, TAntMode::Homeward, NoAnt, false, true},
        {"same mode never reacts", 103, TAntMode::Outward, NoAnt, false, false},
        {"exactly MeetRange away", 130, TAntMode::Homeward, NoAnt, false, false},
        {"just inside MeetRange", 129.9f, TAntMode::Homeward, NoAnt, false, true},
        {"the last partner is ignored", 103, TAntMode::Homeward, NoAnt, true, false},
        {"other stopped for a third ant", 103, TAntMode::Homeward, 99, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveAnts();
        THormiguita& ant = PlaceAnt(100, 100, MakeVector(1, 0, 0));
        THormiguita& other = PlaceAnt(c.otherX, 100, MakeVector(-1, 0, 0), c.otherMode);
        // Below the 1000000 an ant starts with, so BestCounter becomes 10 exactly when the other
        // ant was heard.
        other.Counter = 10;
        other.Partner = c.otherPartner;
        if (c.lastPartnerIsOther) {
            ant.LastPartner = other.Id;
        }
        ant.MeetAnt(settings, other);
        EXPECT_EQ(ant.BestCounter, c.reacts ? 10 : 1000000);
    }
}

TEST_F(PerceptionTest, OtherStoppedForThisAntIsStillHeard) {
    THormiguita& ant = PlaceAnt(100, 100, MakeVector(1, 0, 0));
    THormiguita& other = PlaceAnt(110, 100, MakeVector(-1, 0, 0), TAntMode::Homeward);
    // The counterpart of the "third ant" row above: a partner blocks the exchange only when it is
    // somebody else. At 10 pixels the two are too far apart for a contact, so this tests hearing
    // alone.
    other.Partner = ant.Id;
    other.Counter = 10;
    ant.MeetAnt(settings, other);
    EXPECT_EQ(ant.BestCounter, 10);
}

TEST_F(PerceptionTest, ContactStopsForAnAntAheadAndExchangesInTheSameCall) {
    THormiguita& ant = PlaceAnt(100, 100, MakeVector(1, 0, 0));
    // The offset (4, 1) is about 4.1 pixels long and nearly straight ahead (cosine about 0.97),
    // which satisfies both conditions for a contact.
    THormiguita& other = PlaceAnt(104, 101, MakeVector(-1, 0, 0), TAntMode::Homeward);
    other.Counter = 5;
    // All five points are equal, so the result does not depend on which of them the exchange
    // reads.
    other.Trail.assign(5, MakeVector(300, 100, 0));
    ant.Trail.assign(5, MakeVector(100, 400, 0));
    ant.MeetAnt(settings, other);
    EXPECT_EQ(ant.State, TAntState::Resting);
    EXPECT_EQ(ant.RestTicks, settings.MeetPause);
    EXPECT_EQ(ant.Partner, other.Id);
    EXPECT_EQ(ant.LastPartner, other.Id);
    EXPECT_EQ(ant.BestCounter, 5);
    // The new heading runs from this ant's trail point to the other's: (300, 100) - (100, 400) =
    // (200, -300). Taken from the ant's position it would be (200, 0).
    TVector3 expected = MakeVector(200, -300, 0);
    VectorNormalize(expected);
    EXPECT_EQ(ant.Direction, expected);
}

TEST_F(PerceptionTest, ContactNeedsTheOtherAheadAndCloserThanContactRange) {
    struct Case {
        // x is a map position, while y is an offset from the ant's row at 100.
        float x, y;
        bool stops;
    };
    // cos > 0.5 means less than 60 degrees off the heading (1, 0).
    const Case cases[] = {{104, 0, true}, {105, 0, false}, {101, 3, false}, {98, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 100 + c.y);
        RemoveAnts();
        THormiguita& ant = PlaceAnt(100, 100, MakeVector(1, 0, 0));
        THormiguita& other = PlaceAnt(c.x, 100 + c.y, MakeVector(-1, 0, 0), TAntMode::Homeward);
        ant.MeetAnt(settings, other);
        EXPECT_EQ(ant.State == TAntState::Resting, c.stops);
    }
}

TEST_F(PerceptionTest, ExchangeNeedsAStrictlyFresherCounter) {
    THormiguita& ant = PlaceAnt(100, 100, MakeVector(1, 0, 0));
    // 20 pixels is within hearing but beyond contact, so the heading can change only through an
    // exchange.
    THormiguita& other = PlaceAnt(120, 100, MakeVector(-1, 0, 0), TAntMode::Homeward);
    other.Trail.assign(5, MakeVector(300, 300, 0));
    ant.BestCounter = 40;
    other.Counter = 40;
    ant.MeetAnt(settings, other);
    EXPECT_EQ(ant.BestCounter, 40);
    EXPECT_EQ(ant.Direction, MakeVector(1, 0, 0));
    // One less than the ant's own 40 is enough, where the tie was not. The second meeting counts
    // only because the first left LastPartner alone; otherwise the other ant would be ignored.
    other.Counter = 39;
    ant.MeetAnt(settings, other);
    EXPECT_EQ(ant.BestCounter, 39);
    EXPECT_NE(ant.Direction, MakeVector(1, 0, 0));
}

TEST_F(PerceptionTest, ObstacleAheadTurnsAlongItsTangent) {
    struct Case {
        const char* what;
        TVector3 heading;
        TVector3 expected;
    };
    // The obstacle's centre lies 10 pixels to the right of the ant.
    const Case cases[] = {
        {"straight at the centre takes the tangent itself", MakeVector(1, 0, 0),
         MakeVector(0, -1, 0)},
        {"leaning down follows the tangent downwards", MakeVector(0.8f, 0.6f, 0),
         MakeVector(0, 1, 0)},
        {"beside it is ignored", MakeVector(0, 1, 0), MakeVector(0, 1, 0)},
        {"behind it is ignored", MakeVector(-1, 0, 0), MakeVector(-1, 0, 0)},
    };
    TObstaculo& stone = PlaceScenery<TObstaculo>(110, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveAnts();
        THormiguita& ant = PlaceAnt(100, 100, c.heading);
        ant.AvoidObstacle(stone);
        ExpectHeading(ant.Direction, c.expected);
    }
}

// An ant heading along an axis, turned by a subnormal randomness, leans a subnormal angle off a
// stone straight ahead: the part of its heading along the tangent is then too short to be
// normalised (its reciprocal is no finite float), and the ant takes the tangent as if it had
// headed at the centre. A projection just long enough is normalised as always.
TEST_F(PerceptionTest, ASubnormalLeanAtAnObstacleTakesTheTangent) {
    struct Case {
        float lean;
        TVector3 expected;
    };
    // The largest float is about 3.403e38, so a length needs to be above about 2.94e-39 for its
    // reciprocal to be finite: 1 / 2.9e-39 is too large, 1 / 3.0e-39 is about 3.33e38 and fits.
    // Positive leans therefore switch from (0, -1) to (0, 1) between these two rows, while
    // negative ones give (0, -1) either way.
    const Case cases[] = {
        {std::numeric_limits<float>::denorm_min(), MakeVector(0, -1, 0)},
        {1e-39f, MakeVector(0, -1, 0)},
        {-1e-39f, MakeVector(0, -1, 0)},
        {2.9e-39f, MakeVector(0, -1, 0)},
        {3.0e-39f, MakeVector(0, 1, 0)},
        {1e-38f, MakeVector(0, 1, 0)},
        {-1e-38f, MakeVector(0, -1, 0)},
        {1e-30f, MakeVector(0, 1, 0)},
    };
    TObstaculo& stone = PlaceScenery<TObstaculo>(110, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lean);
        RemoveAnts();
        THormiguita& ant = PlaceAnt(100, 100, MakeVector(1, c.lean, 0));
        ant.AvoidObstacle(stone);
        // Stops at an infinite or NaN heading with a clear message before the comparison by
        // tolerance.
        ASSERT_TRUE(std::isfinite(ant.Direction.X) && std::isfinite(ant.Direction.Y));
        ExpectHeading(ant.Direction, c.expected);
    }
}

TEST_F(PerceptionTest, ObstacleFartherThanItsRimPlusThreeIsIgnored) {
    // 18 pixels is exactly the limit and still ignored; moving the ant by 0.01 brings the stone
    // within reach.
    TObstaculo& stone = PlaceScenery<TObstaculo>(118, 100);
    THormiguita& ant = PlaceAnt(100, 100, MakeVector(1, 0, 0));
    ant.AvoidObstacle(stone);
    EXPECT_EQ(ant.Direction, MakeVector(1, 0, 0));
    ant.Position = MakeVector(100.01f, 100, 0);
    ant.AvoidObstacle(stone);
    ExpectHeading(ant.Direction, MakeVector(0, -1, 0));
}

TEST_F(PerceptionTest, OutwardAntNearFoodIsSteeredAtItsCentre) {
    TComida& food = PlaceScenery<TComida>(110, 100);
    food.Radius = 8.0f;
    THormiguita& ant = PlaceAnt(100.5f, 100, MakeVector(0, 1, 0)); // 9.5 < 1.2 * 8
    // An unchanged seed shows that being steered draws no random number; an extra draw would shift
    // all later ones from this generator.
    const uint32_t seed = generator.RandSeed();
    ant.VisitFood(world->StepContext(), food);
    ExpectHeading(ant.Direction, MakeVector(1, 0, 0));
    EXPECT_EQ(food.Radius, 8.0f);
    EXPECT_EQ(ant.Mode, TAntMode::Outward);
    EXPECT_EQ(generator.RandSeed(), seed);
}

TEST_F(PerceptionTest, OutwardAntInsideFoodTakesAndLoads) {
    TComida& food = PlaceScenery<TComida>(110, 100);
    food.Radius = 8.0f;
    THormiguita& ant = PlaceAnt(105, 100, MakeVector(1, 0, 0));
    // The oldest point lies straight above the ant: (105, 50) - (105, 100) normalises to (0, -1),
    // the way back.
    ant.Trail.assign(5, MakeVector(105, 50, 0));
    ant.BestCounter = 7;
    ant.VisitFood(world->StepContext(), food);
    // The bite is subtracted in double and then rounded to float, so the expected value has to be
    // computed the same way to match exactly.
    EXPECT_EQ(food.Radius, static_cast<float>(8.0 - 0.001));
    ExpectHeading(ant.Direction, MakeVector(0, -1, 0));
    EXPECT_EQ(ant.State, TAntState::Loading);
    // The loading time is random within 50 to 69 ticks, hence a range and not a value.
    EXPECT_GE(ant.LoadTicks, 50);
    EXPECT_LE(ant.LoadTicks, 69);
    EXPECT_EQ(ant.Mode, TAntMode::Homeward);
    EXPECT_EQ(ant.Counter, 0);
    // The 7 set above is forgotten on loading, so that news from the way out does not outrank what
    // the ant hears on the way back.
    EXPECT_EQ(ant.BestCounter, 1000000);
}

TEST_F(PerceptionTest, AntStandingOnItsOldestTrailPointTurnsAbout) {
    TComida& food = PlaceScenery<TComida>(110, 100);
    food.Radius = 8.0f;
    THormiguita& ant = PlaceAnt(105, 100, MakeVector(0, 1, 0));
    // With the trail point under the ant, the way back has length zero and gives no direction. The
    // heading then points away from the food's centre, (105 - 110, 0) normalised to (-1, 0), and
    // not opposite to the old heading (0, 1).
    ant.Trail.assign(5, MakeVector(105, 100, 0));
    ant.VisitFood(world->StepContext(), food);
    ExpectHeading(ant.Direction, MakeVector(-1, 0, 0));
}

TEST_F(PerceptionTest, FoodFeedsAThousandBitesPerPixelAndVanishesWithTheLast) {
    TComida& food = PlaceScenery<TComida>(110, 100);
    food.Radius = 1.0f;
    map.Render();
    ASSERT_EQ(map.Frame().GetPixel(109, 100), 0xFFFFFFu);
    // The next float after 110 is under 0.00001 pixel off the centre: close enough to stay inside
    // while the food shrinks to almost nothing, yet not on the centre itself, where there is no
    // direction to it.
    THormiguita& ant = PlaceAnt(std::nextafter(110.0f, 111.0f), 100, MakeVector(1, 0, 0));
    int bites = 0;
    // The count is tested first because food must not be visited again once it has left the
    // scenery. The cap of 2000 ends the loop if it never does.
    while (scenery.Count() > 0 && bites < 2000) {
        // Each bite turns the ant Homeward, and only an Outward ant takes food.
        ant.Mode = TAntMode::Outward;
        ant.VisitFood(world->StepContext(), food);
        ++bites;
    }
    EXPECT_EQ(scenery.Count(), 0u);
    // 1.0 / 0.001 gives 1000 bites; the tolerance covers the rounding that adds up in the float
    // radius.
    EXPECT_NEAR(bites, 1000, 2);
    EXPECT_EQ(ant.Mode, TAntMode::Homeward) << "the last bite still loads";
    EXPECT_EQ(ant.State, TAntState::Loading);
    // The food must leave the map as well as the scenery, so that no ant can still find it there.
    for (const TMapObject* object : FiledObjects(map)) {
        EXPECT_EQ(object->Kind(), TObjectKind::Ant);
    }
    map.Render();
    EXPECT_EQ(map.Frame().GetPixel(109, 100), map.Background().GetPixel(109, 100));
}

TEST_F(PerceptionTest, PassingThroughTheOtherPlaceOnlyResetsTheCounter) {
    TComida& food = PlaceScenery<TComida>(110, 100);
    TCueva& nest = PlaceScenery<TCueva>(200, 100);
    THormiguita& homeward = PlaceAnt(111, 100, MakeVector(1, 0, 0), TAntMode::Homeward);
    homeward.VisitFood(world->StepContext(), food);
    THormiguita& outward = PlaceAnt(201, 100, MakeVector(1, 0, 0), TAntMode::Outward);
    outward.VisitNest(world->StepContext(), nest);
    // Neither loading nor delivering has begun: both ants walk on with heading and mode as they
    // were.
    for (THormiguita* ant : {&homeward, &outward}) {
        EXPECT_EQ(ant->Counter, 0);
        EXPECT_EQ(ant->State, TAntState::Walking);
        EXPECT_EQ(ant->Direction, MakeVector(1, 0, 0));
    }
    EXPECT_EQ(homeward.Mode, TAntMode::Homeward);
    EXPECT_EQ(outward.Mode, TAntMode::Outward);
}

TEST_F(PerceptionTest, HomewardAntDeliversAtANestAndTurnsAbout) {
    TCueva& nest = PlaceScenery<TCueva>(200, 100);
    // The ant stands 5 pixels left of the centre and faces downwards, so the expected (-1, 0)
    // comes from its position and is not its old heading reversed.
    THormiguita& ant = PlaceAnt(195, 100, MakeVector(0, 1, 0), TAntMode::Homeward);
    ant.VisitNest(world->StepContext(), nest);
    EXPECT_EQ(ant.Direction, MakeVector(-1, 0, 0)) << "away from the nest's centre";
    EXPECT_EQ(ant.State, TAntState::Resting);
    EXPECT_GE(ant.RestTicks, 50);
    EXPECT_LE(ant.RestTicks, 69);
    EXPECT_EQ(ant.Mode, TAntMode::Outward);
    EXPECT_EQ(ant.Counter, 0);
    EXPECT_EQ(ant.BestCounter, 1000000);
}

TEST_F(PerceptionTest, NestPullsFromTwiceItsRadiusAndNotFromItsCentre) {
    TCueva& nest = PlaceScenery<TCueva>(200, 100);
    // 19 pixels away the nest only turns the ant; it delivers nothing yet and stays Homeward.
    THormiguita& near = PlaceAnt(181, 100, MakeVector(0, 1, 0), TAntMode::Homeward);
    near.VisitNest(world->StepContext(), nest);
    ExpectHeading(near.Direction, MakeVector(1, 0, 0));
    EXPECT_EQ(near.Mode, TAntMode::Homeward);
    // On the exact centre the direction to the nest has length zero, so the whole visit is
    // skipped: no turn, no delivery and no random number.
    THormiguita& centre = PlaceAnt(200, 100, MakeVector(0, 1, 0), TAntMode::Homeward);
    const uint32_t seed = generator.RandSeed();
    centre.VisitNest(world->StepContext(), nest);
    EXPECT_EQ(centre.Direction, MakeVector(0, 1, 0));
    EXPECT_EQ(centre.Mode, TAntMode::Homeward);
    EXPECT_EQ(generator.RandSeed(), seed);
}

TEST_F(PerceptionTest, FirstOfTwoOverlappingFoodSourcesDecides) {
    TComida& first = PlaceScenery<TComida>(110, 100);
    TComida& second = PlaceScenery<TComida>(111, 100);
    first.Radius = 8.0f;
    second.Radius = 8.0f;
    // 2 pixels from the first centre and 3 from the second, so the ant is well inside both and
    // only the order can decide.
    THormiguita& ant = PlaceAnt(108, 100, MakeVector(1, 0, 0));
    // Goes through Perceive, since the order in which it visits the scenery is what is tested. The
    // first bite makes the ant Homeward, and the second source keeps its full 8.0.
    ant.Perceive(world->StepContext());
    EXPECT_EQ(first.Radius, static_cast<float>(8.0 - 0.001));
    EXPECT_EQ(second.Radius, 8.0f);
    EXPECT_EQ(ant.Mode, TAntMode::Homeward);
    EXPECT_EQ(ant.Counter, 0);
}

} // namespace
