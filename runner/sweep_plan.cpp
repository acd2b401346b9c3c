/*
 * Writes the plan as plain text, one shell command per run, with the paths quoted once and reused
 * for each line.
 */
#include "runner/sweep_plan.h"

std::string ShellQuoted(std::string_view text) {
    // An empty text needs quotes too, or the shell would see no word at all.
    const bool safe =
        !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "0123456789_./+-=:,@%") == std::string_view::npos;
    if (safe) {
        return std::string(text);
    }
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            // Closes the quotes, adds an escaped quote and opens them again: it's becomes
            // 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string FormatSweepPlan(std::string_view program, std::string_view sweepPath,
                            int64_t runCount) {
    // A path with a leading dash would read as an option: it goes last, after "--".
    const bool dash = sweepPath.starts_with('-');
    const std::string sweep = ShellQuoted(sweepPath);
    const std::string start = ShellQuoted(program) + " --sweep" + (dash ? "" : " " + sweep);
    std::string plan;
    for (int64_t run = 1; run <= runCount; ++run) {
        const std::string number = std::to_string(run);
        // A sweep "-a" gives "PROGRAM --sweep --run 1 --out row-1.csv -- -a".
        plan += start + " --run " + number + " --out row-" + number + ".csv" +
                (dash ? " -- " + sweep : "") + "\n";
    }
    return plan;
}
