#include "app/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The value of a hexadecimal digit, or -1 for any other character.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

/// Reads the digits of the given base from Pos on into an unsigned magnitude that stops
/// growing at Limit, so that no digit string can overflow.
uint64_t ReadMagnitude(std::string_view text, size_t& pos, uint64_t base, uint64_t limit) {
    uint64_t magnitude = 0;
    while (pos < text.size()) {
        const int digit = base == 16 ? HexDigitValue(text[pos])
                                     : (IsDecimalDigit(text[pos]) ? text[pos] - '0' : -1);
        if (digit < 0) {
            break;
        }
        const auto d = static_cast<uint64_t>(digit);
        magnitude = magnitude > (limit - d) / base ? limit : magnitude * base + d;
        ++pos;
    }
    return magnitude;
}

size_t SkipSpaces(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    return pos;
}

/// Length of the hexadecimal prefix ("$", "x", "X", "0x", "0X") at Pos, 0 when there is none.
size_t HexPrefixLength(std::string_view text, size_t pos) {
    if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
        return 1;
    }
    if (pos + 1 < text.size() && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        return 2;
    }
    return 0;
}

/// Decimal exponents beyond this give an infinity or a zero in extended precision for certain.
constexpr int64_t ExtremeExponent = 6000;
/// Exponent digits beyond this magnitude cannot change the outcome any more.
constexpr int64_t ExponentCap = 1000000000000000;

/// The value of the whole number Digits times ten to the power Scale, in extended precision.
/// A result too large gives an infinity and one too small (subnormals included) a zero, each
/// with the sign.
long double DecimalValue(bool negative, std::string_view digits, int64_t scale) {
    const long double zero = negative ? -0.0L : 0.0L;
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return zero;
    }
    digits.remove_prefix(first);
    const size_t last = digits.find_last_not_of('0');
    const int64_t scientificExponent = scale + static_cast<int64_t>(digits.size()) - 1;
    const long double infinity = negative ? -std::numeric_limits<long double>::infinity()
                                          : std::numeric_limits<long double>::infinity();
    if (scientificExponent > ExtremeExponent) {
        return infinity;
    }
    if (scientificExponent < -ExtremeExponent) {
        return zero;
    }
    // Normalised to "-d.ddde<exponent>" for the locale-free conversion.
    std::string normal;
    normal.reserve(last + 16);
    if (negative) {
        normal += '-';
    }
    normal += digits[0];
    if (last > 0) {
        normal += '.';
        normal.append(digits.substr(1, last));
    }
    normal += 'e';
    normal += std::to_string(scientificExponent);

    long double value = 0.0L;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value,
                                        std::chars_format::scientific);
    if (result.ec == std::errc::result_out_of_range) {
        return scientificExponent > 0 ? infinity : zero;
    }
    return value;
}

} // namespace

int64_t ReadWholeNumber(std::string_view text) {
    constexpr uint64_t positiveLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    constexpr uint64_t negativeLimit = positiveLimit + 1;

    size_t pos = SkipSpaces(text);
    const size_t prefix = HexPrefixLength(text, pos);
    if (prefix > 0) {
        pos += prefix;
        // A hexadecimal number has no sign, so the value is the same malformed or not.
        return static_cast<int64_t>(ReadMagnitude(text, pos, 16, positiveLimit));
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const uint64_t magnitude = ReadMagnitude(text, pos, 10, negativeLimit);
    const bool wellFormed = pos == text.size();
    if (wellFormed && negative) {
        return magnitude == negativeLimit ? std::numeric_limits<int64_t>::min()
                                          : -static_cast<int64_t>(magnitude);
    }
    // A malformed text drops the sign.
    return static_cast<int64_t>(magnitude > positiveLimit ? positiveLimit : magnitude);
}

long double ReadRealNumber(std::string_view text) {
    size_t pos = SkipSpaces(text);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::string digits;
    while (pos < text.size() && IsDecimalDigit(text[pos])) {
        digits += text[pos++];
    }
    size_t fractionDigits = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && IsDecimalDigit(text[pos])) {
            digits += text[pos++];
            ++fractionDigits;
        }
    }
    int64_t exponent = 0;
    bool wellFormed = true;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool exponentNegative = false;
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
            exponentNegative = text[pos] == '-';
            ++pos;
        }
        const size_t exponentStart = pos;
        const auto magnitude =
            static_cast<int64_t>(ReadMagnitude(text, pos, 10, static_cast<uint64_t>(ExponentCap)));
        exponent = exponentNegative ? -magnitude : magnitude;
        wellFormed = pos > exponentStart;
    }
    wellFormed = wellFormed && pos == text.size();

    if (digits.empty()) {
        return 0.0L;
    }
    if (!wellFormed) {
        // The program's rule for a malformed text: the digits of the mantissa read so far, those
        // after the point included, make one whole number; neither the sign nor an exponent is
        // applied, and digits of the exponent are never part of it.
        return DecimalValue(false, digits, 0);
    }
    return DecimalValue(negative, digits, exponent - static_cast<int64_t>(fractionDigits));
}

// std::to_chars with a precision formats as printf does in the "C" locale, so the text is the
// same whatever locale the process runs in.
std::string FormatFloat(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::general, 9);
    return std::string(buffer, result.ptr);
}
