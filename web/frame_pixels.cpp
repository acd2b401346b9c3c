#include "web/frame_pixels.h"

void FramePixels(const TBitmap& bitmap, std::vector<uint8_t>& rgba) {
    const size_t count = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height());
    rgba.resize(4 * count);
    const uint32_t* pixels = bitmap.Bits();
    for (size_t i = 0; i < count; ++i) {
        rgba[4 * i] = static_cast<uint8_t>(pixels[i] >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(pixels[i]);
        rgba[4 * i + 3] = 0xFF;
    }
}
