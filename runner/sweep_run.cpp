/*
 * Builds a sweep table's header and rows. Both put the run first, then the varied values, then the
 * statistics, and must keep the same order for the columns to fit.
 */
#include "runner/sweep_run.h"

#include "app/stats_table.h"
#include "runner/runner.h"

std::string CsvField(std::string_view text) {
    const bool plain = !text.empty() && text.find_first_of(",\"\r\n") == std::string_view::npos &&
                       text.front() != ' ' && text.back() != ' ' && text.front() != '\t' &&
                       text.back() != '\t';
    if (plain) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote is added twice, the rest once: a"b becomes "a""b".
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

std::string SweepHeader(const TSweep& sweep) {
    std::string header = "run,";
    // "vary_" keeps the varied values apart from the statistics: ants is both.
    for (const TSweepAxis& axis : sweep.Axes()) {
        header += "vary_";
        header += SweepNameText(axis.Name);
        header += ',';
    }
    return header + StatsHeader();
}

std::string RunSweepRow(const TSweep& sweep, int64_t number) {
    const TSweepRun run = sweep.Run(number);
    // A new garden for each call, so no state passes from one run to another. The world is started
    // before the settings and commands act on it.
    TGarden garden;
    garden.Start(TWorldStart{.Seed = run.Seed});
    garden.ApplySettings(run.Texts);
    RunCommands(garden, sweep.CommandsOf(run));
    std::string row = std::to_string(number) + ',';
    for (const std::string& value : run.Varied) {
        row += CsvField(value);
        row += ',';
    }
    // StatsRow reads the world after the commands, so the statistics show the end of the run.
    return row + StatsRow(garden.World());
}
