/*
 * Maps NaN to 0, negative values to the 32-bit minimum and others to the maximum.
 */
#include "platform/rounding.h"

#include <cmath>
#include <limits>

int32_t SaturateToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return value < 0.0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}
