/*
 * Steps an index along a table of tick rates, with the index one past the table meaning no fixed
 * rate.
 */
#include "app/pace_ladder.h"

#include <array>

namespace {

constexpr std::array<int32_t, 6> Paces = {15, 30, 60, 120, 240, 480};

} // namespace

std::span<const int32_t> FixedPaces() {
    return Paces;
}

std::optional<int32_t> TPaceLadder::TicksPerSecond() const {
    // Rung 6 is the top and has no entry in Paces.
    if (rung_ == Paces.size()) {
        return std::nullopt;
    }
    return Paces[rung_];
}

bool TPaceLadder::Slower() {
    if (rung_ == 0) {
        return false;
    }
    --rung_;
    return true;
}

bool TPaceLadder::Faster() {
    if (rung_ == Paces.size()) {
        return false;
    }
    ++rung_;
    return true;
}
