#include "colony/distance_prefilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

/// The length the exact test compares: the 32-bit float of the double root.
float ExactLength(double squares) {
    return static_cast<float>(std::sqrt(squares));
}

/// Checks both verdicts of the prefilter for one sum of squares against the exact test.
void ExpectSound(double squares, double limit) {
    const float d = ExactLength(squares);
    if (SurelyNotBelow(squares, limit)) {
        EXPECT_FALSE(d < limit) << "squares " << squares << " limit " << limit;
    }
    if (SurelyBelow(squares, limit)) {
        EXPECT_TRUE(d < limit) << "squares " << squares << " limit " << limit;
    }
}

/// The sums of squares around a bound: the bound itself and its neighbours a few steps away.
std::vector<double> Around(double bound) {
    std::vector<double> values;
    double below = bound;
    double above = bound;
    for (int32_t step = 0; step < 64; ++step) {
        values.push_back(below);
        values.push_back(above);
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, std::numeric_limits<double>::infinity());
    }
    return values;
}

TEST(DistancePrefilter, NeverContradictsTheExactTestOnRandomVectors) {
    std::mt19937_64 engine(20261221);
    std::uniform_real_distribution<double> exponent(-110.0, 20.0);
    std::uniform_real_distribution<double> spread(0.5, 1.5);
    std::uniform_real_distribution<double> sign(-1.0, 1.0);
    for (int32_t round = 0; round < 200000; ++round) {
        const double limit = static_cast<float>(std::exp2(exponent(engine)));
        const double scale = limit * spread(engine);
        const float x = static_cast<float>(scale * sign(engine));
        const float y = static_cast<float>(scale * sign(engine));
        const float z = static_cast<float>(scale * sign(engine) * 0.1);
        ExpectSound(SquaredLength(x, y, z), limit);
    }
}

TEST(DistancePrefilter, NeverContradictsTheExactTestNextToItsBounds) {
    const std::vector<double> limits = {0x1p-100, 0x1.8p-100, 1e-20,
                                        0.1,      1.0,        2.0,
                                        15.0,     40.0,       static_cast<float>(40.1),
                                        1e6,      0x1p100,    std::numeric_limits<float>::max()};
    for (double limit : limits) {
        for (double bound : {limit * limit, PrefilterBound(limit), PrefilterInsideBound(limit)}) {
            for (double squares : Around(bound)) {
                ExpectSound(squares, limit);
            }
        }
    }
}

TEST(DistancePrefilter, DecidesFarPairsAndLeavesOddLimitsToTheExactTest) {
    struct Case {
        double Squares;
        double Limit;
        bool NotBelow;
        bool Below;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {6400.0, 40.0, true, false},   // twice the limit away
        {400.0, 40.0, false, true},    // half the limit away
        {1600.0, 40.0, false, false},  // right at the limit: the exact test decides
        {inf, 40.0, true, false},      // an endless vector
        {1.0, inf, false, true},       // an endless limit
        {inf, inf, true, false},       // both endless: d < L fails
        {1.0, 0x1p-101, false, false}, // a limit too small to decide
        {1.0, -1.0, false, false},     // a negative limit
        {1.0, nan, false, false},      // no limit
        {nan, 40.0, false, false},     // no length
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SurelyNotBelow(c.Squares, c.Limit), c.NotBelow)
            << c.Squares << " against " << c.Limit;
        EXPECT_EQ(SurelyBelow(c.Squares, c.Limit), c.Below) << c.Squares << " against " << c.Limit;
        ExpectSound(c.Squares, c.Limit);
    }
}

} // namespace
