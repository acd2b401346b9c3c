#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/command_line.h"

// The runner's command line: its options, the reading of its arguments and its help.

/// What the runner does.
enum class THeadlessMode {
    Scenario, ///< runs one scenario
    Sweep,    ///< --sweep: every run of a sweep, the table of all
    Plan,     ///< --sweep --plan: the command line of each run
    SweepRun, ///< --sweep --run K: one run, its table of one row
    Merge     ///< --merge: the tables of runs joined into one
};

struct THeadlessArguments {
    THeadlessMode Mode = THeadlessMode::Scenario;
    std::string ScenarioPath;            ///< "-" for standard input
    std::string SweepPath;               ///< the sweep file of the sweep modes
    std::string OutPath;                 ///< --out; empty for standard output
    int Jobs = 0;                        ///< --jobs; 0 for one per core
    int64_t RunNumber = 0;               ///< --run
    std::vector<std::string> TablePaths; ///< --merge: the tables
    uint32_t Seed = 0;                   ///< the random generator's first seed
    bool Stats = false;      ///< print the figures of the last tick command after the run
    bool EveryFrame = false; ///< compose the frame after every tick of the tick commands
    bool Help = false;
    bool Version = false;
};

/// Every option, in the order the help lists them.
std::span<const TOptionSyntax> HeadlessOptions();

/// Reads the arguments after the program's name; throws TUsageError. With --help or --version
/// no scenario is needed.
THeadlessArguments ReadHeadlessArguments(const std::vector<std::string>& arguments);

/// The text --help prints: the usage, every option and every scenario command.
std::string HeadlessHelp();

/// The text --version prints: the program and its version, then its copyright and licence.
std::string HeadlessVersion();
