/*
 * Checks the rows and header of a sweep against runs made without one. SingleRunRow plays a
 * scenario in a garden of its own and reads the last statistics row from a file; RunSweepRow,
 * called through RunJobs, must give the same text behind the run number and the varied values.
 * Further tests cover the column names, the files a run writes, failures that stay with their run,
 * and the quoting of CSV fields.
 */
#include "runner/sweep_run.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/stats_table.h"
#include "runner/runner.h"
#include "runner/sweep_jobs.h"
#include "support/temp_dir.h"

namespace {

/// A colony with food and a nest, so that its figures are not trivial.
const std::string Body = "press 300 230 food\npress 200 230 nest\ntick 300\n";
// Kept as text, because a row repeats a varied value as the sweep file spells it. These values and
// the seeds must match the vary lines of the test that compares the rows.
const std::string Randomness[] = {"0.1", "0.4"};
const uint32_t Seeds[] = {0, 1};

/// The last line of a single run: --seed Seed, then its apply and the body, with a statistics
/// series whose only row is its end.
std::string SingleRunRow(uint32_t seed, const std::string& randomness) {
    const TTempDir dir;
    TGarden garden;
    garden.Start(TWorldStart{.Seed = seed});
    RunCommands(garden, ParseScenario("apply \"2000\" \"" + randomness + "\" \"1\"\nstats " +
                                      dir / "end.csv" + " every 300\n" + Body));
    std::ifstream file(dir / "end.csv");
    std::string header;
    std::string row;
    // The header is read only to get past it. getline drops the line feed of the row, so it is put
    // back on return.
    std::getline(file, header);
    std::getline(file, row);
    return row + "\n";
}

// The varied ants and the census's ants are two columns of two names, as is every column.
TEST(SweepRun, NoTwoColumnsShareAName) {
    const TSweep sweep("vary ants 100 200\nvary speed 1 2\nvary randomness 0.1\nvary seed 0\n" +
                       Body);
    const std::string header = SweepHeader(sweep);
    EXPECT_TRUE(header.starts_with("run,vary_ants,vary_speed,vary_randomness,vary_seed,tick,"))
        << header;
    std::set<std::string> names;
    // The header's line feed is cut off, or it would become part of the last name.
    std::stringstream columns(header.substr(0, header.size() - 1));
    for (std::string name; std::getline(columns, name, ',');) {
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

TEST(SweepRun, EveryRowIsTheSingleRunAtAnyNumberOfThreads) {
    const TSweep sweep("vary randomness 0.1 0.4\nvary seed 0 1\n" + Body);
    EXPECT_EQ(SweepHeader(sweep), "run,vary_randomness,vary_seed," + StatsHeader());
    std::vector<std::string> expected;
    for (const std::string& randomness : Randomness) {
        for (const uint32_t seed : Seeds) {
            // The last vary line changes fastest, so the seed is the inner loop: run 2 has
            // randomness 0.1 and seed 1, run 3 has 0.4 and seed 0. The size before the row is
            // added, plus 1, is the run's number.
            expected.push_back(std::to_string(expected.size() + 1) + "," + randomness + "," +
                               std::to_string(seed) + "," + SingleRunRow(seed, randomness));
        }
    }
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        // All threads share the one constant sweep; each call gets its own values from the number
        // alone.
        const std::vector<TJobOutcome> outcomes = RunJobs(
            sweep.RunCount(), threads, [&](int64_t number) { return RunSweepRow(sweep, number); });
        std::vector<std::string> rows;
        for (const TJobOutcome& outcome : outcomes) {
            EXPECT_EQ(outcome.Error, "");
            rows.push_back(outcome.Text);
        }
        EXPECT_EQ(rows, expected);
    }
    // Each seed and each randomness gives a colony of its own.
    EXPECT_EQ(std::set<std::string>(expected.begin(), expected.end()).size(), expected.size());
    // The fields are the run, randomness, seed, tick, bites and deliveries, so the last two have
    // the indexes 4 and 5. Both must be above 0, or equal rows would prove little.
    std::istringstream first(expected[0]);
    std::vector<std::string> fields;
    for (std::string field; std::getline(first, field, ',');) {
        fields.push_back(field);
    }
    EXPECT_GT(std::stoll(fields[4]), 0) << "bites";
    EXPECT_GT(std::stoll(fields[5]), 0) << "deliveries";
}

TEST(SweepRun, ARunsFilesTakeItsNumberAndAFailureIsItsOwn) {
    const TTempDir dir;
    const TSweep sweep("vary seed 4 5\nvary ants 10 20\ntick 2\ndump " + dir / "{run}-{ants}.txt" +
                       "\nsnapshot " + dir / "s{seed}/{ants}.png" + "\n");
    // The folder s4 is left out, so the snapshots of runs 1 and 2, which have seed 4, fail while
    // those of runs 3 and 4 succeed.
    std::filesystem::create_directory(dir / "s5");
    const std::vector<TJobOutcome> outcomes =
        RunJobs(sweep.RunCount(), 3, [&](int64_t number) { return RunSweepRow(sweep, number); });
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_NE(outcomes[0].Error.find("s4/10.png"), std::string::npos) << outcomes[0].Error;
    EXPECT_NE(outcomes[1].Error.find("s4/20.png"), std::string::npos) << outcomes[1].Error;
    EXPECT_TRUE(outcomes[2].Text.starts_with("3,5,10,2,")) << outcomes[2].Text;
    EXPECT_TRUE(outcomes[3].Text.starts_with("4,5,20,2,")) << outcomes[3].Text;
    // All four dumps are there, because the dump comes before the snapshot that fails. The missing
    // folder s4 is not created.
    EXPECT_EQ(dir.Names(),
              (std::vector<std::string>{"1-10.txt", "2-20.txt", "3-10.txt", "4-20.txt", "s5"}));
    EXPECT_TRUE(std::filesystem::exists(dir / "s5/20.png"));
}

TEST(SweepRun, CsvFieldsAreQuotedOnlyWhereNeeded) {
    struct TCase {
        const char* Text;
        const char* Field;
    };
    // A comma, a quote, or a blank or tab at either end calls for quotes, and so does the empty
    // text. A quote inside is doubled; a blank between other characters needs nothing.
    const TCase cases[] = {
        {"0.2", "0.2"},
        {"1e-1", "1e-1"},
        {"", "\"\""},
        {"0,3", "\"0,3\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {" 0.2", "\" 0.2\""},
        {"0.2\t", "\"0.2\t\""},
        {"a b", "a b"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(CsvField(c.Text), c.Field) << c.Text;
    }
}

} // namespace
