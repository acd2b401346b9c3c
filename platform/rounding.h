#pragma once

#include <cstdint>

/// Rounds to the nearest integer, halves to the even neighbour, whatever the FPU's rounding mode.
/// Values outside the 32-bit range saturate; NaN gives 0.
int32_t RoundHalfEven(double value);

/// Drops the fraction toward zero. Values outside the 32-bit range saturate; NaN gives 0.
int32_t Truncate(double value);
