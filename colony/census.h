#pragma once

#include <cstdint>

#include "colony/population.h"
#include "world/Map.h"

/// A counter at or above this says nothing: the value an ant starts with and every visit sets its
/// best counter to, aged by a tick at every step. An ant whose best counter is below it has heard
/// of the place it seeks.
constexpr int64_t NothingHeard = 1000000;
/// News younger than this many ticks is fresh.
constexpr int64_t FreshNewsTicks = 500;

// How the colony stands at one moment: its ants by mode and state, and the scenery on the field.
struct TCensus {
    int64_t Ants = 0;
    int64_t Outward = 0;
    int64_t Homeward = 0;
    int64_t Walking = 0;
    int64_t Resting = 0;
    int64_t Loading = 0;
    int64_t Carrying = 0; ///< homeward and done loading: drawn with a crumb
    int64_t Informed = 0; ///< outward ants that have heard of food: best counter below NothingHeard
    int64_t FreshNews = 0; ///< of those, the ants whose news is younger than FreshNewsTicks
    float FoodLeft = 0.0f; ///< the food sources' radii added up in double, as a 32-bit float
    int64_t FoodSources = 0;
    int64_t Nests = 0;
    int64_t Obstacles = 0;
};

/// Counts the ants of the colony and the scenery objects filed on the map.
TCensus TakeCensus(const TColony& colony, const TMap& map);
