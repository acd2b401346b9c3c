#include "background.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "noise.h"

namespace {

constexpr uint64_t kSeed = 17;
constexpr int kBorderLow = 20;
constexpr int kBorderRight = 620;
constexpr int kBorderBottom = 449;

/// The picture as real-valued colours while it is being painted.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}

    int Width() const { return w_; }
    int Height() const { return h_; }
    Rgb& At(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }

private:
    int w_;
    int h_;
    std::vector<Rgb> px_;
};

/// A random grain tone: mostly greys, some grey-browns, a little quartz and bluish grey.
Rgb GrainColour(Rng& rng) {
    static const Rgb kTones[] = {
        {198, 194, 186}, // light grey
        {176, 172, 165}, // grey
        {150, 146, 140}, // mid grey
        {128, 123, 116}, // darker grey
        {166, 148, 124}, // grey-brown
        {154, 132, 110}, // brown
        {212, 208, 200}, // quartz
        {146, 150, 154}, // bluish grey
    };
    static const double kWeights[] = {3, 4, 3, 1.5, 2.5, 1.3, 1.2, 1};
    double total = 0.0;
    for (double w : kWeights) {
        total += w;
    }
    double pick = rng.Uniform() * total;
    int i = 0;
    while (i < 7 && pick >= kWeights[i]) {
        pick -= kWeights[i];
        ++i;
    }
    const double shift = rng.Range(-10.0, 10.0);
    return kTones[i] + Rgb{shift, shift, shift};
}

/// The sand between the stones: warm light grey, slow changes of tone, fine grain.
void PaintSand(Canvas& canvas, Rng& rng) {
    const Rgb base{168, 164, 156};
    const Rgb browner{172, 161, 146};
    const Rgb cooler{158, 160, 160};
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const double slow = Fbm(x / 150.0, y / 150.0, kSeed, 4);
            const double hue = Fbm(x / 210.0 + 40.0, y / 210.0, kSeed + 1, 3);
            const double patch = Fbm(x / 22.0, y / 22.0, kSeed + 2, 3);
            Rgb c = hue > 0.0 ? Mix(base, browner, std::min(1.0, hue * 1.8))
                              : Mix(base, cooler, std::min(1.0, -hue * 1.8));
            const double lift = 11.0 * slow + 4.0 * patch + 5.0 * rng.Normal();
            c = c + Rgb{lift, lift, lift * 0.95};
            // Single sand grains of other colours, darker and lighter ones.
            if (rng.Uniform() < 0.10) {
                c = Mix(c, GrainColour(rng), 0.45);
            }
            canvas.At(x, y) = c;
        }
    }
}

struct Grain {
    double x, y;
    double rx, ry, angle;
    Rgb colour;
};

/// Blends a rotated ellipse with soft one-pixel edges; paint(x, y, weight, nx, ny) does the rest.
template <typename Paint>
void ForEllipse(Canvas& canvas, double cx, double cy, double rx, double ry, double angle,
                Paint paint) {
    const double reach = std::max(rx, ry) + 1.5;
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - reach)));
    const int x1 = std::min(canvas.Width() - 1, static_cast<int>(std::ceil(cx + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - reach)));
    const int y1 = std::min(canvas.Height() - 1, static_cast<int>(std::ceil(cy + reach)));
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double rmin = std::min(rx, ry);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            const double u = (dx * c + dy * s) / rx;
            const double v = (-dx * s + dy * c) / ry;
            const double d = std::sqrt(u * u + v * v);
            const double weight = std::clamp((1.0 - d) * rmin + 0.5, 0.0, 1.0);
            if (weight > 0.0) {
                // The dome's slope; past the rim it stays at the rim's.
                const double k = d > 1.0 ? 1.0 / d : 1.0;
                const double nu = u * k;
                const double nv = v * k;
                // Back to picture axes for the light.
                paint(x, y, weight, nu * c - nv * s, nu * s + nv * c);
            }
        }
    }
}

void PaintGrain(Canvas& canvas, const Grain& g, Rng& rng) {
    const double size = std::min(g.rx, g.ry);
    const double drop = 0.35 + 0.45 * size;
    ForEllipse(canvas, g.x + drop, g.y + drop, g.rx, g.ry, g.angle,
               [&](int x, int y, double w, double, double) {
                   canvas.At(x, y) = canvas.At(x, y) * (1.0 - 0.16 * w);
               });
    // Light from the top left, 35 degrees above the ground.
    const double lx = -0.5774;
    const double ly = -0.5774;
    const double lz = 0.5774;
    const uint64_t texture = kSeed + 7 + rng.Next() % 9;
    ForEllipse(canvas, g.x, g.y, g.rx, g.ry, g.angle,
               [&](int x, int y, double w, double nx, double ny) {
                   const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
                   const double light = std::max(0.0, nx * lx + ny * ly + nz * lz);
                   const double grain = Hash01(x, y, texture);
                   const Rgb lit = g.colour * ((0.62 + 0.55 * light) * (0.96 + 0.08 * grain));
                   canvas.At(x, y) = Mix(canvas.At(x, y), lit, w);
               });
}

/// Scatters grains of four sizes; gravel gathers a little more in some places than others.
void PaintGravel(Canvas& canvas, Rng& rng) {
    struct Size {
        int count;
        double lo, hi;
    };
    const Size sizes[] = {{150, 2.8, 4.2}, {1000, 1.7, 2.8}, {3600, 1.0, 1.7}, {12000, 0.55, 1.0}};
    for (const Size& size : sizes) {
        int placed = 0;
        while (placed < size.count) {
            const double x = rng.Range(-4.0, canvas.Width() + 4.0);
            const double y = rng.Range(-4.0, canvas.Height() + 4.0);
            const double density = 0.5 + 0.5 * Fbm(x / 60.0, y / 60.0, kSeed + 3, 3);
            if (rng.Uniform() > 0.25 + 0.9 * density) {
                continue;
            }
            const double r = rng.Range(size.lo, size.hi);
            // Grains take on some of the sand's own tone so that the ground stays calm.
            const Rgb tone = Mix(GrainColour(rng),
                                 canvas.At(std::clamp(static_cast<int>(x), 0, canvas.Width() - 1),
                                           std::clamp(static_cast<int>(y), 0, canvas.Height() - 1)),
                                 0.35);
            Grain g{x, y, r, r * rng.Range(0.6, 1.0), rng.Range(0.0, 3.14159), tone};
            PaintGrain(canvas, g, rng);
            ++placed;
        }
    }
}

/// The thin light line around the walkable field.
void PaintBorder(Canvas& canvas) {
    const Rgb line{246, 246, 240};
    const double strength = 0.62;
    for (int y = kBorderLow; y <= kBorderBottom; ++y) {
        for (int x : {kBorderLow, kBorderRight}) {
            canvas.At(x, y) = Mix(canvas.At(x, y), line, strength);
        }
    }
    for (int x = kBorderLow + 1; x < kBorderRight; ++x) {
        for (int y : {kBorderLow, kBorderBottom}) {
            canvas.At(x, y) = Mix(canvas.At(x, y), line, strength);
        }
    }
}

} // namespace

Image MakeBackground() {
    Rng rng(kSeed);
    Canvas canvas(kFieldWidth, kFieldHeight);
    PaintSand(canvas, rng);
    PaintGravel(canvas, rng);
    PaintBorder(canvas);
    Image image(kFieldWidth, kFieldHeight);
    for (int y = 0; y < kFieldHeight; ++y) {
        for (int x = 0; x < kFieldWidth; ++x) {
            Store(image, x, y, canvas.At(x, y), 12.0);
        }
    }
    return image;
}
