#include <gtest/gtest.h>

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
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"old.txt", "scenario.txt", "stderr.txt",
                                                         "stdout.txt"}));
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
        EXPECT_EQ(dir.Names(),
                  (std::vector<std::string>{"scenario.txt", "stderr.txt", "stdout.txt"}));
    }
}
