/*
 * Builds repeatable pseudo-random numbers on one 64-bit mixing function. Rng feeds it a stepping
 * counter, while Hash01 chains it over seed and coordinates, so a lattice value depends on nothing
 * but its arguments. ValueNoise blends four such values, and Fbm stacks octaves of ValueNoise.
 */
#include "noise.h"

#include <cmath>

namespace {

uint64_t Mix64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly, so scaling by 2^-53 can't round up to 1.0.
double ToUnit(uint64_t v) {
    return static_cast<double>(v >> 11) * (1.0 / 9007199254740992.0);
}

// Slope and curvature are zero at 0 and 1, which hides the lattice lines.
double Fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

} // namespace

uint64_t Rng::Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    return Mix64(state_);
}

double Rng::Uniform() {
    return ToUnit(Next());
}

int Rng::Below(int n) {
    return static_cast<int>(Uniform() * n);
}

// Four uniforms have mean 2 and variance 1/3, hence the factor sqrt(3); results stay within about
// 3.46 of zero.
double Rng::Normal() {
    return (Uniform() + Uniform() + Uniform() + Uniform() - 2.0) * 1.7320508;
}

double Hash01(int64_t x, int64_t y, uint64_t seed) {
    uint64_t h = Mix64(seed ^ 0x243F6A8885A308D3ull);
    h = Mix64(h ^ static_cast<uint64_t>(x));
    h = Mix64(h ^ (static_cast<uint64_t>(y) * 0x9E3779B97F4A7C15ull));
    return ToUnit(h);
}

double ValueNoise(double x, double y, uint64_t seed) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<int64_t>(fx);
    const auto iy = static_cast<int64_t>(fy);
    const double tx = Fade(x - fx);
    const double ty = Fade(y - fy);
    const double a = Hash01(ix, iy, seed);
    const double b = Hash01(ix + 1, iy, seed);
    const double c = Hash01(ix, iy + 1, seed);
    const double d = Hash01(ix + 1, iy + 1, seed);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return (top + (bottom - top) * ty) * 2.0 - 1.0;
}

double Fbm(double x, double y, uint64_t seed, int octaves) {
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * ValueNoise(x, y, seed + static_cast<uint64_t>(i) * 7919u);
        total += weight;
        x = x * 2.03 + 17.1;
        y = y * 2.03 - 9.7;
        weight *= 0.5;
    }
    // Needs at least one octave; three give a total of 0.875.
    return sum / total;
}
