#pragma once

#include <cstdint>

// The program's one random generator: a 32-bit linear congruential generator.
// The seed is 0 when the program starts and the program never reseeds it; every draw
// first sets seed := seed * 134775813 + 1 (mod 2^32).

/// The current seed.
uint32_t RandSeed();

/// Sets the seed; the program never calls it, tests and tools do.
void SetRandSeed(uint32_t seed);

/// Integer draw: (seed * n) div 2^32, a value from 0 to n - 1 for n > 0.
int32_t Random(int32_t n);

/// Real draw: seed / 2^32, in [0, 1).
double Random();
