#pragma once

#include <cstdint>
#include <vector>

#include "world/Map.h"

// How close composing a frame comes to its limit: Render against a baseline that does only what
// no composition can avoid, putting the background back under the ants' pixels and writing
// them (the same number, at the same addresses, in the same order).
struct TRenderLimit {
    double RenderSeconds = 0.0;   ///< the best time of one Render
    double BaselineSeconds = 0.0; ///< the best time of one baseline
    double Ratio = 0.0;           ///< RenderSeconds / BaselineSeconds
};

/// One pixel write of an ant: where, what, and the background pixel under it.
struct TPixelWrite {
    TPixel* Address;
    const TPixel* Background;
    TPixel Color;
};

/// Every pixel write of every ant into the map's frame, in the order Render makes them.
std::vector<TPixelWrite> AntPixelWrites(TMap& map);

/// The baseline: the background put back under every write, then the writes made.
void ComposeLimit(const std::vector<TPixelWrite>& writes);

/// Times Render and the baseline in turn, Rounds times each, on the map's current state, and
/// keeps the best of each. Composes the frame once more at the end, so that it is Render's.
TRenderLimit MeasureRenderLimit(TMap& map, int32_t rounds);
