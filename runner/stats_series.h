#pragma once

#include <cstdint>
#include <string>

#include "app/stats_table.h"
#include "colony/world.h"
#include "platform/output_file.h"

// The stats command's time series: a CSV file with a header line and one row every N ticks of
// the counts and the census. It appears under its name when it ends: at the next stats command
// or at the end of the scenario.

class TStatsSeries {
public:
    /// Opens the file at Path and writes the header; a row follows every Every ticks. Throws
    /// std::runtime_error naming the path.
    TStatsSeries(const std::string& path, int64_t every);

    /// Counts a tick and writes the row of the world after every Every-th.
    void AfterTick(const TWorld& world);
    /// Closes the file and puts it under its name.
    void Finish();

private:
    TOutputFile file_;
    int64_t every_;
    int64_t ticks_ = 0; ///< since the series started
};
