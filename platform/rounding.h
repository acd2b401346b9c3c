#pragma once

#include <cstdint>

/// The saturated integer of a value outside the 32-bit range; NaN gives 0.
int32_t SaturateToInt32(double value);

/// Rounds to the nearest integer, halves to the even neighbour. Values outside the 32-bit
/// range saturate; NaN gives 0.
inline int32_t RoundHalfEven(double value) {
    if (value > -2147483648.5 && value < 2147483647.5) {
        // Adding and taking away 1.5 * 2^52 leaves the nearest integer with halves to even, as
        // the processor rounds by default; the program never changes its rounding mode.
        constexpr double shifter = 6755399441055744.0;
        return static_cast<int32_t>((value + shifter) - shifter);
    }
    return SaturateToInt32(value);
}

/// Drops the fraction toward zero. Values outside the 32-bit range saturate; NaN gives 0.
inline int32_t Truncate(double value) {
    if (value > -2147483649.0 && value < 2147483648.0) {
        return static_cast<int32_t>(value);
    }
    return SaturateToInt32(value);
}
