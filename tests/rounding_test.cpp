#include "platform/rounding.h"

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct RoundCase {
    double value;
    int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const RoundCase& c) {
    return out << std::setprecision(17) << c.value << " -> " << c.expected;
}

class RoundHalfEvenTable : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTable, Rounds) {
    EXPECT_EQ(RoundHalfEven(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Halves, RoundHalfEvenTable,
                         ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2},
                                           RoundCase{-0.5, 0}, RoundCase{-1.5, -2},
                                           RoundCase{-2.5, -2}, RoundCase{5.5, 6},
                                           RoundCase{6.5, 6}, RoundCase{7.5, 8}, RoundCase{0.0, 0},
                                           RoundCase{-0.0, 0}, RoundCase{3.0, 3},
                                           RoundCase{-7.0, -7}));

INSTANTIATE_TEST_SUITE_P(NearHalves, RoundHalfEvenTable,
                         ::testing::Values(RoundCase{2.4999999, 2}, RoundCase{2.5000001, 3},
                                           RoundCase{std::nextafter(2.5, 3.0), 3},
                                           RoundCase{std::nextafter(2.5, 2.0), 2},
                                           RoundCase{std::nextafter(0.5, 0.0),
                                                     0}, // 0.49999999999999994
                                           RoundCase{std::nextafter(0.5, 1.0), 1},
                                           RoundCase{std::nextafter(-0.5, -1.0), -1},
                                           RoundCase{std::nextafter(-0.5, 0.0), 0},
                                           RoundCase{std::nextafter(-1.5, -1.0), -1},
                                           RoundCase{std::nextafter(-1.5, -2.0), -2},
                                           RoundCase{1.4999999999, 1}, RoundCase{-2.6, -3}));

INSTANTIATE_TEST_SUITE_P(
    Saturation, RoundHalfEvenTable,
    ::testing::Values(RoundCase{2147483646.5, 2147483646}, RoundCase{2147483647.4, Int32Max},
                      RoundCase{2147483647.5, Int32Max}, RoundCase{1e10, Int32Max},
                      RoundCase{Inf, Int32Max}, RoundCase{-2147483647.5, -2147483648},
                      RoundCase{-2147483648.5, Int32Min}, RoundCase{-1e10, Int32Min},
                      RoundCase{-Inf, Int32Min}, RoundCase{NaN, 0}));

// The two-coordinate form must give each coordinate's own result, also when only one of them
// is NaN or out of range.
TEST_P(RoundHalfEvenTable, PairRoundsEachCoordinateAlone) {
    const RoundCase c = GetParam();
    const TIntPoint first = RoundHalfEven(c.value, 2.5);
    const TIntPoint second = RoundHalfEven(-3.5, c.value);
    EXPECT_EQ(first.X, c.expected);
    EXPECT_EQ(first.Y, 2);
    EXPECT_EQ(second.X, -4);
    EXPECT_EQ(second.Y, c.expected);
}

// Inside the 32-bit range the unchecked pair must agree with the checked one in both lanes:
// halves, their neighbours and values near the ends of the range, in every combination.
TEST(RoundHalfEvenInRange, AgreesWithTheCheckedPairInsideTheRange) {
    const std::vector<double> values = {0.5,
                                        1.5,
                                        2.5,
                                        -0.5,
                                        -2.5,
                                        -0.0,
                                        std::nextafter(0.5, 0.0),
                                        std::nextafter(2.5, 3.0),
                                        std::nextafter(-1.5, -1.0),
                                        319.5,
                                        620.49999999999,
                                        2147483646.5,
                                        2147483647.4,
                                        -2147483647.5,
                                        -2147483648.4};
    for (const double x : values) {
        for (const double y : values) {
            const TIntPoint checked = RoundHalfEven(x, y);
            const TIntPoint unchecked = RoundHalfEvenInRange(x, y);
            EXPECT_EQ(unchecked.X, checked.X) << std::setprecision(17) << x << ", " << y;
            EXPECT_EQ(unchecked.Y, checked.Y) << std::setprecision(17) << x << ", " << y;
        }
    }
}

class TruncateTable : public ::testing::TestWithParam<RoundCase> {};

TEST_P(TruncateTable, DropsTheFraction) {
    EXPECT_EQ(Truncate(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, TruncateTable,
                         ::testing::Values(RoundCase{2.9, 2}, RoundCase{-2.9, -2},
                                           RoundCase{2.5, 2}, RoundCase{-2.5, -2},
                                           RoundCase{0.999, 0}, RoundCase{-0.999, 0},
                                           RoundCase{7.0, 7}, RoundCase{2147483647.9, Int32Max},
                                           RoundCase{-2147483648.9, Int32Min},
                                           RoundCase{3e9, Int32Max}, RoundCase{-3e9, Int32Min},
                                           RoundCase{Inf, Int32Max}, RoundCase{-Inf, Int32Min},
                                           RoundCase{NaN, 0}));

} // namespace
