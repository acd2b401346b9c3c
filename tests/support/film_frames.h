#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/bitmap.h"
#include "platform/gif_palette.h"

// Frames for the tests of what writes films.

/// A frame of width x height whose pixel at (x, y) is Colour(x, y).
TBitmap FrameOf(int32_t width, int32_t height,
                const std::function<uint32_t(int32_t, int32_t)>& colour);

/// Frames of the colony at work: food, nests and stones by the start word, one frame every 4
/// ticks from the first one.
std::vector<TBitmap> ColonyFrames(int count);

/// Black, white, red, green and blue: a GIF colour table of 8 with the transparent index 5.
const TGifPalette& SmallPalette();
