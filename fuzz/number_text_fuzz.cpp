// Fuzzes the lenient number reading of the settings fields on arbitrary bytes, and the
// "Anwenden" button that turns the readings into settings: nothing may crash, no reading may be
// NaN, the two readers must agree where both apply, the settings must come out in range, and
// the step after them must leave every ant in the field with a usable heading. The garden lives
// from input to input, as in the program, so its ants keep walking.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/garden.h"
#include "app/number_text.h"

namespace {

/// Counts above this are applied as 50, so that the colony stays small and the runs fast.
constexpr int64_t LargestCountApplied = 200;

void Require(bool holds, const char* what, std::string_view text) {
    if (holds) {
        return;
    }
    std::fprintf(stderr, "number_text_fuzz: %s (text of %zu bytes)\n", what, text.size());
    std::abort();
}

bool AllDecimalDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return !text.empty();
}

/// A garden as the program starts it, shrunk to 50 ants; made once by LLVMFuzzerInitialize.
std::unique_ptr<TGarden> Garden;

/// Whether the extended value is the whole number Expected.
bool IsWholeNumber(const TExtendedReal& real, int64_t expected) {
    if (real.Infinite || real.Negative || real.Exponent > 0 || real.Exponent <= -64) {
        return expected == 0 && real == TExtendedReal{};
    }
    const int shift = -real.Exponent;
    const uint64_t whole = real.Significand >> shift;
    return (whole << shift) == real.Significand && whole == static_cast<uint64_t>(expected);
}

void CheckReadings(std::string_view text, int64_t whole, const TExtendedReal& real) {
    Require(real.Significand == 0 || (real.Significand >> 63) == 1,
            "ReadRealNumber gave a significand without its top bit", text);
    const bool minus = text.find('-') != std::string_view::npos;
    Require(whole >= 0 || minus, "a negative whole number without a minus sign", text);
    Require(!real.Negative || minus, "a negative real number without a minus sign", text);
    // Up to 18 decimal digits and nothing else: both readers give the exact value.
    if (text.size() <= 18 && AllDecimalDigits(text)) {
        int64_t expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        Require(whole == expected, "ReadWholeNumber differs from the decimal value", text);
        Require(IsWholeNumber(real, expected), "ReadRealNumber differs from the decimal value",
                text);
    }
}

void CheckApply(std::string_view text, int64_t whole, const TExtendedReal& real) {
    TGarden& garden = *Garden;
    const int64_t clamped = whole < 50 ? 50 : (whole > 5000 ? 5000 : whole);
    const std::string antCount = clamped <= LargestCountApplied ? std::string(text) : "50";
    const int64_t expectedCount = clamped <= LargestCountApplied ? clamped : 50;
    const float oldRandomness = garden.World().Settings().Randomness;
    const std::string field(text);
    const TPanelTexts inForce = garden.ApplySettings({antCount, field, field});

    Require(inForce.AntCount == std::to_string(expectedCount),
            "the ant count shown is not the count in force", text);
    Require(garden.World().Colony().Ants.size() == static_cast<size_t>(expectedCount),
            "the colony does not have the count shown", text);
    const float expectedRandomness = std::isinf(real.ToFloat()) ? oldRandomness : real.ToFloat();
    Require(garden.World().Settings().Randomness == expectedRandomness,
            "Randomness is not the reading", text);
    Require(std::isfinite(garden.World().Settings().Randomness), "Randomness is not finite", text);
    const float speed = garden.World().Settings().Speed;
    Require(speed > 0.0f && speed <= 10.0f, "Speed is outside (0, 10]", text);
    Require(std::isfinite(static_cast<float>(1.0 / static_cast<double>(speed))),
            "the reciprocal of Speed is no finite 32-bit float", text);
}

/// Every ant steps once with the settings just applied (the frame is not composed, to keep the
/// runs fast); then every ant still stands in the field with a finite, non-zero heading. A
/// speed that is 0, or whose reciprocal overflows, would break this.
void CheckStep(std::string_view text) {
    TGarden& garden = *Garden;
    for (const auto& ant : garden.World().Colony().Ants) {
        ant->Step(garden.World().StepContext());
    }
    for (const auto& ant : garden.World().Colony().Ants) {
        const TVector3& d = ant->Direction;
        Require(std::isfinite(d.X) && std::isfinite(d.Y), "a heading is not finite", text);
        Require(d.X != 0.0f || d.Y != 0.0f, "a heading is zero", text);
        Require(garden.World().Map().InField(ant->Position.X, ant->Position.Y),
                "an ant left the field", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Garden = std::make_unique<TGarden>();
    Garden->Start();
    Garden->ApplySettings({"50", "0.2", "1"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int64_t whole = ReadWholeNumber(text);
    const TExtendedReal real = ReadRealNumber(text);
    CheckReadings(text, whole, real);
    CheckApply(text, whole, real);
    CheckStep(text);
    return 0;
}
