/*
 * Draws the views' strokes pixel by pixel. Lines and rings go through BlendPixel, which checks
 * every pixel against the surface, while boxes are clipped once and then written by rows. PixelOf
 * turns field points into pixels these strokes can take.
 */
#include "app/view_strokes.h"

#include <algorithm>
#include <utility>

namespace {

bool Inside(const TDrawing& drawing, int32_t x, int32_t y) {
    // A negative coordinate turns into a huge unsigned number, so one comparison covers both
    // edges: -1 becomes 4294967295.
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(drawing.Width()) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(drawing.Height());
}

void BlendPixel(TDrawing& drawing, int32_t x, int32_t y, TPixel colour, int32_t weight) {
    if (Inside(drawing, x, y)) {
        drawing.SetPixel(x, y, Blend(colour, drawing.GetPixel(x, y), weight));
    }
}

/// A coordinate as a pixel: -1 when it is negative, NaN or far off.
int32_t PixelCoordinate(float value) {
    constexpr float limit = 1.0e9f;
    // Written as a negation so that NaN, which fails every comparison, is caught too. The limit
    // keeps the cast within int32_t, and -0.5 gives -1 where a bare cast would give 0.
    if (!(value >= 0.0f && value < limit)) {
        return -1;
    }
    return static_cast<int32_t>(value);
}

} // namespace

void Dim(TDrawing& drawing) {
    for (int32_t y = 0; y < drawing.Height(); ++y) {
        TPixel* row = drawing.Line(y);
        for (int32_t x = 0; x < drawing.Width(); ++x) {
            row[x] = Dimmed(row[x]);
        }
    }
}

TIntPoint PixelOf(float x, float y) {
    return TIntPoint{PixelCoordinate(x), PixelCoordinate(y)};
}

void BlendLine(TDrawing& drawing, TIntPoint from, TIntPoint to, TPixel colour, int32_t weight) {
    // The walk visits pixels outside the surface as well, so this bound of 1048576 limits its
    // length and keeps its error sums from overflowing.
    constexpr int32_t farOff = 1 << 20;
    for (const int32_t c : {from.X, from.Y, to.X, to.Y}) {
        if (c < -farOff || c > farOff) {
            return;
        }
    }
    ForEachLinePixel(from, to, [&drawing, colour, weight](int32_t x, int32_t y) {
        BlendPixel(drawing, x, y, colour, weight);
    });
}

void DrawRing(TDrawing& drawing, TIntPoint centre, int32_t radius, TPixel colour) {
    // The midpoint circle, eight octants at a time.
    int32_t x = radius;
    int32_t y = 0;
    int32_t error = 1 - radius;
    while (x >= y) {
        // Pixels on the axes and diagonals are drawn more than once, which shows no difference
        // only because the weight is opaque.
        for (const auto& [px, py] : {std::pair{x, y}, std::pair{y, x}}) {
            BlendPixel(drawing, centre.X + px, centre.Y + py, colour, OpaqueWeight);
            BlendPixel(drawing, centre.X - px, centre.Y + py, colour, OpaqueWeight);
            BlendPixel(drawing, centre.X + px, centre.Y - py, colour, OpaqueWeight);
            BlendPixel(drawing, centre.X - px, centre.Y - py, colour, OpaqueWeight);
        }
        ++y;
        // For radius 8 the error runs -7, -4, 1, so x stays 8 for y = 0 to 2 and drops to 7 at y =
        // 3.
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
    // The row loop below writes without a check of its own, so the corners are clipped first.
    const int32_t left = std::max(x1, 0);
    const int32_t top = std::max(y1, 0);
    const int32_t right = std::min(x2, drawing.Width() - 1);
    const int32_t bottom = std::min(y2, drawing.Height() - 1);
    if (weight >= OpaqueWeight) {
        drawing.FillRect(left, top, right, bottom, colour);
        return;
    }
    for (int32_t y = top; y <= bottom; ++y) {
        TPixel* row = drawing.Line(y);
        for (int32_t x = left; x <= right; ++x) {
            row[x] = Blend(colour, row[x], weight);
        }
    }
}
