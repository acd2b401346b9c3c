#pragma once

#include <cstdint>

/// A small seeded generator (SplitMix64); the pictures use it so that every run gives the same
/// bytes.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t Next();
    /// A real in [0, 1).
    double Uniform();
    /// A real in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    /// An integer in 0 .. n - 1.
    int Below(int n);
    /// Roughly normal with mean 0 and deviation 1 (sum of four uniforms).
    double Normal();

private:
    uint64_t state_;
};

/// A hash of a lattice point and a seed, as a real in [0, 1).
double Hash01(int64_t x, int64_t y, uint64_t seed);

/// Smooth value noise in [-1, 1] with lattice spacing 1.
double ValueNoise(double x, double y, uint64_t seed);

/// Fractal sum of value-noise octaves, each half the scale and half the weight; roughly [-1, 1].
double Fbm(double x, double y, uint64_t seed, int octaves);
