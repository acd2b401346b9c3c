// The soak: a garden started as the program starts it, then thousands of ticks with random user
// actions between them: presses of every tool inside and outside the field, objects stacked at
// one point, removes over the whole field, and the "Anwenden" button with random texts. The
// actions come from the test's own generator with a fixed seed, never from the program's, so
// the run is the same every time. After every action and every few ticks the invariants of
// tests/support/invariants.h must hold; under the sanitizers nothing may be reported.
//
// The normal run soaks 5000 ticks. A longer soak: set WUSEL_SOAK_TICKS to the number of ticks,
// e.g. WUSEL_SOAK_TICKS=200000 build/wusel_tests --gtest_filter='Soak*'; the actions grow with
// the ticks. Unset, empty or 0 means the normal run.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/garden.h"
#include "app/mouse_tools.h"
#include "support/invariants.h"
#include "support/program_start.h"

namespace {

constexpr int64_t NormalTicks = 5000;
/// Ticks between two actions: 0 to 9, 4.5 on average.
constexpr int64_t LongestGap = 9;
/// The invariants are checked after every this many ticks, and after every action.
constexpr int64_t CheckEvery = 5;

/// The field of the stored picture: presses act for 21 <= X <= 619 and 21 <= Y <= 448.
constexpr int32_t FieldLeft = 21;
constexpr int32_t FieldRight = 619;
constexpr int32_t FieldTop = 21;
constexpr int32_t FieldBottom = 448;

/// Texts for the settings fields that have tripped or could trip number reading.
const std::vector<std::string> OddTexts = {
    "1e40",
    "-0",
    "$",
    "0x",
    "nan",
    "inf",
    "1e-50",
    "",
    " ",
    "-",
    "+",
    ".",
    "e",
    "1e",
    "1e+",
    "1e-",
    "0.2",
    "1",
    "10",
    "99",
    "-5",
    "0",
    ".5",
    "3.4028235e38",
    "3.5e38",
    "-3.4e38",
    "1e-45",
    "1e-38",
    "3e-39",
    "2.9e-39",
    "1e-39",
    "-1e-39",
    "5e-39",
    "1e-40",
    "-1e-44",
    "1e4000",
    "-1e4000",
    "1e-4000",
    "1e99999999999999999999",
    "0,5",
    "1,5",
    "0.2 ",
    "  7",
    "$FFF",
    "x7FFFFFFFFFFFFFFF",
    "-inf",
    "NaN",
    "1e-310",
    "0x1F4",
    "-9223372036854775808",
    "18446744073709551616",
};

class TSoak {
public:
    TSoak(TGarden& garden, uint32_t seed) : garden_(garden), generator_(seed) {}

    /// Runs the ticks with actions between them; stops at the first broken invariant.
    void Run(int64_t ticks) {
        Check("the start");
        while (Ticks < ticks && !::testing::Test::HasFailure()) {
            const int64_t gap = Pick(0, LongestGap);
            for (int64_t i = 0; i < gap && Ticks < ticks; ++i) {
                garden_.Tick();
                ++Ticks;
                if (Ticks % CheckEvery == 0) {
                    Check("tick " + std::to_string(Ticks));
                }
            }
            Act();
        }
    }

    int64_t Ticks = 0;
    int64_t Actions = 0;
    int64_t Presses = 0;
    int64_t Applies = 0;
    int64_t Checks = 0;

private:
    /// A whole number from Low to High; the slight bias of the modulo does not matter here.
    int64_t Pick(int64_t low, int64_t high) {
        const auto range = static_cast<uint64_t>(high - low) + 1;
        return low + static_cast<int64_t>(static_cast<uint64_t>(generator_()) % range);
    }

    bool Chance(int64_t percent) { return Pick(0, 99) < percent; }

    template <class T> const T& OneOf(const std::vector<T>& items) {
        return items[static_cast<size_t>(Pick(0, static_cast<int64_t>(items.size()) - 1))];
    }

    void Check(const std::string& when) {
        ++Checks;
        const std::vector<std::string> broken = CheckInvariants(garden_.World());
        std::string all;
        for (const std::string& message : broken) {
            all += "\n  " + message;
        }
        ASSERT_TRUE(broken.empty())
            << "after " << when << " (" << Actions << " actions, last " << last_ << "):" << all;
    }

    void Act() {
        ++Actions;
        const int64_t roll = Pick(0, 99);
        if (roll < 45) {
            const int32_t x = Coordinate(FieldLeft, FieldRight);
            const int32_t y = Coordinate(FieldTop, FieldBottom);
            // -1 and 5 are the items of no tool, as of a window with none chosen: no press.
            if (const std::optional<TTool> tool = ToolOfItem(static_cast<int32_t>(Pick(-1, 5)))) {
                Press(x, y, *tool);
            }
        } else if (roll < 55) {
            Stack();
        } else if (roll < 60) {
            SweepRemove();
        } else if (roll < 65) {
            ScareOnAnAnt();
        } else if (roll < 72) {
            StoneInLineWithAScare();
        } else {
            Apply();
        }
        Check("action " + std::to_string(Actions));
    }

