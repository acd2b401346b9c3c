#pragma once

#include <functional>

#include "raster.h"

/// What an object looks like at one point of its own plane (x right, y down, pixels).
struct SurfacePoint {
    bool inside = false;
    double height = 0.0; ///< Height above the ground in pixels; 0 outside.
    Rgb albedo;          ///< Colour under full, straight light.
    double gloss = 0.0;  ///< Strength of the highlight, 0 for a matt surface.
    double shininess = 20.0;
};

/// An object described in its own plane, roughly centred on (0, 0).
using Surface = std::function<SurfacePoint(double x, double y)>;

/// How the object is put into its sprite.
struct SpriteLayout {
    double centreX = 16.5; ///< Where the middle of the object's bounding box goes.
    double centreY = 16.5;
    double shadowOffset = 1.5; ///< Cast shadow toward the lower right, 0 for none.
    Rgb shadowColour{108, 104, 97};
    unsigned long seed = 1; ///< Grain of the shadow.
};

/// The sprite size and the black key colour the program cuts sprites out with.
inline constexpr int kSpriteSize = 36;

/// Renders the object lit from the top left onto a 36 x 36 picture with a pure black background.
/// Every object pixel keeps each channel at 8 or more; edges are hard. Throws std::logic_error
/// when the object does not fit in pixels 1 to 34.
Image RenderSprite(const Surface& surface, const SpriteLayout& layout);
