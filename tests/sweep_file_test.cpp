/*
 * Tests how the text of a sweep file becomes numbered runs: the vary lines span the combinations,
 * and the remaining lines form a scenario whose paths are filled in for each run. Most tests build
 * a TSweep and look at its runs or commands. The tests of bad input go through Refusal, which
 * turns the exception into its message, so that the exact wording and the line number are
 * compared.
 */
#include "runner/sweep_file.h"
#include "support/refusal.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

/// The varied values of every run, in run order.
std::vector<std::vector<std::string>> VariedOfRuns(const TSweep& sweep) {
    std::vector<std::vector<std::string>> runs;
    // Run numbers start at 1 and include RunCount itself.
    for (int64_t number = 1; number <= sweep.RunCount(); ++number) {
        runs.push_back(sweep.Run(number).Varied);
    }
    return runs;
}

/// The message of the TScenarioError that reading Text throws, or "accepted".
std::string Refusal(const std::string& text) {
    return RefusalOf<TScenarioError>([&text] { ReadSweep(text); });
}

TEST(SweepFile, TheFirstVaryLineVariesSlowestAndRunsCountFromOne) {
    const TSweep sweep(
        "# a comment\nvary ants 500 \"1 000\"\n\nvary seed 3 4 5\ntick 10\npress 1 2 food\n");
    EXPECT_EQ(sweep.RunCount(), 6);
    const std::vector<std::vector<std::string>> expected = {
        {"500", "3"}, {"500", "4"}, {"500", "5"}, {"1 000", "3"}, {"1 000", "4"}, {"1 000", "5"}};
    EXPECT_EQ(VariedOfRuns(sweep), expected);
    // Run 5 has 4 runs before it. With 3 seeds for each ants value, 4 / 3 = 1 picks the second
    // ants value and the remainder 1 the second seed, 4.
    const TSweepRun fifth = sweep.Run(5);
    EXPECT_EQ(fifth.Number, 5);
    EXPECT_EQ(fifth.Seed, 4u);
    EXPECT_EQ(fifth.Texts, (TPanelTexts{"1 000", "0.2", "1"})) << "the others keep the defaults";
    const std::vector<TCommand> commands = sweep.CommandsOf(fifth);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].Line, 5) << "the scenario keeps the file's line numbers";
    EXPECT_EQ(commands[1].Line, 6);
}

TEST(SweepFile, ValuesAreTheTextsAsTypedAndWithoutVaryLinesThereIsOneRun) {
    // Quotes keep an empty value and a leading space as values of their own. The carriage returns,
    // before a newline and at the very end, must not become part of a value or a command.
    const TSweep sweep("vary randomness 0,3 1e-1 \"\" \" 0.2\"\nvary speed 2\r\ntick 1\r");
    EXPECT_EQ(VariedOfRuns(sweep), (std::vector<std::vector<std::string>>{
                                       {"0,3", "2"}, {"1e-1", "2"}, {"", "2"}, {" 0.2", "2"}}));
    EXPECT_EQ(sweep.Run(2).Texts, (TPanelTexts{"2000", "1e-1", "2"}));
    const TSweep zeros("vary seed 007 4294967295\n");
    EXPECT_EQ(zeros.Run(1).Seed, 7u) << "read as --seed reads it";
    // The seed is parsed to 7, but Varied keeps the zeros as typed.
    EXPECT_EQ(zeros.Run(1).Varied, std::vector<std::string>{"007"});
    EXPECT_EQ(zeros.Run(2).Seed, 4294967295u);
    const TSweep plain("tick 5\n");
    EXPECT_EQ(plain.RunCount(), 1);
    EXPECT_TRUE(plain.Axes().empty());
    EXPECT_EQ(plain.Run(1).Seed, 0u);
    EXPECT_EQ(plain.Run(1).Texts, TPanelTexts{});
}

TEST(SweepFile, PathsTakeTheRunsNumberAndValues) {
    // In run 3 the seed varies fastest, so 2 runs before it give the second randomness, 0.4, and
    // the first seed, 7. Ants and speed are not varied and show their defaults; an unknown name
    // and an unclosed brace stay as written.
    const TSweep sweep("vary randomness 0.1 0.4\nvary seed 7 8\n"
                       "dump out/{run}-{seed}-{ants}-{randomness}-{speed}-{other}-{run\n"
                       "load base.txt\n");
    const std::vector<TCommand> commands = sweep.CommandsOf(sweep.Run(3));
    EXPECT_EQ(commands[0].Path, "out/3-7-2000-0.4-1-{other}-{run");
    EXPECT_EQ(commands[1].Path, "base.txt");
    // Only the dump path counts; load reads its file.
    EXPECT_EQ(sweep.WrittenPathCount(), 1u);
}

