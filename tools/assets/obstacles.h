#pragma once

#include "raster.h"

// The seven obstacle sprites, 36 x 36 on pure black, in the order of their resource numbers 11
// to 17.

Image MakePalePebble();
Image MakeGreyStone();
Image MakeFlatStone();
Image MakeSnailShell();
Image MakeLeaf();
Image MakeStone();
Image MakeBluishStone();
