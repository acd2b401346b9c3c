/*
 * Checks that the headless program's help, argument reader and version text agree with the tables
 * and parsers behind them. The help tests walk the command and option tables and hand what the
 * help promises back to the parser, so an entry that the parser reads otherwise fails. The
 * argument tests call ReadHeadlessArguments on plain vectors, with no program name in front. One
 * test runs the built program on a scenario file and compares its dump with that of a garden
 * stepped in this process.
 */
#include "runner/usage.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/scenario.h"
#include "app/state_dump.h"
#include "runner/runner.h"
#include "support/file_text.h"
#include "support/program_run.h"
#include "support/refusal.h"
#include "support/temp_dir.h"
#include "wusel_version.h"

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

bool HasLineStartingWith(const std::string& text, const std::string& start) {
    for (const std::string& line : LinesOf(text)) {
        if (line.starts_with(start)) {
            return true;
        }
    }
    return false;
}

/// The text with every run of blanks and line breaks as one blank, as wrapping does not matter.
std::string Flattened(const std::string& text) {
    std::string flat;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank) {
            flat += c;
        } else if (!flat.empty() && flat.back() != ' ') {
            // Blanks at the start are dropped, as flat is still empty then, and a run inside the
            // text gives one blank: "  a    b" becomes "a b".
            flat += ' ';
        }
    }
    return flat;
}

TEST(HeadlessHelp, ListsEveryScenarioCommandTheParserKnows) {
    const std::string help = HeadlessHelp();
    ASSERT_FALSE(ScenarioCommands().empty());
    for (const TCommandSyntax& command : ScenarioCommands()) {
        SCOPED_TRACE(std::string(command.Name));
        EXPECT_TRUE(command.Usage.starts_with(std::string(command.Name) +
                                              (command.Arguments > 0 ? " " : "")));
        EXPECT_TRUE(HasLineStartingWith(help, "  " + std::string(command.Usage)));
        EXPECT_NE(Flattened(help).find(command.Help), std::string::npos);
        // The parser reads the command as the help writes it: its words in small letters as
        // they are, a value for each of the others; the view at the end may be left out.
        std::string usage(command.Usage);
        const std::string viewPart = " [view VIEW]";
        EXPECT_EQ(usage.ends_with(viewPart), command.TakesView);
        // The view part has to go before the words are counted, or its two words would be taken
        // for arguments.
        if (command.TakesView) {
            usage.resize(usage.size() - viewPart.size());
        }
        const std::vector<std::string> words = Words(usage);
        ASSERT_EQ(words.size(), command.Arguments + 1);
        std::string line(command.Name);
        for (size_t i = 0; i < command.Arguments; ++i) {
            const std::string& word = words[i + 1];
            // A word without a capital letter is typed as it stands; a placeholder becomes a
            // sample value. A usage of the form "press X Y TOOL" thus gives the line "press 1 1
            // food". The cast is needed because isupper is undefined for negative char values.
            const bool literal = std::none_of(word.begin(), word.end(), [](char c) {
                return std::isupper(static_cast<unsigned char>(c)) != 0;
            });
            line += literal ? " " + word : word == "TOOL" ? " food" : " 1";
        }
        const std::vector<TCommand> parsed = ParseScenario(line);
        ASSERT_EQ(parsed.size(), 1u) << line;
        EXPECT_EQ(parsed[0].Kind, command.Kind);
        EXPECT_EQ(parsed[0].View, TView::Nature);
        if (command.TakesView) {
            EXPECT_EQ(ParseScenario(line + " view wissen")[0].View, TView::Knowledge);
        }
    }
}

TEST(HeadlessHelp, ListsEveryOptionAndFitsTheTerminal) {
    const std::string help = HeadlessHelp();
    for (const TOptionSyntax& option : HeadlessOptions()) {
        SCOPED_TRACE(std::string(option.Name));
        EXPECT_TRUE(HasLineStartingWith(help, "  " + std::string(option.Name)));
        // Every value the runner takes is a number, so "1" serves as a sample of each.
        const std::vector<std::string> arguments =
            option.Value.empty()
                ? std::vector<std::string>{std::string(option.Name), "scenario.txt"}
                : std::vector<std::string>{std::string(option.Name), "1", "scenario.txt"};
        EXPECT_NO_THROW(ReadHeadlessArguments(arguments));
    }
    EXPECT_TRUE(help.starts_with("Usage: wuselgarten-headless "));
    for (const std::string& line : LinesOf(help)) {
        EXPECT_LE(line.size(), 79u) << line;
    }
}

