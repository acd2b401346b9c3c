#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenario.h"

// A scenario of the largest size stays within a gigabyte once parsed, whatever it holds.

TEST(ScenarioLimits, TheLargestScenarioParsedStaysWithinAGigabyte) {
    const size_t most =
        MaxScenarioBytes + MaxScenarioBytes / ShortestCommandBytes * sizeof(TCommand);
    EXPECT_LE(most, size_t{1} << 30);
    // The shortest command lines, with their line break, are that short and no shorter.
    for (const std::string line : {"tick 0", "dump x", "mask x", "save x", "load x"}) {
        EXPECT_EQ(line.size() + 1, ShortestCommandBytes) << line;
        EXPECT_EQ(ParseScenario(line + "\n").size(), 1u) << line;
    }
}

TEST(ScenarioLimits, TheCommandsTakeNoMoreRoomThanThemselves) {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += i % 3 == 0 ? "# a comment\n\ntick 0\n" : "tick 0\n";
    }
    const std::vector<TCommand> commands = ParseScenario(text);
    EXPECT_EQ(commands.size(), 1000u);
    EXPECT_EQ(commands.capacity(), commands.size());
}
