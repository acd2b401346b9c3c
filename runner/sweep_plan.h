#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The command lines that run a sweep's runs one by one, on any machine that has the program and
// the sweep file under the same paths.

/// Text as one word of a POSIX shell: as it is when it holds only safe characters, else in single
/// quotes (a quote in it as '\'').
std::string ShellQuoted(std::string_view text);

/// One line per run: "PROGRAM --sweep SWEEP --run K --out row-K.csv", both paths quoted (a
/// sweep path with a leading dash last, after "--").
std::string FormatSweepPlan(std::string_view program, std::string_view sweepPath, int64_t runCount);
