#include "app/view_strokes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

bool Inside(const TDrawing& drawing, int32_t x, int32_t y) {
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(drawing.Width()) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(drawing.Height());
}

void BlendPixel(TDrawing& drawing, int32_t x, int32_t y, TPixel colour, int32_t weight) {
    if (Inside(drawing, x, y)) {
        drawing.SetPixel(x, y, Blend(colour, drawing.GetPixel(x, y), weight));
    }
}

/// A coordinate as a pixel: far outside every surface when it is NaN or far off.
int32_t PixelCoordinate(float value) {
    constexpr float limit = 1.0e9f;
    if (!(value > -limit && value < limit)) {
        return -1;
    }
    return static_cast<int32_t>(std::floor(value));
}

} // namespace

TPixel Blend(TPixel over, TPixel under, int32_t weight) {
    const auto w = static_cast<uint32_t>(std::clamp(weight, 0, OpaqueWeight));
    TPixel result = 0;
    for (const int shift : {16, 8, 0}) {
        const uint32_t a = (over >> shift) & 0xFF;
        const uint32_t b = (under >> shift) & 0xFF;
        result |= ((a * w + b * (OpaqueWeight - w)) >> 8) << shift;
    }
    return result;
}

void Dim(TDrawing& drawing) {
    for (int32_t y = 0; y < drawing.Height(); ++y) {
        TPixel* row = drawing.Line(y);
        for (int32_t x = 0; x < drawing.Width(); ++x) {
            row[x] = (row[x] >> 1) & 0x7F7F7F;
        }
    }
}

TIntPoint PixelOf(float x, float y) {
    return TIntPoint{PixelCoordinate(x), PixelCoordinate(y)};
}

void BlendLine(TDrawing& drawing, TIntPoint from, TIntPoint to, TPixel colour, int32_t weight) {
    // Bresenham's walk; a line with an end far outside is left out rather than walked.
    constexpr int32_t farOff = 1 << 20;
    for (const int32_t c : {from.X, from.Y, to.X, to.Y}) {
        if (c < -farOff || c > farOff) {
            return;
        }
    }
    const int32_t dx = std::abs(to.X - from.X);
    const int32_t dy = -std::abs(to.Y - from.Y);
    const int32_t stepX = from.X < to.X ? 1 : -1;
    const int32_t stepY = from.Y < to.Y ? 1 : -1;
    int32_t error = dx + dy;
    int32_t x = from.X;
    int32_t y = from.Y;
    for (;;) {
        BlendPixel(drawing, x, y, colour, weight);
        if (x == to.X && y == to.Y) {
            return;
        }
        const int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void DrawRing(TDrawing& drawing, TIntPoint centre, int32_t radius, TPixel colour) {
    // The midpoint circle, eight octants at a time.
    int32_t x = radius;
    int32_t y = 0;
    int32_t error = 1 - radius;
    while (x >= y) {
        for (const auto& [px, py] : {std::pair{x, y}, std::pair{y, x}}) {
            BlendPixel(drawing, centre.X + px, centre.Y + py, colour, OpaqueWeight);
            BlendPixel(drawing, centre.X - px, centre.Y + py, colour, OpaqueWeight);
            BlendPixel(drawing, centre.X + px, centre.Y - py, colour, OpaqueWeight);
            BlendPixel(drawing, centre.X - px, centre.Y - py, colour, OpaqueWeight);
        }
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
}

void BlendBox(TDrawing& drawing, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPixel colour,
              int32_t weight) {
    const int32_t left = std::max(x1, 0);
    const int32_t top = std::max(y1, 0);
    const int32_t right = std::min(x2, drawing.Width() - 1);
    const int32_t bottom = std::min(y2, drawing.Height() - 1);
    for (int32_t y = top; y <= bottom; ++y) {
        TPixel* row = drawing.Line(y);
        for (int32_t x = left; x <= right; ++x) {
            row[x] = Blend(colour, row[x], weight);
        }
    }
}
