#pragma once

#include <cstdint>

#include "geometry/pxDrawing.h"
#include "platform/rounding.h"

// What the views draw over a copy of the frame: dimmed pixels, lines, rings and boxes blended
// over what is there. Everything is clipped at the surface's edges.

/// The full weight of a blend: the colour alone.
constexpr int32_t OpaqueWeight = 256;

/// Each channel of Over times Weight / 256 plus Under's times the rest, rounded down; Weight from
/// 0 (Under) to OpaqueWeight (Over). Red and blue are blended side by side in one word: neither
/// product reaches the other's bits.
inline TPixel Blend(TPixel over, TPixel under, int32_t weight) {
    const auto w = static_cast<uint32_t>(weight < 0              ? 0
                                         : weight > OpaqueWeight ? OpaqueWeight
                                                                 : weight);
    const uint32_t rest = OpaqueWeight - w;
    const uint32_t redBlue = ((over & 0xFF00FF) * w + (under & 0xFF00FF) * rest) >> 8;
    const uint32_t green = ((over & 0x00FF00) * w + (under & 0x00FF00) * rest) >> 8;
    return (redBlue & 0xFF00FF) | (green & 0x00FF00);
}
/// A pixel at half brightness.
inline TPixel Dimmed(TPixel pixel) {
    return (pixel >> 1) & 0x7F7F7F;
}
/// Halves every channel of every pixel.
void Dim(TDrawing& drawing);
/// The pixel of a point in the field or to its right and below it: the coordinates' fractions
/// dropped. A point left of or above the surface, NaN and far-off values give (-1, -1), outside
/// every surface.
TIntPoint PixelOf(float x, float y);
/// Calls Visit(x, y) for each pixel of the line from one point to the other, both included, in
/// Bresenham's walk from From.
template <class TVisit> void ForEachLinePixel(TIntPoint from, TIntPoint to, TVisit visit) {
    const int32_t dx = to.X > from.X ? to.X - from.X : from.X - to.X;
    const int32_t dy = to.Y > from.Y ? from.Y - to.Y : to.Y - from.Y;
    const int32_t stepX = from.X < to.X ? 1 : -1;
    const int32_t stepY = from.Y < to.Y ? 1 : -1;
    int32_t error = dx + dy;
    int32_t x = from.X;
    int32_t y = from.Y;
    for (;;) {
        visit(x, y);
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
/// The pixels of the line from one point to the other, both included, blended with the colour;
/// a line with an end far outside is left out.
void BlendLine(TDrawing& drawing, TIntPoint from, TIntPoint to, TPixel colour, int32_t weight);
/// The outline of the circle of that radius around the centre, in the colour.
void DrawRing(TDrawing& drawing, TIntPoint centre, int32_t radius, TPixel colour);
/// The inclusive rectangle blended with the colour.
void BlendBox(TDrawing& drawing, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPixel colour,
              int32_t weight);
