/*
 * Checks the conversions between floating-point numbers and text: ShortestText, GeneralText and
 * ReadFloat. Three tests run tables of chosen values. A fourth, built only where the library has
 * floating-point charconv, compares both writers with std::to_chars on a large generated set and
 * reads each finite shortest text back. Values go through FloatOfBits and BitsOf where the exact
 * pattern matters, since == takes -0 for 0 and never matches a NaN.
 */
#include "platform/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Copying the bytes keeps the pattern as it is, where a cast would convert the number. It reaches
// values that are awkward to write as literals: pattern 1 is the smallest subnormal.
float FloatOfBits(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t BitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct ShortestCase {
    float value;
    const char* text;
};

TEST(FloatTextTest, WritesTheShortestTextInTheShorterNotation) {
    // Scientific notation is taken only where it is strictly shorter. 1e4f needs five characters
    // either way, "10000" or "1e+04", and stays fixed; 1e5f would need six and becomes "1e+05".
    // The exponent has at least two digits, and they count towards the length.
    const std::vector<ShortestCase> cases = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.2f, "0.2"},
        {-2.5f, "-2.5"},
        {100.0f, "100"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},
        {1e7f, "1e+07"},
        {1.5e10f, "1.5e+10"},
        {1e20f, "1e+20"},
        {0.001f, "0.001"},
        {0.0001f, "1e-04"},
        {1e4f, "10000"},
        {1e5f, "1e+05"},
        // A whole number in fixed notation shows its exact value.
        {12345e5f, "1234499968"},
        {1e-5f, "1e-05"},
        {1.5e-5f, "1.5e-05"},
        {123.456f, "123.456"},
        {1.0f / 3.0f, "0.33333334"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        // Subnormals, whose shortest text may round up into the next decade.
        {FloatOfBits(1), "1e-45"},
        {FloatOfBits(7), "1e-44"},
        {FloatOfBits(0x1be0), "1e-41"},
        // Powers of two whose nearest decimal of eight digits lies below their narrower lower
        // half, while the one above it reads back.
        {0x1p-96f, "1.2621775e-29"},
        {0x1p90f, "1.2379401e+27"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const ShortestCase& c : cases) {
        EXPECT_EQ(ShortestText(c.value), c.text) << "bits " << std::hex << BitsOf(c.value);
    }
}

struct GeneralCase {
    double value;
    int precision;
    const char* text;
};

TEST(FloatTextTest, WritesPrintfsGeneralFormat) {
    // The exponent after rounding to the precision picks the notation: fixed from -4 up to
    // precision - 1, scientific outside. 123456789 has exponent 8 and stays fixed at nine digits,
    // 1234567890 has 9 and does not. 999999.5 at six digits rounds up to 1000000 first, so its
    // exponent is 6 and the text "1e+06".
    const std::vector<GeneralCase> cases = {
        {0.0, 9, "0"},
        {-0.0, 9, "-0"},
        {static_cast<double>(0.2f), 9, "0.200000003"},
        {0.5, 9, "0.5"},
        {123456789.0, 9, "123456789"},
        {1234567890.0, 9, "1.23456789e+09"},
        {0.0001, 9, "0.0001"},
        {0.00001, 9, "1e-05"},
        {-1.25e-300, 9, "-1.25e-300"},
        {2.5, 6, "2.5"},
        {1234567.0, 6, "1.23457e+06"},
        {999999.5, 6, "1e+06"},
        {0.000123456789, 6, "0.000123457"},
        {std::numeric_limits<double>::infinity(), 6, "inf"},
    };
    for (const GeneralCase& c : cases) {
        EXPECT_EQ(GeneralText(c.value, c.precision), c.text) << c.value;
    }
}

struct ReadCase {
    const char* text;
    bool read;
    float value;
};

TEST(FloatTextTest, ReadsAsFromCharsDoes) {
    // The limits are those of rounding, not of the digits: 1e-45 is above half the smallest
    // subnormal (about 0.7e-45) and rounds up to it, while 1e-46 is below and is refused. A zero
    // mantissa stays zero whatever its exponent.
    const std::vector<ReadCase> cases = {
        {"0", true, 0.0f},
        {"-0", true, -0.0f},
        {"0.2", true, 0.2f},
        {"00.5", true, 0.5f},
        {"1.", true, 1.0f},
        {"-.5", true, -0.5f},
        {"2.5E+3", true, 2500.0f},
        {"1e-45", true, FloatOfBits(1)},
        {"1.5e-40", true, 1.5e-40f},
        {"3.4028235e38", true, std::numeric_limits<float>::max()},
        {"0e999999999999", true, 0.0f},
        // Out of range: an overflow, or a value that is not zero but rounds to zero.
        {"3.4028236e38", false, 0.0f},
        {"1e39", false, 0.0f},
        {"1e-46", false, 0.0f},
        {"0.0000000000000000000000000000000000000000000001", false, 0.0f},
        {"1e-99999999999999", false, 0.0f},
        // Not a number as a whole.
        {"", false, 0.0f},
        {"-", false, 0.0f},
        {".", false, 0.0f},
        {".e1", false, 0.0f},
        {"+1", false, 0.0f},
        {" 1", false, 0.0f},
        {"1 ", false, 0.0f},
        {"1e", false, 0.0f},
        {"1e+", false, 0.0f},
        {"1ex", false, 0.0f},
        {"1.2.3", false, 0.0f},
        {"0x10", false, 0.0f},
        {"1,5", false, 0.0f},
        {"inf", false, 0.0f},
        {"nan", false, 0.0f},
    };
    for (const ReadCase& c : cases) {
        // A value no row expects, so that a refused text can be seen to leave the output
        // untouched.
        float value = -7.0f;
        EXPECT_EQ(ReadFloat(c.text, value), c.read) << c.text;
        if (c.read) {
            // Bits are compared so that "-0" has to keep its sign.
            EXPECT_EQ(BitsOf(value), BitsOf(c.value)) << c.text;
        } else {
            EXPECT_EQ(value, -7.0f) << c.text;
        }
    }
}

#if defined(__cpp_lib_to_chars)
// Where the C++ library converts floats itself, the texts are its texts: on random floats of
// every magnitude, and on the floats around each power of two, where the rounding interval is
// lopsided.
TEST(FloatTextTest, AgreesWithTheLibrarysCharconv) {
    std::vector<float> values;
    // The fixed seed gives the same floats on each run, so a failure can be repeated. Random
    // patterns include NaNs and infinities too.
    std::mt19937 generator(2024);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(FloatOfBits(static_cast<uint32_t>(generator())));
    }
    for (uint32_t exponent = 0; exponent < 255; ++exponent) {
        for (uint32_t offset = 0; offset < 16; ++offset) {
            values.push_back(FloatOfBits((exponent << 23) + offset));
            // The floats just below the power of two. For exponent 0 the subtraction wraps to
            // 0xFFFFFFFF and downwards, which are negative NaNs.
            values.push_back(FloatOfBits((exponent << 23) - offset - 1));
        }
    }
    char buffer[64];
    for (const float value : values) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        ASSERT_EQ(ShortestText(value), std::string(buffer, result.ptr)) << buffer;
        for (const int precision : {6, 9}) {
            result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                   std::chars_format::general, precision);
            ASSERT_EQ(GeneralText(value, precision), std::string(buffer, result.ptr)) << buffer;
        }
        // ReadFloat refuses "inf" and "nan", so only finite values can make the round trip.
        if (std::isfinite(value)) {
            float read = 0.0f;
            const std::string text = ShortestText(value);
            ASSERT_TRUE(ReadFloat(text, read)) << text;
            EXPECT_EQ(BitsOf(read), BitsOf(value)) << text;
        }
    }
}
#endif

} // namespace
