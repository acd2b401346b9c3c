/*
 * Turns a Surface function into a small lit sprite with hard edges and a cast shadow. RenderSprite
 * measures the object, shifts it to the layout's centre, paints it, adds the shadow and finally
 * checks the outer ring. A mask of painted pixels links these passes: the shadow leaves object
 * pixels alone, and the ring check covers both. The surface is evaluated many times per pixel, so
 * it must give the same answer for the same point.
 */
#include "sprite_shading.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise.h"

namespace {

// Keeps painted pixels apart from the pure black background, which is the key colour.
constexpr double kMinChannel = 8.0;
constexpr int kSubsamples = 4;

struct Vec3 {
    double x, y, z;
};

Vec3 Normalised(Vec3 v) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / len, v.y / len, v.z / len};
}

double Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Points toward the light: left, up and out of the picture.
const Vec3 kLight = Normalised({-1.0, -1.0, 1.3});
// Halfway between the light and a viewer looking straight down. It reads kLight, so it must stay
// defined after it.
const Vec3 kHalf = Normalised({kLight.x, kLight.y, kLight.z + 1.0});

/// Diffuse light with some ambient, plus a highlight; the normal comes from the height field.
Rgb Shade(const Surface& surface, double x, double y, const SurfacePoint& p) {
    constexpr double e = 0.35;
    // Central differences give the slope. Points outside have height 0, so samples near the
    // outline see a steep drop and get a normal tilted outward.
    const double hx = (surface(x + e, y).height - surface(x - e, y).height) / (2.0 * e);
    const double hy = (surface(x, y + e).height - surface(x, y - e).height) / (2.0 * e);
    const Vec3 n = Normalised({-hx, -hy, 1.0});
    const double diffuse = std::max(0.0, Dot(n, kLight));
    const double highlight = p.gloss * std::pow(std::max(0.0, Dot(n, kHalf)), p.shininess);
    const double white = 255.0 * highlight;
    // Level ground has a diffuse term of about 0.68 and keeps about 0.955 of its albedo; a slope
    // facing the light reaches 1.22, and Store clamps any excess.
    return p.albedo * (0.40 + 0.82 * diffuse) + Rgb{white, white, white};
}

struct Box {
    // The inverted limits let the first inside point set all four sides.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
};

/// The extent of the object in its own plane, sampled finely.
Box BoundingBox(const Surface& surface) {
    Box box;
    for (double y = -24.0; y <= 24.0; y += 0.125) {
        for (double x = -24.0; x <= 24.0; x += 0.125) {
            if (surface(x, y).inside) {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        }
    }
    return box;
}

} // namespace

Image RenderSprite(const Surface& surface, const SpriteLayout& layout) {
    const Box box = BoundingBox(surface);
    // Whole-pixel offsets keep the object's own pixel-sized speckles on the pixel grid.
    const double offX = std::round(layout.centreX - (box.minX + box.maxX) / 2.0);
    const double offY = std::round(layout.centreY - (box.minY + box.maxY) / 2.0);

    Image image(kSpriteSize, kSpriteSize);
    std::vector<bool> object(kSpriteSize * kSpriteSize, false);
    for (int py = 0; py < kSpriteSize; ++py) {
        for (int px = 0; px < kSpriteSize; ++px) {
            const double cx = px + 0.5 - offX;
            const double cy = py + 0.5 - offY;
            const SurfacePoint centre = surface(cx, cy);
            // The pixel centre alone decides whether the pixel belongs to the object, which keeps
            // edges hard; the subsamples affect only its colour.
            if (!centre.inside) {
                continue;
            }
            Rgb sum;
            int count = 0;
            for (int sy = 0; sy < kSubsamples; ++sy) {
                for (int sx = 0; sx < kSubsamples; ++sx) {
                    const double x = px + (sx + 0.5) / kSubsamples - offX;
                    const double y = py + (sy + 0.5) / kSubsamples - offY;
                    const SurfacePoint p = surface(x, y);
                    // Samples beyond the outline are left out of the average, so no background
                    // darkens the rim.
                    if (p.inside) {
                        sum = sum + Shade(surface, x, y, p);
                        ++count;
                    }
                }
            }
            // A sliver can contain the centre yet miss all 16 subsamples; the centre is then
            // shaded instead, avoiding a division by zero.
            const Rgb colour = count > 0 ? sum * (1.0 / count) : Shade(surface, cx, cy, centre);
            Store(image, px, py, colour, kMinChannel);
            object[py * kSpriteSize + px] = true;
        }
    }

    if (layout.shadowOffset > 0.0) {
        const double s = layout.shadowOffset;
        for (int py = 0; py < kSpriteSize; ++py) {
            for (int px = 0; px < kSpriteSize; ++px) {
                if (object[py * kSpriteSize + px]) {
                    continue;
                }
                const double cx = px + 0.5 - offX;
                const double cy = py + 0.5 - offY;
                // A pixel is shaded if the point up and to the left by the offset lies in the
                // object: with 1.5, (10, 8) tests (8.5, 6.5).
                if (!surface(cx - s, cy - s).inside) {
                    continue;
                }
                // Deeper in the shadow means closer to the object: darker there.
                const bool deep = surface(cx - s * 0.5, cy - s * 0.5).inside;
                const double grain = Hash01(px, py, layout.seed) * 12.0 - 6.0;
                const Rgb c = layout.shadowColour * (deep ? 0.92 : 1.05) + Rgb{grain, grain, grain};
                Store(image, px, py, c, kMinChannel);
                // Marked for the ring check below. Later shadow tests ask the surface, not the
                // mask, so the shadow can't spread from itself.
                object[py * kSpriteSize + px] = true;
            }
        }
    }

    for (int py = 0; py < kSpriteSize; ++py) {
        for (int px = 0; px < kSpriteSize; ++px) {
            const bool edge = px == 0 || py == 0 || px == kSpriteSize - 1 || py == kSpriteSize - 1;
            if (edge && object[py * kSpriteSize + px]) {
                throw std::logic_error("sprite object reaches the outer pixel ring at (" +
                                       std::to_string(px) + ", " + std::to_string(py) + ")");
            }
        }
    }
    return image;
}
