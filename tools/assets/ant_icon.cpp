#include "ant_icon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The drawing is made in the unit square, x to the right and y down.
struct Point {
    double x = 0.0;
    double y = 0.0;
};

struct Ellipse {
    Point centre;
    double rx = 0.0;
    double ry = 0.0;
};

/// A leg or an antenna: two segments of one width, joined and ended round.
using Limb = std::array<Point, 3>;

constexpr Point kCentre{0.5, 0.5};
constexpr double kSandRadius = 0.47;

// The body from the front: head, thorax, waist and gaster.
constexpr Ellipse kBody[] = {
    {{0.5, 0.262}, 0.084, 0.074},
    {{0.5, 0.425}, 0.058, 0.100},
    {{0.5, 0.540}, 0.034, 0.032},
    {{0.5, 0.695}, 0.118, 0.152},
};

// The left antenna and legs; the right ones mirror them.
constexpr Limb kAntenna = {{{0.470, 0.215}, {0.370, 0.160}, {0.330, 0.060}}};
constexpr Limb kLegs[] = {
    {{{0.470, 0.370}, {0.330, 0.305}, {0.255, 0.195}}},
    {{{0.460, 0.430}, {0.300, 0.440}, {0.165, 0.530}}},
    {{{0.470, 0.480}, {0.350, 0.580}, {0.250, 0.790}}},
};

constexpr Rgb kSandLight{236, 220, 182};
constexpr Rgb kSandDark{203, 180, 138};
constexpr Rgb kRim{158, 134, 96};
constexpr Rgb kChitin{54, 37, 28};
constexpr Rgb kLimb{40, 28, 22};
constexpr Point kShadowOffset{0.022, 0.030};
constexpr double kShadowDarkening = 0.74;
constexpr int kSubsamples = 8;

// The icon at 16 pixels, set pixel by pixel: a scaled drawing blurs the legs into the sand there.
// r is the rim, s the sand, A the ant and h a highlight on it.
constexpr int kSmallSize = 16;
constexpr const char* kSmallAnt[kSmallSize] = {
    ".....ArrrrA.....", //
    "...rrsAAAAsrr...", //
    "..rAsshAAAssAr..", //
    ".rsAssAAAAssAsr.", //
    ".rssAssAAssAssr.", //
    "rssssAAAAAAssssr", //
    "rssssssAAssssssr", //
    "rsssAAAAAAAAsssr", //
    "rssAssAAAAssAssr", //
    "rsAssAsAAsAssAsr", //
    "rsssAsAAAAsAsssr", //
    ".rsAsAhAAAAsAsr.", //
    ".rsAsAAAAAAsAsr.", //
    "..AsssAAAAsssA..", //
    "...rrssAAssrr...", //
    ".....rrrrrr.....", //
};
constexpr Rgb kHighlight{112, 84, 66};

struct Vec3 {
    double x, y, z;
};

