/*
 * Checks the scenario language, the text dump of a garden's state and the runner built from them,
 * in process and as a program. In process a text goes through ParseScenario to a list of commands,
 * RunCommands applies them to a garden, and FormatState writes the state, which SplitDump and
 * LinesOf take apart for checks field by field. A garden must have had FormShow called before
 * commands reach it. The tests of the program go through RunBinary, which composes a shell command
 * and collects exit status and error output. Expected values are mostly read from the live world,
 * so the dump is held against the state it describes.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/number_text.h"
#include "app/scenario.h"
#include "colony/hormiguita.h"
#include "colony/population.h"
#include "colony/settings.h"
#include "platform/random.h"
#include "runner/runner.h"
#include "runner/state_dump.h"
#include "support/colony_fixture.h"
#include "support/file_text.h"
#include "support/invariants.h"
#include "support/temp_dir.h"
#include "world/scenery.h"

namespace {

using TLine = std::vector<std::string>;

/// The dump split into lines of blank-separated fields.
std::vector<TLine> SplitDump(const std::string& dump) {
    // An empty line gives an empty list of fields, so the index of an entry is also the place of
    // its line in the dump.
    std::vector<TLine> lines;
    std::istringstream stream(dump);
    std::string text;
    while (std::getline(stream, text)) {
        TLine fields;
        std::istringstream line(text);
        std::string field;
        // Extraction skips runs of blanks, so a field is never empty and doubled blanks go
        // unnoticed.
        while (line >> field) {
            fields.push_back(field);
        }
        lines.push_back(fields);
    }
    return lines;
}

// Picks the lines whose first field equals the record name as a whole, in dump order: "ant" does
// not match the header "ants", nor "cell" the header "cells".
std::vector<TLine> LinesOf(const std::vector<TLine>& lines, const std::string& record) {
    std::vector<TLine> result;
    for (const TLine& line : lines) {
        if (!line.empty() && line[0] == record) {
            result.push_back(line);
        }
    }
    return result;
}

/// A float field of the dump read back; NaN when it is no number.
float FloatField(const std::string& text) {
    // The conversion leaves the variable alone when it fails. The NaN then stays, and as it equals
    // nothing, the comparison in the test fails.
    float value = std::numeric_limits<float>::quiet_NaN();
    // Reads without regard to the locale. Nine significant digits are enough to get back the same
    // float, so callers may compare for equality.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

/// The state after running Scenario in this process from a fresh start.
std::string RunInProcess(const std::string& scenario) {
    // A new garden for each call, shown before the commands run, so that two calls with one
    // scenario start alike.
    TGarden headless;
    headless.FormShow();
    RunCommands(headless, ParseScenario(scenario));
    return FormatState(headless.World());
}

// Makes one shell word of any text. Inside single quotes just the quote itself is special, so it
// is written as a closing quote, an escaped quote and an opening one: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The exit code stays -1 unless the command ended by itself with a status, so a crash cannot pass
// for one of the expected codes.
struct TRunResult {
    int ExitCode = -1;
    std::string Stderr;
};

/// How the runner's standard streams are set up beyond its arguments.
struct TRunSetUp {
    // Put into the command unquoted and ahead of any feed. A command such as ulimit must bring its
    // own semicolon and then holds for the whole pipeline; an assignment would, together with a
    // feed, reach just the first command of the feed.
    std::string Environment = {};      ///< shell commands or assignments put before the runner
    std::string Feed = {};             ///< a shell pipeline whose output is standard input, if any
    // Also unquoted, so it can be any redirection, such as ">/dev/full" or ">&-", which closes the
    // stream.
    std::string Output = ">/dev/null"; ///< the redirection of standard output
};

/// Runs the built runner with Arguments and StandardInput (unless SetUp feeds it); Dir holds
/// the redirections.
TRunResult RunBinary(const std::vector<std::string>& arguments, const TTempDir& dir,
                     const std::string& standardInput = "", const TRunSetUp& setUp = {}) {
    // These two names in the directory are taken by this function and overwritten on each call, so
    // tests must not use them for their own files.
    const std::string input = dir / "stdin.txt";
    const std::string errors = dir / "stderr.txt";
    WriteWholeFile(input, standardInput);
    std::string command = setUp.Environment + " ";
    // The feed and the input file exclude each other: a redirection further on would take
    // precedence over the pipe, so it is left out when there is a feed.
    if (!setUp.Feed.empty()) {
        command += setUp.Feed + " | ";
    }
    command += ShellQuoted(WUSEL_HEADLESS_PATH);
    for (const std::string& argument : arguments) {
        command += " " + ShellQuoted(argument);
    }
    if (setUp.Feed.empty()) {
        command += " <" + ShellQuoted(input);
    }
    // In a pipeline these redirections belong to the last command, the runner. Complaints of the
    // feed, say about a broken pipe, therefore do not get into the collected errors.
    command += " " + setUp.Output + " 2>" + ShellQuoted(errors);
    // The shell gives the status of the last command in a pipeline, so this is the runner's own,
    // whatever becomes of the feed.
    const int status = std::system(command.c_str());
    TRunResult result;
    // The value from system is a wait status and must be unpacked; 1 as an exit code is not 1 in
    // the raw value.
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Stderr = ReadWholeFile(errors);
    return result;
}

// ---------------------------------------------------------------------------------------------
// The scenario parser

TEST(ScenarioParser, ReadsEveryCommand) {
    // Twelve lines of which four, the comments and the blank ones, give no command. The text also
    // mixes tabs, indentation, blanks before a CR LF and a last line without a line end.
    const std::vector<TCommand> commands = ParseScenario("# a comment\n"
                                                         "\n"
                                                         "   \t\n"
                                                         "tick 0\n"
                                                         "  tick\t1000000000  \r\n"
                                                         "  # an indented comment\n"
                                                         "press -5 +7 remove\n"
                                                         "press 100 200 obstacle\n"
                                                         "apply \"\" \"a \\\"b\\\" \\\\\" 1\n"
                                                         "dump \"my dump.txt\"\n"
                                                         "snapshot frame.png\n"
                                                         "mask m.pbm");
    ASSERT_EQ(commands.size(), 8u);
    EXPECT_EQ(commands[0].Kind, TCommandKind::Tick);
    EXPECT_EQ(commands[0].Line, 4);
    EXPECT_EQ(commands[0].Ticks, 0);
    // The largest tick count is itself allowed; one more is refused in
    // RejectsMalformedLinesWithTheirNumber.
    EXPECT_EQ(commands[1].Ticks, MaxTickCount);
    EXPECT_EQ(commands[1].Line, 5);
    EXPECT_EQ(commands[2].Kind, TCommandKind::Press);
    EXPECT_EQ(commands[2].Line, 7);
    // Both signs are accepted, and a press may lie outside the field as far as the parser is
    // concerned.
    EXPECT_EQ(commands[2].X, -5);
    EXPECT_EQ(commands[2].Y, 7);
    // Tools are stored as their index in the order obstacle, food, nest, scare, remove, so remove
    // is 4.
    EXPECT_EQ(commands[2].Tool, 4);
    EXPECT_EQ(commands[3].Tool, 0);
    EXPECT_EQ(commands[4].Kind, TCommandKind::Apply);
    EXPECT_EQ(commands[4].Texts[0], "");
    EXPECT_EQ(commands[4].Texts[1], "a \"b\" \\");
    // Quotes are optional for a text without blanks.
    EXPECT_EQ(commands[4].Texts[2], "1");
    EXPECT_EQ(commands[5].Kind, TCommandKind::Dump);
    EXPECT_EQ(commands[5].Path, "my dump.txt");
    EXPECT_EQ(commands[6].Kind, TCommandKind::Snapshot);
    EXPECT_EQ(commands[6].Path, "frame.png");
    EXPECT_EQ(commands[7].Kind, TCommandKind::Mask);
    EXPECT_EQ(commands[7].Line, 12);
}

// Files from other systems end their lines with CR LF or with CR alone; either counts as one
// line break, so commands and the line numbers of errors are the same as with LF.
TEST(ScenarioParser, EveryLineEndingBreaksALine) {
    for (const std::string breakText : {"\n", "\r\n", "\r"}) {
        // Names the line ending in failure messages, where the characters themselves could not be
        // seen.
        SCOPED_TRACE(breakText == "\n" ? "LF" : breakText == "\r" ? "CR" : "CR LF");
        const std::string text =
            "tick 1" + breakText + breakText + "press 21 21 food" + breakText + "tick 2";
        const std::vector<TCommand> commands = ParseScenario(text);
        ASSERT_EQ(commands.size(), 3u);
        EXPECT_EQ(commands[1].Line, 3);
        EXPECT_EQ(commands[1].Tool, 1);
        EXPECT_EQ(commands[2].Line, 4);
        EXPECT_EQ(commands[2].Ticks, 2);
        try {
            ParseScenario(text + breakText + "bogus");
            // Reached only when the parser does not throw, which is itself the failure.
            ADD_FAILURE() << "accepted";
        } catch (const TScenarioError& error) {
            EXPECT_EQ(error.Line, 5);
        }
    }
}

TEST(ScenarioParser, ToolNamesAreTheRadioItemsInOrder) {
    const std::vector<TCommand> commands = ParseScenario(
        "press 1 1 obstacle\npress 1 1 food\npress 1 1 nest\npress 1 1 scare\npress 1 1 remove\n");
    ASSERT_EQ(commands.size(), 5u);
    for (int32_t i = 0; i < 5; ++i) {
        // The tool index is simply the place in this list, so inserting a name or changing the
        // order shows here.
        EXPECT_EQ(commands[static_cast<size_t>(i)].Tool, i);
    }
}

TEST(ScenarioParser, RejectsMalformedLinesWithTheirNumber) {
    struct TCase {
        std::string Text;
        std::string Message; ///< the expected start of what()
    };
    // Numbers too long for any integer type are still told apart by their sign as negative or too
    // large, and 3000000000 is past the 32-bit maximum of 2147483647. A control character appears
    // as '?', which keeps the message printable. The file name with a NUL byte is given with its
    // length, 10, because a plain literal would end at that byte. In the last case two lines are
    // wrong and the first is reported.
    const std::vector<TCase> cases = {
        {"tick 1\njump 3\n", "line 2: unknown command 'jump'"},
        {"Tick 1", "line 1: unknown command 'Tick'"},
        {"tick", "line 1: missing argument, expected: tick N"},
        {"press 1 2", "line 1: missing argument, expected: press X Y TOOL"},
        {"apply \"1\" \"2\"", "line 1: missing argument"},
        {"dump a b", "line 1: extra argument 'b', expected: dump FILE"},
        {"tick 1 2", "line 1: extra argument '2'"},
        {"tick ten", "line 1: not a whole number: 'ten'"},
        {"tick 1.5", "line 1: not a whole number: '1.5'"},
        {"tick 1e3", "line 1: not a whole number: '1e3'"},
        {"tick +-1", "line 1: not a whole number: '+-1'"},
        {"tick \"\"", "line 1: not a whole number: ''"},
        {"tick \x01", "line 1: not a whole number: '?'"},
        {"press 1 y food", "line 1: not a whole number: 'y'"},
        {"tick -1", "line 1: tick count must not be negative: '-1'"},
        {"tick -99999999999999999999", "line 1: tick count must not be negative"},
        {"tick 1000000001", "line 1: tick count too large: '1000000001' (at most 1000000000)"},
        {"tick 99999999999999999999", "line 1: tick count too large"},
        {"press 3000000000 1 food", "line 1: coordinate out of range: '3000000000'"},
        {"press 1 2 hammer",
         "line 1: unknown tool 'hammer' (obstacle, food, nest, scare or remove)"},
        {"press 1 2 Food", "line 1: unknown tool 'Food'"},
        {"apply \"2000\" \"0.2\" \"1", "line 1: unterminated string"},
        {"dump \"abc\\\"", "line 1: unterminated string"},
        {"dump \"abc\\", "line 1: unterminated string"},
        {"apply \"20\\n00\" \"0.2\" \"1\"", "line 1: bad escape '\\n' in a string"},
        {"dump ab\"c", "line 1: unexpected quote in 'ab\"'"},
        {"dump \"a\"b", "line 1: a blank must follow the closing quote"},
        {"dump \"\"", "line 1: empty file name"},
        {std::string("dump \"a\0b\"", 10), "line 1: file name contains a NUL byte"},
        {"# comment\n\n   \ntick 1\r\nfoo", "line 5: unknown command 'foo'"},
        {"tick 1\ntick x\ntick y", "line 2: not a whole number: 'x'"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            ParseScenario(c.Text);
            ADD_FAILURE() << "accepted";
        } catch (const TScenarioError& error) {
            const std::string message = error.what();
            // The table holds the beginning of each message, long enough to tell the faults apart,
            // so the list of expected forms after it may grow.
            EXPECT_EQ(message.substr(0, c.Message.size()), c.Message) << message;
            // The runner promises one line for each fault, so text quoted from the scenario must
            // not bring in a line break.
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

TEST(ScenarioParser, ShortensLongTokensInMessages) {
    try {
        // The unknown word has 1000 characters; its first 40 are quoted, followed by three dots.
        ParseScenario(std::string(1000, 'x'));
        ADD_FAILURE() << "accepted";
    } catch (const TScenarioError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "line 1: unknown command '" + std::string(40, 'x') +
                      "...' (tick, press, apply, dump, snapshot, mask, save, load, film, "
                      "frames or stats)");
    }
}

// ---------------------------------------------------------------------------------------------
// The dump

TEST(StateDump, FloatsReadAsPercentNineG) {
    // The texts show the float that is stored, not the decimal that was written. Near 123456789
    // floats are 8 apart, so the nearest is 123456792, and 1e-45 becomes the smallest subnormal,
    // about 1.4e-45. Negative zero keeps its sign.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.2f, "0.200000003"},
        {1.0f, "1"},
        {-0.0f, "-0"},
        {1e-7f, "1.00000001e-07"},
        {123456789.0f, "123456792"},
        {3e38f, "3.00000001e+38"},
        {1e-45f, "1.40129846e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatFloat(value), text);
    }
}

// Holds nothing; it gathers the tests that each create and show a garden of their own.
class HeadlessGardenTest : public ::testing::Test {};

TEST_F(HeadlessGardenTest, DumpHasTheHeaderAndOneLinePerAnt) {
    TGarden garden;
    garden.FormShow();
    RunCommands(garden, ParseScenario("tick 6"));
    const std::vector<TLine> lines = SplitDump(FormatState(garden.World()));

    ASSERT_GE(lines.size(), 5u);
    // The first five lines have fixed places, which the other tests use when they read the tick or
    // the settings by index.
    EXPECT_EQ(lines[0], (TLine{"wuselgarten-state", "1"}));
    EXPECT_EQ(lines[1], (TLine{"tick", "6"}));
    // The seed is the generator's present value and moves on as the colony draws numbers, so it is
    // taken from the world and not written down here.
    EXPECT_EQ(lines[2], (TLine{"seed", std::to_string(garden.World().Generator().RandSeed())}));
    EXPECT_EQ(lines[3], (TLine{"settings", "0.200000003", "1"}));
    EXPECT_EQ(lines[4], (TLine{"ants", "2000"}));

    const std::vector<TLine> ants = LinesOf(lines, "ant");
    ASSERT_EQ(ants.size(), 2000u);
    // Fourteen fixed fields, then two for each entry of the trail. The line expected for ant 0
    // below has 24, that is five entries.
    const size_t fields = 14 + 2 * static_cast<size_t>(garden.World().Settings().TrailLength);
    for (size_t i = 0; i < ants.size(); ++i) {
        // The lines follow the order of the array, so line and ant can be matched by index.
        const THormiguita& ant = *garden.World().Colony().Ants[i];
        ASSERT_EQ(ants[i].size(), fields);
        EXPECT_EQ(ants[i][1], std::to_string(ant.Id));
        // These are Partner and LastPartner; -1 means that the ant has none.
        EXPECT_EQ(ants[i][12], "-1");
        EXPECT_EQ(ants[i][13], "-1");
    }

    // Ant 0 rests for its first ten ticks at least, so after six ticks it stands where it started,
    // on a whole pixel, and its trail, oldest first, holds three initial entries and two samples
    // (ticks 2 and 5). Its heading has no short decimal form; those fields must read back as the
    // very floats.
    const THormiguita& first = *garden.World().Colony().Ants[0];
    // These three assertions secure what the expected line takes for granted. Were the ant walking
    // or between two pixels, its position could not be written as a whole number.
    ASSERT_EQ(first.State, TAntState::Resting);
    ASSERT_EQ(first.Position.X, std::trunc(first.Position.X));
    ASSERT_EQ(first.Position.Y, std::trunc(first.Position.Y));
    const std::string x = std::to_string(static_cast<int32_t>(first.Position.X));
    const std::string y = std::to_string(static_cast<int32_t>(first.Position.Y));
    // The two heading fields are checked here as floats and then put into the expected line as
    // they are, so the comparison of the whole line covers the other fields.
    EXPECT_EQ(FloatField(ants[0].at(4)), first.Direction.X) << ants[0].at(4);
    EXPECT_EQ(FloatField(ants[0].at(5)), first.Direction.Y) << ants[0].at(5);
    EXPECT_EQ(ants[0], (TLine{"ant",
                              "0",
                              x,
                              y,
                              ants[0].at(4),
                              ants[0].at(5),
                              "1",
                              "2",
                              std::to_string(first.RestTicks),
                              "0",
                              "1000006",
                              "1000006",
                              "-1",
                              "-1",
                              "1",
                              "1",
                              "1",
                              "1",
                              "1",
                              "1",
                              x,
                              y,
                              x,
                              y}));
}

TEST_F(HeadlessGardenTest, DumpListsSceneryInGridOrderAndEveryNonEmptyCell) {
    TGarden garden;
    garden.FormShow();
    // Created in the order food, obstacle, nest; in grid order the obstacle (row 3) comes first,
    // then the nest (row 15), then the food (row 31).
    RunCommands(garden, ParseScenario("press 500 400 food\n"
                                      "press 100 50 obstacle\n"
                                      "press 300 200 nest\n"
                                      "apply \"60\" \"0.5\" \"2\"\n"
                                      "tick 3\n"));
    const TMap& map = garden.World().Map();
    // Looks in the one grid cell that holds the point and passes over the ants in it; what remains
    // is scenery, which makes the cast valid. With none there it throws, so the test fails instead
    // of using a bad reference.
    const auto sceneryAt = [&](float x, float y) -> const TScenery& {
        for (const TMapObject* object : map.Cell(map.RowOf(y), map.ColumnOf(x)).List()) {
            if (object->Kind() != TObjectKind::Ant) {
                return static_cast<const TScenery&>(*object);
            }
        }
        throw std::logic_error("no scenery there");
    };
    const auto& obstacle = static_cast<const TObstaculo&>(sceneryAt(100, 50));
    const TScenery& food = sceneryAt(500, 400);

    const std::vector<TLine> lines = SplitDump(FormatState(garden.World()));
    // The apply command gives the ant count, the randomness and a third setting; the first shows
    // up in the ants line, the others here.
    EXPECT_EQ(lines[3], (TLine{"settings", "0.5", "2"}));
    EXPECT_EQ(lines[4], (TLine{"ants", "60"}));
    const auto objectsHeader = LinesOf(lines, "objects");
    ASSERT_EQ(objectsHeader.size(), 1u);
    EXPECT_EQ(objectsHeader[0], (TLine{"objects", "3"}));
    // Identities count up from 0 in the order of creation: food 0, obstacle 1, nest 2. The sprite
    // is read from the object, as the test does not fix which one it gets.
    EXPECT_EQ(LinesOf(lines, "obstacle"),
              (std::vector<TLine>{
                  {"obstacle", "1", "100", "50", std::to_string(obstacle.SpriteIndex())}}));
    EXPECT_EQ(LinesOf(lines, "nest"), (std::vector<TLine>{{"nest", "2", "300", "200"}}));
    const std::vector<TLine> foodLines = LinesOf(lines, "food");
    ASSERT_EQ(foodLines.size(), 1u);
    // The radius is passed through from the line itself, since it may have no short decimal form;
    // the next check compares it as a float.
    EXPECT_EQ(foodLines[0], (TLine{"food", "0", "500", "400", foodLines[0].at(4)}));
    EXPECT_EQ(FloatField(foodLines[0].at(4)), food.Radius) << foodLines[0].at(4);
    // Finds the header so that the three lines after it can be checked by place; LinesOf would
    // lose the order between different records.
    const size_t objectsAt = static_cast<size_t>(
        std::find(lines.begin(), lines.end(), objectsHeader[0]) - lines.begin());
    EXPECT_EQ(lines[objectsAt + 1][0], "obstacle");
    EXPECT_EQ(lines[objectsAt + 2][0], "nest");
    EXPECT_EQ(lines[objectsAt + 3][0], "food");

    // Counts the occupied cells on the map itself, independently of the dump.
    int32_t nonEmpty = 0;
    for (int32_t row = 0; row < map.Rows(); ++row) {
        for (int32_t column = 0; column < map.Cols(); ++column) {
            nonEmpty += map.Cell(row, column).List().empty() ? 0 : 1;
        }
    }
    EXPECT_EQ(LinesOf(lines, "cells"), (std::vector<TLine>{{"cells", std::to_string(nonEmpty)}}));
    const std::vector<TLine> cells = LinesOf(lines, "cell");
    ASSERT_EQ(cells.size(), static_cast<size_t>(nonEmpty));
    // Comes before any real cell. Pairs compare by row and then by column, so a strict rise proves
    // grid order and rules out a cell listed twice.
    std::pair<int32_t, int32_t> previous{-1, -1};
    size_t entries = 0;
    for (const TLine& cell : cells) {
        const std::pair<int32_t, int32_t> place{std::stoi(cell[1]), std::stoi(cell[2])};
        EXPECT_LT(previous, place);
        previous = place;
        const TObjectSpan list = map.Cell(place.first, place.second).List();
        // The word "cell", row and column come first, then one field for each object in the cell.
        ASSERT_EQ(cell.size(), 3 + list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            // Ants and scenery count their identities separately, so a letter tells them apart: a0
            // is an ant, s0 the food. The order within a cell must be that of its list.
            const std::string expected =
                list[i]->Kind() == TObjectKind::Ant
                    ? "a" + std::to_string(static_cast<const THormiguita*>(list[i])->Id)
                    : "s" + std::to_string(static_cast<const TScenery*>(list[i])->Id());
            EXPECT_EQ(cell[3 + i], expected);
        }
        entries += list.size();
    }
    // An object missing from the grid or entered in two cells would change this sum.
    EXPECT_EQ(entries, 60u + 3u);
    // The cells are 640 / 51 = 12.55 pixels wide and 479 / 38 = 12.61 high.
    for (const auto& [row, column, entry] :
         {std::tuple{"3", "7", "s1"}, std::tuple{"15", "23", "s2"}, std::tuple{"31", "39", "s0"}}) {
        SCOPED_TRACE(entry);
        // Rows and columns here are worked out by hand from the presses. The obstacle at 100, 50
        // lies in column 100 / 12.55 = 7.97, so 7, and row 50 / 12.61 = 3.97, so 3; the nest and
        // the food follow in the same way.
        const auto cell = std::find_if(cells.begin(), cells.end(),
                                       [row = row, column = column](const TLine& line) {
                                           return line[1] == row && line[2] == column;
                                       });
        ASSERT_NE(cell, cells.end());
        // Starts after the three leading fields, so that a row or column number cannot be taken
        // for an entry.
        EXPECT_NE(std::find(cell->begin() + 3, cell->end(), entry), cell->end());
    }
}

// Three ants resting on the start word, then two walking ants of the other mode head-on four
// pixels apart below it, where nothing else is near and nothing turns them. Their identities, 3
// and 4, are not their places in the array.
class DumpPartnersTest : public ColonyTest {
protected:
    void SetUp() override {
        // The base class must come first, as the world, map and settings used below are set up
        // there.
        ColonyTest::SetUp();
        world->SetStartMask(BuildStartMask(map.Background().Width(), map.Background().Height()));
        // Takes identities 0 to 2 for the resting ants, so the two placed by hand become 3 and 4.
        ChangeAntCount(*world, 3);
        // Without randomness the two ants keep their headings and meet in a way that can be
        // calculated.
        settings.Randomness = 0.0f;
        PlaceAnt(300.0f, 420.0f, MakeVector(1, 0, 0), TAntMode::Outward);
        PlaceAnt(304.0f, 420.0f, MakeVector(-1, 0, 0), TAntMode::Homeward);
    }

    /// The identity of every ant line of the dump, with its Partner and LastPartner fields.
    std::map<std::string, std::pair<std::string, std::string>> Partners() const {
        // Keyed by identity, so the expectations do not depend on the order of the lines. Access
        // through at() throws if a line is too short.
        std::map<std::string, std::pair<std::string, std::string>> partners;
        for (const TLine& ant : LinesOf(SplitDump(FormatState(*world)), "ant")) {
            partners[ant.at(1)] = {ant.at(12), ant.at(13)};
        }
        return partners;
    }
};

TEST_F(DumpPartnersTest, AContactStopNamesEachAntTheOthersPartner) {
    world->Tick();
    // The outward ant steps first, to three pixels before the other, and stops for it; the
    // homeward ant steps to two pixels before it and, named as its partner, stops in turn.
    EXPECT_EQ(Partners(), (std::map<std::string, std::pair<std::string, std::string>>{
                              {"0", {"-1", "-1"}},
                              {"1", {"-1", "-1"}},
                              {"2", {"-1", "-1"}},
                              {"3", {"4", "4"}},
                              {"4", {"3", "3"}},
                          }));
    // Field 6 is the state, and 1 is resting: the three on the word still rest, and the two that
    // met have stopped.
    for (const TLine& ant : LinesOf(SplitDump(FormatState(*world)), "ant")) {
        EXPECT_EQ(ant.at(6), "1") << "ant " << ant.at(1) << " rests";
    }
}

TEST_F(DumpPartnersTest, AFreedAntIsStillNamedAndItsIdentityNeverComesBack) {
    world->Tick();
    // Going from five ants to four removes the one added last, which is the partner of ant 3.
    ChangeAntCount(*world, 4);
    const auto partners = Partners();
    EXPECT_EQ(partners.count("4"), 0u) << "the homeward ant is freed";
    // The dump must give the partner by its identity alone, because the ant it belonged to no
    // longer exists.
    EXPECT_EQ(partners.at("3"), (std::pair<std::string, std::string>{"4", "4"}));

    // The pause after a contact is over after one tick: the partner goes, the last one stays.
    world->Tick();
    EXPECT_EQ(Partners().at("3"), (std::pair<std::string, std::string>{"-1", "4"}));

    // The newcomer gets 5 although 4 is free. Otherwise the last partner of ant 3 would seem to be
    // an ant it has never met.
    ChangeAntCount(*world, 5);
    EXPECT_EQ(Partners(), (std::map<std::string, std::pair<std::string, std::string>>{
                              {"0", {"-1", "-1"}},
                              {"1", {"-1", "-1"}},
                              {"2", {"-1", "-1"}},
                              {"3", {"-1", "4"}},
                              {"5", {"-1", "-1"}},
                          }));
}

TEST_F(HeadlessGardenTest, MaskMarksTheStartBlocksOfEveryAnt) {
    TGarden garden;
    garden.FormShow();
    const std::string mask = FormatMask(garden.World().StartMask());
    const std::vector<TLine> lines = SplitDump(mask);
    // Two header lines and one for each row. The mask is a plain PBM: P1, then width and height,
    // then the dots with 1 for black.
    ASSERT_EQ(lines.size(), 2u + 47u);
    EXPECT_EQ(lines[0], (TLine{"P1"}));
    // The blocks are 10 pixels wide and high, so 640 x 479 pixels give 64 columns and 47 whole
    // rows.
    EXPECT_EQ(lines[1], (TLine{"64", "47"}));
    size_t black = 0;
    for (size_t row = 0; row < 47; ++row) {
        ASSERT_EQ(lines[2 + row].size(), 1u);
        ASSERT_EQ(lines[2 + row][0].size(), 64u);
        black += static_cast<size_t>(
            std::count(lines[2 + row][0].begin(), lines[2 + row][0].end(), '1'));
    }
    // A low bar that makes sure the word was drawn at all; an almost empty mask would say little
    // about the ants.
    EXPECT_GT(black, 100u);
    for (const auto& ant : garden.World().Colony().Ants) {
        // Dividing by the block size and cutting off gives the block: an ant at 325 across stands
        // in column 32.
        const auto column = static_cast<size_t>(ant->Position.X / 10);
        const auto row = static_cast<size_t>(ant->Position.Y / 10);
        ASSERT_EQ(lines[2 + row][0][column], '1') << "ant " << ant->Id;
    }
}

TEST_F(HeadlessGardenTest, SnapshotOfTheStartShowsTheAntsOnTheWord) {
    TTempDir dir;
    TGarden garden;
    garden.FormShow();
    RunCommands(garden, ParseScenario("snapshot " + dir / "start.png"));
    // Taking a snapshot must not advance the simulation.
    EXPECT_EQ(garden.World().TickCount(), 0u);
    // The eight bytes that begin every PNG file.
    EXPECT_EQ(ReadWholeFile(dir / "start.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Every ant paints its rear black last but for ants drawn later over it; most rears show.
    size_t blackRears = 0;
    for (const auto& ant : garden.World().Colony().Ants) {
        const auto x = static_cast<int32_t>(ant->Position.X);
        const auto y = static_cast<int32_t>(ant->Position.Y);
        // Looks up the pixel at the ant's position in the frame itself, not in the file, and
        // counts it when it is black.
        blackRears += garden.World().Map().Frame().GetPixel(x, y) == 0 ? 1 : 0;
    }
    // Ants drawn later may cover some rears, so more than half is asked for and not all: over 1000
    // of the 2000 at the start.
    EXPECT_GT(blackRears, garden.World().Colony().Ants.size() / 2);
}

// ---------------------------------------------------------------------------------------------
// Determinism and the program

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
    const std::string first = RunInProcess(DeterminismScenario);
    const std::string second = RunInProcess(DeterminismScenario);
    // Compares the dumps in full but prints neither, as each has thousands of lines.
    EXPECT_TRUE(first == second);
    // 150 + 50 + 20 ticks. Between them the colony shrinks to 300 ants and grows to 2500, so
    // removing and adding ants must repeat as well.
    EXPECT_EQ(SplitDump(first)[1], (TLine{"tick", "220"}));

    TTempDir dir;
    // The line break is part of the text joined to the directory and ends the dump command, which
    // is added so that the program leaves a file to compare.
    WriteWholeFile(dir / "scenario.txt", DeterminismScenario + "dump " + dir / "dump.txt\n");
    const TRunResult run = RunBinary({dir / "scenario.txt"}, dir);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr, "");
    EXPECT_TRUE(ReadWholeFile(dir / "dump.txt") == first);
}

TEST(HeadlessRun, ReadsTheScenarioFromStandardInput) {
    TTempDir dir;
    // With "-" as its argument the runner reads the text that RunBinary has put into the input
    // file.
    const TRunResult run = RunBinary({"-"}, dir, "tick 2\ndump " + dir / "stdin.dump\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(SplitDump(ReadWholeFile(dir / "stdin.dump"))[1], (TLine{"tick", "2"}));
}

TEST(HeadlessRun, FaultsGiveOneLineAndTheirExitCode) {
    TTempDir dir;
    std::filesystem::create_directory(dir / "subdir");
    // Named in a valid first command of the malformed scenarios, so its absence shows that a
    // scenario is parsed to the end before anything runs.
    const std::string early = dir / "early.txt";
    struct TCase {
        std::string Name;
        std::vector<std::string> Arguments; ///< "SCENARIO" stands for the scenario file
        std::string Scenario;               ///< written to the scenario file, or standard input
        int ExitCode;
        std::string Message;       ///< the expected start of the error output
        std::string Mentions = {}; ///< a text the rest of the error output holds, if any
        TRunSetUp SetUp = {};
    };
    // A font configuration without any font directory: the start mask finds no font.
    const std::string noFonts = dir / "no-fonts.conf";
    // Points fontconfig at a directory that does not exist and gives it a separate cache, so fonts
    // installed on the machine are not found.
    WriteWholeFile(noFonts, "<?xml version=\"1.0\"?><fontconfig><dir>" + dir / "none" +
                                "</dir><cachedir>" + dir / "cache" + "</cachedir></fontconfig>");
    // Status 2 is for a scenario or arguments that are wrong in themselves, 1 for trouble with
    // files, output, fonts or memory. Scenarios too big to write down come from a feed: 40000000
    // bytes exceed the size limit, whereas 30000000 stay within it and fail on memory under
    // ulimit. The closed and the full standard output are tried with --stats, which makes the
    // runner print figures there.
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
        WriteWholeFile(scenarioPath, c.Scenario);
        std::vector<std::string> arguments = c.Arguments;
        for (std::string& argument : arguments) {
            // Puts in the path of the file just written wherever the table has its placeholder;
            // other arguments stay as they are.
            argument = argument == "SCENARIO" ? scenarioPath : argument;
        }
        const TRunResult run = RunBinary(arguments, dir, c.Scenario, c.SetUp);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Stderr;
        // Cutting the output to the length of the message compares the beginning; output that is
        // too short fails without an exception.
        EXPECT_EQ(run.Stderr.substr(0, c.Message.size()), c.Message);
        // Exactly one line break: neither a second message nor a missing end of line passes.
        EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
        if (!c.Mentions.empty()) {
            // Searches behind the part already compared, where the wording in between is left
            // open.
            EXPECT_NE(run.Stderr.find(c.Mentions, c.Message.size()), std::string::npos)
                << run.Stderr;
        }
        EXPECT_FALSE(std::filesystem::exists(early)) << "the scenario ran";
    }
}

// ---------------------------------------------------------------------------------------------
// The colony at work

/// The radius of the one food source in a dump.
float FoodAmount(const std::vector<TLine>& dump) {
    // With no source left, or more than one, the result is 0, so a source used up also counts as
    // having shrunk.
    const std::vector<TLine> food = LinesOf(dump, "food");
    return food.size() == 1 ? FloatField(food[0].at(4)) : 0.0f;
}

TEST_F(HeadlessGardenTest, AntsCarryFoodFromTheSourceToTheNestAndDeliver) {
    // Bounds the loop, so a colony that never delivers fails the test instead of hanging it.
    constexpr uint64_t TickLimit = 1500;
    TGarden garden;
    garden.FormShow();
    RunCommands(garden, ParseScenario("press 320 130 food\npress 320 310 nest\n"));
    // Taken before the first tick as the measure for the comparison at the end.
    const float amount = FoodAmount(SplitDump(FormatState(garden.World())));

    // The mode each ant had after the previous tick, by identity. A delivery is not reported by
    // the world; it is recognised from a change of mode.
    std::map<TAntId, TAntMode> modes;
    uint64_t firstCarrying = 0;
    uint64_t firstDelivery = 0;
    while (firstDelivery == 0 && garden.World().TickCount() < TickLimit) {
        garden.Tick();
        for (const auto& ant : garden.World().Colony().Ants) {
            // An ant turns homeward while it is still loading, so it counts as carrying once it
            // has left that state.
            if (firstCarrying == 0 && ant->Mode == TAntMode::Homeward &&
                ant->State != TAntState::Loading) {
                firstCarrying = garden.World().TickCount();
            }
            // An ant not seen before is entered with its present mode, so it cannot seem to have
            // changed; for a known one the old mode stays until the end of this round.
            TAntMode& mode = modes.try_emplace(ant->Id, ant->Mode).first->second;
            // From homeward to outward means that the ant has brought its load to the nest.
            if (mode == TAntMode::Homeward && ant->Mode == TAntMode::Outward) {
                firstDelivery = garden.World().TickCount();
            }
            mode = ant->Mode;
        }
    }
    std::printf("first carrying ant after %llu ticks, first delivery after %llu ticks\n",
                static_cast<unsigned long long>(firstCarrying),
                static_cast<unsigned long long>(firstDelivery));
    ASSERT_GT(firstDelivery, 0u) << "no delivery within " << TickLimit << " ticks";

    const std::vector<TLine> lines = SplitDump(FormatState(garden.World()));
    size_t carrying = 0;
    for (const TLine& ant : LinesOf(lines, "ant")) {
        // The same condition as in the loop, read from the dump: field 7 is the mode, homeward,
        // and field 6 the state, anything but loading.
        carrying += ant[7] == "1" && ant[6] != "2" ? 1 : 0;
    }
    EXPECT_GT(carrying, 0u);
    EXPECT_LT(FoodAmount(lines), amount);
}

// Ants on the row of a scare turn along the axis, straight at a stone on that row; a randomness
// between about 1e-45 and 1e-37 then turns them by subnormal angles. That once made a heading
// infinite at the stone and the frame was written far outside its pixels; now every heading
// stays finite and every ant inside the field.
TEST_F(HeadlessGardenTest, ATinyRandomnessAtAStoneKeepsEveryAntSound) {
    // All three are smaller than the smallest normal float, about 1.18e-38, and one is negative.
    // They go in as text through apply, the way a user would enter them.
    for (const char* randomness : {"1e-39", "-1e-45", "1e-38"}) {
        SCOPED_TRACE(randomness);
        TGarden garden;
        garden.FormShow();
        // The stone and the scare share row 269, with the scare 45 pixels to the right, so ants on
        // that row flee along it towards the stone.
        RunCommands(garden, ParseScenario("apply \"2000\" \"" + std::string(randomness) +
                                          "\" \"1\"\npress 300 269 obstacle\n"
                                          "press 345 269 scare\n"));
        // Runs 20 rounds of 20 ticks in the same garden and checks after each, so a failure is
        // narrowed down to 20 ticks.
        for (int tick = 0; tick < 400; tick += 20) {
            RunCommands(garden, ParseScenario("tick 20"));
            const std::vector<std::string> broken = CheckInvariants(garden.World());
            // The message is put together only when the assertion fails, so front() is not called
            // on an empty list.
            ASSERT_TRUE(broken.empty()) << "tick " << tick + 20 << ": " << broken.front();
        }
    }
}

} // namespace
