// The runner as a program: the same state in process and as a process, standard input, and
// every fault with its one line and exit status.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/garden.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "runner/runner.h"
#include "support/dump_lines.h"
#include "support/file_text.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

/// The state after running Scenario in this process from a fresh start.
std::string RunInProcess(const std::string& scenario) {
    // Each call has a garden of its own, started before the first command, so nothing but
    // process-wide state could pass from one run to the next.
    TGarden headless;
    headless.Start();
    RunCommands(headless, ParseScenario(scenario));
    return FormatState(headless.World());
}

const std::string DeterminismScenario = "press 320 130 food\n"
                                        "press 320 310 nest\n"
                                        "press 200 300 obstacle\n"
                                        "tick 150\n"
                                        "apply \"300\" \"0.3\" \"2\"\n"
                                        "tick 50\n"
                                        "press 330 200 scare\n"
                                        "press 200 300 remove\n"
                                        "apply \"2500\" \"0.2\" \"1\"\n"
                                        "tick 20\n";

TEST(HeadlessRun, RepeatsItselfInProcessAndAsAProgram) {
    // Running twice in one process brings out state that outlives a garden, such as a generator
    // that is not seeded afresh.
    const std::string first = RunInProcess(DeterminismScenario);
    const std::string second = RunInProcess(DeterminismScenario);
    // Compared inside EXPECT_TRUE, so that a difference does not print two whole dumps.
    EXPECT_TRUE(first == second);
    // The scenario's ticks add up: 150 + 50 + 20 = 220. The presses and applies between them take
    // no tick.
    EXPECT_EQ(SplitDump(first)[1], (TLine{"tick", "220"}));

    TTempDir dir;
    // The slash binds tighter than the plus, so the line break belongs to the text joined to the
    // directory; it ends the dump command in the scenario.
    WriteWholeFile(dir / "scenario.txt", DeterminismScenario + "dump " + dir / "dump.txt\n");
    const TProgramRun run = RunProgram(WUSEL_HEADLESS_PATH, {dir / "scenario.txt"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr, "");
    // The program must write the very bytes that FormatState gives in this process.
    EXPECT_TRUE(ReadWholeFile(dir / "dump.txt") == first);
}

TEST(HeadlessRun, ReadsTheScenarioFromStandardInput) {
    TTempDir dir;
    const TProgramRun run =
        RunProgram(WUSEL_HEADLESS_PATH, {"-"}, {.Input = "tick 2\ndump " + dir / "stdin.dump\n"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(SplitDump(ReadWholeFile(dir / "stdin.dump"))[1], (TLine{"tick", "2"}));
}

// Runs the program once for each fault and checks the exit status, the start of the message and
// that it is a single line. The cases share one directory, so the paths in the table are built
// from it beforehand.
TEST(HeadlessRun, FaultsGiveOneLineAndTheirExitCode) {
    TTempDir dir;
    std::filesystem::create_directory(dir / "subdir");
    // The malformed scenarios begin with a valid dump to this path. If the file ever appears,
    // commands were carried out before the whole text had been parsed.
    const std::string early = dir / "early.txt";
    struct TCase {
        std::string Name;
        std::vector<std::string> Arguments; ///< "SCENARIO" stands for the scenario file
        std::string Scenario;               ///< written to the scenario file, or standard input
        int ExitCode;
        std::string Message;       ///< the expected start of the error output
        std::string Mentions = {}; ///< a text the rest of the error output holds, if any
        TProgramSetUp SetUp = {};
    };
    // A font configuration without any font directory: the start mask finds no font.
    const std::string noFonts = dir / "no-fonts.conf";
    // The font directory named here is never created. The cache directory of its own keeps
    // fontconfig from using what it has stored elsewhere.
    WriteWholeFile(noFonts, "<?xml version=\"1.0\"?><fontconfig><dir>" + dir / "none" +
                                "</dir><cachedir>" + dir / "cache" + "</cachedir></fontconfig>");
    const std::vector<TCase> cases = {
        {"missing file",
         {dir / "none.txt"},
         "",
         1,
         "wuselgarten-headless: cannot read " + dir / "none.txt" + ": No such file or directory"},
        {"directory as the scenario",
         {dir / "subdir"},
         "",
         1,
         "wuselgarten-headless: cannot read " + dir / "subdir" + ": Is a directory"},
        {"dump into a missing directory",
         {"SCENARIO"},
         "tick 1\ndump " + dir / "no/d.txt",
         1,
         "wuselgarten-headless: cannot write the dump file \"" + dir / "no/d.txt" +
             "\": No such file or directory"},
        {"dump onto a directory",
         {"SCENARIO"},
         "dump " + dir / "subdir",
         1,
         "wuselgarten-headless: cannot write the dump file \"" + dir / "subdir" +
             "\": Is a directory"},
        {"dump onto a full device",
         {"SCENARIO"},
         "dump /dev/full",
         1,
         "wuselgarten-headless: cannot write the dump file \"/dev/full\": No space left on device"},
        {"mask into a missing directory",
         {"SCENARIO"},
         "mask " + dir / "no/m.pbm",
         1,
         "wuselgarten-headless: cannot write the mask file \"" + dir / "no/m.pbm" +
             "\": No such file or directory"},
        {"snapshot into a missing directory",
         {"SCENARIO"},
         "snapshot " + dir / "no/s.png",
         1,
         "wuselgarten-headless: cannot write ",
         dir / "no/s.png"},
        {"malformed line",
         {"SCENARIO"},
         "dump " + early + "\ntick 1\nbogus 1\n",
         2,
         "line 3: unknown command 'bogus'"},
        {"malformed standard input",
         {"-"},
         "dump " + early + "\ntick -4\n",
         2,
         "line 2: tick count must not be negative: '-4'"},
        {"no argument", {}, "", 2, "wuselgarten-headless: no scenario given"},
        {"two arguments",
         {"SCENARIO", "SCENARIO"},
         "",
         2,
         "wuselgarten-headless: more than one scenario given"},
        {"unknown option",
         {"--fast", "SCENARIO"},
         "",
         2,
         "wuselgarten-headless: unknown option '--fast'"},
        {"figures onto a full device",
         {"--stats", "SCENARIO"},
         "tick 1\n",
         1,
         "wuselgarten-headless: cannot write to standard output: No space left on device",
         {},
         {.Output = ">/dev/full"}},
        {"figures onto a closed standard output",
         {"--stats", "SCENARIO"},
         "tick 1\n",
         1,
         "wuselgarten-headless: cannot write to standard output: Bad file descriptor",
         {},
         {.Output = ">&-"}},
        {"no raster font",
         {"SCENARIO"},
         "tick 1\n",
         1,
         "wuselgarten-headless: font \"system\" (Terminus Bold, 16 px) not found: install the "
         "Debian package fonts-terminus-otb",
         {},
         {.Environment = "FONTCONFIG_FILE=" + noFonts}},
        {"a line without end",
         {"/dev/zero"},
         "",
         2,
         "wuselgarten-headless: /dev/zero: line 1 is longer than 1 MB"},
        {"a line too long after short ones",
         {"-"},
         "",
         2,
         "wuselgarten-headless: standard input: line 3 is longer than 1 MB",
         {},
         {.Feed = "{ printf 'tick 1\\r\\n\\r'; head -c 2000000 /dev/zero; }"}},
        {"a scenario too large",
         {"-"},
         "",
         2,
         "wuselgarten-headless: standard input is larger than 32 MB (at line ",
         {},
         {.Feed = "yes 'tick 0' | head -c 40000000"}},
#if !defined(__SANITIZE_ADDRESS__)
        // The address sanitizer reserves far more address space than such a limit allows.
        {"out of memory",
         {"-"},
         "",
         1,
         "wuselgarten-headless: out of memory while reading the scenario standard input",
         {},
         {.Environment = "ulimit -v 600000;", .Feed = "yes 'tick 0' | head -c 30000000"}},
#endif
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string scenarioPath = dir / "scenario.txt";
        // Written anew for every case, also for those that do not read it, so no case finds the
        // scenario of the one before.
        WriteWholeFile(scenarioPath, c.Scenario);
        std::vector<std::string> arguments = c.Arguments;
        for (std::string& argument : arguments) {
            // The table cannot hold the real path in advance, so the placeholder is exchanged in a
            // copy of the arguments.
            argument = argument == "SCENARIO" ? scenarioPath : argument;
        }
        // The case is constant, so its set-up is copied before the scenario is added as standard
        // input for the cases that pass "-".
        TProgramSetUp setUp = c.SetUp;
        setUp.Input = c.Scenario;
        const TProgramRun run = RunProgram(WUSEL_HEADLESS_PATH, arguments, setUp);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Stderr;
        // Compares the beginning alone, as the rest may vary, such as the line reached in a
        // scenario too large. Error output shorter than the message simply compares unequal.
        EXPECT_EQ(run.Stderr.substr(0, c.Message.size()), c.Message);
        // Counting line breaks catches both a second message and one that lacks its end of line.
        EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
        if (!c.Mentions.empty()) {
            // The search starts behind the expected beginning, so a match within that part does
            // not count.
            EXPECT_NE(run.Stderr.find(c.Mentions, c.Message.size()), std::string::npos)
                << run.Stderr;
        }
        EXPECT_FALSE(std::filesystem::exists(early)) << "the scenario ran";
    }
}

} // namespace
