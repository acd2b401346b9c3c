#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"

/// The bitmap's pixels (0x00RRGGBB) as the RGBA bytes of a canvas's image data, opaque.
void FramePixels(const TBitmap& bitmap, std::vector<uint8_t>& rgba);
