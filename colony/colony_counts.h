#pragma once

#include <array>
#include <cstdint>

// What the colony has done since its world started, counted as it happens for the statistics;
// never read by the simulation.
struct TColonyCounts {
    uint64_t Bites = 0;         ///< a food source lost 0.001 to an ant
    uint64_t Deliveries = 0;    ///< a homeward ant delivered at a nest
    uint64_t Exchanges = 0;     ///< an ant took another's counter as its best
    uint64_t Contacts = 0;      ///< an ant stopped for a contact
    uint64_t ObstacleTurns = 0; ///< an obstacle turned an ant
    uint64_t EdgeTurns = 0;     ///< a move whose target lay outside the field
    uint64_t RandomStops = 0;   ///< the one-in-200 rest of a wandering ant
    uint64_t FoodsUsedUp = 0;   ///< food sources eaten to nothing
};

/// The counts in the order in which saved states and statistics rows write them.
constexpr std::array<uint64_t TColonyCounts::*, 8> CountFields() {
    return {&TColonyCounts::Bites,       &TColonyCounts::Deliveries,    &TColonyCounts::Exchanges,
            &TColonyCounts::Contacts,    &TColonyCounts::ObstacleTurns, &TColonyCounts::EdgeTurns,
            &TColonyCounts::RandomStops, &TColonyCounts::FoodsUsedUp};
}

/// What one meeting of two ants did, for the counts.
struct TMeeting {
    bool Contact = false;
    bool Exchange = false;
};
