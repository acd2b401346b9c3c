#pragma once

#include <cstdint>

// The colony's generator written out once more, independently of the program's, so that tests
// can say which draws a piece of code must make: every draw steps the seed to
// seed * 134775813 + 1 modulo 2^32.
struct TReferenceGenerator {
    uint32_t Seed = 0;

    /// Steps the seed and returns it.
    uint32_t Step() { return Seed = Seed * 134775813u + 1u; }
    /// The seed after one draw from Seed.
    static uint32_t After(uint32_t seed) { return seed * 134775813u + 1u; }
    /// The integer draw of N from the stepped seed.
    int32_t Integer(int32_t n) {
        return static_cast<int32_t>((static_cast<uint64_t>(Step()) * static_cast<uint64_t>(n)) >>
                                    32);
    }
    /// The real draw from the stepped seed.
    double Real() { return static_cast<double>(Step()) / 4294967296.0; }
    /// How many draws lead from seed From to seed To; 1000 when it is more than 999.
    static int DrawsBetween(uint32_t from, uint32_t to) {
        int draws = 0;
        for (uint32_t seed = from; seed != to && draws < 1000; ++draws) {
            seed = After(seed);
        }
        return draws;
    }
};
