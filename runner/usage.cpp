/*
 * Turns the command line into one THeadlessArguments and writes the help and version texts. One
 * option table serves both the parser and the help, so an option is described in one place.
 * Parsing first splits options from operands, then picks a branch: help or version, a sweep or
 * merge, or a single scenario. Conflicts and bad values throw TUsageError before any file is
 * opened here.
 */
#include "runner/usage.h"

#include <cstdint>

#include "app/scenario.h"
#include "runner/sweep_file.h"
#include "wusel_version.h"

namespace {

// The second text names the option's value in the help and is empty for an option that takes none.
// An option added here is accepted and listed, but has an effect only once the functions below
// read it; one that implies a sweep must also go into AsksForSweep.
constexpr TOptionSyntax Options[] = {
    {"--seed", "S",
     "start the random generator at S, a whole number from 0 to 4294967295, instead of at 0 as "
     "the window does"},
    {"--stats", "", "after the run, print the figures of the last tick command"},
    {"--every-frame", "",
     "compose the frame after every tick of the tick commands, as the window does, though "
     "nothing shows it (to measure it with --stats); without it only snapshot, film and frames "
     "compose the frames they write"},
    {"--sweep", "",
     "read SWEEP as a sweep file: run every combination of its vary lines and write one CSV "
     "row per run (see \"Sweeps\" below); --jobs, --out, --plan and --run imply it"},
    {"--jobs", "J", "run J runs of the sweep at once (1 to 1024; default: one per core)"},
    {"--out", "FILE", "write the sweep's or the merged table to FILE, not to standard output"},
    {"--plan", "",
     "print the command line of each run of the sweep, \"PROGRAM --sweep SWEEP --run K --out "
     "row-K.csv\", to run them apart (GNU parallel, a Slurm job array)"},
    {"--run", "K", "run only the run numbered K (from 1) and write its table of one row"},
    {"--merge", "",
     "join the TABLEs written by --run into the table of the whole sweep, in the order of their "
     "run column; every run from 1 to the last must be there once"},
    {"--help", "", "print this help and exit"},
    {"--version", "", "print the version and exit"},
};

/// The value of --seed: decimal digits alone, at most 4294967295.
uint32_t ReadSeed(const std::string& text) {
    const std::optional<uint64_t> seed = ReadDecimal(text, 0, UINT32_MAX);
    if (!seed) {
        throw TUsageError("--seed takes a whole number from 0 to 4294967295, not '" + text + "'");
    }
    // The cast loses nothing, as ReadDecimal was given UINT32_MAX as its upper limit.
    return static_cast<uint32_t>(*seed);
}

/// The value of Option: decimal digits alone, from 1 to Max.
int64_t ReadPositive(std::string_view option, const std::string& text, int64_t max) {
    // Max must be positive, since it is cast to an unsigned type here. Zero is refused like any
    // other number out of range, and the message repeats the text as it was typed.
    const std::optional<uint64_t> value = ReadDecimal(text, 1, static_cast<uint64_t>(max));
    if (!value) {
        throw TUsageError(std::string(option) + " takes a whole number from 1 to " +
                          std::to_string(max) + ", not '" + text + "'");
    }
    return static_cast<int64_t>(*value);
}

/// Throws Message when Given.
void Refuse(bool given, const std::string& message) {
    // The message is built by the caller even when nothing is refused. In a row of these calls the
    // first that applies decides what the user reads.
    if (given) {
        throw TUsageError(message);
    }
}

/// Whether the arguments ask for a sweep mode or for --merge.
bool AsksForSweep(const TCommandLine& line) {
    // Any of these is enough without --sweep: "--jobs 4 FILE" takes FILE as a sweep file, not as a
    // scenario.
    for (const std::string_view option : {"--sweep", "--plan", "--run", "--jobs", "--out"}) {
        if (line.Has(option)) {
            return true;
        }
    }
    return line.Has("--merge");
}

/// The options of the sweep modes and of --merge, checked against each other.
void ReadSweepArguments(const TCommandLine& line, THeadlessArguments& read) {
    const bool merge = line.Has("--merge");
    const bool plan = line.Has("--plan");
    const bool run = line.Has("--run");
    const bool jobs = line.Has("--jobs");
    // These three belong to a single scenario. They are refused rather than ignored, so that
    // nobody takes them for applied.
    Refuse(line.Has("--seed"),
           "--seed does not go with a sweep or --merge (vary seed in the sweep file)");
    Refuse(line.Has("--stats"), "--stats does not go with a sweep or --merge");
    Refuse(line.Has("--every-frame"), "--every-frame does not go with a sweep or --merge");
    // --out is left out of this check, as the merged table may go to a file.
    Refuse(merge && (line.Has("--sweep") || plan || run || jobs),
           "--merge does not go with --sweep, --plan, --run or --jobs");
    // The plan puts --run and --out into its lines itself and runs nothing, so there is nothing
    // for --jobs to do.
    Refuse(plan && (run || jobs || line.Has("--out")),
           "--plan does not go with --run, --jobs or --out");
    Refuse(run && jobs, "--run does not go with --jobs");
    // An empty path stands for no --out, which is how OutputClash reads it too.
    read.OutPath = line.Value("--out").value_or("");
    if (merge) {
        read.Mode = THeadlessMode::Merge;
        // In this mode every operand is a table. The return below skips the check for exactly one
        // operand, which holds for sweep files alone.
        read.TablePaths = line.Operands();
        Refuse(read.TablePaths.empty(), "no table to merge");
        return;
    }
    if (line.Operands().size() != 1) {
        throw TUsageError(line.Operands().empty() ? "no sweep file given"
                                                  : "more than one sweep file given");
    }
    read.SweepPath = line.Operands().front();
    // The printed commands name the sweep file and read it again for each run, which standard
    // input could not give them.
    Refuse(plan && read.SweepPath == "-", "--plan needs a sweep file, not standard input");
    // The order of the two tests does not matter, as --plan with --run was refused above.
    read.Mode = plan ? THeadlessMode::Plan : run ? THeadlessMode::SweepRun : THeadlessMode::Sweep;
    // Without the option the field keeps the value it has in THeadlessArguments.
    if (const std::optional<std::string> count = line.Value("--jobs")) {
        read.Jobs = static_cast<int>(ReadPositive("--jobs", *count, 1024));
    }
    if (const std::optional<std::string> number = line.Value("--run")) {
        // Checked against the general limit alone, because the sweep file has not been read yet: a
        // K above the number of its runs passes here.
        read.RunNumber = ReadPositive("--run", *number, MaxSweepRuns);
    }
}

// The rows come from the list of scenario commands itself, so the help needs no change here when a
// command is added there.
std::string FormatCommands() {
    std::vector<THelpRow> rows;
    for (const TCommandSyntax& command : ScenarioCommands()) {
        rows.push_back({std::string(command.Usage), command.Help});
    }
    return FormatHelpRows(rows);
}

} // namespace

