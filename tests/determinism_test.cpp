#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/random.h"
#include "runner/runner.h"
#include "runner/scenario.h"
#include "runner/state_dump.h"

// The simulation's bits are fixed: the same scenario must always give the same state and the same
// frame, whatever is done to make the ticks faster. The hashes below were taken from the program
// before any of its hot paths were tuned; a change to them is a change of behaviour.

namespace {

constexpr uint64_t FnvOffset = 14695981039346656037ull;
constexpr uint64_t FnvPrime = 1099511628211ull;

uint64_t HashBytes(uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<uint8_t>(c);
        hash *= FnvPrime;
    }
    return hash;
}

/// FNV-1a 64 of the frame's pixels, row after row, each pixel's bytes from the lowest.
uint64_t HashFrame(const TBitmap& frame) {
    uint64_t hash = FnvOffset;
    const uint32_t* pixels = frame.Bits();
    const size_t count = static_cast<size_t>(frame.Width()) * static_cast<size_t>(frame.Height());
    for (size_t i = 0; i < count; ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (pixels[i] >> shift) & 0xFF;
            hash *= FnvPrime;
        }
    }
    return hash;
}

struct TDeterminismCase {
    const char* Name;
    const char* Scenario;
    uint64_t StateHash; ///< FNV-1a 64 of the state dump at the end
    uint64_t FrameHash; ///< FNV-1a 64 of the frame composed by the last tick
};

// Every tool near the crowd on the start word, two applies (more ants, other randomness and
// speed, then fewer ants), and a long run of the default start until the ants have spread.
const TDeterminismCase Cases[] = {
    {"EveryToolAndApply",
     "tick 150\n"
     "press 300 230 food\n"
     "press 420 220 food\n"
     "press 200 230 nest\n"
     "press 360 250 nest\n"
     "press 260 215 obstacle\n"
     "press 330 200 obstacle\n"
     "press 500 240 obstacle\n"
     "tick 250\n"
     "press 300 230 scare\n"
     "apply \"2300\" \"0.35\" \"1.5\"\n"
     "press 450 300 food\n"
     "press 150 200 obstacle\n"
     "tick 200\n"
     "press 500 240 remove\n"
     "press 420 220 remove\n"
     "press 300 300 nest\n"
     "apply \"1800\" \"0.2\" \"1\"\n"
     "tick 200\n",
     0x1d0fbc3c5c655dbcull, 0x3a1c2a87cad079e8ull},
    {"DefaultStartSpreads", "tick 1500\n", 0xb499cbde6ac27425ull, 0x8ca439e737254284ull},
};

void PrintTo(const TDeterminismCase& test, std::ostream* out) {
    *out << test.Name;
}

class DeterminismTest : public ::testing::TestWithParam<TDeterminismCase> {};

TEST_P(DeterminismTest, StateAndFrameAreUnchanged) {
    const TDeterminismCase& test = GetParam();
    SetRandSeed(0);
    THeadlessGarden headless;
    RunCommands(headless.Garden(), ParseScenario(test.Scenario));
    const uint64_t stateHash = HashBytes(FnvOffset, FormatState(headless.Garden()));
    const uint64_t frameHash = HashFrame(*headless.Garden().Map->Frame->Bitmap);
    EXPECT_EQ(stateHash, test.StateHash) << std::hex << "state hash 0x" << stateHash;
    EXPECT_EQ(frameHash, test.FrameHash) << std::hex << "frame hash 0x" << frameHash;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, DeterminismTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
