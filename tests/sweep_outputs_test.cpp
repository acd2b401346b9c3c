/*
 * Starts the program in a fresh temporary folder with command lines whose files collide or cannot
 * be written, then checks both the message and what is left in the folder. Collisions between
 * outputs and inputs, or between two runs, must be found before anything runs, so the folder has
 * to stay untouched. A table file that cannot be created also stops the sweep before its first
 * run. One that fails while being written sends the table to standard output instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/shell_run.h"
#include "support/temp_dir.h"

// The files of a sweep's and a merge's command line: no output replaces an input or another
// output, and no row is lost to a table file that cannot be written.

namespace {

const std::string Row1 = "run,seed,tick\n1,0,1\n";
const std::string Row2 = "run,seed,tick\n2,1,1\n";

} // namespace

TEST(SweepOutputs, AnOutputThatIsAnInputOrAnotherOutputIsRefusedBeforeAnyRun) {
    struct TCase {
        std::string Sweep; ///< the sweep file "s.txt"
        std::string Arguments;
        std::string Message;
    };
    // The same file is reached by its plain name, through "sub/.." and through a symbolic link.
    // The names that runs write are checked after their values are filled in: an empty value for
    // ants turns "s{ants}.txt" into "s.txt". In the last case run 1 saves c1.wusel and run 2, with
    // seed 1, loads it, so the result of run 2 would depend on which of them came first.
    const std::vector<TCase> cases = {
        {"tick 1\n", "--sweep --out s.txt s.txt",
         "the table's file (--out) 's.txt' is also the sweep file 's.txt'"},
        {"tick 1\n", "--sweep --out ./sub/../s.txt s.txt",
         "the table's file (--out) './sub/../s.txt' is also the sweep file 's.txt'"},
        {"tick 1\n", "--sweep --out link.txt s.txt",
         "the table's file (--out) 'link.txt' is also the sweep file 's.txt'"},
        {"tick 1\n", "--merge --out row-1.csv row-1.csv row-2.csv",
         "the table's file (--out) 'row-1.csv' is also a table to merge 'row-1.csv'"},
        {"vary seed 0 1\ntick 1\ndump res{run}.csv\n", "--sweep --out res1.csv s.txt",
         "the file 'res1.csv' that run 1 writes (line 3) is also the table's file (--out) "
         "'res1.csv'"},
        {"vary ants \"\" 100\ndump s{ants}.txt\n", "--sweep s.txt",
         "the file 's.txt' that run 1 writes (line 2) is also the sweep file 's.txt'"},
        {"vary seed 0 1\nload row-1.csv\n", "--sweep --out row-1.csv s.txt",
         "the table's file (--out) 'row-1.csv' is also the file 'row-1.csv' that run 1 loads "
         "(line 2)"},
        {"vary seed 0 1\nload c{seed}.wusel\nsave c{run}.wusel\n", "--sweep s.txt",
         "the file 'c1.wusel' that run 1 writes (line 3) is also the file 'c1.wusel' that run 2 "
         "loads (line 2)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const TTempDir dir;
        WriteWholeFile(dir / "s.txt", c.Sweep);
        WriteWholeFile(dir / "row-1.csv", Row1);
        WriteWholeFile(dir / "row-2.csv", Row2);
        // Content that no run writes, so that an overwritten file would show.
        WriteWholeFile(dir / "res1.csv", "mine");
        // A relative target is resolved from the link's own folder, so the link leads to the s.txt
        // beside it.
        std::filesystem::create_symlink("s.txt", dir / "link.txt");
        // The path "./sub/../s.txt" can be opened only if this folder exists.
        std::filesystem::create_directory(dir / "sub");
        const TProgramRun run = RunShell(dir, "\"$RUNNER\" " + c.Arguments);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Stderr, "wuselgarten-headless: " + c.Message + "; nothing has run\n");
        EXPECT_EQ(ReadWholeFile(dir / "s.txt"), c.Sweep);
        EXPECT_EQ(ReadWholeFile(dir / "row-1.csv"), Row1);
        EXPECT_EQ(ReadWholeFile(dir / "res1.csv"), "mine");
        // The names are those of the setup: no dump, save or table was added and none was removed.
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link.txt", "res1.csv", "row-1.csv",
                                                         "row-2.csv", "s.txt", "sub"}));
    }
}

// Two spellings of one file are one file: the check between runs compares resolved paths.
TEST(SweepOutputs, RunsWritingOneFileUnderTwoSpellingsAreAnErrorOfTheSweep) {
    // Seeds 0 and 1 give "c/0/../same.txt" and "c/1/../same.txt", both c/same.txt although neither
    // subfolder exists. The values 100 and ./100 differ as text, yet both lead to c/100.txt.
    const std::vector<std::string> sweeps = {
        "vary seed 0 1\ntick 1\ndump c/{seed}/../same.txt\n",
        "vary ants 100 \"./100\"\ntick 1\ndump c/{ants}.txt\n",
    };
    for (const std::string& sweep : sweeps) {
        SCOPED_TRACE(sweep);
        const TTempDir dir;
        std::filesystem::create_directory(dir / "c");
        WriteWholeFile(dir / "s.txt", sweep);
        const TProgramRun run = RunShell(dir, "\"$RUNNER\" --sweep s.txt");
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_NE(run.Stderr.find("s.txt: line 3: runs 1 and 2 would both write"),
                  std::string::npos)
            << run.Stderr;
        EXPECT_TRUE(std::filesystem::is_empty(dir / "c"));
    }
}

TEST(SweepOutputs, ATableFileThatCannotBeMadeIsRefusedBeforeTheFirstRun) {
    const TTempDir dir;
    WriteWholeFile(dir / "s.txt", "vary seed 0 1\ntick 1\ndump d{seed}.txt\n");
    // A whole sweep and a single run of it must both check the table's file first.
    for (const std::string mode : {"--sweep", "--sweep --run 1"}) {
        SCOPED_TRACE(mode);
        const TProgramRun run = RunShell(dir, "\"$RUNNER\" " + mode + " --out nodir/x.csv s.txt");
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Stderr, "wuselgarten-headless: cannot write the CSV file \"nodir/x.csv\": No "
                              "such file or directory\n");
        // Run 1 would have written this dump, so its absence shows that the run did not start.
        EXPECT_FALSE(std::filesystem::exists(dir / "d0.txt"));
    }
}

// Twenty rows are more than a file of 1 kB holds, as on a full disk: the table still reaches
// standard output, after the warning.
TEST(SweepOutputs, ATableFileThatFailsAtTheEndGoesToStandardOutput) {
    const TTempDir dir;
    std::string seeds;
    for (int seed = 0; seed < 20; ++seed) {
        seeds += " " + std::to_string(seed);
    }
    WriteWholeFile(dir / "s.txt", "vary seed" + seeds + "\ntick 0\n");
    // With the signal XFSZ ignored, a write past the limit fails with an error instead of ending
    // the program. The limit holds only inside the parentheses, and the pipe to cat keeps it from
    // cutting off standard output. A pipeline returns the status of cat, so the program's own
    // status is saved in a file.
    const TProgramRun run =
        RunShell(dir, "(trap '' XFSZ; ulimit -f 1; \"$RUNNER\" --sweep --out x.csv s.txt; echo $? "
                      ">status.txt) | cat");
    EXPECT_EQ(ReadWholeFile(dir / "status.txt"), "1\n");
    EXPECT_EQ(run.Stderr, "wuselgarten-headless: cannot write the CSV file \"x.csv\": File too "
                          "large; the table follows on standard output\n");
    // The same sweep without a limit or a table file gives the text to expect.
    const TProgramRun whole = RunShell(dir, "\"$RUNNER\" --sweep s.txt");
    EXPECT_EQ(run.Stdout, whole.Stdout);
    // The part written before the failure must not stay behind, where it could pass for a complete
    // table.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.csv"));
}
