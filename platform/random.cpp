/*
 * Keeps one seed for the process, which integer and real draws both step before use, so they share
 * one sequence.
 */
#include "platform/random.h"

namespace {

uint32_t Seed = 0;

uint32_t NextSeed() {
    Seed = Seed * 134775813u + 1u;
    return Seed;
}

} // namespace

uint32_t RandSeed() {
    return Seed;
}

void SetRandSeed(uint32_t seed) {
    Seed = seed;
}

int32_t Random(int32_t n) {
    // A stepped seed of 2^31 with n = 10 gives 5.
    const int64_t product = static_cast<int64_t>(NextSeed()) * n;
    return static_cast<int32_t>(product >> 32);
}

double Random() {
    return static_cast<double>(NextSeed()) / 4294967296.0;
}
