#include "platform/rounding.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Largest = std::numeric_limits<double>::max();
constexpr double Tiniest = std::numeric_limits<double>::denorm_min();

struct RoundCase {
    double value;
    int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const RoundCase& c) {
    return out << std::setprecision(17) << c.value << " -> " << c.expected;
}

/// Whether RoundHalfEvenInRange may be given the value: a number that rounds inside the range.
bool InRange(double value) {
    return value > -2147483648.5 && value < 2147483647.5;
}

/// Rounding written out once more with the C library: nearbyint rounds by the current mode,
/// to nearest with halves to even, and whatever lies beyond the 32-bit range is clamped to it.
int32_t ReferenceRound(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = std::nearbyint(value);
    if (rounded >= 2147483647.0) {
        return Int32Max;
    }
    if (rounded <= -2147483648.0) {
        return Int32Min;
    }
    return static_cast<int32_t>(rounded);
}

/// Truncation the same way: trunc, then clamped.
int32_t ReferenceTruncate(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double truncated = std::trunc(value);
    if (truncated >= 2147483647.0) {
        return Int32Max;
    }
    if (truncated <= -2147483648.0) {
        return Int32Min;
    }
    return static_cast<int32_t>(truncated);
}

// Halves and their neighbours, values near and beyond both ends of the 32-bit range, NaN and the
// infinities. The SSE2 conversion gives the 32-bit minimum for everything it cannot convert, so
// the cases that round to the minimum in range (-2147483648, -2147483647.5) show that its second
// look keeps them.
const std::vector<RoundCase> RoundCases = {
    // Halves go to the even neighbour, whole numbers stay.
    {0.5, 0},
    {1.5, 2},
    {2.5, 2},
    {-0.5, 0},
    {-1.5, -2},
    {-2.5, -2},
    {5.5, 6},
    {6.5, 6},
    {7.5, 8},
    {0.0, 0},
    {-0.0, 0},
    {3.0, 3},
    {-7.0, -7},
    {1073741824.5, 1073741824},
    {1073741825.5, 1073741826},
    // The neighbours of halves go to the nearer integer.
    {2.4999999, 2},
    {2.5000001, 3},
    {std::nextafter(2.5, 3.0), 3},
    {std::nextafter(2.5, 2.0), 2},
    {std::nextafter(0.5, 0.0), 0}, // 0.49999999999999994: adding 0.5 and truncating gives 1
    {std::nextafter(0.5, 1.0), 1},
    {std::nextafter(-0.5, -1.0), -1},
    {std::nextafter(-0.5, 0.0), 0},
    {std::nextafter(-1.5, -1.0), -1},
    {std::nextafter(-1.5, -2.0), -2},
    {1.4999999999, 1},
    {-2.6, -3},
    {Tiniest, 0},
    {-Tiniest, 0},
    // The upper end: 2147483647.5 rounds to 2^31, one beyond the range.
    {2147483646.5, 2147483646},
    {2147483647.0, Int32Max},
    {2147483647.4, Int32Max},
    {std::nextafter(2147483647.5, 0.0), Int32Max},
    {2147483647.5, Int32Max},
    {2147483648.0, Int32Max},
    {4294967296.0, Int32Max},
    {4503599627370497.0, Int32Max},
    {1e10, Int32Max},
    {Largest, Int32Max},
    {Inf, Int32Max},
    // The lower end: -2147483648.5 rounds to -2^31, the even neighbour, inside the range.
    {-2147483647.4, -2147483647},
    {-2147483647.5, Int32Min},
    {-2147483648.0, Int32Min},
    {-2147483648.4, Int32Min},
    {-2147483648.5, Int32Min},
    {std::nextafter(-2147483648.5, -Inf), Int32Min},
    {-2147483649.0, Int32Min},
    {-4294967296.0, Int32Min},
    {-1e10, Int32Min},
    {-Largest, Int32Min},
    {-Inf, Int32Min},
    // Not a number, of either sign.
    {NaN, 0},
    {-NaN, 0},
};

class RoundHalfEvenTable : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTable, BothPathsRound) {
    const RoundCase c = GetParam();
    EXPECT_EQ(RoundHalfEven(c.value), c.expected);
    EXPECT_EQ(RoundHalfEvenPortable(c.value), c.expected);
    EXPECT_EQ(ReferenceRound(c.value), c.expected) << "the test's own reference";
}

