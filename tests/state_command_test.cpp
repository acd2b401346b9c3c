#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/saved_state.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "app/state_file.h"
#include "runner/runner.h"
#include "support/file_text.h"
#include "support/headless_program.h"
#include "support/sysfs_refusal.h"
#include "support/temp_dir.h"

namespace {

// The first 1000 ticks: every tool, an apply to fewer ants and one back up.
const std::string FirstPart = "press 300 230 food\n"
                              "press 420 220 food\n"
                              "press 200 230 nest\n"
                              "press 360 250 nest\n"
                              "press 260 215 obstacle\n"
                              "press 330 200 obstacle\n"
                              "tick 200\n"
                              "press 300 230 scare\n"
                              "apply \"800\" \"0.3\" \"1.5\"\n"
                              "tick 500\n"
                              "press 330 200 remove\n"
                              "apply \"1000\" \"0.2\" \"1\"\n"
                              "tick 300\n"
                              "press 250 300 food\n";
// The next 2000, starting with presses before the first tick after the load.
const std::string SecondPart = "press 450 300 food\n"
                               "press 380 180 obstacle\n"
                               "tick 1000\n"
                               "press 200 230 remove\n"
                               "press 280 260 scare\n"
                               "press 500 200 nest\n"
                               "apply \"1200\" \"0.25\" \"2\"\n"
                               "tick 1000\n";

// The colony goes on after a load in another process exactly as if it had never stopped: the
// state and the frame after 3000 ticks in one run are those of 1000 ticks, a save, and 2000
// ticks after the load.
TEST(SaveAndLoadCommands, ARunSplitAcrossTwoProcessesIsTheRunInOne) {
    TTempDir dir;
    // The state as NAME.txt and the frame as NAME.png.
    auto written = [&dir](const std::string& name) {
        return "dump " + dir / (name + ".txt") + "\nsnapshot " + dir / (name + ".png") + "\n";
    };
    const TProgramRun whole = RunHeadless(FirstPart + SecondPart + written("whole"));
    ASSERT_EQ(whole.ExitCode, 0) << whole.Stderr;
    const TProgramRun first = RunHeadless(FirstPart + "save " + dir / "saved.txt" + "\n");
    ASSERT_EQ(first.ExitCode, 0) << first.Stderr;
    const TProgramRun second =
        RunHeadless("load " + dir / "saved.txt" + "\n" + SecondPart + written("split"));
    ASSERT_EQ(second.ExitCode, 0) << second.Stderr;

    const std::string dump = ReadWholeFile(dir / "whole.txt");
    EXPECT_EQ(dump.substr(0, dump.find("\nseed")), "wuselgarten-state 1\ntick 3000");
    EXPECT_TRUE(ReadWholeFile(dir / "split.txt") == dump);
    const std::string frame = ReadWholeFile(dir / "whole.png");
    EXPECT_GT(frame.size(), 100000u);
    EXPECT_TRUE(ReadWholeFile(dir / "split.png") == frame);
}

TEST(SaveAndLoadCommands, ALoadReplacesTheGardenByTheSavedOne) {
    TTempDir dir;
    TGarden garden;
    garden.Start();
    RunCommands(garden,
                ParseScenario("press 300 230 food\napply \"100\" \"0.4\" \"3\"\ntick 20\n"
                              "save " +
                              dir / "a.txt" +
                              "\n"
                              "press 200 230 nest\napply \"300\" \"0.1\" \"1\"\ntick 30\n"));
    const std::string saved = ReadWholeFile(dir / "a.txt");
    EXPECT_FALSE(FormatSavedState(garden) == saved);
    RunCommands(garden, ParseScenario("load " + dir / "a.txt"));
    EXPECT_TRUE(FormatSavedState(garden) == saved);
    EXPECT_EQ(garden.PanelTexts(), (TPanelTexts{"100", "0.4", "3"}));
    EXPECT_EQ(garden.World().TickCount(), 20u);
}

// A file that cannot be written or read, or a refused state, ends the run with one line and
// status 1 after the commands before it have run; nothing is left half-written under any name.
TEST(SaveAndLoadCommands, FileProblemsEndTheRunWithOneLine) {
    TTempDir dir;
    std::filesystem::create_directory(dir / "folder");
    std::ofstream(dir / "bad.txt") << "wuselgarten-save 1\nfield 640 479 51 38\ntick x\n";
    struct TCase {
        std::string Command;
        std::string Message; ///< the expected start of standard error
    };
    const std::vector<TCase> cases = {
        {"save " + dir / "no/saved.txt", "wuselgarten-headless: cannot write the state file \"" +
                                             dir / "no/saved.txt" +
                                             "\": No such file or directory\n"},
        {"save " + dir / "folder", "wuselgarten-headless: cannot write the state file \"" +
                                       dir / "folder" + "\": Is a directory\n"},
        {"save /dev/full",
         "wuselgarten-headless: cannot write the state file \"/dev/full\": No space left on "
         "device\n"},
        {"save /sys/saved.txt",
         "wuselgarten-headless: cannot write the state file \"/sys/saved.txt\": " +
             SysfsRefusal("/sys/saved.txt") + "\n"},
        {"load " + dir / "none.txt",
         "wuselgarten-headless: cannot read " + dir / "none.txt" + ": No such file or directory\n"},
        {"load " + dir / "folder",
         "wuselgarten-headless: cannot read " + dir / "folder" + ": Is a directory\n"},
        {"load " + dir / "bad.txt", "wuselgarten-headless: " + dir / "bad.txt" +
                                        ": line 3: the tick is not a whole number: 'x'\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Command);
        const TProgramRun run = RunHeadless("tick 1\ndump " + dir / "before.txt\n" + c.Command +
                                            "\ndump " + dir / "after.txt\n");
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Stderr.substr(0, c.Message.size()), c.Message);
        EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
        EXPECT_TRUE(std::filesystem::exists(dir / "before.txt"));
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"bad.txt", "before.txt", "folder"}));
        EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
        std::filesystem::remove(dir / "before.txt");
    }
}

} // namespace
