#include "app/stats_table.h"

#include "app/number_text.h"
#include "colony/census.h"

namespace {

/// ",VALUE" for a whole number.
template <class TCount> void AppendCount(std::string& out, TCount value) {
    out += ',';
    out += std::to_string(value);
}

} // namespace

std::string StatsHeader() {
    return "tick,bites,deliveries,exchanges,contacts,obstacle_turns,edge_turns,random_stops,"
           "foods_used_up,ants,outward,homeward,walking,resting,loading,carrying,food_left,"
           "food_sources,nests,obstacles\n";
}

std::string StatsRow(const TWorld& world) {
    const TColonyCounts& counts = world.Counts();
    const TCensus census = TakeCensus(world);
    std::string row = std::to_string(world.TickCount());
    for (const uint64_t count :
         {counts.Bites, counts.Deliveries, counts.Exchanges, counts.Contacts, counts.ObstacleTurns,
          counts.EdgeTurns, counts.RandomStops, counts.FoodsUsedUp}) {
        AppendCount(row, count);
    }
    for (const int64_t count : {census.Ants, census.Outward, census.Homeward, census.Walking,
                                census.Resting, census.Loading, census.Carrying}) {
        AppendCount(row, count);
    }
    row += ',';
    row += FormatFloat(census.FoodLeft);
    for (const int64_t count : {census.FoodSources, census.Nests, census.Obstacles}) {
        AppendCount(row, count);
    }
    row += '\n';
    return row;
}