struct TArgumentsCase {
    std::vector<std::string> Arguments;
    std::string ScenarioPath;
    bool Stats;
    bool Help;
    bool Version;
};

TEST(HeadlessArguments, ReadTheScenarioAndTheSwitches) {
    // A lone "-" is read as a path, and after "--" so is a word that looks like a switch. Help and
    // version need no scenario: with --version even two surplus words are accepted, and the path
    // stays empty.
    const std::vector<TArgumentsCase> cases = {
        {{"s.txt"}, "s.txt", false, false, false},
        {{"--stats", "-"}, "-", true, false, false},
        {{"--", "--stats"}, "--stats", false, false, false},
        {{"--help"}, "", false, true, false},
        {{"--version", "a", "b"}, "", false, false, true},
    };
    for (const TArgumentsCase& c : cases) {
        SCOPED_TRACE(c.Arguments.front());
        const THeadlessArguments read = ReadHeadlessArguments(c.Arguments);
        EXPECT_EQ(read.ScenarioPath, c.ScenarioPath);
        EXPECT_EQ(read.Stats, c.Stats);
        EXPECT_EQ(read.Help, c.Help);
        EXPECT_EQ(read.Version, c.Version);
    }
}

TEST(HeadlessArguments, ReadTheSeed) {
    // No option means seed 0, the value may follow as its own word or after "=", and of several
    // the last wins: 1 and then 2 gives 2. 4294967295 is 2^32 - 1, the largest uint32_t.
    const struct {
        std::vector<std::string> Arguments;
        uint32_t Seed;
    } cases[] = {
        {{"s.txt"}, 0},
        {{"--seed", "7", "s.txt"}, 7},
        {{"--seed=4294967295", "s.txt"}, 4294967295u},
        {{"--seed", "1", "--seed", "2", "s.txt"}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadHeadlessArguments(c.Arguments).Seed, c.Seed) << c.Arguments.front();
    }
    // One past the range, a sign, another base, a fraction and a trailing blank are all refused,
    // and the message quotes the word as it was given.
    for (const char* bad : {"-1", "4294967296", "+5", "0x10", "1.5", "7 ", ""}) {
        EXPECT_EQ(RefusalOf<TUsageError>([bad] {
                      ReadHeadlessArguments({"--seed", bad, "s.txt"});
                  }),
                  std::string("--seed takes a whole number from 0 to 4294967295, not '") + bad +
                      "'")
            << bad;
    }
}

// The program starts its colony at the seed given: the same as a world started at that seed, and
// another colony than the window's.
TEST(HeadlessRun, TheSeedStartsTheColonyAtIt) {
    const TTempDir files;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the program reads it.
    std::ofstream(files / "scenario.txt") << "tick 20\ndump " << files / "dump.txt"
                                          << "\n";
    const TProgramRun run =
        RunProgram(WUSEL_HEADLESS_PATH, {"--seed", "5", files / "scenario.txt"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::string dumped = ReadWholeFile(files / "dump.txt");
    std::vector<std::string> dumps;
    // Each seed gets a garden of its own, so nothing carries over. The run at seed 0 is the
    // counter-check: were its dump the same, the first comparison could not tell a seed that was
    // used from one that was dropped.
    for (const uint32_t seed : {5u, 0u}) {
        TGarden garden;
        garden.Start(TWorldStart{.Seed = seed});
        RunCommands(garden, ParseScenario("tick 20\n"));
        dumps.push_back(FormatState(garden.World()));
    }
    EXPECT_EQ(dumped, dumps[0]);
    EXPECT_NE(dumped, dumps[1]);
}

TEST(HeadlessArguments, NeedExactlyOneScenario) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"--stats"}, {"a", "b"}}) {
        EXPECT_THROW(ReadHeadlessArguments(arguments), TUsageError);
    }
}

TEST(HeadlessVersion, NamesTheProgramItsVersionAndItsLicence) {
    const std::string version = HeadlessVersion();
    // The line break in the expected start rules out a longer version that merely begins with this
    // one.
    EXPECT_TRUE(version.starts_with("wuselgarten-headless " + std::string(WuselVersion) + "\n"))
        << version;
    EXPECT_NE(version.find("\nLicense GPLv3+: GNU GPL version 3 or later"), std::string::npos);
}

} // namespace
