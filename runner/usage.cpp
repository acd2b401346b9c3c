#include "runner/usage.h"

#include <charconv>

#include "runner/scenario.h"
#include "runner/sweep_file.h"

namespace {

constexpr TOptionSyntax Options[] = {
    {"--seed", "S",
     "start the random generator at S, a whole number from 0 to 4294967295, instead of at 0 as "
     "the window does"},
    {"--stats", "", "after the run, print the figures of the last tick command"},
    {"--sweep", "FILE",
     "run every combination of the vary lines in the sweep FILE and write one CSV row per run "
     "(see \"Sweeps\" below); no SCENARIO is given"},
    {"--jobs", "J",
     "with --sweep: run J runs at once, each on a thread of its own (1 to 1024; default: one "
     "per core)"},
    {"--out", "FILE",
     "with --sweep, --run or --merge: write the table to FILE instead of standard output"},
    {"--plan", "",
     "with --sweep: print the command line of each run, \"PROGRAM --sweep FILE --run K --out "
     "row-K.csv\", for running them apart (GNU parallel, a Slurm job array)"},
    {"--run", "K",
     "with --sweep: run only the run numbered K (from 1) and write its table of one row"},
    {"--merge", "",
     "join the tables given as operands (of --run) into the table --sweep writes, in the order "
     "of their run column; with --sweep FILE, every run of that sweep must be there"},
    {"--help", "", "print this help and exit"},
    {"--version", "", "print the version and exit"},
};

/// The value of --seed: decimal digits alone, at most 4294967295.
uint32_t ReadSeed(const std::string& text) {
    uint32_t seed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end) {
        throw TUsageError("--seed takes a whole number from 0 to 4294967295, not '" + text + "'");
    }
    return seed;
}

/// The value of Option: decimal digits alone, from 1 to Max.
int64_t ReadPositive(std::string_view option, const std::string& text, int64_t max) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end || value < 1 ||
        value > max) {
        throw TUsageError(std::string(option) + " takes a whole number from 1 to " +
                          std::to_string(max) + ", not '" + text + "'");
    }
    return value;
}

/// Throws "OPTION goes only with WHAT" when Option is given.
void RefuseUnless(const TCommandLine& line, bool allowed, std::string_view option,
                  std::string_view what) {
    if (!allowed && line.Has(option)) {
        throw TUsageError(std::string(option) + " goes only with " + std::string(what));
    }
}

/// The options of --sweep and --merge, checked against each other.
void ReadSweepArguments(const TCommandLine& line, THeadlessArguments& read) {
    const bool merge = line.Has("--merge");
    const bool sweep = line.Has("--sweep");
    const bool plan = line.Has("--plan");
    const bool run = line.Has("--run");
    RefuseUnless(line, !sweep && !merge, "--seed", "a scenario (a sweep varies its seed)");
    RefuseUnless(line, !sweep && !merge, "--stats", "a scenario");
    RefuseUnless(line, sweep && !merge, "--plan", "--sweep");
    RefuseUnless(line, sweep && !merge && !plan, "--run", "--sweep, without --plan");
    RefuseUnless(line, sweep && !merge && !plan && !run, "--jobs",
                 "--sweep, without --plan or --run");
    RefuseUnless(line, (sweep || merge) && !plan, "--out", "--sweep, --run or --merge");
    read.SweepPath = line.Value("--sweep").value_or("");
    read.OutPath = line.Value("--out").value_or("");
    if (merge) {
        read.Mode = THeadlessMode::Merge;
        read.TablePaths = line.Operands();
        if (read.TablePaths.empty()) {
            throw TUsageError("no table to merge");
        }
        return;
    }
    if (!line.Operands().empty()) {
        throw TUsageError("a sweep takes no scenario: its file holds the scenario");
    }
    read.Mode = plan ? THeadlessMode::Plan : run ? THeadlessMode::SweepRun : THeadlessMode::Sweep;
    if (const std::optional<std::string> jobs = line.Value("--jobs")) {
        read.Jobs = static_cast<int>(ReadPositive("--jobs", *jobs, 1024));
    }
    if (const std::optional<std::string> number = line.Value("--run")) {
        read.RunNumber = ReadPositive("--run", *number, MaxSweepRuns);
    }
}

