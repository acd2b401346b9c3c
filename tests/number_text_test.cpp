#include "app/number_text.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int64_t Int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Int64Min = std::numeric_limits<int64_t>::min();

struct WholeCase {
    std::string text;
    int64_t expected;
};

TEST(NumberTextTest, ReadWholeNumberFollowsTheLenientRules) {
    const std::vector<WholeCase> cases = {
        // Well-formed decimal numbers, with blanks in front and a sign.
        {"", 0},
        {"   ", 0},
        {"9999", 9999},
        {"   42", 42},
        {"007", 7},
        {"-7", -7},
        {"+7", 7},
        {"-0", 0},
        {"+", 0},
        {"-", 0},
        // Hexadecimal prefixes in every form and mixed case.
        {"$FFF", 4095},
        {"$fFf", 4095},
        {"x1A", 26},
        {"X1a", 26},
        {"0x1f", 31},
        {"0XfF", 255},
        {"  $10", 16},
        {"$", 0},
        {"0x", 0},
        // Malformed: the digits before the first misfit, without the sign.
        {"12a", 12},
        {"-12a", 12},
        {"12 ", 12},
        {"-12 ", 12},
        {"1,5", 1},
        {"1 2", 1},
        {"$1G", 1},
        {"-$10", 0},
        {"-0x10", 0},
        {"+x5", 0},
        {"\t5", 0},
        {"abc", 0},
        // Long digit strings saturate at the 64-bit range.
        {"9223372036854775807", Int64Max},
        {"99999999999999999999999999", Int64Max},
        {"-9223372036854775808", Int64Min},
        {"-99999999999999999999999999", Int64Min},
        {"-99999999999999999999999999 ", Int64Max},
        {"$7FFFFFFFFFFFFFFF", Int64Max},
        {"$FFFFFFFFFFFFFFFFFFFF", Int64Max},
        {"0x123456789abcdef0123z", Int64Max},
    };
    for (const WholeCase& c : cases) {
        EXPECT_EQ(ReadWholeNumber(c.text), c.expected) << "text \"" << c.text << "\"";
    }
}

constexpr uint64_t TopBit = uint64_t{1} << 63;

/// The extended value Significand times 2^Exponent with a sign.
TExtendedReal Extended(bool negative, uint64_t significand, int32_t exponent) {
    return TExtendedReal{
        .Negative = negative, .Infinite = false, .Significand = significand, .Exponent = exponent};
}

} // namespace

void PrintTo(const TExtendedReal& value, std::ostream* out) {
    *out << (value.Negative ? "-" : "+");
    if (value.Infinite) {
        *out << "infinity";
    } else {
        *out << "0x" << std::hex << value.Significand << std::dec << " * 2^" << value.Exponent;
    }
}

