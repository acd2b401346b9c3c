/*
 * Describes five stones as parameter sets for one procedural surface and renders each as a sprite.
 * Every Make function fills a Stone, and RenderStone wraps it in a callback to StonePoint for
 * RenderSprite. StonePoint settles the outline first, then height, then colour. Its randomness is
 * hashed from position and the stone's seed plus a different offset per feature, so repeated calls
 * for measuring, shading and shadow agree, and changing a seed changes the whole stone.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "noise.h"
#include "obstacles.h"
#include "sprite_shading.h"

namespace {

/// A stone: a perturbed ellipse, domed or with a flat top, with mottled and speckled colour.
struct Stone {
    double rx = 10.0;
    double ry = 8.0;
    double angle = 0.0;      ///< Rotation of the long axis, radians.
    double lumps[4] = {};    ///< Outline harmonics 2 to 5, as fractions of the radius.
    double roughness = 0.04; ///< Fine outline noise.
    double height = 6.0;     ///< Height at the top, pixels.
    double bevel = 0.0;      ///< > 0: flat top that falls off over this fraction of the radius.
    double bumpiness = 0.5;  ///< Fine surface bumps, pixels.
    Rgb base;
    Rgb mottle;             ///< Second colour mixed in by low-frequency noise.
    double speckles = 0.06; ///< Share of pixels with a darker or lighter mineral grain.
    double layers = 0.0;    ///< Strength of faint bands along the long axis.
    double veinWidth = 0.0; ///< Width of a pale quartz vein across the stone, 0 for none.
    double veinAngle = 0.0;
    double veinShift = 0.0;
    double gloss = 0.08;
    double shininess = 18.0;
    uint64_t seed = 1;
};

SurfacePoint StonePoint(const Stone& s, double x, double y) {
    const double c = std::cos(s.angle);
    const double sn = std::sin(s.angle);
    // Turns the point into the stone's own axes, u along rx and v along ry. Outline and layers use
    // these, while mottling and grain stay on x and y so that the grain follows the pixel grid.
    const double u = x * c + y * sn;
    const double v = -x * sn + y * c;
    // Dividing by the radii makes the plain ellipse a unit circle, so rho is 1 on its edge.
    const double nu = u / s.rx;
    const double nv = v / s.ry;
    const double rho = std::sqrt(nu * nu + nv * nv);
    const double theta = std::atan2(nv, nu);
    double outline = 1.0;
    for (int k = 0; k < 4; ++k) {
        const double phase = Hash01(k, 0, s.seed) * 2.0 * std::numbers::pi;
        // Index k adds k + 2 bulges: lumps[1] = 0.13 gives three, each moving the edge by up to 13
        // % of the radius. The hashed phase turns each set differently.
        outline += s.lumps[k] * std::cos((k + 2) * theta + phase);
    }
    // The noise is sampled along a circle rather than by theta itself, so the outline closes
    // without a jump where theta wraps from pi to -pi.
    outline +=
        s.roughness * Fbm(3.0 + 2.2 * std::cos(theta), 3.0 + 2.2 * std::sin(theta), s.seed + 11, 3);
    // Runs from 0 at the middle to 1 on the perturbed edge in this direction.
    const double d = rho / outline;
    SurfacePoint p;
    if (d >= 1.0) {
        return p;
    }
    p.inside = true;
    double shape;
    if (s.bevel > 0.0) {
        // With a bevel of 0.35, d = 0.825 gives t = 0.5 and a shape of 0.87; from d = 0.65 inward
        // the top is flat at 1.
        const double t = std::min(1.0, (1.0 - d) / s.bevel);
        shape = std::sqrt(t * (2.0 - t));
    } else {
        shape = std::pow(1.0 - d * d, 0.55);
    }
    const double lumpy = 1.0 + 0.18 * Fbm(u / 6.0, v / 6.0, s.seed + 23, 2);
    // Scaling the bumps by shape as well brings the height down to 0 at the outline.
    p.height =
        s.height * shape * lumpy + s.bumpiness * Fbm(x / 1.6, y / 1.6, s.seed + 37, 2) * shape;

    const double m = 0.5 + 0.5 * Fbm(x / 5.0, y / 5.0, s.seed + 41, 3);
    // The stretch leaves pure base colour where m is below about 0.14 and pure mottle above about
    // 0.86.
    Rgb colour = Mix(s.base, s.mottle, std::clamp(m * 1.4 - 0.2, 0.0, 1.0));
    if (s.layers > 0.0) {
        // The bands vary across v and so run along u, about 3.7 pixels apart, with noise bending
        // them.
        const double band = std::sin(v * 1.7 + 2.0 * Fbm(u / 7.0, v / 7.0, s.seed + 43, 2));
        colour = colour * (1.0 + s.layers * band);
    }
    if (s.veinWidth > 0.0) {
        // Distance from the vein's centre line, whose normal points along veinAngle in sprite
        // axes, independent of the stone's rotation. The vein reaches veinWidth to either side, so
        // 1.1 paints a band about 2.2 pixels across.
        const double across = x * std::cos(s.veinAngle) + y * std::sin(s.veinAngle) - s.veinShift +
                              1.2 * Fbm(x / 6.0, y / 6.0, s.seed + 47, 2);
        const double w = std::abs(across) / s.veinWidth;
        if (w < 1.0) {
            colour = Mix(colour, Rgb{214, 210, 200}, 0.85 * (1.0 - w * w));
        }
    }
    const double grain = Hash01(static_cast<int64_t>(std::floor(x)),
                                static_cast<int64_t>(std::floor(y)), s.seed + 53);
    // One hash per pixel cell picks both kinds of grain: a share of 0.08 darkens values below 0.08
    // and lightens those above 0.952.
    if (grain < s.speckles) {
        colour = colour * 0.72;
    } else if (grain > 1.0 - s.speckles * 0.6) {
        colour = colour * 1.18;
    }
    // Half-pixel cells, four to a pixel, which the subsampling averages into a softer texture.
    const double fine = Hash01(static_cast<int64_t>(std::floor(x * 2.0)),
                               static_cast<int64_t>(std::floor(y * 2.0)), s.seed + 59);
    p.albedo = colour * (0.94 + 0.12 * fine);
    // The rim where the stone meets the ground is a little darker and duller.
    p.albedo = p.albedo * (0.86 + 0.14 * std::min(1.0, (1.0 - d) * 5.0));
    p.gloss = s.gloss;
    p.shininess = s.shininess;
    return p;
}

// The callback only borrows the stone, which outlives it because rendering finishes before the
// return.
Image RenderStone(const Stone& stone, double shadow) {
    SpriteLayout layout;
    layout.shadowOffset = shadow;
    layout.seed = stone.seed + 97;
    return RenderSprite([&stone](double x, double y) { return StonePoint(stone, x, y); }, layout);
}

} // namespace

Image MakePalePebble() {
    Stone s;
    s.rx = 12.2;
    s.ry = 9.4;
    s.angle = 0.35;
    s.lumps[0] = 0.03;
    s.lumps[1] = 0.04;
    s.lumps[2] = 0.015;
    s.roughness = 0.02;
    s.height = 7.5;
    s.bumpiness = 0.15;
    s.base = {194, 191, 184};
    s.mottle = {176, 172, 165};
    s.speckles = 0.02;
    s.gloss = 0.12;
    s.shininess = 24.0;
    s.seed = 1101;
    return RenderStone(s, 1.5);
}

// Has the highest roughness, bumpiness and speckle share of the five.
Image MakeGreyStone() {
    Stone s;
    s.rx = 13.5;
    s.ry = 11.2;
    s.angle = -0.5;
    s.lumps[0] = 0.05;
    s.lumps[1] = 0.08;
    s.lumps[2] = 0.035;
    s.lumps[3] = 0.03;
    s.roughness = 0.07;
    s.height = 8.0;
    s.bumpiness = 0.7;
    s.base = {142, 140, 136};
    s.mottle = {118, 116, 113};
    s.speckles = 0.08;
    s.gloss = 0.06;
    s.seed = 1203;
    return RenderStone(s, 1.6);
}

Image MakeFlatStone() {
    Stone s;
    // Nearly 30 pixels long before lumps, in a sprite that allows 34 with the shadow; a larger
    // radius can make RenderSprite throw.
    s.rx = 15.0;
    s.ry = 7.6;
    s.angle = 0.12;
    s.lumps[0] = 0.03;
    s.lumps[1] = 0.06;
    s.lumps[2] = 0.02;
    s.lumps[3] = 0.02;
    s.roughness = 0.05;
    s.height = 3.6;
    s.bevel = 0.35;
    s.bumpiness = 0.35;
    s.base = {142, 139, 134};
    s.mottle = {124, 121, 117};
    s.speckles = 0.05;
    s.layers = 0.05;
    s.gloss = 0.05;
    s.seed = 1307;
    return RenderStone(s, 1.2);
}

Image MakeStone() {
    Stone s;
    s.rx = 13.2;
    s.ry = 10.0;
    s.angle = 0.9;
    s.lumps[0] = 0.02;
    // The three-bulge harmonic dominates and pulls the ellipse toward a rounded triangle.
    s.lumps[1] = 0.13;
    s.lumps[2] = 0.03;
    s.lumps[3] = 0.02;
    s.roughness = 0.06;
    s.height = 7.0;
    s.bumpiness = 0.55;
    s.base = {124, 123, 120};
    s.mottle = {104, 103, 101};
    s.speckles = 0.07;
    s.veinWidth = 1.1;
    s.veinAngle = 2.3;
    s.veinShift = 1.5;
    s.gloss = 0.07;
    s.seed = 1601;
    return RenderStone(s, 1.6);
}

Image MakeBluishStone() {
    Stone s;
    s.rx = 12.6;
    s.ry = 10.6;
    // About 109 degrees, so the long axis stands nearly upright.
    s.angle = 1.9;
    s.lumps[0] = 0.04;
    s.lumps[1] = 0.05;
    s.lumps[2] = 0.05;
    s.lumps[3] = 0.02;
    s.roughness = 0.05;
    s.height = 7.5;
    s.bumpiness = 0.4;
    s.base = {126, 138, 154};
    s.mottle = {108, 118, 134};
    s.speckles = 0.07;
    s.gloss = 0.12;
    s.seed = 1709;
    return RenderStone(s, 1.6);
}
