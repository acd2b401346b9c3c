#include "web/frame_pixels.h"

void FramePixels(const TBitmap& bitmap, std::vector<uint32_t>& rgba) {
    const size_t count = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height());
    rgba.resize(count);
    const uint32_t* pixels = bitmap.Bits();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t pixel = pixels[i];
        // Red to the lowest byte, blue to the third, alpha opaque in the top one.
        rgba[i] =
            0xFF000000u | ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
    }
}
