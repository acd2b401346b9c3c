/*
 * Writes the state of a world as one CSV row under a fixed header. The row grows from left to
 * right in a single string: the tick, the running counts, census figures, two list columns
 * gathered from the map, and the last census figures. Header and row share no list of columns, so
 * a column added to one needs the same place in the other.
 */
#include "app/stats_table.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/number_text.h"
#include "colony/census.h"
#include "world/scenery.h"

namespace {

/// ",VALUE" for a whole number.
template <class TCount> void AppendCount(std::string& out, TCount value) {
    out += ',';
    out += std::to_string(value);
}

/// ",ID:COUNT;ID:COUNT..." of the pairs in the order of their identities.
void AppendPerObject(std::string& out, std::vector<std::pair<int32_t, uint64_t>>& counts) {
    // The map yields objects by cell, so sorting keeps the text independent of where they stand.
    // The pairs (9, 2) and (4, 7) become ",4:7;9:2".
    std::sort(counts.begin(), counts.end());
    // The comma is written for an empty list too, or the later columns would shift left.
    out += ',';
    for (size_t i = 0; i < counts.size(); ++i) {
        if (i > 0) {
            out += ';';
        }
        out += std::to_string(counts[i].first);
        out += ':';
        out += std::to_string(counts[i].second);
    }
}

/// The bites of every food source and the deliveries at every nest filed on the map.
void AppendPerObject(std::string& out, const TMap& map) {
    std::vector<std::pair<int32_t, uint64_t>> bites;
    std::vector<std::pair<int32_t, uint64_t>> deliveries;
    map.ForEachCell([&](int32_t, int32_t, const TGridList& cell) {
        for (const TMapObject* object : cell.List()) {
            // The kind alone decides the cast, which checks nothing at run time, so Kind has to
            // agree with the object's real class.
            if (object->Kind() == TObjectKind::Food) {
                const auto& food = static_cast<const TComida&>(*object);
                bites.emplace_back(food.Id(), food.Bites);
            } else if (object->Kind() == TObjectKind::Nest) {
                const auto& nest = static_cast<const TCueva&>(*object);
                deliveries.emplace_back(nest.Id(), nest.Deliveries);
            }
        }
    });
    AppendPerObject(out, bites);
    AppendPerObject(out, deliveries);
}

} // namespace

std::string StatsHeader() {
    return "tick,bites,deliveries,exchanges,contacts,obstacle_turns,edge_turns,random_stops,"
           "foods_used_up,ants,outward,homeward,walking,resting,loading,carrying,food_left,"
           "food_sources,nests,obstacles,source_bites,nest_deliveries,informed,fresh_news\n";
}

std::string StatsRow(const TWorld& world) {
    return StatsRow(world, TakeCensus(world.Colony(), world.Map()));
}

// The census must come from this world at its present tick, since the counts and the map are read
// afresh here and the row would otherwise mix two moments.
std::string StatsRow(const TWorld& world, const TCensus& census) {
    const TColonyCounts& counts = world.Counts();
    std::string row = std::to_string(world.TickCount());
    // The fields are pointers to members, and their order has to match the header's names after
    // the tick.
    for (const auto field : CountFields()) {
        AppendCount(row, counts.*field);
    }
    for (const int64_t count : {census.Ants, census.Outward, census.Homeward, census.Walking,
                                census.Resting, census.Loading, census.Carrying}) {
        AppendCount(row, count);
    }
    // The food left is a float and needs its own formatting, which is why the whole numbers around
    // it are written in two loops.
    row += ',';
    row += FormatFloat(census.FoodLeft);
    for (const int64_t count : {census.FoodSources, census.Nests, census.Obstacles}) {
        AppendCount(row, count);
    }
    AppendPerObject(row, world.Map());
    AppendCount(row, census.Informed);
    AppendCount(row, census.FreshNews);
    row += '\n';
    return row;
}
