#include "app/number_text.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int64_t Int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Int64Min = std::numeric_limits<int64_t>::min();
constexpr long double Infinity = std::numeric_limits<long double>::infinity();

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

struct RealCase {
    std::string text;
    long double expected;
};

TEST(NumberTextTest, ReadRealNumberFollowsTheLenientRules) {
    const std::vector<RealCase> cases = {
        // Well-formed numbers, in extended precision.
        {"", 0.0L},
        {"0.5", 0.5L},
        {"0.2", 0.2L},
        {"0.1", 0.1L},
        {"3.14159265358979323846264338327950288", 3.14159265358979323846264338327950288L},
        {"  -2.5e-1", -0.25L},
        {"+3", 3.0L},
        {"3.25E+2", 325.0L},
        {".5", 0.5L},
        {"5.", 5.0L},
        {"-0", -0.0L},
        {"0.000", 0.0L},
        {"1e40", 1e40L},
        {"1e-50", 1e-50L},
        {"1e4000", 1e4000L},
        {"0e99999", 0.0L},
        // Beyond extended precision: an infinity or a zero, each with the sign.
        {"1e5000", Infinity},
        {"-1e5000", -Infinity},
        {"1e99999999999999999999999999", Infinity},
        {"1e-5000", 0.0L},
        {"-1e-5000", -0.0L},
        // No digit at all.
        {"+", 0.0L},
        {"-", 0.0L},
        {".", 0.0L},
        {"nan", 0.0L},
        {"inf", 0.0L},
        {"$", 0.0L},
        {"0x", 0.0L},
        // Malformed: the mantissa digits read so far as one whole number, no sign, no exponent.
        {"0,5", 0.0L},
        {"1,5", 1.0L},
        {"0.2 ", 2.0L},
        {"-1.5 ", 15.0L},
        {"12a", 12.0L},
        {"1.2.3", 12.0L},
        {"1e", 1.0L},
        {"1.5e", 15.0L},
        {"1e+", 1.0L},
        {"-2.5e1x", 25.0L},
        {"1000000000000000000000000000000.5 ", 10000000000000000000000000000005.0L},
        {std::string(6000, '9') + "x", Infinity},
    };
    for (const RealCase& c : cases) {
        const long double value = ReadRealNumber(c.text);
        EXPECT_EQ(value, c.expected) << "text \"" << c.text.substr(0, 40) << "\"";
        EXPECT_EQ(std::signbit(value), std::signbit(c.expected))
            << "sign of \"" << c.text.substr(0, 40) << "\"";
    }
}

TEST(NumberTextTest, ReadingIgnoresAGermanLocale) {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "de_DE.utf8") == nullptr) {
        GTEST_SKIP() << "the German locale is not installed";
    }
    const long double point = ReadRealNumber("0.5");
    const long double comma = ReadRealNumber("0,5");
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(point, 0.5L);
    EXPECT_EQ(comma, 0.0L);
}

} // namespace
