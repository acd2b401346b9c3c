#pragma once

#include <cstdint>
#include <string_view>

// A real number held with the 64-bit significand of x87's extended precision, made with
// integer arithmetic only, so that every target (a 32-bit WebAssembly one too) reads a decimal
// text to the same bits and rounds it on to the same float and double.
struct TExtendedReal {
    bool Negative = false;
    bool Infinite = false;
    /// 0 for a zero; else at least 2^63, with its top bit set.
    uint64_t Significand = 0;
    /// The value is Significand times 2 to this power.
    int32_t Exponent = 0;

    /// The value rounded to the nearest 32-bit float, ties to even; an infinity beyond its range.
    float ToFloat() const;
    /// The value rounded to the nearest 64-bit float, ties to even; an infinity beyond its range.
    double ToDouble() const;

    friend bool operator==(const TExtendedReal&, const TExtendedReal&) = default;
};

/// The whole number Digits (decimal digits, leading zeros allowed) times ten to the power Scale,
/// rounded to the nearest extended value, ties to even. A value from 2^16384 on gives an
/// infinity and one below the least normal extended value, 2^-16382, a zero, each with the sign.
TExtendedReal RoundDecimal(bool negative, std::string_view digits, int64_t scale);
