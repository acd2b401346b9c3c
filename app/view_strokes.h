#pragma once

#include <cstdint>

#include "geometry/pxDrawing.h"
#include "platform/rounding.h"

// What the views draw over a copy of the frame: dimmed pixels, lines, rings and boxes blended
// over what is there. Everything is clipped at the surface's edges.

/// The full weight of a blend: the colour alone.
constexpr int32_t OpaqueWeight = 256;

/// Each channel of Over times Weight / 256 plus Under's times the rest, rounded down; Weight from
/// 0 (Under) to OpaqueWeight (Over).
TPixel Blend(TPixel over, TPixel under, int32_t weight);
/// Halves every channel of every pixel.
void Dim(TDrawing& drawing);
/// The pixel of the point, the coordinates' fractions dropped toward minus infinity (NaN and
/// far-off values give a point outside every surface).
TIntPoint PixelOf(float x, float y);
/// The pixels of the line from one point to the other, both included, blended with the colour.
void BlendLine(TDrawing& drawing, TIntPoint from, TIntPoint to, TPixel colour, int32_t weight);
/// The outline of the circle of that radius around the centre, in the colour.
void DrawRing(TDrawing& drawing, TIntPoint centre, int32_t radius, TPixel colour);
/// The inclusive rectangle blended with the colour.
void BlendBox(TDrawing& drawing, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPixel colour,
              int32_t weight);
