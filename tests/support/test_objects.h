#pragma once

#include <cstdint>

#include "geometry/pxDrawing.h"
#include "world/Map.h"

/// A map object that paints one known pixel in its own colour when drawn, and counts its draws,
/// so that a composed frame shows which object drew last.
class TMarker : public TMapObject {
public:
    explicit TMarker(TPixel color = 0x00FF00FF, int32_t x = 0, int32_t y = 0,
                     TObjectKind kind = TObjectKind::Obstacle)
        : TMapObject(kind), Color(color), X(x), Y(y) {}

    void DrawCovering(TDrawing& drawing, TFootprint& covered) const override {
        drawing.SetPixel(X, Y, Color);
        covered.Box(X, Y, X + 1, Y + 1, drawing);
        ++Draws;
    }

    TPixel Color;
    int32_t X; ///< the pixel it paints
    int32_t Y;
    mutable int Draws = 0;
};