    void Press(int32_t x, int32_t y, TTool tool) {
        ++Presses;
        last_ = "press " + std::to_string(x) + " " + std::to_string(y) + " tool " +
                std::to_string(static_cast<int32_t>(tool));
        garden_.Press(x, y, tool);
    }

    /// Mostly inside the field, often on or next to its edges, sometimes far outside.
    int32_t Coordinate(int32_t low, int32_t high) {
        const int64_t roll = Pick(0, 99);
        if (roll < 60) {
            return static_cast<int32_t>(Pick(low, high));
        }
        if (roll < 80) {
            const std::vector<int32_t> edges = {low - 2,  low - 1, low,      low + 1,
                                                high - 1, high,    high + 1, high + 2};
            return OneOf(edges);
        }
        if (roll < 90) {
            const std::vector<int32_t> far = {-1,
                                              -100,
                                              std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max(),
                                              1 << 30,
                                              -(1 << 30),
                                              640,
                                              479,
                                              1000000};
            return OneOf(far);
        }
        return static_cast<int32_t>(Pick(low - 60, high + 60));
    }

    /// One of the tools that set an object: obstacle, food or nest.
    TTool PickObjectTool() {
        return static_cast<TTool>(
            Pick(static_cast<int64_t>(TTool::Obstacle), static_cast<int64_t>(TTool::Nest)));
    }

    /// Many objects of one kind, or of every kind, at one point, pressed one after another.
    void Stack() {
        const int32_t x = Coordinate(FieldLeft, FieldRight);
        const int32_t y = Coordinate(FieldTop, FieldBottom);
        const bool mixed = Chance(30);
        const TTool tool = PickObjectTool();
        const int64_t count = Pick(5, 60);
        for (int64_t i = 0; i < count; ++i) {
            Press(x, y, mixed ? PickObjectTool() : tool);
        }
    }

    /// The remove tool in the middle of every third row and column of cells, pulled into the
    /// field: each press clears 3 x 3 cells, so together they leave no scenery anywhere.
    void SweepRemove() {
        const TMap& map = garden_.World().Map();
        for (int32_t row = 2; row < map.Rows(); row += 3) {
            for (int32_t column = 2; column < map.Cols(); column += 3) {
                const auto x =
                    static_cast<int32_t>((column + 0.5) * static_cast<double>(map.CellW()));
                const auto y = static_cast<int32_t>((row + 0.5) * static_cast<double>(map.CellH()));
                Press(std::clamp(x, FieldLeft, FieldRight), std::clamp(y, FieldTop, FieldBottom),
                      TTool::Remove);
            }
        }
        EXPECT_EQ(garden_.World().Scenery().Count(), 0u)
            << "scenery left after removing everywhere";
    }

    /// A scare at an ant's own point, rounded: a resting ant that stands on whole pixels sees
    /// a press exactly on itself and keeps its heading.
    void ScareOnAnAnt() {
        const auto& ants = garden_.World().Colony().Ants;
        const auto& ant =
            *ants[static_cast<size_t>(Pick(0, static_cast<int64_t>(ants.size()) - 1))];
        Press(static_cast<int32_t>(std::lround(ant.Position.X)),
              static_cast<int32_t>(std::lround(ant.Position.Y)), TTool::Scare);
    }

    /// A stone on an ant's row, then a scare further along the same row: the ants on that row
    /// turn along it, straight at the stone, and reach it heading along an axis, the case where
    /// a subnormal randomness leaves a heading only a subnormal angle off the stone's centre.
    void StoneInLineWithAScare() {
        const auto& ants = garden_.World().Colony().Ants;
        const auto& ant =
            *ants[static_cast<size_t>(Pick(0, static_cast<int64_t>(ants.size()) - 1))];
        const auto y = static_cast<int32_t>(std::lround(ant.Position.Y));
        const auto x = static_cast<int32_t>(std::lround(ant.Position.X));
        const int32_t side = Chance(50) ? 1 : -1;
        Press(std::clamp(x - side * static_cast<int32_t>(Pick(10, 30)), FieldLeft, FieldRight), y,
              TTool::Obstacle);
        Press(std::clamp(x + side * static_cast<int32_t>(Pick(5, 40)), FieldLeft, FieldRight), y,
              TTool::Scare);
    }

