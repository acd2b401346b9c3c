// The scenario parser: every command, line breaks, quoting and the refusals of malformed lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenario.h"

namespace {

TEST(ScenarioParser, ReadsEveryCommand) {
    // The last line has no break, so this also checks that the end of the text ends a command.
    // Tabs and runs of blanks separate tokens, and blanks before or after them are ignored. A
    // leading plus sign is accepted in a number.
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
    // Fatal on a mismatch, because the checks below index up to element 7 and would read past the
    // end of a shorter vector.
    ASSERT_EQ(commands.size(), 8u);
    EXPECT_EQ(commands[0].Kind, TCommandKind::Tick);
    EXPECT_EQ(commands[0].Line, 4);
    EXPECT_EQ(commands[0].Ticks, 0);
    EXPECT_EQ(commands[1].Ticks, MaxTickCount);
    EXPECT_EQ(commands[1].Line, 5);
    EXPECT_EQ(commands[2].Kind, TCommandKind::Press);
    EXPECT_EQ(commands[2].Line, 7);
    EXPECT_EQ(commands[2].X, -5);
    EXPECT_EQ(commands[2].Y, 7);
    EXPECT_EQ(commands[2].Tool, TTool::Remove);
    EXPECT_EQ(commands[3].Tool, TTool::Obstacle);
    EXPECT_EQ(commands[4].Kind, TCommandKind::Apply);
    EXPECT_EQ(commands[4].Texts.AntCount, "");
    // Inside quotes a backslash keeps the next quote or backslash as a plain character, so the
    // field ends in a single backslash and the quotes around b belong to the text.
    EXPECT_EQ(commands[4].Texts.Randomness, "a \"b\" \\");
    EXPECT_EQ(commands[4].Texts.Speed, "1");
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
        SCOPED_TRACE(breakText == "\n" ? "LF" : breakText == "\r" ? "CR" : "CR LF");
        const std::string text =
            "tick 1" + breakText + breakText + "press 21 21 food" + breakText + "tick 2";
        const std::vector<TCommand> commands = ParseScenario(text);
        ASSERT_EQ(commands.size(), 3u);
        EXPECT_EQ(commands[1].Line, 3);
        EXPECT_EQ(commands[1].Tool, TTool::Food);
        EXPECT_EQ(commands[2].Line, 4);
        EXPECT_EQ(commands[2].Ticks, 2);
        // The failure is reached only when the parser returns normally. An exception of another
        // type is not caught here, and GoogleTest then fails the test.
        try {
            ParseScenario(text + breakText + "bogus");
            ADD_FAILURE() << "accepted";
        } catch (const TScenarioError& error) {
            EXPECT_EQ(error.Line, 5);
        }
    }
}

// Ties each tool name to its enumerator's value, from obstacle at 0 to remove at 4. Reordering the
// enumerators without changing the names' order makes this fail.
TEST(ScenarioParser, ToolNamesAreTheRadioItemsInOrder) {
    const std::vector<TCommand> commands = ParseScenario(
        "press 1 1 obstacle\npress 1 1 food\npress 1 1 nest\npress 1 1 scare\npress 1 1 remove\n");
    ASSERT_EQ(commands.size(), 5u);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(commands[static_cast<size_t>(i)].Tool, static_cast<TTool>(i));
    }
}

// Each text must be refused with a message that begins as the table says. The line number is part
// of that beginning, so a wrong count fails as surely as a wrong reason.
TEST(ScenarioParser, RejectsMalformedLinesWithTheirNumber) {
    struct TCase {
        std::string Text;
        std::string Message; ///< the expected start of what()
    };
    // Numbers too long for a 64-bit integer still get the message that suits their sign, negative
    // or too large, instead of being called malformed. A control character is shown as a question
    // mark. The file name with a NUL is built with an explicit length of 10, since a string made
    // from the bare literal would stop at the NUL and be an unterminated string instead. In the
    // last case two lines are bad and the first one is reported.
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
    // The trace names the input in every failure, as all cases share the same checks.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            ParseScenario(c.Text);
            ADD_FAILURE() << "accepted";
        } catch (const TScenarioError& error) {
            const std::string message = error.what();
            // Only the start is compared, so an entry may leave out the tail, such as the expected
            // usage. A message shorter than the entry also fails, because substr then returns the
            // whole of it.
            EXPECT_EQ(message.substr(0, c.Message.size()), c.Message) << message;
            // The message has to stay on one line even where the scenario itself has several.
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

// A token of 1000 characters is cut to its first 40 followed by three dots, which keeps the
// message readable however long the input is.
TEST(ScenarioParser, ShortensLongTokensInMessages) {
    try {
        ParseScenario(std::string(1000, 'x'));
        ADD_FAILURE() << "accepted";
    } catch (const TScenarioError& error) {
        // Unlike the table above, this compares the whole message, including the list of command
        // names. A new command that is added to that list has to be added here too.
        EXPECT_EQ(std::string(error.what()),
                  "line 1: unknown command '" + std::string(40, 'x') +
                      "...' (tick, press, apply, dump, snapshot, ant, mask, save, load, film, "
                      "frames or stats)");
    }
}

} // namespace
