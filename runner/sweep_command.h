#pragma once

#include <string>

#include "runner/usage.h"

// The runner's sweep modes (--sweep, --plan, --run, --merge) from the command line to the exit
// status, with their messages on standard error.

/// Runs the mode of Arguments; Program is the runner's path as it was called, for the plan.
/// Returns the exit status: 0, 1 for a failed run or file, 2 for a malformed sweep file.
int RunSweepMode(const THeadlessArguments& arguments, const std::string& program);

/// Writes Text to standard output; false, with a message, when it cannot be written (a full
/// device, a closed descriptor).
bool WriteStandardOutput(const std::string& text);
