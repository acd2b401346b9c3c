#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/garden.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "colony/neighbour_filter.h"
#include "platform/bitmap.h"
#include "runner/runner.h"
#include "support/every_tool_scenario.h"
#include "support/filter_path_name.h"
#include "support/fnv_hash.h"
#include "world/sprites.h"

// The simulation's bits are fixed: the same scenario must always give the same state and the same
// frame, whatever is done to make the ticks faster. The hashes below were taken from the program
// before any of its hot paths were tuned; a change to them is a change of behaviour.

namespace {

struct TDeterminismCase {
    const char* Name;
    const char* Scenario;
    uint64_t StateHash; ///< FNV-1a 64 of the state dump at the end
    uint64_t FrameHash; ///< FNV-1a 64 of the frame composed by the last tick
};

// Every tool near the crowd on the start word with two applies, and a long run of the default
// start until the ants have spread.
const TDeterminismCase Cases[] = {
    {"EveryToolAndApply", EveryToolScenario, 0x1d0fbc3c5c655dbcull, 0x3a1c2a87cad079e8ull},
    {"DefaultStartSpreads", "tick 1500\n", 0xb499cbde6ac27425ull, 0x8ca439e737254284ull},
};

void PrintTo(const TDeterminismCase& test, std::ostream* out) {
    *out << test.Name;
}

/// The commands of a scenario with every tick command split into single ticks, so that two
/// scenarios can take turns tick by tick.
std::vector<TCommand> SingleTicks(const char* scenario) {
    std::vector<TCommand> commands;
    for (const TCommand& command : ParseScenario(scenario)) {
        if (command.Kind != TCommandKind::Tick) {
            commands.push_back(command);
            continue;
        }
        TCommand one = command;
        one.Ticks = 1;
        commands.insert(commands.end(), static_cast<size_t>(command.Ticks), one);
    }
    return commands;
}

/// The two hashes of a garden at the end of its scenario.
void ExpectHashes(const TGarden& garden, const TDeterminismCase& test) {
    const uint64_t stateHash = HashBytes(FnvOffset, FormatState(garden.World()));
    const uint64_t frameHash = HashFrame(garden.World().Map().Frame().Bitmap());
    EXPECT_EQ(stateHash, test.StateHash) << test.Name << std::hex << ": state hash 0x" << stateHash;
    EXPECT_EQ(frameHash, test.FrameHash) << test.Name << std::hex << ": frame hash 0x" << frameHash;
}

class DeterminismTest : public ::testing::TestWithParam<TDeterminismCase> {};

TEST_P(DeterminismTest, StateAndFrameAreUnchanged) {
    const TDeterminismCase& test = GetParam();
    TGarden garden;
    garden.Start();
    RunCommands(garden, ParseScenario(test.Scenario), TFrameUse::Compose);
    ExpectHashes(garden, test);
}

// Drawing reads the world and draws no random number, so ticks that compose no frame end in the
// same state, and the frame composed from it afterwards is the one the last tick would have
// composed.
TEST_P(DeterminismTest, TicksWithoutFramesEndTheSame) {
    const TDeterminismCase& test = GetParam();
    TGarden garden;
    garden.Start();
    RunCommands(garden, ParseScenario(test.Scenario), TFrameUse::Skip);
    const std::string state = FormatState(garden.World());
    const uint32_t seed = garden.World().Generator().RandSeed();
    garden.ComposeFrame();
    EXPECT_EQ(garden.World().Generator().RandSeed(), seed);
    EXPECT_EQ(FormatState(garden.World()), state);
    ExpectHashes(garden, test);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, DeterminismTest, ::testing::ValuesIn(Cases),
                         ::testing::PrintToStringParamName());

// The crowded cells are filtered by scalar code, SSE2, AVX2, AVX-512 or SIMD128, whichever the
// processor runs best; each path gives the same bits.
class FilterPathTest : public ::testing::TestWithParam<TFilterPath> {};

TEST_P(FilterPathTest, EveryPathGivesTheSameBits) {
    if (!FilterPathSupported(GetParam())) {
        GTEST_SKIP() << "this processor does not run the path";
    }
    for (const TDeterminismCase& test : Cases) {
        TGarden garden;
        garden.Start();
        garden.World().SetFilterPath(GetParam());
        RunCommands(garden, ParseScenario(test.Scenario));
        garden.ComposeFrame();
        ExpectHashes(garden, test);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, FilterPathTest, ::testing::ValuesIn(FilterPaths()),
                         ::testing::PrintToStringParamName());

// Each world owns everything its colony needs, so two of them in one process, taking turns tick
// by tick or running on two threads at once, end exactly as each ends alone.
TEST(TwoWorlds, TakingTurnsTickByTickEachEndsAsAlone) {
    std::vector<TGarden> gardens(2);
    const std::vector<TCommand> first = SingleTicks(Cases[0].Scenario);
    const std::vector<TCommand> second = SingleTicks(Cases[1].Scenario);
    for (TGarden& garden : gardens) {
        garden.Start();
    }
    for (size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
        if (i < first.size()) {
            RunCommands(gardens[0], std::span(first).subspan(i, 1));
        }
        if (i < second.size()) {
            RunCommands(gardens[1], std::span(second).subspan(i, 1));
        }
    }
    for (size_t k = 0; k < gardens.size(); ++k) {
        gardens[k].ComposeFrame();
        ExpectHashes(gardens[k], Cases[k]);
    }
}

TEST(TwoWorlds, OnTwoThreadsAtOnceEachEndsAsAlone) {
    // The sprites are loaded once and read by both worlds, as a sweep shares them.
    const TWorldStart start{.Sprites = TSpriteSet::Load()};
    std::vector<TGarden> gardens(2);
    std::vector<std::thread> threads;
    for (size_t k = 0; k < gardens.size(); ++k) {
        threads.emplace_back([&gardens, &start, k] {
            gardens[k].Start(start);
            RunCommands(gardens[k], ParseScenario(Cases[k].Scenario));
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (size_t k = 0; k < gardens.size(); ++k) {
        gardens[k].ComposeFrame();
        ExpectHashes(gardens[k], Cases[k]);
    }
}

} // namespace
