#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runner/sweep_file.h"

// One run of a sweep as one row of its table: "run", the varied values under their names with
// "vary_" before them (vary_ants, vary_seed) in the order of the vary lines, then the statistics
// columns (tick first) at the end of the run.

/// The table's header line with its line feed.
std::string SweepHeader(const TSweep& sweep);

/// Starts the run's world with its seed, applies its panel texts, runs the scenario and returns
/// its row with its line feed; throws std::runtime_error as the scenario's commands do.
std::string RunSweepRow(const TSweep& sweep, int64_t number);

/// A CSV field: as it is, or in double quotes (with each quote doubled) when it holds a comma, a
/// quote, a line break or a blank at either end, or is empty.
std::string CsvField(std::string_view text);
