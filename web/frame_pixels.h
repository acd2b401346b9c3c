#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"

/// The bitmap's pixels (0x00RRGGBB) as the RGBA bytes of a canvas's image data, opaque: each
/// pixel one 32-bit word of a little-endian target (WebAssembly is one).
void FramePixels(const TBitmap& bitmap, std::vector<uint32_t>& rgba);
