/*
 * Feeds argument lists to the command-line reader and checks what it hands back or refuses, then
 * checks the help text built from the same kind of table. The shared option table drives both
 * sides: the reading tests look up its two options, and the last test formats it as help. Bad user
 * input must surface as a usage error with a fault, an option name and a message, while a bad
 * query by the program itself must surface as a logic error.
 */
#include "platform/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The second field decides whether an option takes a value: it is empty for --stats, so
// "--stats=yes" is refused, and FILE for --load, which also turns up in the message about a
// missing value.
constexpr TOptionSyntax Options[] = {
    {"--stats", "", "print the figures"},
    {"--load", "FILE", "start from a saved state"},
};

struct TReadCase {
    const char* Name;
    std::vector<std::string> Arguments;
    bool Stats;
    // Empty optional means the option was not given; "--load=" gives a present but empty string,
    // and the two must stay distinct.
    std::optional<std::string> Load;
    std::vector<std::string> Operands;
};

TEST(CommandLine, ReadsSwitchesValuesAndOperands) {
    const std::vector<TReadCase> cases = {
        {"nothing", {}, false, std::nullopt, {}},
        {"a switch and an operand", {"--stats", "a.txt"}, true, std::nullopt, {"a.txt"}},
        {"operand first", {"a.txt", "--stats"}, true, std::nullopt, {"a.txt"}},
        {"value as the next argument", {"--load", "s.txt"}, false, "s.txt", {}},
        {"value after an equals sign", {"--load=s.txt"}, false, "s.txt", {}},
        {"empty value after an equals sign", {"--load="}, false, "", {}},
        {"a value that looks like an option", {"--load", "--stats"}, false, "--stats", {}},
        {"the last value counts", {"--load", "a", "--load=b"}, false, "b", {}},
        {"a dash alone is an operand", {"-", "--stats"}, true, std::nullopt, {"-"}},
        {"a double dash ends the options",
         {"--", "--stats", "-x"},
         false,
         std::nullopt,
         {"--stats", "-x"}},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCommandLine line(Options, c.Arguments);
        EXPECT_EQ(line.Has("--stats"), c.Stats);
        EXPECT_EQ(line.Has("--load"), c.Load.has_value());
        EXPECT_EQ(line.Value("--load"), c.Load);
        EXPECT_EQ(line.Operands(), c.Operands);
    }
}

// Option holds the name alone, without an attached value: "--fast=1" is reported as "--fast".
struct TFaultCase {
    std::vector<std::string> Arguments;
    TUsageFault Fault;
    std::string Option;
    std::string Message;
};

// "--stat" is refused although it begins "--stats", so options cannot be abbreviated.
TEST(CommandLine, RefusesWhatTheTableDoesNotAllow) {
    const std::vector<TFaultCase> cases = {
        {{"--fast"}, TUsageFault::UnknownOption, "--fast", "unknown option '--fast'"},
        {{"--fast=1"}, TUsageFault::UnknownOption, "--fast", "unknown option '--fast'"},
        {{"-s"}, TUsageFault::UnknownOption, "-s", "unknown option '-s'"},
        {{"--stat"}, TUsageFault::UnknownOption, "--stat", "unknown option '--stat'"},
        {{"--stats=yes"},
         TUsageFault::UnexpectedValue,
         "--stats",
         "option '--stats' takes no value"},
        {{"a", "--load"},
         TUsageFault::MissingValue,
         "--load",
         "option '--load' needs a value (FILE)"},
    };
    for (const TFaultCase& c : cases) {
        SCOPED_TRACE(c.Message);
        try {
            const TCommandLine line(Options, c.Arguments);
            // Reached only when the constructor throws nothing; without it a wrongly accepted case
            // would pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const TUsageError& error) {
            EXPECT_EQ(error.Fault, c.Fault);
            EXPECT_EQ(error.Option, c.Option);
            EXPECT_EQ(std::string(error.what()), c.Message);
        }
    }
}

TEST(CommandLine, AskingForAnOptionOutsideTheTableIsAProgrammingError) {
    const TCommandLine line(Options, {"--stats"});
    EXPECT_THROW(static_cast<void>(line.Has("--stat")), std::logic_error);
    EXPECT_THROW(static_cast<void>(line.Value("--loads")), std::logic_error);
}

TEST(CommandLine, ArgumentsLeaveOutTheProgramName) {
    // Writable arrays, because argv holds char* and a string literal does not convert to that.
    char program[] = "prog";
    char first[] = "--stats";
    char second[] = "x";
    char* argv[] = {program, first, second, nullptr};
    EXPECT_EQ(ArgumentsOf(3, argv), (std::vector<std::string>{"--stats", "x"}));
    EXPECT_TRUE(ArgumentsOf(1, argv).empty());
    // With a count of 0 there is not even a program name to skip, and a plain count minus one
    // would be -1.
    EXPECT_TRUE(ArgumentsOf(0, argv).empty());
}

// Help starts after 24 columns. The long option fills 30, so its help moves to the next line. In
// UTF-8 "ö" and "ß" take two bytes each, so padding by bytes would come out two spaces short. The
// wrapped row ends at column 79 with "eleven"; " twelve" would bring it to 86.
TEST(HelpRows, HelpStartsInOneColumnAndWrapsAtWordsWithinTheLine) {
    const std::string help =
        FormatHelpRows({{"--stats", "print the figures"},
                        {"--a-rather-long-option VALUE", "on the next line"},
                        {"--größe N", "Breite zählt Zeichen, nicht Bytes"},
                        {"--wrap", "one two three four five six seven eight nine ten eleven "
                                   "twelve thirteen fourteen"}});
    EXPECT_EQ(help,
              "  --stats               print the figures\n"
              "  --a-rather-long-option VALUE\n"
              "                        on the next line\n"
              "  --größe N             Breite zählt Zeichen, nicht Bytes\n"
              "  --wrap                one two three four five six seven eight nine ten eleven\n"
              "                        twelve thirteen fourteen\n");
}

TEST(HelpRows, OptionsShowTheirValueName) {
    EXPECT_EQ(FormatOptions(Options), "  --stats               print the figures\n"
                                      "  --load FILE           start from a saved state\n");
}

} // namespace
