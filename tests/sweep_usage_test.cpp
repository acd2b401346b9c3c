/*
 * Feeds argument lists to ReadHeadlessArguments and checks the mode it chooses together with every
 * path and number it reads. No file is opened for this, so the names need not exist.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runner/usage.h"

namespace {

TEST(SweepArguments, EachSweepOptionChoosesItsMode) {
    struct TCase {
        std::vector<std::string> Arguments;
        THeadlessMode Mode;
        std::string SweepPath;
        std::string OutPath;
        int Jobs;
        int64_t RunNumber;
        std::vector<std::string> TablePaths;
    };
    // A number of 0 or an empty path means that the option was not given. --jobs or --out alone is
    // enough to turn a scenario into a sweep, and --run narrows it to one run. Options may stand
    // before, between or after the files, and the tables to merge keep the order in which they
    // were given.
    const TCase cases[] = {
        {{"s.txt"}, THeadlessMode::Scenario, "", "", 0, 0, {}},
        {{"--sweep", "s.txt"}, THeadlessMode::Sweep, "s.txt", "", 0, 0, {}},
        {{"--jobs=3", "s.txt"}, THeadlessMode::Sweep, "s.txt", "", 3, 0, {}},
        {{"--out", "t.csv", "-"}, THeadlessMode::Sweep, "-", "t.csv", 0, 0, {}},
        {{"s.txt", "--plan"}, THeadlessMode::Plan, "s.txt", "", 0, 0, {}},
        {{"--sweep", "--run", "1000000", "--out", "r.csv", "s.txt"},
         THeadlessMode::SweepRun,
         "s.txt",
         "r.csv",
         0,
         1000000,
         {}},
        {{"--merge", "b.csv", "--out", "m.csv", "a.csv"},
         THeadlessMode::Merge,
         "",
         "m.csv",
         0,
         0,
         {"b.csv", "a.csv"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.front());
        const THeadlessArguments read = ReadHeadlessArguments(c.Arguments);
        EXPECT_EQ(read.Mode, c.Mode);
        EXPECT_EQ(read.SweepPath, c.SweepPath);
        EXPECT_EQ(read.OutPath, c.OutPath);
        EXPECT_EQ(read.Jobs, c.Jobs);
        EXPECT_EQ(read.RunNumber, c.RunNumber);
        EXPECT_EQ(read.TablePaths, c.TablePaths);
    }
}

} // namespace
