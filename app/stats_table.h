#pragma once

#include <string>

#include "colony/census.h"
#include "colony/world.h"

// The statistics as a table: the counts and the census of a world in one CSV row, as the
// runner's stats command, its sweeps and the window's statistics write them.

/// The header line: "tick" and the figures' column names, comma-separated, with its line feed.
std::string StatsHeader();

/// The row of the world as it is now, in the header's order, with its line feed; the food left
/// is written as the dump writes floats, the columns source_bites and nest_deliveries list the
/// bites of each food source and the deliveries at each nest as ID:COUNT apart by ';', in the
/// order of the identities (empty without any): "17:120;23:4". The last two, informed and
/// fresh_news, count the outward ants that have heard of food, and those whose news is fresh.
std::string StatsRow(const TWorld& world);
/// The same with the world's census already taken.
std::string StatsRow(const TWorld& world, const TCensus& census);
