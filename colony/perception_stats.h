#pragma once

#include <cstdint>

// What the walking steps' perception has walked since the world started: counted for the runner's
// figures, never read by the simulation.
struct TPerceptionStats {
    uint64_t Calls = 0;   ///< Perceive calls, one per walking ant-step
    uint64_t Entries = 0; ///< neighbour-list entries those calls walked
};
