#pragma once

#include "raster.h"

/// Width and height of the field picture.
inline constexpr int kFieldWidth = 640;
inline constexpr int kFieldHeight = 479;

/// Grey gravelly sand seen from above, lit from the top left, with a thin light line on the
/// border of the walkable field (x = 20 and 620, y = 20 and 449).
Image MakeBackground();