TEST(SweepFile, TwoRunsWritingOneFileAreAnErrorOfTheFile) {
    // The runs are (0.1, 1), (0.1, 2), (0.4, 1) and (0.4, 2). A path with only the seed first
    // repeats in run 3, and one with only the randomness in run 2.
    const std::string vary = "vary randomness 0.1 0.4\nvary seed 1 2\n";
    EXPECT_EQ(Refusal(vary + "tick 5\ndump d-{seed}.txt\n"),
              "line 4: runs 1 and 3 would both write 'd-1.txt' (line 4); put {run} or the "
              "varied names into the path");
    EXPECT_EQ(Refusal(vary + "save a-{randomness}-{seed}\nfilm f.gif every 1 frames 1\n"),
              "line 4: runs 1 and 2 would both write 'f.gif' (line 4); put {run} or the varied "
              "names into the path");
    EXPECT_EQ(Refusal(vary + "stats s-{randomness}.csv every 5\n"),
              "line 3: runs 1 and 2 would both write 's-0.1.csv' (line 3); put {run} or the "
              "varied names into the path");
    EXPECT_EQ(Refusal(vary + "snapshot s-{run}.png\nmask m-{randomness}{seed}.pbm\n"
                             "frames f-{seed}-{randomness} every 2 frames 3\nload x.txt\n"
                             "dump same.txt\ndump same.txt\n"),
              "line 7: runs 1 and 2 would both write 'same.txt' (line 7); put {run} or the "
              "varied names into the path")
        << "one run may write a file twice";
    EXPECT_EQ(Refusal(vary + "dump {run}-{seed}.txt\nload same.txt\nload same.txt\n"), "accepted")
        << "the runs may read one file";
}

TEST(SweepFile, MalformedLinesNameTheirLine) {
    struct TCase {
        const char* Text;
        const char* Message;
    };
    // The last entry is valid: a tab separates words as a space does, and a quoted empty string
    // counts as a value, unlike the bare "vary seed".
    const TCase cases[] = {
        {"vary colour red", "line 1: unknown vary name 'colour' (ants, randomness, speed or seed)"},
        {"vary", "line 1: missing name, expected: vary NAME VALUE..."},
        {"vary seed", "line 1: vary seed has no values"},
        {"vary ants 1\n# c\nvary ants 2", "line 3: ants is varied twice (first at line 1)"},
        {"vary seed 1\ntick 3\nvary ants 5",
         "line 3: a vary line after the first command (line 2); the vary lines come first"},
        {"vary seed 1 -1", "line 1: a seed is a whole number from 0 to 4294967295, not '-1'"},
        {"vary seed 4294967296",
         "line 1: a seed is a whole number from 0 to 4294967295, not '4294967296'"},
        {"vary seed 0x10", "line 1: a seed is a whole number from 0 to 4294967295, not '0x10'"},
        {"vary ants \"1", "line 1: unterminated string"},
        {"vary seed 1\ntik 3", "line 2: unknown command 'tik' (tick, press, apply, dump, "
                               "snapshot, ant, mask, save, load, film, frames or stats)"},
        {"vary ants\t\"\"", "accepted"},
    };
    for (const TCase& c : cases) {
        // Adds the input text to a failure, since all cases share one assertion.
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Refusal(c.Text), c.Message);
    }
}

TEST(SweepFile, AMillionRunsAreTheMost) {
    std::string thousand;
    for (int i = 0; i < 1000; ++i) {
        thousand += " " + std::to_string(i);
    }
    EXPECT_EQ(TSweep("vary seed" + thousand + "\nvary ants" + thousand + "\n").RunCount(),
              MaxSweepRuns);
    EXPECT_EQ(Refusal("vary seed" + thousand + "\nvary ants" + thousand + " 1000\n"),
              "line 2: the sweep has more than 1000000 runs");
}

} // namespace
