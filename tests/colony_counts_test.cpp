/*
 * Lets single ants perceive or move and checks which of the world's running totals rise. A test
 * places the scenery and an ant, calls one step with the world's StepContext() and reads Counts();
 * bites and deliveries are also kept at the food source or nest itself. The last tests look at
 * TakeCensus, which is given the colony and the map and describes how things stand at that moment,
 * not what has happened so far.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "colony/census.h"
#include "colony/colony_counts.h"
#include "support/colony_fixture.h"

namespace {

// Adds a way to place an ant with something to tell, and a read-only view of the totals.
class ColonyCountsTest : public ColonyTest {
protected:
    /// An ant of the other mode with this counter, filed with it.
    THormiguita& PlaceKnowingAnt(float x, float y, TVector3 direction, int32_t counter) {
        THormiguita& ant = PlaceAnt(x, y, direction, TAntMode::Homeward);
        ant.Counter = counter;
        // PlaceAnt filed the ant before its counter was set. The map keeps the counter beside the
        // entry, so the ant is filed again at the same place to bring that copy up to date.
        ant.SetPosition(map, x, y);
        return ant;
    }

    const TColonyCounts& Counts() const { return world->Counts(); }
};

/// Keeps what it is told of every exchange.
class TExchangeLog : public TExchangeObserver {
public:
    // Holds the ids and not the ants, so an entry stays readable after the ants are removed.
    struct TEntry {
        uint64_t Tick;
        TAntId Taker;
        TAntId Teller;
        bool Stopped;
    };
    void Exchanged(uint64_t tick, const THormiguita& taker, const THormiguita& teller,
                   bool stopped) override {
        Entries.push_back({tick, taker.Id, teller.Id, stopped});
    }
    std::vector<TEntry> Entries;
};

TEST_F(ColonyCountsTest, ABiteAtAFoodSourceCountsThereAndInTheWorld) {
    TComida& food = PlaceScenery<TComida>(200, 200);
    // The ant stands 5 from the middle, well within this radius, so it bites at once.
    food.Radius = 10.0f;
    THormiguita& ant = PlaceAnt(195, 200, MakeVector(1, 0, 0));
    ant.Perceive(world->StepContext());
    EXPECT_EQ(Counts().Bites, 1u);
    EXPECT_EQ(food.Bites, 1u);
    EXPECT_EQ(Counts().FoodsUsedUp, 0u);
    EXPECT_EQ(Counts().Deliveries, 0u);
}

TEST_F(ColonyCountsTest, TheLastBiteAlsoUsesTheSourceUp) {
    TComida& food = PlaceScenery<TComida>(200, 200);
    // So little is left that a single bite finishes it; the ant stands about 0.0002 from the
    // middle, still within the radius. The bite must count as a bite and also as a source used up.
    food.Radius = 0.0005f;
    PlaceAnt(200.0002f, 200, MakeVector(1, 0, 0)).Perceive(world->StepContext());
    EXPECT_EQ(Counts().Bites, 1u);
    EXPECT_EQ(Counts().FoodsUsedUp, 1u);
    EXPECT_EQ(TakeCensus(world->Colony(), world->Map()).FoodSources, 0);
}

TEST_F(ColonyCountsTest, ADeliveryAtANestCountsThereAndInTheWorld) {
    TCueva& nest = PlaceScenery<TCueva>(300, 200);
    // A second nest 35 away from the ant, to show that a delivery is credited only to the nest
    // reached.
    TCueva& other = PlaceScenery<TCueva>(340, 200);
    THormiguita& ant = PlaceAnt(305, 200, MakeVector(1, 0, 0), TAntMode::Homeward);
    ant.Perceive(world->StepContext());
    EXPECT_EQ(Counts().Deliveries, 1u);
    EXPECT_EQ(nest.Deliveries, 1u);
    EXPECT_EQ(other.Deliveries, 0u);
    // Having delivered, the ant sets out again.
    EXPECT_EQ(ant.Mode, TAntMode::Outward);
}

TEST_F(ColonyCountsTest, MeetingsCountExchangesAndContactsApart) {
    struct Case {
        const char* What;
        float OtherX;
        int32_t OtherCounter;
        uint64_t Exchanges;
        uint64_t Contacts;
    };
    // The perceiving ant stands at x = 100 and faces right, so 90 is behind it, 103 close ahead
    // and 140 too far off. A lower counter is the better knowledge: 10 is taken over, 2000000 is
    // not.
    const Case cases[] = {
        {"better knowledge behind: an exchange alone", 90, 10, 1, 0},
        {"worse knowledge close ahead: a contact alone", 103, 2000000, 0, 1},
        {"better knowledge close ahead: both", 103, 10, 1, 1},
        {"out of range: nothing", 140, 10, 0, 0},
    };
    TExchangeLog log;
    world->SetExchangeObserver(&log);
    // A tick number that the log entries can be recognised by.
    world->SetTickCount(41);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Without this, ants from the case before would stand at the same spots and be met too.
        RemoveAnts();
        world->Counts() = TColonyCounts{};
        log.Entries.clear();
        THormiguita& ant = PlaceAnt(100, 100, MakeVector(1, 0, 0));
        const THormiguita& other =
            PlaceKnowingAnt(c.OtherX, 100, MakeVector(-1, 0, 0), c.OtherCounter);
        // Only this ant perceives, so it is the taker, and the other one adds nothing to the
        // totals.
        ant.Perceive(world->StepContext());
        EXPECT_EQ(Counts().Exchanges, c.Exchanges);
        EXPECT_EQ(Counts().Contacts, c.Contacts);
        // The observer hears of every exchange, once, with both ants and the contact stop.
        ASSERT_EQ(log.Entries.size(), c.Exchanges);
        if (!log.Entries.empty()) {
            EXPECT_EQ(log.Entries[0].Tick, 41u);
            EXPECT_EQ(log.Entries[0].Taker, ant.Id);
            EXPECT_EQ(log.Entries[0].Teller, other.Id);
            // The exchange is reported as stopped only in the case that also counts a contact.
            EXPECT_EQ(log.Entries[0].Stopped, c.Contacts == 1);
        }
    }
}

TEST_F(ColonyCountsTest, AnObstacleAheadTurnsTheAntAndCounts) {
    TObstaculo& stone = PlaceScenery<TObstaculo>(220, 100);
    stone.Radius = 10.0f;
    // The middle of the stone is 10 ahead and 4 to the side, about 10.8 away and so just beyond
    // its radius.
    PlaceAnt(210, 104, MakeVector(1, 0, 0)).Perceive(world->StepContext());
    EXPECT_EQ(Counts().ObstacleTurns, 1u);
    PlaceAnt(200, 104, MakeVector(-1, 0, 0)).Perceive(world->StepContext());
    EXPECT_EQ(Counts().ObstacleTurns, 1u) << "an obstacle behind turns nobody";
}

TEST_F(ColonyCountsTest, AMoveOutOfTheFieldIsAnEdgeTurn) {
    THormiguita& inside = PlaceAnt(100, 100, MakeVector(1, 0, 0));
    inside.Move(world->StepContext());
    EXPECT_EQ(Counts().EdgeTurns, 0u);
    // Close enough to the left edge that one step to the left leaves the field.
    THormiguita& atEdge = PlaceAnt(21.0f, 100, MakeVector(-1, 0, 0));
    atEdge.Move(world->StepContext());
    EXPECT_EQ(Counts().EdgeTurns, 1u);
}

TEST_F(ColonyCountsTest, TheCensusCountsAntsByModeAndStateAndTheScenery) {
    PlaceAnt(100, 100, MakeVector(1, 0, 0));
    PlaceAnt(110, 100, MakeVector(1, 0, 0)).State = TAntState::Resting;
    PlaceAnt(120, 100, MakeVector(1, 0, 0), TAntMode::Homeward).State = TAntState::Loading;
    PlaceAnt(130, 100, MakeVector(1, 0, 0), TAntMode::Homeward);
    PlaceScenery<TComida>(300, 300).Radius = 5.0f;
    PlaceScenery<TComida>(400, 300).Radius = 7.25f;
    PlaceScenery<TCueva>(200, 300);
    PlaceScenery<TObstaculo>(500, 300);
    // Walking are the first and the fourth ant. Carrying is only the fourth, homeward and no
    // longer loading. The food left is the sum of the radii, 5 + 7.25, which a float holds
    // exactly.
    const TCensus census = TakeCensus(world->Colony(), world->Map());
    EXPECT_EQ(census.Ants, 4);
    EXPECT_EQ(census.Outward, 2);
    EXPECT_EQ(census.Homeward, 2);
    EXPECT_EQ(census.Walking, 2);
    EXPECT_EQ(census.Resting, 1);
    EXPECT_EQ(census.Loading, 1);
    EXPECT_EQ(census.Carrying, 1) << "a loading ant carries nothing yet";
    EXPECT_EQ(census.FoodLeft, 12.25f);
    EXPECT_EQ(census.FoodSources, 2);
    EXPECT_EQ(census.Nests, 1);
    EXPECT_EQ(census.Obstacles, 1);
    EXPECT_EQ(census.Informed, 0) << "no ant has heard anything";
}

TEST_F(ColonyCountsTest, TheCensusCountsTheOutwardAntsThatHaveHeardOfFoodAndHowFreshly) {
    // Values on both sides of each limit: NothingHeard itself no longer counts as informed, nor
    // FreshNewsTicks itself as fresh. That leaves four informed outward ants, two of them with
    // fresh news; the homeward ant counts for neither, though its 3 is low enough.
    const struct {
        TAntMode Mode;
        int64_t BestCounter;
    } ants[] = {
        {TAntMode::Outward, NothingHeard + 20},
        {TAntMode::Outward, NothingHeard},
        {TAntMode::Outward, NothingHeard - 1},
        {TAntMode::Outward, FreshNewsTicks},
        {TAntMode::Outward, FreshNewsTicks - 1},
        {TAntMode::Outward, 0},
        {TAntMode::Homeward, 3},
    };
    float x = 100;
    for (const auto& a : ants) {
        PlaceAnt(x += 10, 100, MakeVector(1, 0, 0), a.Mode).BestCounter = a.BestCounter;
    }
    const TCensus census = TakeCensus(world->Colony(), world->Map());
    EXPECT_EQ(census.Informed, 4) << "below NothingHeard, outward only";
    EXPECT_EQ(census.FreshNews, 2) << "below FreshNewsTicks, outward only";
}

} // namespace
