#pragma once

#include <cstdint>

/// The value limited to the 32-bit integer range; NaN gives 0.
inline double ClampToInt32Range(double value) {
    if (value != value) {
        return 0.0;
    }
    const double low = value < -2147483648.0 ? -2147483648.0 : value;
    return low > 2147483647.0 ? 2147483647.0 : low;
}

/// Rounds to the nearest integer, halves to the even neighbour. Values outside the 32-bit
/// range saturate; NaN gives 0.
inline int32_t RoundHalfEven(double value) {
    // Adding and taking away 1.5 * 2^52 leaves the nearest integer with halves to even, as the
    // processor rounds by default; the program never changes its rounding mode.
    constexpr double shifter = 6755399441055744.0;
    return static_cast<int32_t>((ClampToInt32Range(value) + shifter) - shifter);
}

/// Drops the fraction toward zero. Values outside the 32-bit range saturate; NaN gives 0.
inline int32_t Truncate(double value) {
    return static_cast<int32_t>(ClampToInt32Range(value));
}
