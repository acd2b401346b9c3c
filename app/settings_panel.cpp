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
/// last place, 2^128 - 2^103.
constexpr double FloatOverflowBound = 0x1.ffffffp127;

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
    const float value = ReadRealNumber(edit3).ToFloat();
    // Too large for a 32-bit float (an infinity included): the old value stays.
    if (std::isinf(value)) {
        return;
    }
    settings.Randomness = value;
}

void ApplySpeed(TColonySettings& settings, const std::string& edit4) {
    double value = ReadRealNumber(edit4).ToDouble();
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