namespace {

const TExtendedReal Zero = Extended(false, 0, 0);
const TExtendedReal MinusZero = Extended(true, 0, 0);
const TExtendedReal Infinity{.Negative = false, .Infinite = true};
const TExtendedReal MinusInfinity{.Negative = true, .Infinite = true};

constexpr std::string_view Halfway =
    "1.0000000000000000000542101086242752217003726400434970855712890625";

struct RealCase {
    std::string text;
    TExtendedReal expected;
};

// The expected values are those of x87's extended precision, which the native program read
// before the reading was made the same on every target.
TEST(NumberTextTest, ReadRealNumberFollowsTheLenientRules) {
    const std::vector<RealCase> cases = {
        // Well-formed numbers, rounded to a 64-bit significand.
        {"", Zero},
        {"0.5", Extended(false, TopBit, -64)},
        {"0.2", Extended(false, 0xCCCCCCCCCCCCCCCD, -66)},
        {"0.1", Extended(false, 0xCCCCCCCCCCCCCCCD, -67)},
        {"3.14159265358979323846264338327950288", Extended(false, 0xC90FDAA22168C235, -62)},
        {"  -2.5e-1", Extended(true, TopBit, -65)},
        {"+3", Extended(false, 0xC000000000000000, -62)},
        {"3.25E+2", Extended(false, 0xA280000000000000, -55)},
        {".5", Extended(false, TopBit, -64)},
        {"5.", Extended(false, 0xA000000000000000, -61)},
        {"-0", MinusZero},
        {"0.000", Zero},
        {"1e40", Extended(false, 0xEB194F8E1AE525FD, 69)},
        {"1e-50", Extended(false, 0xEF73D256A5C0F77D, -230)},
        {"1e4000", Extended(false, 0xD1BA8323FE558C61, 13224)},
        {"0e99999", Zero},
        // The ends of the extended range: the largest finite value and the least normal one.
        {"1.18973149535723176502e+4932", Extended(false, 0xFFFFFFFFFFFFFFFF, 16320)},
        {"1.18973149535723176508e+4932", Infinity},
        {"3.3621031431120935063e-4932", Extended(false, TopBit, -16445)},
        {"3.362103143112093506e-4932", Zero},
        // Beyond extended precision: an infinity or a zero, each with the sign.
        {"1e5000", Infinity},
        {"-1e5000", MinusInfinity},
        {"1e99999999999999999999999999", Infinity},
        {"1e-5000", Zero},
        {"-1e-5000", MinusZero},
        // Halfway between 1 and the next value, 1 + 2^-64, rounds to even; past the digits kept
        // exactly, one more digit still tips it up.
        {std::string(Halfway), Extended(false, TopBit, -63)},
        {std::string(Halfway) + std::string(20000, '0') + "1", Extended(false, TopBit + 1, -63)},
        // No digit at all.
        {"+", Zero},
        {"-", Zero},
        {".", Zero},
        {"nan", Zero},
        {"inf", Zero},
        {"$", Zero},
        {"0x", Zero},
        // Malformed: the mantissa digits read so far as one whole number, no sign, no exponent.
        {"0,5", Zero},
        {"1,5", Extended(false, TopBit, -63)},
        {"0.2 ", Extended(false, TopBit, -62)},
        {"-1.5 ", Extended(false, 0xF000000000000000, -60)},
        {"12a", Extended(false, 0xC000000000000000, -60)},
        {"1.2.3", Extended(false, 0xC000000000000000, -60)},
        {"1e", Extended(false, TopBit, -63)},
        {"1.5e", Extended(false, 0xF000000000000000, -60)},
        {"1e+", Extended(false, TopBit, -63)},
        {"-2.5e1x", Extended(false, 0xC800000000000000, -59)},
        {"1000000000000000000000000000000.5 ", Extended(false, 0xFC6F7C4045812296, 39)},
        {std::string(6000, '9') + "x", Infinity},
    };
    for (const RealCase& c : cases) {
        const TExtendedReal value = ReadRealNumber(c.text);
        EXPECT_EQ(value, c.expected) << "text \"" << c.text.substr(0, 40) << "\"";
    }
}

// A text just above the point halfway between the floats 1 and 1 + 2^-23 reads as that point
// in extended precision, which then rounds to the even float 1, as the native program has
// always done; a rounding straight to float would give the other one.
TEST(NumberTextTest, AFloatFromATextIsRoundedThroughTheExtendedValue) {
    const TExtendedReal value = ReadRealNumber("1.00000005960464477539062500000000000001");
    EXPECT_EQ(value, Extended(false, 0x8000008000000000, -63));
    EXPECT_EQ(value.ToFloat(), 1.0f);
}

TEST(NumberTextTest, ReadingIgnoresAGermanLocale) {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "de_DE.utf8") == nullptr) {
        GTEST_SKIP() << "the German locale is not installed";
    }
    const TExtendedReal point = ReadRealNumber("0.5");
    const TExtendedReal comma = ReadRealNumber("0,5");
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(point, Extended(false, TopBit, -64));
    EXPECT_EQ(comma, Zero);
}

} // namespace
