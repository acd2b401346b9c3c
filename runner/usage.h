#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/command_line.h"

// The runner's command line: its options, the reading of its arguments and its help.

struct THeadlessArguments {
    std::string ScenarioPath; ///< "-" for standard input
    uint32_t Seed = 0;        ///< the random generator's first seed
    bool Stats = false;       ///< print the figures of the last tick command after the run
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

/// The text --version prints.
std::string HeadlessVersion();
