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

/// The ant count of the text, clamped to the counts a colony may have.
int64_t ClampedAntCount(const std::string& antCount) {
    const int64_t count = ReadWholeNumber(antCount);
    if (count < MinAntCount) {
        return MinAntCount;
    }
    if (count > MaxAntCount) {
        return MaxAntCount;
    }
    return count;
}

void ApplyRandomness(TColonySettings& settings, const std::string& randomness) {
    const float value = ReadRealNumber(randomness).ToFloat();
    // Too large for a 32-bit float (an infinity included): the old value stays.
    if (std::isinf(value)) {
        return;
    }
    settings.Randomness = value;
}

void ApplySpeed(TColonySettings& settings, const std::string& speed) {
    double value = ReadRealNumber(speed).ToDouble();
    if (!(value > 0.0)) {
        value = 1.0;
    }
    if (value > MaxSpeed) {
        value = MaxSpeed;
    }
    float inForce = static_cast<float>(value);
    // A speed so small that it rounds to 0, or whose reciprocal is no finite 32-bit float, would
    // break the walking step, which divides by it; it counts as no speed at all.
    if (inForce == 0.0f || !(1.0 / static_cast<double>(inForce) < FloatOverflowBound)) {
        inForce = 1.0f;
    }
    settings.Speed = inForce;
}

} // namespace

TPanelTexts ApplyPanelTexts(TWorld& world, const TPanelTexts& typed) {
    TPanelTexts inForce = typed;
    // Each step on its own: an error ends that step silently and the next one still runs.
    try {
        const int64_t count = ClampedAntCount(typed.AntCount);
        inForce.AntCount = std::to_string(count);
        ChangeAntCount(world, static_cast<int32_t>(count));
    } catch (const std::exception&) {
    }
    try {
        ApplyRandomness(world.Settings(), typed.Randomness);
    } catch (const std::exception&) {
    }
    try {
        ApplySpeed(world.Settings(), typed.Speed);
    } catch (const std::exception&) {
    }
    return inForce;
}
