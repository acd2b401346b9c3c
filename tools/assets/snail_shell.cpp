#include <algorithm>
#include <cmath>
#include <numbers>

#include "noise.h"
#include "obstacles.h"
#include "sprite_shading.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kGrowth = 2.2;     // radius factor of the sutures per whorl
constexpr double kOuter = 15.0;     // radius of the outline where it meets the aperture
constexpr double kSuture = 8.4;     // radius of the last suture at the aperture
constexpr double kApertureAt = 2.5; // direction of the aperture, radians (y down: clockwise)
constexpr double kDome = 7.0;       // height of the apex above the ground
constexpr uint64_t kSeed = 1409;

/// Smooth step from 0 at a to 1 at b.
double Ramp(double a, double b, double t) {
    const double s = std::clamp((t - a) / (b - a), 0.0, 1.0);
    return s * s * (3.0 - 2.0 * s);
}

SurfacePoint ShellPoint(double x, double y) {
    SurfacePoint p;
    const double r = std::sqrt(x * x + y * y);
    double theta = std::atan2(y, x);
    while (theta > kApertureAt) {
        theta -= 2.0 * kPi;
    }
    while (theta <= kApertureAt - 2.0 * kPi) {
        theta += 2.0 * kPi;
    }
    // The body whorl runs between the last suture and the outline, which widens slowly toward the
    // aperture; inside the last suture the older whorls follow a logarithmic spiral.
    const double turn = (theta - kApertureAt) / (2.0 * kPi); // -1 .. 0
    const double outline = kOuter * (0.84 + 0.16 * (1.0 + turn));
    if (r >= outline) {
        return p;
    }
    p.inside = true;
    const double spiral = r > 0.05 ? std::log(r / kSuture) / std::log(kGrowth) - turn : -8.0;
    double whorl = -1.0;
    double f = 0.0; // across the whorl: 0 at its inner suture, 1 at its outer edge
    double width = 0.0;
    if (spiral >= 0.0) {
        const double suture = kSuture * std::pow(kGrowth, turn);
        f = (r - suture) / (outline - suture);
        width = outline - suture;
    } else {
        whorl = std::floor(spiral) - 1.0;
        f = spiral - std::floor(spiral);
        width = r / std::pow(kGrowth, f) * (kGrowth - 1.0);
    }
    const double rr = std::min(1.0, r / kOuter);

    // The spire is a low dome; every whorl swells between its two sutures.
    const double dome = kDome * std::pow(1.0 - rr * rr, 0.6);
    const double swell =
        0.30 * std::max(width, 1.0) * std::pow(std::sin(kPi * std::min(f, 1.0)), 0.7);
    p.height = dome + swell;

    // Colour: warm light brown, a dark band and a pale band running along every whorl,
    // growth lines across the whorls and a darker, worn apex.
    const Rgb light{206, 172, 124};
    const Rgb dark{118, 76, 44};
    const Rgb pale{226, 206, 170};
    Rgb c = Mix(light, Rgb{188, 150, 102}, 0.5 + 0.5 * Fbm(x / 4.0, y / 4.0, kSeed, 2));
    const double band = Ramp(0.40, 0.48, f) * (1.0 - Ramp(0.60, 0.68, f));
    c = Mix(c, dark, 0.85 * band);
    const double paleBand = Ramp(0.72, 0.78, f) * (1.0 - Ramp(0.84, 0.90, f));
    c = Mix(c, pale, 0.6 * paleBand);
    const double suture = 1.0 - Ramp(0.0, 0.16, f);
    c = Mix(c, Rgb{96, 66, 42}, 0.75 * suture);
    const double arc = theta * std::max(r, 2.0);
    const double growth = ValueNoise(arc * 0.85, whorl * 13.0, kSeed + 5);
    c = c * (1.0 + 0.07 * growth);
    c = Mix(c, Rgb{150, 110, 80}, 0.6 * (1.0 - Ramp(1.0, 3.0, r)));

    // The thickened lip of the aperture, on the last stretch of the body whorl.
    if (whorl == -1.0 && theta > kApertureAt - 0.30) {
        c = Mix(c, Rgb{232, 218, 190}, 0.75);
    }
    const double grain =
        Hash01(static_cast<int64_t>(std::floor(x)), static_cast<int64_t>(std::floor(y)), kSeed + 9);
    c = c * (0.95 + 0.10 * grain);
    p.albedo = c;
    p.gloss = 0.28;
    p.shininess = 30.0;
    return p;
}

} // namespace

Image MakeSnailShell() {
    SpriteLayout layout;
    layout.shadowOffset = 1.6;
    layout.seed = kSeed;
    return RenderSprite(ShellPoint, layout);
}