// The two-coordinate forms must give each coordinate's own result, also when only one of them
// is NaN or out of range.
TEST_P(RoundHalfEvenTable, PairsRoundEachCoordinateAlone) {
    const RoundCase c = GetParam();
    for (const bool portable : {false, true}) {
        SCOPED_TRACE(portable ? "RoundHalfEvenPortable" : "RoundHalfEven");
        const TIntPoint first =
            portable ? RoundHalfEvenPortable(c.value, 2.5) : RoundHalfEven(c.value, 2.5);
        const TIntPoint second =
            portable ? RoundHalfEvenPortable(-3.5, c.value) : RoundHalfEven(-3.5, c.value);
        EXPECT_EQ(first.X, c.expected);
        EXPECT_EQ(first.Y, 2);
        EXPECT_EQ(second.X, -4);
        EXPECT_EQ(second.Y, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundHalfEvenTable, ::testing::ValuesIn(RoundCases));

// Outside the range the unchecked pair gives the 32-bit minimum on every target, which the
// drawing takes for a point off the surface; NaN must not become 0, a point on it.
TEST(RoundHalfEvenInRange, GivesTheMinimumForNaNAndValuesBeyondTheRange) {
    constexpr int32_t Minimum = std::numeric_limits<int32_t>::min();
    for (const double outside : {std::nan(""), Inf, -Inf, 3e9, -3e9, 2147483647.5}) {
        const TIntPoint first = RoundHalfEvenInRange(outside, 7.0);
        const TIntPoint second = RoundHalfEvenInRange(-7.0, outside);
        EXPECT_EQ(first.X, Minimum) << outside;
        EXPECT_EQ(first.Y, 7) << outside;
        EXPECT_EQ(second.X, -7) << outside;
        EXPECT_EQ(second.Y, Minimum) << outside;
    }
}

// Inside the range the unchecked pair must round both lanes as the table says, in every
// combination of the table's cases that lie there.
TEST(RoundHalfEvenInRange, RoundsEveryPairOfCasesInsideTheRange) {
    for (const RoundCase& x : RoundCases) {
        for (const RoundCase& y : RoundCases) {
            if (!InRange(x.value) || !InRange(y.value)) {
                continue;
            }
            const TIntPoint point = RoundHalfEvenInRange(x.value, y.value);
            EXPECT_EQ(point.X, x.expected) << x << ", " << y;
            EXPECT_EQ(point.Y, y.expected) << x << ", " << y;
        }
    }
}

/// Values for the comparison of the paths: every bit pattern (NaNs, infinities, subnormals and
/// huge values among them), whole numbers and halves with their neighbours over the whole
/// range and a little beyond it, and evenly spread values in the range.
std::vector<double> SweepValues() {
    std::mt19937_64 generator(20240611);
    std::vector<double> values;
    for (int i = 0; i < 100000; ++i) {
        const uint64_t bits = generator();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
    }
    std::uniform_int_distribution<int64_t> whole(-2147483660, 2147483660);
    for (int i = 0; i < 100000; ++i) {
        const double base = static_cast<double>(whole(generator));
        for (const double value : {base, base + 0.5, base - 0.5}) {
            values.push_back(value);
            values.push_back(std::nextafter(value, Inf));
            values.push_back(std::nextafter(value, -Inf));
        }
    }
    std::uniform_real_distribution<double> spread(-2147483649.0, 2147483649.0);
    for (int i = 0; i < 100000; ++i) {
        values.push_back(spread(generator));
    }
    return values;
}

TEST(RoundHalfEven, BothPathsAgreeWithTheReferenceOverASweep) {
    const std::vector<double> values = SweepValues();
    for (size_t i = 0; i < values.size(); ++i) {
        const double value = values[i];
        const double partner = values[values.size() - 1 - i];
        const int32_t expected = ReferenceRound(value);
        const int32_t expectedPartner = ReferenceRound(partner);
        ASSERT_EQ(RoundHalfEven(value), expected) << std::setprecision(17) << value;
        ASSERT_EQ(RoundHalfEvenPortable(value), expected) << std::setprecision(17) << value;
        const TIntPoint pair = RoundHalfEven(value, partner);
        const TIntPoint portable = RoundHalfEvenPortable(value, partner);
        ASSERT_TRUE(pair.X == expected && pair.Y == expectedPartner)
            << std::setprecision(17) << value << ", " << partner;
        ASSERT_TRUE(portable.X == expected && portable.Y == expectedPartner)
            << std::setprecision(17) << value << ", " << partner;
        if (InRange(value) && InRange(partner)) {
            const TIntPoint unchecked = RoundHalfEvenInRange(value, partner);
            ASSERT_TRUE(unchecked.X == expected && unchecked.Y == expectedPartner)
                << std::setprecision(17) << value << ", " << partner;
        }
    }
}

class TruncateTable : public ::testing::TestWithParam<RoundCase> {};

TEST_P(TruncateTable, DropsTheFraction) {
    EXPECT_EQ(Truncate(GetParam().value), GetParam().expected);
    EXPECT_EQ(ReferenceTruncate(GetParam().value), GetParam().expected)
        << "the test's own reference";
}

INSTANTIATE_TEST_SUITE_P(
    Values, TruncateTable,
    ::testing::Values(RoundCase{2.9, 2}, RoundCase{-2.9, -2}, RoundCase{2.5, 2},
                      RoundCase{-2.5, -2}, RoundCase{0.999, 0}, RoundCase{-0.999, 0},
                      RoundCase{7.0, 7}, RoundCase{-0.0, 0}, RoundCase{-Tiniest, 0},
                      RoundCase{std::nextafter(1.0, 0.0), 0}, RoundCase{2147483647.0, Int32Max},
                      RoundCase{2147483647.9, Int32Max}, RoundCase{2147483648.0, Int32Max},
                      RoundCase{-2147483647.9, -2147483647}, RoundCase{-2147483648.9, Int32Min},
                      RoundCase{-2147483649.0, Int32Min}, RoundCase{3e9, Int32Max},
                      RoundCase{-3e9, Int32Min}, RoundCase{Largest, Int32Max},
                      RoundCase{-Largest, Int32Min}, RoundCase{Inf, Int32Max},
                      RoundCase{-Inf, Int32Min}, RoundCase{NaN, 0}, RoundCase{-NaN, 0}));

TEST(Truncate, AgreesWithTheReferenceOverASweep) {
    for (const double value : SweepValues()) {
        ASSERT_EQ(Truncate(value), ReferenceTruncate(value)) << std::setprecision(17) << value;
    }
}

} // namespace
