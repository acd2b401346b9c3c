#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "support/refusal.h"
#include "support/temp_dir.h"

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

// The window's replays read regular files only: a FIFO would hold the window up until
// something writes into it.
TEST(ScenarioLimits, AReplayReadsOnlyARegularFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node's files have no FIFO";
#endif
    const TTempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const std::string& path : {dir / "fifo", std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(RefusalOf<std::runtime_error>([&path] { ReadScenarioFile(path, true); }),
                  "cannot read " + path + ": not a regular file (a pipe, a device or a socket)");
    }
    EXPECT_EQ(RefusalOf<std::runtime_error>([&dir] { ReadScenarioFile(dir / "", true); }),
              "cannot read " + dir / "" + ": Is a directory");
}
