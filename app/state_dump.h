#pragma once

#include <string>

#include "colony/world.h"
#include "geometry/pxDrawing.h"

// The state dump and the start mask as text, which the runner's dump and mask commands write
// and the browser edition offers; the dump's lines share their writers with the saved state's
// (app/state_line_writers.h).

/// The state in the text format "wuselgarten-state 1": tick count, seed, settings, every ant in
/// array order, the scenery in grid order and every non-empty cell.
std::string FormatState(const TWorld& world);

/// "P1", width and height, then one digit per pixel, row by row: 1 for a black start pixel.
std::string FormatMask(const TDrawing& mask);
