#pragma once

#include <cstdint>

#include "colony/population.h"
#include "world/Map.h"

// How the colony stands at one moment: its ants by mode and state, and the scenery on the field.
struct TCensus {
    int64_t Ants = 0;
    int64_t Outward = 0;
    int64_t Homeward = 0;
    int64_t Walking = 0;
    int64_t Resting = 0;
    int64_t Loading = 0;
    int64_t Carrying = 0;  ///< homeward and done loading: drawn with a crumb
    float FoodLeft = 0.0f; ///< the food sources' radii added up in double, as a 32-bit float
    int64_t FoodSources = 0;
    int64_t Nests = 0;
    int64_t Obstacles = 0;
};

/// Counts the ants of the colony and the scenery objects filed on the map.
TCensus TakeCensus(const TColony& colony, const TMap& map);