// The view points to a constant array that lives as long as the program, so callers may keep it.
std::span<const TOptionSyntax> HeadlessOptions() {
    return Options;
}

// The order of the steps decides which error wins. The option values a scenario can have are read
// first, then help and version end the parsing, then the sweep modes, and a plain scenario is what
// remains.
THeadlessArguments ReadHeadlessArguments(const std::vector<std::string>& arguments) {
    const TCommandLine line(Options, arguments);
    THeadlessArguments read;
    read.Stats = line.Has("--stats");
    read.EveryFrame = line.Has("--every-frame");
    // Read before the check for --help, so a malformed seed is an error even together with --help.
    if (const std::optional<std::string> seed = line.Value("--seed")) {
        read.Seed = ReadSeed(*seed);
    }
    read.Help = line.Has("--help");
    read.Version = line.Has("--version");
    // Returns before the operands are counted and the options compared, so --help works without a
    // file and beside options that would exclude each other.
    if (read.Help || read.Version) {
        return read;
    }
    if (AsksForSweep(line)) {
        ReadSweepArguments(line, read);
        return read;
    }
    // Both none and several are refused: one call runs one scenario, and a second path is not
    // dropped silently.
    if (line.Operands().size() != 1) {
        throw TUsageError(line.Operands().empty() ? "no scenario given"
                                                  : "more than one scenario given");
    }
    read.ScenarioPath = line.Operands().front();
    return read;
}

// Joins fixed text with the two generated lists, the options and the scenario commands. The rest
// is written by hand, so the usage lines, the sweep rules and the exit statuses must be changed
// here when the behaviour changes.
std::string HeadlessHelp() {
    return "Usage: wuselgarten-headless [OPTION]... SCENARIO\n"
           "  or:  wuselgarten-headless --sweep [--jobs J] [--out FILE] SWEEP\n"
           "  or:  wuselgarten-headless --sweep --plan SWEEP\n"
           "  or:  wuselgarten-headless --sweep --run K [--out FILE] SWEEP\n"
           "  or:  wuselgarten-headless --merge [--out FILE] TABLE...\n"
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
           "  (as vary_NAME) and the statistics at its end (tick, bites, deliveries, ...).\n"
           "  The rows come in run order. In file names, {run}, {seed}, {ants},\n"
           "  {randomness} and {speed} stand for the run's number and values; two runs\n"
           "  writing the same file are an error of the sweep file, and no output may be\n"
           "  an input (the sweep file, a table to merge, a state a run loads) or another\n"
           "  output, however it is spelt. A failed run is named on standard error; the\n"
           "  other runs go on and their rows are written.\n"
           "\n"
           "Exit status:\n"
           "  0  the scenario or every run of the sweep ran\n"
           "  1  the start-up failed, a file could not be read or written, a saved state\n"
           "     was refused (its path is named, and the line for a fault of its text), a\n"
           "     run of a sweep failed, or the tables to merge do not fit together\n"
           "  2  a usage error, a malformed scenario or sweep line (\"line N: message\"),\n"
           "     or an output of the command line that is one of its inputs\n";
}

// The number comes from WuselVersion; the lines after it are fixed.
std::string HeadlessVersion() {
    return "wuselgarten-headless " + std::string(WuselVersion) +
           "\n"
           "Copyright (C) 2026 The Wuselgarten developers\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
