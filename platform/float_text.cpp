#include "platform/float_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

// A decimal number: the whole number Digits times ten to the power Exponent.
struct TDecimal {
    uint64_t Digits = 0;
    int Exponent = 0;
};

/// The magnitude rounded to Precision significant digits (1 to 17), exactly, as printf rounds.
/// Only the digits and the exponent of printf's "%e" text are taken, which no locale changes.
TDecimal RoundedDigits(double magnitude, int precision) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, magnitude);
    TDecimal decimal;
    const char* c = text;
    for (; *c != 'e'; ++c) {
        if (*c >= '0' && *c <= '9') {
            decimal.Digits = decimal.Digits * 10 + static_cast<uint64_t>(*c - '0');
        }
    }
    decimal.Exponent = std::atoi(c + 1) - (precision - 1);
    return decimal;
}

/// The float nearest to the decimal; a text without a decimal point reads alike in every locale.
float FloatOf(const TDecimal& decimal) {
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(decimal.Digits),
                  decimal.Exponent);
    return std::strtof(text, nullptr);
}

uint64_t PowerOfTen(int exponent) {
    uint64_t power = 1;
    for (; exponent > 0; --exponent) {
        power *= 10;
    }
    return power;
}

/// The decimal of Precision significant digits nearest to Magnitude, from its nearest one of
/// nine digits, Nine: rounding Nine again gives the same unless Nine lies halfway, which no
/// point between the magnitude and Nine can (it would be a nearer decimal of nine digits).
TDecimal NearestOfLength(float magnitude, const TDecimal& nine, int precision) {
    const uint64_t step = PowerOfTen(9 - precision);
    const uint64_t kept = nine.Digits / step;
    const uint64_t rest = nine.Digits % step;
    if (2 * rest == step) {
        return RoundedDigits(magnitude, precision);
    }
    return TDecimal{kept + (2 * rest > step ? 1 : 0), nine.Exponent + 9 - precision};
}

/// A decimal of Precision significant digits that reads back to the finite, non-zero
/// Magnitude, the nearest of them; false when there is none. The nearest decimal of a length
/// may lie outside the rounding interval of a power of two, whose lower half is the narrower,
/// while its neighbour above lies inside; two neighbours cannot both lie inside without it.
bool DecimalOfLength(float magnitude, const TDecimal& nine, int precision, TDecimal& found) {
    const TDecimal nearest = NearestOfLength(magnitude, nine, precision);
    const uint64_t least = PowerOfTen(precision - 1);
    for (const int step : {0, -1, 1}) {
        TDecimal candidate{nearest.Digits + static_cast<uint64_t>(step), nearest.Exponent};
        // Past the ends of the length the neighbours are those of the next decade.
        if (candidate.Digits == 10 * least) {
            candidate = {least, candidate.Exponent + 1};
        } else if (candidate.Digits == least - 1) {
            candidate = {10 * least - 1, candidate.Exponent - 1};
        }
        if (FloatOf(candidate) == magnitude) {
            found = candidate;
            return true;
        }
    }
    return false;
}

/// The shortest decimal that reads back to the finite, non-zero Magnitude, and of those the
/// nearest to it. Nine digits always do, and so do as many as the nine-digit one has without
/// its trailing zeros; a length that does not, does not with fewer digits either.
TDecimal ShortestDecimal(float magnitude) {
    const TDecimal nine = RoundedDigits(magnitude, 9);
    TDecimal best = nine;
    int precision = 9;
    while (best.Digits % 10 == 0) {
        best.Digits /= 10;
        ++best.Exponent;
        --precision;
    }
    for (TDecimal shorter;
         precision > 1 && DecimalOfLength(magnitude, nine, precision - 1, shorter); --precision) {
        best = shorter;
    }
    return best;
}

/// Digits as "d.ddd" when there are several, else "d".
std::string WithPoint(const std::string& digits) {
    return digits.size() > 1 ? digits.substr(0, 1) + "." + digits.substr(1) : digits;
}