Vec3 Normalised(Vec3 v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

double Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

const Vec3 kLight = Normalised({-0.55, -0.65, 0.9});
const Vec3 kHalf = Normalised({kLight.x, kLight.y, kLight.z + 1.0});

double SegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

/// Whether P lies on the limb or on its mirror image.
bool OnLimb(Point p, const Limb& limb, double width) {
    const Point left{std::min(p.x, 1.0 - p.x), p.y};
    return SegmentDistance(left, limb[0], limb[1]) <= width / 2.0 ||
           SegmentDistance(left, limb[1], limb[2]) <= width / 2.0;
}

/// The position of P in the ellipse, (0, 0) at its centre and length 1 on its edge.
Point InEllipse(Point p, const Ellipse& e) {
    return {(p.x - e.centre.x) / e.rx, (p.y - e.centre.y) / e.ry};
}

/// The widths of legs and antennae: their drawn width, but about a pixel at the least.
struct LimbWidths {
    double leg;
    double antenna;
};

LimbWidths WidthsFor(int size) {
    const double pixel = 1.0 / size;
    return {std::max(0.024, 1.15 * pixel), std::max(0.018, 0.95 * pixel)};
}

/// The body segment under P, shaded as a dome lit from the top left.
bool BodyColour(Point p, Rgb& colour) {
    for (const Ellipse& segment : kBody) {
        const Point q = InEllipse(p, segment);
        const double r2 = q.x * q.x + q.y * q.y;
        if (r2 > 1.0) {
            continue;
        }
        const Vec3 n = Normalised({q.x, q.y, std::sqrt(1.0 - r2)});
        const double diffuse = std::max(0.0, Dot(n, kLight));
        const double highlight = 0.45 * std::pow(std::max(0.0, Dot(n, kHalf)), 18.0);
        colour = kChitin * (0.5 + 0.8 * diffuse) + Rgb{255, 255, 255} * highlight;
        return true;
    }
    return false;
}

bool OnAnt(Point p, const LimbWidths& widths) {
    for (const Ellipse& segment : kBody) {
        const Point q = InEllipse(p, segment);
        if (q.x * q.x + q.y * q.y <= 1.0) {
            return true;
        }
    }
    if (OnLimb(p, kAntenna, widths.antenna)) {
        return true;
    }
    return std::any_of(std::begin(kLegs), std::end(kLegs),
                       [&](const Limb& leg) { return OnLimb(p, leg, widths.leg); });
}

/// The colour at P and whether anything is there.
bool Sample(Point p, int size, const LimbWidths& widths, Rgb& colour) {
    if (BodyColour(p, colour)) {
        return true;
    }
    if (OnAnt(p, widths)) {
        colour = kLimb;
        return true;
    }
    const double d = std::hypot(p.x - kCentre.x, p.y - kCentre.y);
    if (d > kSandRadius) {
        return false;
    }
    const double rim = std::max(0.022, 1.0 / size);
    const double t = d / kSandRadius;
    colour = d > kSandRadius - rim ? kRim : Mix(kSandLight, kSandDark, t * t);
    if (OnAnt({p.x - kShadowOffset.x, p.y - kShadowOffset.y}, widths)) {
        colour = colour * kShadowDarkening;
    }
    return true;
}

uint8_t ToByte(double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

void Put(RgbaImage& image, int x, int y, Rgb colour, double alpha) {
    uint8_t* out = image.At(x, y);
    out[0] = ToByte(colour.r);
    out[1] = ToByte(colour.g);
    out[2] = ToByte(colour.b);
    out[3] = ToByte(255.0 * alpha);
}

RgbaImage SmallAntIcon() {
    RgbaImage image(kSmallSize, kSmallSize);
    for (int y = 0; y < kSmallSize; ++y) {
        for (int x = 0; x < kSmallSize; ++x) {
            const double d = std::hypot(x + 0.5 - kSmallSize / 2.0, y + 0.5 - kSmallSize / 2.0);
            const double t = std::min(1.0, d / (kSandRadius * kSmallSize));
            switch (kSmallAnt[y][x]) {
            case 'r':
                Put(image, x, y, kRim, 1.0);
                break;
            case 's':
                Put(image, x, y, Mix(kSandLight, kSandDark, t * t), 1.0);
                break;
            case 'A':
                Put(image, x, y, kLimb, 1.0);
                break;
            case 'h':
                Put(image, x, y, kHighlight, 1.0);
                break;
            default:
                break;
            }
        }
    }
    return image;
}

} // namespace

RgbaImage MakeAntIcon(int size) {
    if (size == kSmallSize) {
        return SmallAntIcon();
    }
    const LimbWidths widths = WidthsFor(size);
    RgbaImage image(size, size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgb sum;
            int covered = 0;
            for (int sy = 0; sy < kSubsamples; ++sy) {
                for (int sx = 0; sx < kSubsamples; ++sx) {
                    const Point p{(px + (sx + 0.5) / kSubsamples) / size,
                                  (py + (sy + 0.5) / kSubsamples) / size};
                    Rgb colour;
                    if (Sample(p, size, widths, colour)) {
                        sum = sum + colour;
                        ++covered;
                    }
                }
            }
            if (covered > 0) {
                Put(image, px, py, sum * (1.0 / covered),
                    static_cast<double>(covered) / (kSubsamples * kSubsamples));
            }
        }
    }
    return image;
}
