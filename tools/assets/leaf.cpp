#include <algorithm>
#include <cmath>
#include <numbers>

#include "noise.h"
#include "obstacles.h"
#include "sprite_shading.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAxis = -0.68;      // the tip points to the upper right
constexpr double kHalfLength = 14.5; // the blade runs from u = -13 to u = 13
constexpr double kStalk = 5.5;       // length of the stalk beyond the blade's base
constexpr double kMaxHalfWidth = 7.6;
constexpr uint64_t kSeed = 1511;

/// Where the slightly bent midrib runs, as an offset across the axis.
double Midrib(double t) {
    return 2.2 * (t - 0.45) * (t - 0.45) - 0.45;
}

/// Half width of the blade at the fraction t of its length: round base, pointed tip.
double HalfWidth(double t, double side) {
    if (t <= 0.0 || t >= 1.0) {
        return 0.0;
    }
    const double w = kMaxHalfWidth * 2.95 * std::pow(t, 0.55) * std::pow(1.0 - t, 1.2);
    return w * (1.0 + 0.07 * side) * (1.0 + 0.025 * std::sin(t * 47.0));
}

SurfacePoint LeafPoint(double x, double y) {
    SurfacePoint p;
    const double ca = std::cos(kAxis);
    const double sa = std::sin(kAxis);
    const double u = x * ca + y * sa;
    const double v = -x * sa + y * ca;
    const double t = (u + kHalfLength) / (2.0 * kHalfLength);

    if (t < 0.02) {
        // The stalk: a thin, slightly bent stem.
        const double s = (-kHalfLength - u) / kStalk;
        const double across = v - Midrib(0.0) - 0.5 * s * s;
        if (s > 1.0 || std::abs(across) > 0.9) {
            return p;
        }
        p.inside = true;
        p.height = 0.9 * std::sqrt(std::max(0.0, 1.0 - across * across / 0.81)) + 0.4;
        p.albedo = Mix(Rgb{132, 140, 66}, Rgb{104, 92, 54}, std::clamp(s, 0.0, 1.0));
        p.gloss = 0.10;
        p.shininess = 16.0;
        return p;
    }

    const double dv = v - Midrib(t);
    const double side = dv >= 0.0 ? 1.0 : -1.0;
    const double w = HalfWidth(t, side);
    if (std::abs(dv) >= w) {
        return p;
    }
    // A small piece bitten out of one edge.
    const double bu = u - 3.5;
    const double bv = v - Midrib(0.63) + HalfWidth(0.63, -1.0) + 0.3;
    if (bu * bu + bv * bv < 2.8 * 2.8) {
        return p;
    }
    p.inside = true;
    const double a = std::abs(dv) / w;

    // The blade rises from the midrib to both sides and curls down again at the margin.
    p.height = 1.0 + 2.0 * std::sin(kPi * t) + 0.22 * std::abs(dv) - 1.3 * std::pow(a, 4.0);
    const double ribWidth = 0.75 * (1.0 - 0.7 * t);
    p.height += 0.25 * std::max(0.0, 1.0 - std::abs(dv) / std::max(ribWidth, 0.2));

    Rgb c = Mix(Rgb{56, 108, 34}, Rgb{84, 136, 44}, 0.5 + 0.5 * Fbm(x / 4.5, y / 4.5, kSeed, 3));
    c = Mix(c, Rgb{104, 128, 40}, 0.35 * std::pow(a, 3.0));
    // Lateral veins leave the midrib toward the tip.
    const double q = u - 0.85 * std::abs(dv);
    const double spacing = 3.4;
    const double off = std::abs(q - spacing * std::round(q / spacing));
    if (off < 0.6 && a < 0.9 && t > 0.06 && t < 0.92) {
        c = Mix(c, Rgb{140, 178, 84}, 0.75 * (1.0 - off / 0.6));
        p.height -= 0.12;
    }
    if (std::abs(dv) < ribWidth) {
        c = Mix(c, Rgb{170, 190, 104}, 0.85);
    }
    const double grain =
        Hash01(static_cast<int64_t>(std::floor(x)), static_cast<int64_t>(std::floor(y)), kSeed + 3);
    c = c * (0.94 + 0.12 * grain);
    p.albedo = c;
    p.gloss = 0.16;
    p.shininess = 14.0;
    return p;
}

} // namespace

Image MakeLeaf() {
    SpriteLayout layout;
    layout.shadowOffset = 1.2;
    layout.seed = kSeed;
    return RenderSprite(LeafPoint, layout);
}
