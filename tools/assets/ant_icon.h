#pragma once

#include "raster.h"

// The program's icon: a dark ant seen from above, walking up over a round patch of sand.

/// The icon at Size x Size pixels on a transparent ground, drawn from the same shapes at every
/// size, with legs and antennae at least about a pixel wide; at 16 pixels it is set pixel by
/// pixel instead, so that the legs stay sharp.
RgbaImage MakeAntIcon(int size);
