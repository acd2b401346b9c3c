#include "app/number_text.h"

#include <limits>
#include <string>

#include "platform/float_text.h"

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

/// Exponent digits beyond this magnitude cannot change the outcome any more.
constexpr int64_t ExponentCap = 1000000000000000;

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

TExtendedReal ReadRealNumber(std::string_view text) {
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
        return TExtendedReal{};
    }
    if (!wellFormed) {
        // The program's rule for a malformed text: the digits of the mantissa read so far, those
        // after the point included, make one whole number; neither the sign nor an exponent is
        // applied, and digits of the exponent are never part of it.
        return RoundDecimal(false, digits, 0);
    }
    return RoundDecimal(negative, digits, exponent - static_cast<int64_t>(fractionDigits));
}

std::string FormatFloat(float value) {
    return GeneralText(static_cast<double>(value), 9);
}