/// "e+XX" as printf writes an exponent: a sign and at least two digits.
std::string ExponentText(int exponent) {
    const std::string digits = std::to_string(std::abs(exponent));
    return std::string(exponent < 0 ? "e-" : "e+") + (digits.size() < 2 ? "0" : "") + digits;
}

/// Digits (no leading zero) times ten to the power Exponent in fixed notation, no trailing
/// point.
std::string FixedText(const std::string& digits, int exponent) {
    if (exponent >= 0) {
        return digits + std::string(static_cast<size_t>(exponent), '0');
    }
    const auto fraction = static_cast<size_t>(-exponent);
    if (fraction < digits.size()) {
        return digits.substr(0, digits.size() - fraction) + "." +
               digits.substr(digits.size() - fraction);
    }
    return "0." + std::string(fraction - digits.size(), '0') + digits;
}

/// The whole number Value in decimal digits; "%.0f" has no decimal point, in any locale.
std::string WholeText(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

/// The text of a value that is no number or an infinity, or "" for any other.
std::string SpecialText(double value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    return "";
}

std::string SignText(double value) {
    return std::signbit(value) ? "-" : "";
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string ShortestText(float value) {
    if (!std::isfinite(value)) {
        return SpecialText(value);
    }
    if (value == 0.0f) {
        return SignText(value) + "0";
    }
    const TDecimal decimal = ShortestDecimal(std::fabs(value));
    const std::string digits = std::to_string(decimal.Digits);
    const int scientificExponent = decimal.Exponent + static_cast<int>(digits.size()) - 1;
    const std::string scientific = WithPoint(digits) + ExponentText(scientificExponent);
    const std::string fixed = FixedText(digits, decimal.Exponent);
    if (scientific.size() < fixed.size()) {
        return SignText(value) + scientific;
    }
    // A whole number in fixed notation shows the float's exact value, with as many digits.
    return SignText(value) + (decimal.Exponent > 0 ? WholeText(std::fabs(value)) : fixed);
}

std::string GeneralText(double value, int precision) {
    if (!std::isfinite(value)) {
        return SpecialText(value);
    }
    if (value == 0.0) {
        return SignText(value) + "0";
    }
    TDecimal decimal = RoundedDigits(std::fabs(value), precision);
    const int scientificExponent = decimal.Exponent + precision - 1;
    // printf's "%g" drops the trailing zeros of the fraction.
    while (decimal.Digits % 10 == 0) {
        decimal.Digits /= 10;
        ++decimal.Exponent;
    }
    const std::string digits = std::to_string(decimal.Digits);
    const bool fixed = scientificExponent >= -4 && scientificExponent < precision;
    return SignText(value) + (fixed ? FixedText(digits, decimal.Exponent)
                                    : WithPoint(digits) + ExponentText(scientificExponent));
}

bool ReadFloat(std::string_view text, float& value) {
    size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    pos += negative ? 1 : 0;
    std::string digits;
    bool nonZero = false;
    int64_t fractionDigits = 0;
    for (bool point = false; pos < text.size(); ++pos) {
        if (IsDigit(text[pos])) {
            digits += text[pos];
            nonZero = nonZero || text[pos] != '0';
            fractionDigits += point ? 1 : 0;
        } else if (text[pos] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits.empty()) {
        return false;
    }
    int64_t exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        const bool exponentNegative = pos < text.size() && text[pos] == '-';
        pos += pos < text.size() && (text[pos] == '-' || text[pos] == '+') ? 1 : 0;
        if (pos == text.size()) {
            return false;
        }
        // Beyond a billion the exponent takes any value to an infinity or a zero.
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
            exponent = std::min<int64_t>(exponent * 10 + (text[pos] - '0'), 1000000000);
        }
        exponent = exponentNegative ? -exponent : exponent;
    }
    if (pos != text.size()) {
        return false;
    }
    const std::string plain =
        (negative ? "-" : "") + digits + "e" + std::to_string(exponent - fractionDigits);
    const float read = std::strtof(plain.c_str(), nullptr);
    if (std::isinf(read) || (read == 0.0f && nonZero)) {
        return false;
    }
    value = read;
    return true;
}
