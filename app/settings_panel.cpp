#include "app/settings_panel.h"

#include <cmath>
#include <exception>

#include "app/number_text.h"
#include "colony/population.h"
#include "colony/world.h"

namespace {

constexpr int64_t MinAntCount = 50;
constexpr double MaxSpeed = 10.0;

/// The smallest magnitude that rounds to an infinity as a 32-bit float: FLT_MAX plus half of its
/// last place, 2^128 - 2^103. Exact in double and in extended precision.
constexpr double FloatOverflowBound = 0x1.ffffffp127;
/// The same for a 64-bit float: 2^1024 - 2^970.
constexpr long double DoubleOverflowBound = 0x1.fffffffffffff8p1023L;

void ApplyAntCount(TWorld& world, std::string& edit1) {
    int64_t count = ReadWholeNumber(edit1);
    if (count < MinAntCount) {
        count = MinAntCount;
    }
    if (count > MaxAntCount) {
        count = MaxAntCount;
    }
    edit1 = std::to_string(count);
    ChangeAntCount(world, static_cast<int32_t>(count));
}

void ApplyRandomness(TColonySettings& settings, const std::string& edit3) {
    const long double value = ReadRealNumber(edit3);
    // Too large for a 32-bit float (an infinity included): the old value stays.
    if (!(std::fabs(value) < static_cast<long double>(FloatOverflowBound))) {
        return;
    }
    settings.Randomness = static_cast<float>(value);
}

/// The reading held as a 64-bit float; beyond its range it becomes an infinity.
double ToDouble(long double value) {
    if (!(std::fabs(value) < DoubleOverflowBound)) {
        return std::signbit(value) ? -HUGE_VAL : HUGE_VAL;
    }
    return static_cast<double>(value);
}

void ApplySpeed(TColonySettings& settings, const std::string& edit4) {
    double value = ToDouble(ReadRealNumber(edit4));
    if (!(value > 0.0)) {
        value = 1.0;
    }
    if (value > MaxSpeed) {
        value = MaxSpeed;
    }
    float speed = static_cast<float>(value);
    // A speed so small that it rounds to 0, or whose reciprocal is no finite 32-bit float, would
    // break the walking step, which divides by it; it counts as no speed at all.
    if (speed == 0.0f || !(1.0 / static_cast<double>(speed) < FloatOverflowBound)) {
        speed = 1.0f;
    }
    settings.Speed = speed;
}

} // namespace

void B1C(TWorld& world, std::string& edit1, const std::string& edit3, const std::string& edit4) {
    // Each step on its own: an error ends that step silently and the next one still runs.
    try {
        ApplyAntCount(world, edit1);
    } catch (const std::exception&) {
    }
    try {
        ApplyRandomness(world.Settings(), edit3);
    } catch (const std::exception&) {
    }
    try {
        ApplySpeed(world.Settings(), edit4);
    } catch (const std::exception&) {
    }
}
