#pragma once

#include <cstdint>

// The colony's random generator, a 32-bit linear congruential generator: every draw first steps
// the seed to seed * 134775813 + 1 modulo 2^32. A world owns one, starts it at its seed (0 unless
// told otherwise) and never reseeds it.
class TRandomGenerator {
public:
    explicit TRandomGenerator(uint32_t seed = 0) : seed_(seed) {}

    uint32_t RandSeed() const { return seed_; }
    void SetRandSeed(uint32_t seed) { seed_ = seed; }

    /// Integer draw: the stepped seed times N, divided by 2^32; from 0 to N - 1 for N > 0.
    int32_t Random(int32_t n) {
        const int64_t product = static_cast<int64_t>(Step()) * n;
        return static_cast<int32_t>(product >> 32);
    }
    /// Real draw: the stepped seed divided by 2^32, in [0, 1).
    double Random() { return static_cast<double>(Step()) / 4294967296.0; }

private:
    uint32_t Step() {
        seed_ = seed_ * 134775813u + 1u;
        return seed_;
    }

    uint32_t seed_;
};