    void Apply() {
        ++Applies;
        const TPanelTexts typed{CountText(), Text(), Text()};
        last_ = "apply (" + Shown(typed.AntCount) + ", " + Shown(typed.Randomness) + ", " +
                Shown(typed.Speed) + ")";
        const TPanelTexts inForce = garden_.ApplySettings(typed);

        const size_t count = garden_.World().Colony().Ants.size();
        EXPECT_EQ(inForce.AntCount, std::to_string(count)) << last_;
        EXPECT_GE(count, 50u) << last_;
        EXPECT_LE(count, 5000u) << last_;
        const float speed = garden_.World().Settings().Speed;
        EXPECT_GT(speed, 0.0f) << last_;
        EXPECT_LE(speed, 10.0f) << last_;
        EXPECT_TRUE(std::isfinite(static_cast<float>(1.0 / static_cast<double>(speed))))
            << last_ << ": speed " << speed;
        EXPECT_TRUE(std::isfinite(garden_.World().Settings().Randomness)) << last_;
    }

    /// A text for the ant count: mostly small counts, now and then large ones or any text.
    std::string CountText() {
        const int64_t roll = Pick(0, 99);
        if (roll < 70) {
            return std::to_string(Pick(50, 400));
        }
        if (roll < 82) {
            return std::to_string(Pick(-1000, 60));
        }
        if (roll < 85) {
            return std::to_string(Pick(401, 5000));
        }
        return Text();
    }

    /// A text for any field: odd texts, random bytes, long strings or random numbers.
    std::string Text() {
        const int64_t roll = Pick(0, 99);
        if (roll < 35) {
            return OneOf(OddTexts);
        }
        if (roll < 55) {
            return RandomBytes(static_cast<size_t>(Pick(0, 24)));
        }
        if (roll < 60) {
            return LongText();
        }
        return RandomNumber();
    }

    std::string RandomBytes(size_t length) {
        std::string text;
        for (size_t i = 0; i < length; ++i) {
            text += static_cast<char>(Pick(0, 255));
        }
        return text;
    }

    /// Ten thousand characters: digits, a tiny fraction, digits with a cancelling exponent,
    /// or random bytes.
    std::string LongText() {
        constexpr size_t Length = 10000;
        switch (Pick(0, 3)) {
        case 0:
            return std::string(Length, static_cast<char>('0' + Pick(0, 9)));
        case 1:
            return "0." + std::string(Length, '0') + "1";
        case 2:
            return "1" + std::string(Length - 1, '0') + "e-" + std::to_string(Length);
        default:
            return RandomBytes(Length);
        }
    }

    /// A sign, digits, a point with digits and an exponent, each there or not: huge and tiny
    /// numbers alike.
    std::string RandomNumber() {
        std::string text;
        if (Chance(30)) {
            text += Chance(50) ? '-' : '+';
        }
        const int64_t digits = Pick(0, 8);
        for (int64_t i = 0; i < digits; ++i) {
            text += static_cast<char>('0' + Pick(0, 9));
        }
        if (Chance(50)) {
            text += '.';
            const int64_t fraction = Pick(0, 8);
            for (int64_t i = 0; i < fraction; ++i) {
                text += static_cast<char>('0' + Pick(0, 9));
            }
        }
        if (Chance(40)) {
            text += Chance(50) ? 'e' : 'E';
            text += std::to_string(Pick(-330, 330));
        }
        return text;
    }

    /// A text as a message shows it: short ones with their bytes escaped, long ones by size.
    static std::string Shown(const std::string& text) {
        if (text.size() > 40) {
            return std::to_string(text.size()) + " characters";
        }
        std::string shown = "\"";
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
                shown += escaped;
            } else {
                shown += c;
            }
        }
        return shown + "\"";
    }

    TGarden& garden_;
    std::mt19937 generator_;
    std::string last_ = "none";
};

/// The ticks of the run: WUSEL_SOAK_TICKS when set to a positive number, else the normal run.
int64_t SoakTicks() {
    const char* setting = std::getenv("WUSEL_SOAK_TICKS");
    if (setting == nullptr || *setting == '\0') {
        return NormalTicks;
    }
    const std::string_view text = setting;
    int64_t ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (error != std::errc() || end != text.data() + text.size() || ticks < 0) {
        ADD_FAILURE() << "WUSEL_SOAK_TICKS must be a whole number of ticks, not \"" << text << "\"";
        return 0;
    }
    return ticks == 0 ? NormalTicks : ticks;
}

class SoakTest : public ProgramStartTest {};

TEST_F(SoakTest, RandomActionsBetweenTicksKeepEveryInvariant) {
    const int64_t ticks = SoakTicks();
    TGarden garden;
    garden.Start(TWorldStart{.Sprites = Sprites()});
    TSoak soak(garden, 20240611u);
    soak.Run(ticks);
    EXPECT_EQ(soak.Ticks, ticks);
    EXPECT_EQ(garden.World().TickCount(), static_cast<uint64_t>(soak.Ticks));
    std::printf("soak: %lld ticks, %lld actions (%lld presses, %lld applies), %lld checks\n",
                static_cast<long long>(soak.Ticks), static_cast<long long>(soak.Actions),
                static_cast<long long>(soak.Presses), static_cast<long long>(soak.Applies),
                static_cast<long long>(soak.Checks));
}

} // namespace
