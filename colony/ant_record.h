#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "colony/hormiguita.h"
#include "geometry/tmVectMat.h"

// Everything one ant holds between two ticks, field by field: what a saved state records of it
// and what an ant is restored from.
struct TAntRecord {
    TAntId Id = 0;
    TVector3 Position;
    TVector3 Direction;
    TAntState State = TAntState::Resting;
    TAntMode Mode = TAntMode::Outward;
    std::vector<TVector3> Trail; ///< in the ant's storage order; Trail[TrailHead] is the oldest
    size_t TrailHead = 0;
    int32_t RestTicks = 0;
    int32_t LoadTicks = 0;
    TAntId LastPartner = NoAnt;
    TAntId Partner = NoAnt;
    int64_t Counter = 0;
    int64_t BestCounter = 0;

    friend bool operator==(const TAntRecord&, const TAntRecord&) = default;
};

/// Every field of the ant.
TAntRecord RecordOf(const THormiguita& ant);
