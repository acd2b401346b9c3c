// Fuzzes the simulation itself: the input is a short program of user actions, read byte by byte,
// that a garden started as the program starts it carries out between its ticks. After every
// action and every tick the ants' part of the invariants must hold (finite headings of about unit
// length, every ant inside the field, every pixel it would draw inside the frame); after every
// eighth action and at the end all of them (every object filed in its cell, the scenery too).
//
// The program: one byte chooses the opening ant count, 50 to 1070; then each action starts with a
// byte whose value modulo 5 chooses it:
//   0  apply: two bytes of ant count (50 to 1000), then the randomness and the speed texts
//   1  press: a tool byte, then x and y as two bytes each, taken modulo the frame's size
//   2  press on the row or column of the previous press: a tool byte, an axis byte, an offset byte
//   3  tick: one byte, 1 to 64 ticks
//   4  press on the row or column of an ant: a tool byte, an ant byte, an axis byte, an offset byte
// Counts stay at most about a thousand ants, so that a run takes a fraction of a second even with
// the sanitizers; more ants change nothing in what one ant does.
// A text is a 32-bit float's bit pattern (five bytes: a marker, then the bits) printed as the
// shortest text that reads back to it, which reaches subnormal, huge and negative values alike,
// or up to 15 raw bytes. The run ends after 200 ticks or 300 actions.

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/garden.h"
#include "platform/rounding.h"
#include "support/invariants.h"
#include "world/sprites.h"

namespace {

constexpr int64_t MaxTicks = 200;
constexpr int64_t MaxActions = 300;
constexpr size_t MaxRawText = 15;

class TInput {
public:
    TInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Empty() const { return pos_ >= size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint32_t Word(int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value = value << 8 | Byte();
        }
        return value;
    }

    std::string Text() {
        const uint8_t marker = Byte();
        if (marker < 128) {
            const uint32_t bits = Word(4);
            float value = 0.0f;
            std::memcpy(&value, &bits, sizeof value);
            char buffer[64];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            return std::string(buffer, result.ptr);
        }
        std::string text;
        const size_t length = marker % (MaxRawText + 1);
        for (size_t i = 0; i < length && !Empty(); ++i) {
            text += static_cast<char>(Byte());
        }
        return text;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "simulation_fuzz: %s\n", what.c_str());
    std::abort();
}

/// The ants' part of the invariants: each one inside the field with a finite heading of about
/// unit length, and drawing inside the frame.
void CheckAnts(const TGarden& garden, const char* after) {
    const TDrawing& frame = garden.World().Map().Frame();
    for (const auto& ant : garden.World().Colony().Ants) {
        const TVector3& p = ant->Position;
        const TVector3& d = ant->Direction;
        const double squares = static_cast<double>(d.X) * d.X + static_cast<double>(d.Y) * d.Y;
        if (!garden.World().Map().InField(p.X, p.Y) || !(squares > 0.2 && squares < 4.5)) {
            Fail(std::string("after ") + after + ": ant " + std::to_string(ant->Id) + " at (" +
                 std::to_string(p.X) + ", " + std::to_string(p.Y) + ") heading (" +
                 std::to_string(d.X) + ", " + std::to_string(d.Y) + ")");
        }
        if (!ant->ForEachPixel(frame.Width(), frame.Height(), [](int32_t, int32_t, TPixel) {})) {
            Fail(std::string("after ") + after + ": ant " + std::to_string(ant->Id) +
                 " would draw outside the frame");
        }
    }
}

void Check(const TGarden& garden, const char* after) {
    const std::vector<std::string> broken = CheckInvariants(garden.World());
    if (!broken.empty()) {
        Fail(std::string("after ") + after + ": " + broken.front());
    }
    CheckAnts(garden, after);
}

void CheckAfterAction(const TGarden& garden, int64_t actions, const char* after) {
    if (actions % 8 == 7) {
        Check(garden, after);
    } else {
        CheckAnts(garden, after);
    }
}

void Apply(TGarden& garden, uint32_t count, const std::string& randomness,
           const std::string& speed) {
    garden.ApplySettings({std::to_string(count), randomness, speed});
}

/// The sprites, loaded once and shared by every run's world as the program's worlds share them.
std::shared_ptr<const TSpriteSet> Sprites;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Sprites = TSpriteSet::Load();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TInput input(data, size);
    TGarden garden;
    garden.Start(TWorldStart{.Sprites = Sprites});
    Apply(garden, 50u + 4u * input.Byte(), "0.2", "1");
    Check(garden, "the start");

    const int32_t width = garden.World().Map().Background().Width();
    const int32_t height = garden.World().Map().Background().Height();
    int32_t lastX = width / 2;
    int32_t lastY = height / 2;
    int64_t ticks = 0;
    for (int64_t actions = 0; actions < MaxActions && ticks < MaxTicks && !input.Empty();
         ++actions) {
        switch (input.Byte() % 5) {
        case 0: {
            const uint32_t count = 50u + input.Word(2) % 951u;
            const std::string randomness = input.Text();
            const std::string speed = input.Text();
            Apply(garden, count, randomness, speed);
            CheckAfterAction(garden, actions, "apply");
            break;
        }
        case 1: {
            const auto tool = static_cast<TTool>(input.Byte() % 5);
            lastX = static_cast<int32_t>(input.Word(2) % static_cast<uint32_t>(width));
            lastY = static_cast<int32_t>(input.Word(2) % static_cast<uint32_t>(height));
            garden.Press(lastX, lastY, tool);
            CheckAfterAction(garden, actions, "press");
            break;
        }
        case 2: {
            const auto tool = static_cast<TTool>(input.Byte() % 5);
            const bool sameRow = input.Byte() % 2 == 0;
            const int32_t offset = static_cast<int8_t>(input.Byte());
            (sameRow ? lastX : lastY) += offset;
            garden.Press(lastX, lastY, tool);
            CheckAfterAction(garden, actions, "press in line");
            break;
        }
        case 4: {
            const auto tool = static_cast<TTool>(input.Byte() % 5);
            const auto& ants = garden.World().Colony().Ants;
            const THormiguita& ant = *ants[input.Byte() % ants.size()];
            const bool sameRow = input.Byte() % 2 == 0;
            const int32_t offset = static_cast<int8_t>(input.Byte());
            lastX = RoundHalfEven(ant.Position.X) + (sameRow ? offset : 0);
            lastY = RoundHalfEven(ant.Position.Y) + (sameRow ? 0 : offset);
            garden.Press(lastX, lastY, tool);
            CheckAfterAction(garden, actions, "press by an ant");
            break;
        }
        case 3: {
            const int64_t count = 1 + input.Byte() % 64;
            for (int64_t i = 0; i < count && ticks < MaxTicks; ++i, ++ticks) {
                garden.Tick();
                CheckAnts(garden, "tick");
            }
            break;
        }
        }
    }
    Check(garden, "the last action");
    return 0;
}
