#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/command_line.h"

// The window's command line: its options, the reading of its arguments and its help, in German.
// It needs no Qt, so that --help and --version work where there is no display.

/// The ticks before the picture of --screenshot when --screenshot-after is not given.
constexpr uint64_t DefaultScreenshotTicks = 200;
/// The most ticks --screenshot-after accepts.
constexpr uint64_t MaxScreenshotTicks = 1000000;

struct TWindowArguments {
    bool Help = false;
    bool Version = false;
    std::string ScreenshotPath; ///< where to write the picture of the window; empty for none
    uint64_t ScreenshotTicks = DefaultScreenshotTicks;
    std::string LoadPath;   ///< the saved state to begin with; empty for the normal start
    std::string RecordPath; ///< where to record the session; empty for no recording
    std::string ReplayPath; ///< the scenario to play; empty for none
};

/// Every option, in the order the help lists them.
std::span<const TOptionSyntax> WindowOptions();

/// Reads the arguments after the program's name; throws TUsageError with a German message.
TWindowArguments ReadWindowArguments(const std::vector<std::string>& arguments);

/// The text --help prints.
std::string WindowHelp();

/// The text --version prints: the program and its version, then its copyright and licence.
std::string WindowVersion();
