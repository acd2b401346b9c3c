#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/shell_run.h"
#include "support/temp_dir.h"

// What the runner's commands do to the files they would replace when they cannot finish them.

namespace {

/// The runner on Scenario in Dir with files limited to 4 kB, as on a nearly full disk.
TProgramRun RunWithFullDisk(const TTempDir& dir, const std::string& scenario) {
    WriteWholeFile(dir / "scenario.txt", scenario);
    return RunShell(dir, "trap '' XFSZ; ulimit -f 4; \"$RUNNER\" scenario.txt");
}

} // namespace

TEST(OutputGuard, AnOutputThatCannotBeFinishedLeavesTheOldFile) {
    const std::vector<std::string> commands = {"dump old.txt", "mask old.txt", "snapshot old.txt",
                                               "save old.txt", "stats old.txt every 1\ntick 200"};
    const std::string old(3000, 'o');
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const TTempDir dir;
        WriteWholeFile(dir / "old.txt", old);
        const TProgramRun run = RunWithFullDisk(dir, command + "\n");
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Stderr.find("File too large"), std::string::npos) << run.Stderr;
        EXPECT_EQ(ReadWholeFile(dir / "old.txt"), old);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"old.txt", "scenario.txt"}));
    }
}

// A PNG that the disk cannot take names the reason, as every other file does, not libpng's
// "Write Error".
TEST(OutputGuard, AFullDiskIsNamedForEveryKindOfFile) {
    const std::vector<std::string> commands = {"frames . every 1 frames 1", "snapshot new.png",
                                               "film new.gif every 1 frames 1", "dump new.txt"};
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const TTempDir dir;
        const TProgramRun run = RunWithFullDisk(dir, command + "\n");
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Stderr.find("\": File too large\n"), std::string::npos) << run.Stderr;
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"scenario.txt"}));
    }
}

// A recording cut off inside a word: the runner says so and plays every line before it.
TEST(OutputGuard, AnUnfinishedLastLineIsLeftOutWithAWarning) {
    const TTempDir dir;
    WriteWholeFile(dir / "cut.txt", "tick 2\npress 300 200 food\ndump d.txt\npress 1 1 ob");
    WriteWholeFile(dir / "whole.txt", "tick 2\npress 300 200 food\ndump w.txt\n");
    const TProgramRun cut = RunShell(dir, "\"$RUNNER\" cut.txt");
    const TProgramRun whole = RunShell(dir, "\"$RUNNER\" whole.txt");
    EXPECT_EQ(cut.ExitCode, 0);
    EXPECT_EQ(cut.Stderr, "wuselgarten-headless: cut.txt: the last line has no line feed and is "
                          "left out (a recording cut off?): line 4: unknown tool 'ob' (obstacle, "
                          "food, nest, scare or remove)\n");
    EXPECT_EQ(whole.ExitCode, 0);
    EXPECT_EQ(ReadWholeFile(dir / "d.txt"), ReadWholeFile(dir / "w.txt"));
    // A malformed line before the last, or a last line with its line feed, is refused as ever.
    for (const std::string text : {"press 1 1 ob\ntick 1", "tick 1\npress 1 1 ob\n"}) {
        WriteWholeFile(dir / "bad.txt", text);
        EXPECT_EQ(RunShell(dir, "\"$RUNNER\" bad.txt").ExitCode, 2) << text;
    }
}

// SIGINT, SIGTERM or SIGHUP in the middle of a sweep that films: no temporary file is left, and
// no file appears under a final name.
TEST(OutputGuard, ASignalDuringASweepLeavesNoTemporaryFile) {
    for (const std::string signal : {"INT", "TERM", "HUP"}) {
        SCOPED_TRACE(signal);
        const TTempDir dir;
        std::filesystem::create_directory(dir / "out");
        WriteWholeFile(dir / "s.txt", "vary seed 0 1 2 3\nstats out/s{seed}.csv every 1\n"
                                      "film out/f{seed}.gif every 1 frames 100000\n");
        // The signal comes once the first temporary file is there, a wait without a clock; a
        // background command of the shell starts with SIGINT ignored unless told otherwise.
        const TProgramRun run =
            RunShell(dir, "timeout -s KILL 120 env --default-signal \"$RUNNER\" --sweep --jobs 2 "
                          "--out out/t.csv s.txt & runner=$!; "
                          "while [ -z \"$(ls -A out)\" ]; do sleep 0.05; done; kill -" +
                              signal + " $runner; wait $runner; echo $? >status.txt");
        EXPECT_NE(ReadWholeFile(dir / "status.txt"), "0\n");
        EXPECT_TRUE(std::filesystem::is_empty(dir / "out")) << run.Stderr;
    }
}
