#pragma once

#include <cstdint>
#include <vector>

#include "world/Map.h"

// How close composing a frame comes to its copy limit: Render against a baseline that does only
// what no composition can avoid, one block copy of the background and the ants' pixel writes
// (the same number, to the same addresses, in the same order).
struct TRenderLimit {
    double RenderSeconds = 0.0;   ///< the best time of one Render
    double BaselineSeconds = 0.0; ///< the best time of one baseline
    double Ratio = 0.0;           ///< RenderSeconds / BaselineSeconds
};

/// One pixel write of an ant: where and what.
struct TPixelWrite {
    TPixel* Address;
    TPixel Color;
};

/// Every pixel write of every ant into the map's frame, in the order Render makes them.
std::vector<TPixelWrite> AntPixelWrites(TMap& map);

/// The baseline: the background copied into the frame, then the writes made.
void ComposeCopyLimit(TMap& map, const std::vector<TPixelWrite>& writes);

/// Times Render and the baseline in turn, Rounds times each, on the map's current state, and
/// keeps the best of each. Composes the frame once more at the end, so that it is Render's.
TRenderLimit MeasureRenderLimit(TMap& map, int32_t rounds);
