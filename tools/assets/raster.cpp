/*
 * Moves colours between real-valued Rgb and the bytes of an Image; coordinates aren't checked, so
 * callers must stay inside the picture.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace {

// Clamping first keeps the narrowing cast from wrapping.
uint8_t ToByte(double v, double lo) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, lo, 255.0)));
}

} // namespace

void Store(Image& image, int x, int y, Rgb c, double lo) {
    uint8_t* p = image.At(x, y);
    p[0] = ToByte(c.r, lo);
    p[1] = ToByte(c.g, lo);
    p[2] = ToByte(c.b, lo);
}

Rgb Load(const Image& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return {static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
}
