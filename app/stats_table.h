#pragma once

#include <string>

#include "colony/world.h"

// The statistics as a table: the counts and the census of a world in one CSV row, as the
// runner's stats command, its sweeps and the window's statistics write them.

/// The header line: "tick" and the figures' column names, comma-separated, with its line feed.
std::string StatsHeader();

/// The row of the world as it is now, in the header's order, with its line feed; the food left
/// is written as the dump writes floats.
std::string StatsRow(const TWorld& world);
