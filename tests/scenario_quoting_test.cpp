/*
 * Checks that writing a scenario and parsing it are inverse to each other. Texts are quoted and
 * whole commands formatted, then both go back through the parser by way of one shared helper, and
 * the result is compared with the start. What cannot be written as one valid line, a line break in
 * a text or a tool outside the enumeration, has to be refused with an exception.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/scenario.h"

namespace {

using namespace std::string_literals;

/// The one command of a one-line scenario.
TCommand ReadBack(const std::string& line) {
    // Throwing on any count but one keeps front() away from an empty vector and fails the calling
    // test.
    const std::vector<TCommand> commands = ParseScenario(line + "\n");
    if (commands.size() != 1) {
        throw std::runtime_error("not one command: " + line);
    }
    return commands.front();
}

class QuotedTokenTest : public ::testing::TestWithParam<std::string> {};

// Every text a field can hold comes back from an apply line as it was, and as a path from a
// load line.
TEST_P(QuotedTokenTest, TheParserReadsTheTextBack) {
    const std::string& text = GetParam();
    const std::string quoted = QuotedToken(text);
    // The three blanks before the last token check that a run of blanks separates like a single
    // one.
    const TCommand apply = ReadBack("apply " + quoted + " " + quoted + "   " + quoted);
    EXPECT_EQ(apply.Kind, TCommandKind::Apply);
    EXPECT_EQ(apply.Texts, (TPanelTexts{text, text, text}));
    // The parser refuses a file name that is empty or contains a NUL, so those texts are tried as
    // apply fields only.
    if (!text.empty() && text.find('\0') == std::string::npos) {
        EXPECT_EQ(ReadBack("load " + quoted).Path, text);
    }
}

// The s suffix keeps the full length of each literal; without it the text with a NUL inside would
// end at the NUL.
INSTANTIATE_TEST_SUITE_P(Texts, QuotedTokenTest,
                         ::testing::Values(""s, "2000"s, "0.2"s, " "s, "  two  blanks "s, "\t"s,
                                           "\""s, "\"\""s, "\\"s, "\\\\"s, "\\\""s, "a\\\"b\""s,
                                           "#"s, "# not a comment"s, "1#2"s, "0,2"s,
                                           "Zählung äöüß"s, "nul\0inside"s, "\x01\x7f"s, "-"s,
                                           "tick 5"s));

// A scenario command is one line, so a break inside a token would split it in two, and the quoting
// has no escape for it.
TEST(QuotedToken, RefusesALineBreak) {
    for (const std::string& text : {"\n"s, "\r"s, "20\r\n00"s, "end\n"s}) {
        EXPECT_THROW(QuotedToken(text), std::invalid_argument) << text;
    }
}

struct TFormatCase {
    const char* Name;
    TCommand Command;
    std::string Line;
};

// GoogleTest finds this by its name and uses it to print the parameter. The instantiation below
// builds the test names from that output, so each Name must be unique and made of letters, digits
// or underscores.
void PrintTo(const TFormatCase& test, std::ostream* out) {
    *out << test.Name;
}

TCommand Make(TCommandKind kind) {
    TCommand command;
    command.Kind = kind;
    command.Line = 1;
    return command;
}

std::vector<TFormatCase> FormatCases() {
    TCommand tick = Make(TCommandKind::Tick);
    tick.Ticks = MaxTickCount;
    TCommand press = Make(TCommandKind::Press);
    press.X = -3;
    press.Y = 479;
    press.Tool = TTool::Remove;
    TCommand apply = Make(TCommandKind::Apply);
    // The third text is a quote, 1 and a backslash; written out, both the quote and the backslash
    // gain a backslash in front.
    apply.Texts = {"", "0 .2", "\"1\\"};
    TCommand load = Make(TCommandKind::Load);
    load.Path = "/tmp/a b/colony.wusel";
    TCommand film = Make(TCommandKind::Film);
    film.Path = "f.gif";
    film.Every = 5;
    film.Frames = 600;
    TCommand stats = Make(TCommandKind::Stats);
    stats.Path = "s.csv";
    stats.Every = 100;
    return {
        {"tick", tick, "tick 1000000000"},
        {"press", press, "press -3 479 remove"},
        {"apply", apply, R"(apply "" "0 .2" "\"1\\")"},
        {"load", load, R"(load "/tmp/a b/colony.wusel")"},
        {"film", film, R"(film "f.gif" every 5 frames 600)"},
        {"stats", stats, R"(stats "s.csv" every 100)"},
    };
}

class FormatCommandTest : public ::testing::TestWithParam<TFormatCase> {};

// Fields that the kind does not use are compared too, so the parser must leave them at the
// defaults that Make leaves.
TEST_P(FormatCommandTest, WritesALineThatReadsBackAsTheCommand) {
    const TFormatCase& c = GetParam();
    EXPECT_EQ(FormatCommand(c.Command), c.Line);
    const TCommand read = ReadBack(c.Line);
    EXPECT_EQ(read.Kind, c.Command.Kind);
    EXPECT_EQ(read.Ticks, c.Command.Ticks);
    EXPECT_EQ(read.X, c.Command.X);
    EXPECT_EQ(read.Y, c.Command.Y);
    EXPECT_EQ(read.Tool, c.Command.Tool);
    EXPECT_EQ(read.Texts, c.Command.Texts);
    EXPECT_EQ(read.Path, c.Command.Path);
    EXPECT_EQ(read.Every, c.Command.Every);
    EXPECT_EQ(read.Frames, c.Command.Frames);
}

INSTANTIATE_TEST_SUITE_P(Commands, FormatCommandTest, ::testing::ValuesIn(FormatCases()),
                         ::testing::PrintToStringParamName());

// The valid tools are 0 to 4, so -1 and 5 are the nearest values on either side.
TEST(FormatCommand, RefusesAToolThatIsNone) {
    for (const int32_t tool : {-1, 5}) {
        TCommand press = Make(TCommandKind::Press);
        press.Tool = static_cast<TTool>(tool);
        EXPECT_THROW(FormatCommand(press), std::invalid_argument) << tool;
    }
}

} // namespace