std::string FormatCommands() {
    std::vector<THelpRow> rows;
    for (const TCommandSyntax& command : ScenarioCommands()) {
        rows.push_back({std::string(command.Usage), command.Help});
    }
    return FormatHelpRows(rows);
}

} // namespace

std::span<const TOptionSyntax> HeadlessOptions() {
    return Options;
}

THeadlessArguments ReadHeadlessArguments(const std::vector<std::string>& arguments) {
    const TCommandLine line(Options, arguments);
    THeadlessArguments read;
    read.Stats = line.Has("--stats");
    if (const std::optional<std::string> seed = line.Value("--seed")) {
        read.Seed = ReadSeed(*seed);
    }
    read.Help = line.Has("--help");
    read.Version = line.Has("--version");
    if (read.Help || read.Version) {
        return read;
    }
    if (line.Has("--sweep") || line.Has("--merge")) {
        ReadSweepArguments(line, read);
        return read;
    }
    RefuseUnless(line, false, "--jobs", "--sweep");
    RefuseUnless(line, false, "--out", "--sweep, --run or --merge");
    RefuseUnless(line, false, "--plan", "--sweep");
    RefuseUnless(line, false, "--run", "--sweep");
    if (line.Operands().size() != 1) {
        throw TUsageError(line.Operands().empty() ? "no scenario given"
                                                  : "more than one scenario given");
    }
    read.ScenarioPath = line.Operands().front();
    return read;
}

std::string HeadlessHelp() {
    return "Usage: wuselgarten-headless [OPTION]... SCENARIO\n"
           "  or:  wuselgarten-headless --sweep SWEEP [--jobs J] [--out FILE]\n"
           "  or:  wuselgarten-headless --sweep SWEEP --plan\n"
           "  or:  wuselgarten-headless --sweep SWEEP --run K [--out FILE]\n"
           "  or:  wuselgarten-headless --merge [--sweep SWEEP] [--out FILE] TABLE...\n"
           "Run the Wuselgarten ant colony without a window, driven by a scenario file.\n"
           "\n"
           "The colony starts exactly as the window's first show starts it, then the\n"
           "scenario's commands run in order. SCENARIO \"-\" reads the scenario from standard\n"
           "input. The whole scenario is read before anything runs.\n"
           "\n"
           "Options:\n" +
           FormatOptions(Options) +
           "\n"
           "Scenario commands:\n" +
           FormatCommands() +
           "\n"
           "One command per line; \"#\" starts a comment line, blank lines are ignored, and\n"
           "a token may be a string in double quotes with the escapes \\\" and \\\\.\n"
           "\n"
           "Saved states and films:\n"
           "  A garden loaded from a save goes on exactly as the saved one would have, even\n"
           "  in another process. film and frames are tick commands: they run their K * N\n"
           "  ticks themselves, and the command after them sees the state after the last.\n"
           "\n"
           "Sweeps:\n"
           "  A sweep file is a scenario whose first lines may be \"vary NAME VALUE...\",\n"
           "  NAME one of ants, randomness, speed (the panel's texts, read as typed there)\n"
           "  and seed. Every combination of the values is one run, numbered from 1; the\n"
           "  first vary line varies slowest, the last fastest. A run starts the colony\n"
           "  with its seed (0 unless varied), applies the three texts (\"2000\" \"0.2\" \"1\"\n"
           "  unless varied), then runs the scenario. Its row holds run, the varied values\n"
           "  and the statistics at its end (tick, bites, deliveries, ...). The rows come\n"
           "  in run order. In file names, {run}, {seed}, {ants}, {randomness} and {speed}\n"
           "  stand for the run's number and values; two runs writing the same file are\n"
           "  an error of the sweep file. A failed run is named on standard error; the\n"
           "  other runs go on and their rows are written.\n"
           "\n"
           "Exit status:\n"
           "  0  the scenario or every run of the sweep ran\n"
           "  1  the start-up failed, a file could not be read or written, a saved state was\n"
           "     refused (its path is named, and the line for a fault of its text), a run\n"
           "     of a sweep failed, or the tables to merge do not fit together\n"
           "  2  a usage error, or a malformed scenario or sweep line (\"line N: message\")\n";
}

std::string HeadlessVersion() {
    return "wuselgarten-headless " WUSEL_VERSION "\n";
}
