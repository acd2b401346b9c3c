/*
 * Checks the rounding of a 64-bit significand times a power of two to float and double, and the
 * rounding of decimal digits into that form. A table of values, written with a small helper, sits
 * on and beside the points where rounding changes direction: ties, overflow to infinity,
 * subnormals and signed zeros. The decimal tests build their expected results with the same
 * helper.
 */
#include "platform/extended_real.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The leading bit of a full 64-bit significand. With exponent e it stands for 2^(63 + e), so an
// exponent of -63 gives 1.
constexpr uint64_t TopBit = uint64_t{1} << 63;
constexpr float FloatInfinity = std::numeric_limits<float>::infinity();
constexpr double DoubleInfinity = std::numeric_limits<double>::infinity();

// Builds the finite value significand * 2^exponent without normalising it: 0xC000000000000000 is 3
// * 2^62, so with -63 it is 1.5.
TExtendedReal Extended(uint64_t significand, int32_t exponent, bool negative = false) {
    return TExtendedReal{
        .Negative = negative, .Infinite = false, .Significand = significand, .Exponent = exponent};
}

struct RoundCase {
    const char* what;
    TExtendedReal value;
    float asFloat;
    double asDouble;
};

// Each width must be rounded straight from the 64 bits. 1 + 2^-24 + 2^-63 shows why: as a double
// it becomes 1 + 2^-24, and rounding that to float would be a tie going down to 1, while the right
// float is 1 + 2^-23.
TEST(ExtendedRealTest, RoundsToFloatAndDoubleToNearestWithTiesToEven) {
    const std::vector<RoundCase> cases = {
        {"zero", Extended(0, 0), 0.0f, 0.0},
        {"minus zero", Extended(0, 0, true), -0.0f, -0.0},
        {"one", Extended(TopBit, -63), 1.0f, 1.0},
        {"minus one and a half", Extended(0xC000000000000000, -63, true), -1.5f, -1.5},
        {"infinity", TExtendedReal{.Negative = false, .Infinite = true}, FloatInfinity,
         DoubleInfinity},
        {"minus infinity", TExtendedReal{.Negative = true, .Infinite = true}, -FloatInfinity,
         -DoubleInfinity},
        // Halfway between two floats: to the even one, down from an even and up from an odd one;
        // a hair above halfway goes up.
        {"1 + 2^-24", Extended(0x8000008000000000, -63), 1.0f, 0x1.000001p0},
        {"1 + 2^-24 + 2^-63", Extended(0x8000008000000001, -63), 0x1.000002p0f, 0x1.000001p0},
        {"1 + 3 * 2^-24", Extended(0x8000018000000000, -63), 0x1.000004p0f, 0x1.000003p0},
        // The same for doubles.
        {"1 + 2^-53", Extended(0x8000000000000400, -63), 1.0f, 1.0},
        {"1 + 3 * 2^-53", Extended(0x8000000000000C00, -63), 1.0f, 0x1.0000000000002p0},
        {"1 + 2^-53 + 2^-63", Extended(0x8000000000000401, -63), 1.0f, 0x1.0000000000001p0},
        // The top of the float range: FLT_MAX, and its half step above, which overflows.
        {"FLT_MAX", Extended(0xFFFFFF0000000000, 64), 0x1.fffffep127f, 0x1.fffffep127},
        {"FLT_MAX + 2^103 - 1", Extended(0xFFFFFF7FFFFFFFFF, 64), 0x1.fffffep127f, 0x1.ffffffp127},
        {"2^128 - 2^103", Extended(0xFFFFFF8000000000, 64), FloatInfinity, 0x1.ffffffp127},
        // The top of the double range.
        {"DBL_MAX", Extended(0xFFFFFFFFFFFFF800, 960), FloatInfinity, 0x1.fffffffffffffp1023},
        {"2^1024 - 2^970", Extended(0xFFFFFFFFFFFFFC00, 960), FloatInfinity, DoubleInfinity},
        {"2^16000", Extended(TopBit, 15937), FloatInfinity, DoubleInfinity},
        // Float subnormals: the least one, half of it (a tie, to the even zero), a hair more.
        {"2^-149", Extended(TopBit, -212), 0x1p-149f, 0x1p-149},
        {"2^-150", Extended(TopBit, -213), 0.0f, 0x1p-150},
        {"2^-150 + a hair", Extended(TopBit + 1, -213), 0x1p-149f, 0x1p-150},
        {"3 * 2^-150", Extended(0xC000000000000000, -212), 0x1p-148f, 0x1.8p-149},
        {"minus 2^-151", Extended(TopBit, -214, true), -0.0f, -0x1p-151},
        {"a float subnormal", Extended(0xFFFFFC0000000000, -190), 0x1.fffff8p-127f,
         0x1.fffff8p-127},
        // Double subnormals.
        {"2^-1074", Extended(TopBit, -1137), 0.0f, 0x1p-1074},
        {"2^-1075", Extended(TopBit, -1138), 0.0f, 0.0},
        {"3 * 2^-1075", Extended(0xC000000000000000, -1137), 0.0f, 0x1p-1073},
        {"2^-16000", Extended(TopBit, -16063, true), -0.0f, -0.0},
    };
    for (const RoundCase& c : cases) {
        const float asFloat = c.value.ToFloat();
        const double asDouble = c.value.ToDouble();
        EXPECT_EQ(asFloat, c.asFloat) << c.what;
        // -0.0 and 0.0 compare equal, so the sign needs its own check; minus 2^-151, for one, must
        // become a negative float zero.
        EXPECT_EQ(std::signbit(asFloat), std::signbit(c.asFloat)) << c.what;
        EXPECT_EQ(asDouble, c.asDouble) << c.what;
        EXPECT_EQ(std::signbit(asDouble), std::signbit(c.asDouble)) << c.what;
    }
}

TEST(ExtendedRealTest, RoundsDecimalsExactly) {
    // Leading zeros add nothing: the value is 1, that is 2^63 * 2^-63.
    EXPECT_EQ(RoundDecimal(false, "0001", 0), Extended(TopBit, -63));
    // 25 * 10^-2 is 0.25, or 2^63 * 2^-65.
    EXPECT_EQ(RoundDecimal(true, "25", -2), Extended(TopBit, -65, true));
    // 2^64 - 1 fits; 2^64 + 1 and 2^64 + 3 lie halfway and go to the even neighbour.
    EXPECT_EQ(RoundDecimal(false, "18446744073709551615", 0), Extended(0xFFFFFFFFFFFFFFFF, 0));
    // From 2^64 on, 64 bits step by 2. This value lies between significands TopBit and TopBit + 1,
    // and TopBit is even.
    EXPECT_EQ(RoundDecimal(false, "18446744073709551617", 0), Extended(TopBit, 1));
    // Here the neighbours are TopBit + 1 and TopBit + 2, so the tie goes up.
    EXPECT_EQ(RoundDecimal(false, "18446744073709551619", 0), Extended(TopBit + 2, 1));
    // The power of ten cannot move a zero, and the expected zero keeps its minus sign.
    EXPECT_EQ(RoundDecimal(true, "000", 7), Extended(0, 0, true));
}

} // namespace
