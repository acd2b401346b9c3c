/*
 * Covers the way from a sweep to one table, in one process or spread over many. MergeSweepTables,
 * FormatSweepPlan and ShellQuoted are called directly on text. The SweepProgram tests instead
 * start the real program through a shell in a temporary folder and compare its exit code, standard
 * output and standard error to the byte. Their central rule is that the number of jobs, or a split
 * into single runs merged afterwards, leaves the table unchanged.
 */
#include "runner/sweep_merge.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runner/sweep_plan.h"
#include "support/file_text.h"
#include "support/program_run.h"
#include "support/refusal.h"
#include "support/shell_run.h"
#include "support/temp_dir.h"

namespace {

// Three columns; the messages below that count columns or name the column tick rest on this.
const std::string Header = "run,seed,tick\n";

/// The message of the TMergeError that merging throws, or "accepted".
std::string Refusal(const std::vector<TSweepTable>& tables) {
    return RefusalOf<TMergeError>([&tables] { MergeSweepTables(tables); });
}

TEST(SweepMerge, RowsComeInTheOrderOfTheirRunWhateverTheFiles) {
    // The first table holds its rows in falling order, and one field has a comma inside quotes,
    // which must not split it. A table of a header alone is accepted and adds no row.
    const std::vector<TSweepTable> tables = {{"b.csv", Header + "3,\"0,1\",9\n1,5,9\n"},
                                             {"a.csv", Header + "2,6,9\n"},
                                             {"empty.csv", Header}};
    const std::string merged = Header + "1,5,9\n2,6,9\n3,\"0,1\",9\n";
    EXPECT_EQ(MergeSweepTables(tables), merged);
}

// A table whose lines end in a carriage return and a line feed (one edited on another system)
// is read as the same table.
TEST(SweepMerge, LinesEndedByACarriageReturnAreRead) {
    // The table with carriage returns comes first, so its header is the one the next table is
    // compared with. The merged text has plain line feeds throughout.
    const std::vector<TSweepTable> tables = {{"crlf.csv", "run,seed,tick\r\n2,\"0,1\",9\r\n"},
                                             {"a.csv", Header + "1,6,9\n"}};
    EXPECT_EQ(MergeSweepTables(tables), Header + "1,6,9\n2,\"0,1\",9\n");
    // A fraction and a list of ID:COUNT pairs are valid in these two columns and pass through
    // unchanged.
    EXPECT_EQ(MergeSweepTables({{"x.csv", "run,food_left,source_bites\n1,2.5,3:4;17:1\n"}}),
              "run,food_left,source_bites\n1,2.5,3:4;17:1\n");
}

TEST(SweepMerge, TablesThatDoNotFitAreRefusedByName) {
    struct TCase {
        std::vector<TSweepTable> Tables;
        const char* Message;
    };
    const TCase cases[] = {
        {{}, "no table to merge"},
        {{{"a.csv", ""}}, "a.csv: not a sweep table (no header line starting with \"run,\")"},
        {{{"a.csv", "tick,bites\n1,2\n"}},
         "a.csv: not a sweep table (no header line starting with \"run,\")"},
        {{{"a.csv", Header + "1,5,9\n"}, {"b.csv", "run,ants,tick\n2,5,9\n"}},
         "b.csv: its header differs from that of a.csv"},
        {{{"a.csv", Header + "1,5,9\n"}, {"b.csv", Header + "2,5,9\n1,6,9\n"}},
         "run 1 is in a.csv (line 2) and in b.csv (line 3)"},
        {{{"a.csv", Header + "1,5,9\n3,5,9\n"}}, "run 2 is missing"},
        {{{"a.csv", Header + "2,5,9\n"}}, "run 1 is missing"},
        {{{"a.csv", Header + "1,5,9"}}, "a.csv: line 2 is not ended by a line feed"},
        {{{"a.csv", Header + "x,5,9\n"}}, "a.csv: line 2 has no run number"},
        {{{"a.csv", Header + "01,5,9\n"}}, "a.csv: line 2 has no run number"},
        {{{"a.csv", Header + "0,5,9\n"}}, "a.csv: line 2 has no run number"},
        {{{"a.csv", Header + "\n"}}, "a.csv: line 2 has no run number"},
        {{{"a.csv", Header + "1,5,9,9\n"}}, "a.csv: line 2 has 4 columns; the header has 3"},
        {{{"a.csv", Header + "1,5\n"}}, "a.csv: line 2 has 2 columns; the header has 3"},
        {{{"a.csv", Header + "1,5,abc\n"}},
         "a.csv: line 2 has 'abc' in its column tick, which holds a whole number"},
        {{{"a.csv", Header + "1,\"5,9\n"}},
         "a.csv: line 2 has a quote that is not closed, or text after a closing quote"},
        {{{"a.csv", Header + "1,\"5\"x,9\n"}},
         "a.csv: line 2 has a quote that is not closed, or text after a closing quote"},
        {{{"a.csv", "run,food_left,source_bites\n1,x,\n"}},
         "a.csv: line 2 has 'x' in its column food_left, which holds a number"},
        {{{"a.csv", "run,food_left,source_bites\n1,2.5,3:4;\n"}},
         "a.csv: line 2 has '3:4;' in its column source_bites, which holds a list of ID:COUNT"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(Refusal(c.Tables), c.Message);
    }
}

TEST(SweepPlan, OneQuotedCommandLinePerRun) {
    // A single quote cannot stand inside single quotes, so the quoted text is closed, an escaped
    // quote is added and the quoting is opened again.
    EXPECT_EQ(FormatSweepPlan("./wuselgarten-headless", "my sweep's.txt", 2),
              "./wuselgarten-headless --sweep 'my sweep'\\''s.txt' --run 1 --out row-1.csv\n"
              "./wuselgarten-headless --sweep 'my sweep'\\''s.txt' --run 2 --out row-2.csv\n");
    // A sweep file whose name starts with a dash goes behind "--", so that it is read as a file
    // and not as an option. --sweep then stands alone.
    EXPECT_EQ(FormatSweepPlan("/opt/w h/runner", "-odd.txt", 1),
              "'/opt/w h/runner' --sweep --run 1 --out row-1.csv -- -odd.txt\n");
    struct TCase {
        const char* Text;
        const char* Quoted;
    };
    // Text stays bare only if the shell would leave it as it is. The empty text needs its quotes,
    // or the argument would vanish from the command line; $, * and a leading ~ would be expanded.
    const TCase cases[] = {
        {"/usr/bin/a-b_c.d+e=f:g,h@i%j", "/usr/bin/a-b_c.d+e=f:g,h@i%j"},
        {"", "''"},
        {"a b", "'a b'"},
        {"$HOME", "'$HOME'"},
        {"*.txt", "'*.txt'"},
        {"it's", "'it'\\''s'"},
        {"~/x", "'~/x'"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ShellQuoted(c.Text), c.Quoted) << c.Text;
    }
}

// Two values of randomness times three seeds make six runs; the line counts and the run numbers in
// the tests below depend on it.
const std::string Sweep = "vary randomness 0.1 0.4\nvary seed 0 1 2\n"
                          "press 300 230 food\npress 200 230 nest\ntick 150\n";

TEST(SweepProgram, TheTableIsTheSameAtAnyNumberOfJobs) {
    const TTempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the program reads it.
    std::ofstream(dir / "sweep.txt") << Sweep;
    const TProgramRun one = RunShell(dir, "\"$RUNNER\" --sweep sweep.txt --jobs 1");
    // Also tries the other spellings: --jobs=4 with an equals sign, no --sweep, and the sweep file
    // last.
    const TProgramRun four = RunShell(dir, "\"$RUNNER\" --jobs=4 --out t.csv sweep.txt");
    EXPECT_EQ(one.ExitCode, 0) << one.Stderr;
    EXPECT_EQ(four.ExitCode, 0) << four.Stderr;
    EXPECT_EQ(one.Stderr, "") << "no progress line where standard error is no terminal";
    EXPECT_EQ(four.Stdout, "");
    EXPECT_EQ(ReadWholeFile(dir / "t.csv"), one.Stdout);
    // The header and six rows.
    EXPECT_EQ(std::count(one.Stdout.begin(), one.Stdout.end(), '\n'), 7);
    EXPECT_TRUE(one.Stdout.starts_with("run,vary_randomness,vary_seed,tick,")) << one.Stdout;
}

TEST(SweepProgram, ThePlanRunApartAndMergedGivesTheSameBytes) {
    // The shell's "command -v" fails if the program is not found, and the test is then skipped
    // instead of failing.
    if (std::system("command -v parallel >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "GNU parallel is not installed";
    }
    const TTempDir dir;
    std::ofstream(dir / "sweep.txt") << Sweep;
    // The reference: the whole sweep in one process, to which the merged table is compared below.
    const TProgramRun whole = RunShell(dir, "\"$RUNNER\" --sweep sweep.txt");
    ASSERT_EQ(whole.ExitCode, 0) << whole.Stderr;
    const TProgramRun plan = RunShell(dir, "\"$RUNNER\" --sweep sweep.txt --plan");
    ASSERT_EQ(plan.ExitCode, 0) << plan.Stderr;
    // The plan has no header, so it has one line less than the table.
    EXPECT_EQ(std::count(plan.Stdout.begin(), plan.Stdout.end(), '\n'), 6);
    EXPECT_NE(plan.Stdout.find(" --sweep sweep.txt --run 6 --out row-6.csv\n"), std::string::npos)
        << plan.Stdout;
    // parallel keeps its own files in a folder of the test's, not in the user's home.
    const TTempDir parallelHome;
    // Each line of the plan is a command that parallel runs, three at a time. The first failure
    // stops the rest and gives parallel a nonzero status, which is also the status of the pipeline
    // because parallel is its last command.
    const TProgramRun spread =
        RunShell(dir, "\"$RUNNER\" --sweep sweep.txt --plan | PARALLEL_HOME=" +
                          ShellQuoted(parallelHome.Path().string()) +
                          " parallel --will-cite --halt now,fail=1 -j 3");
    ASSERT_EQ(spread.ExitCode, 0) << spread.Stderr;
    // The shell expands row-*.csv. The output's name does not match that pattern, so the merge
    // does not take it as an input.
    const TProgramRun merged = RunShell(dir, "\"$RUNNER\" --merge --out merged.csv row-*.csv");
    ASSERT_EQ(merged.ExitCode, 0) << merged.Stderr;
    EXPECT_EQ(ReadWholeFile(dir / "merged.csv"), whole.Stdout);
    // The file of one run has the header too, so that of run 1 must equal the beginning of the
    // whole table.
    const std::string firstRow = ReadWholeFile(dir / "row-1.csv");
    EXPECT_EQ(firstRow, whole.Stdout.substr(0, firstRow.size())) << "a table of its own";

    // Runs 1 to 3, 5 and 6 remain. The gap must be reported by its number, and nothing of the
    // incomplete table may reach standard output.
    std::filesystem::remove(dir / "row-4.csv");
    const TProgramRun gap = RunShell(dir, "\"$RUNNER\" --merge row-*.csv");
    EXPECT_EQ(gap.ExitCode, 1);
    EXPECT_EQ(gap.Stderr, "wuselgarten-headless: run 4 is missing\n");
    EXPECT_EQ(gap.Stdout, "");
}

TEST(SweepProgram, AFailedRunIsNamedAndTheOthersKeepTheirRows) {
    const TTempDir dir;
    // Only the folder for seed 1 exists, so the dumps of run 1 (seed 0) and run 3 (seed 2) cannot
    // be written.
    std::filesystem::create_directory(dir / "d1");
    std::ofstream(dir / "sweep.txt") << "vary seed 0 1 2\ntick 3\ndump d{seed}/state.txt\n";
    const TProgramRun run = RunShell(dir, "\"$RUNNER\" --sweep sweep.txt --jobs 2");
    EXPECT_EQ(run.ExitCode, 1);
    // The failures are listed by run number although two jobs work at once, and the summary
    // follows them.
    EXPECT_EQ(run.Stderr,
              "wuselgarten-headless: run 1 (seed 0): cannot write the dump file \"d0/state.txt\": "
              "No such file or directory\n"
              "wuselgarten-headless: run 3 (seed 2): cannot write the dump file \"d2/state.txt\": "
              "No such file or directory\n"
              "wuselgarten-headless: 2 of 3 runs failed; the table holds the rows of the others\n");
    EXPECT_TRUE(run.Stdout.starts_with("run,vary_seed,tick,")) << run.Stdout;
    // Run 2 with seed 1 at tick 3: the row keeps its number even though run 1 has none.
    EXPECT_NE(run.Stdout.find("\n2,1,3,"), std::string::npos) << run.Stdout;
    // The header and the one row that is left.
    EXPECT_EQ(std::count(run.Stdout.begin(), run.Stdout.end(), '\n'), 2);
}

TEST(SweepProgram, UsageAndSweepErrorsAreOneLine) {
    const TTempDir dir;
    // Two runs here. bad.txt has its vary line after a command, and one.txt has no vary line,
    // which makes it a sweep of one run.
    std::ofstream(dir / "sweep.txt") << "vary seed 0 1\ntick 1\n";
    std::ofstream(dir / "bad.txt") << "tick 1\nvary seed 0 1\n";
    std::ofstream(dir / "one.txt") << "tick 1\n";
    struct TCase {
        const char* Arguments;
        int ExitCode;
        const char* Stderr;
    };
    // Exit code 2 stands for wrong arguments or a wrong sweep file, 1 for a file that cannot be
    // read. "--run 3" is within the option's own range and is refused only once the sweep is known
    // to have fewer runs. "--jobs 3" alone already asks for a sweep, so the message is about the
    // sweep file it lacks.
    const TCase cases[] = {
        {"--sweep sweep.txt --run 3", 2,
         "wuselgarten-headless: --run 3: the sweep has only 2 runs\n"},
        {"--sweep one.txt --run 3", 2, "wuselgarten-headless: --run 3: the sweep has only 1 run\n"},
        {"--run 0 sweep.txt", 2,
         "wuselgarten-headless: --run takes a whole number from 1 to 1000000, not '0' (see "
         "--help)\n"},
        {"--sweep sweep.txt --jobs 0", 2,
         "wuselgarten-headless: --jobs takes a whole number from 1 to 1024, not '0' (see "
         "--help)\n"},
        {"--sweep sweep.txt --seed 4", 2,
         "wuselgarten-headless: --seed does not go with a sweep or --merge (vary seed in the "
         "sweep file) (see --help)\n"},
        {"--out x --stats sweep.txt", 2,
         "wuselgarten-headless: --stats does not go with a sweep or --merge (see --help)\n"},
        {"--sweep sweep.txt --every-frame", 2,
         "wuselgarten-headless: --every-frame does not go with a sweep or --merge (see --help)\n"},
        {"--sweep sweep.txt --plan --run 1", 2,
         "wuselgarten-headless: --plan does not go with --run, --jobs or --out (see --help)\n"},
        {"--sweep sweep.txt --run 1 --jobs 2", 2,
         "wuselgarten-headless: --run does not go with --jobs (see --help)\n"},
        {"--merge --jobs 2 x.csv", 2,
         "wuselgarten-headless: --merge does not go with --sweep, --plan, --run or --jobs (see "
         "--help)\n"},
        {"--sweep sweep.txt sweep.txt", 2,
         "wuselgarten-headless: more than one sweep file given (see --help)\n"},
        {"--jobs 3", 2, "wuselgarten-headless: no sweep file given (see --help)\n"},
        {"--plan -", 2,
         "wuselgarten-headless: --plan needs a sweep file, not standard input (see --help)\n"},
        {"--merge", 2, "wuselgarten-headless: no table to merge (see --help)\n"},
        {"--sweep bad.txt", 2,
         "wuselgarten-headless: bad.txt: line 2: a vary line after the first command (line 1); "
         "the vary lines come first\n"},
        {"--sweep missing.txt", 1,
         "wuselgarten-headless: cannot read missing.txt: No such file or directory\n"},
        {"--merge missing.csv", 1,
         "wuselgarten-headless: cannot read missing.csv: No such file or directory\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const TProgramRun run = RunShell(dir, std::string("\"$RUNNER\" ") + c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_EQ(run.Stderr, c.Stderr);
        // Nothing may reach standard output, where a reader would expect a table.
        EXPECT_EQ(run.Stdout, "");
    }
}

} // namespace
