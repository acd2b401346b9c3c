#include "platform/rounding.h"

#include <cmath>
#include <limits>

namespace {

int32_t Saturate(double whole) {
    if (std::isnan(whole)) {
        return 0;
    }
    if (whole <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (whole >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(whole);
}

} // namespace

int32_t RoundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below; // exact for every finite double
    double whole = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) {
        whole = below + 1.0;
    }
    return Saturate(whole);
}

int32_t Truncate(double value) {
    return Saturate(std::trunc(value));
}
