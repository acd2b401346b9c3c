#include "runner/usage.h"

#include <charconv>

#include "runner/scenario.h"

namespace {

constexpr TOptionSyntax Options[] = {
    {"--seed", "S",
     "start the random generator at S, a whole number from 0 to 4294967295, instead of at 0 as "
     "the window does"},
    {"--stats", "", "after the run, print the figures of the last tick command"},
    {"--help", "", "print this help and exit"},
    {"--version", "", "print the version and exit"},
};

/// The value of --seed: decimal digits alone, at most 4294967295.
uint32_t ReadSeed(const std::string& text) {
    uint32_t seed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end) {
        throw TUsageError("--seed takes a whole number from 0 to 4294967295, not '" + text + "'");
    }
    return seed;
}

std::string FormatCommands() {
    std::vector<THelpRow> rows;
    for (const TCommandSyntax& command : ScenarioCommands()) {
        rows.push_back({std::string(command.Usage), command.Help});
    }
    return FormatHelpRows(rows);
}

} // namespace

std::span<const TOptionSyntax> HeadlessOptions() {
    return Options;
}

THeadlessArguments ReadHeadlessArguments(const std::vector<std::string>& arguments) {
    const TCommandLine line(Options, arguments);
    THeadlessArguments read;
    read.Stats = line.Has("--stats");
    if (const std::optional<std::string> seed = line.Value("--seed")) {
        read.Seed = ReadSeed(*seed);
    }
    read.Help = line.Has("--help");
    read.Version = line.Has("--version");
    if (read.Help || read.Version) {
        return read;
    }
    if (line.Operands().size() != 1) {
        throw TUsageError(line.Operands().empty() ? "no scenario given"
                                                  : "more than one scenario given");
    }
    read.ScenarioPath = line.Operands().front();
    return read;
}

std::string HeadlessHelp() {
    return "Usage: wuselgarten-headless [OPTION]... SCENARIO\n"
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
           "Exit status:\n"
           "  0  the scenario ran\n"
           "  1  the start-up failed, a file could not be read or written, or a saved state\n"
           "     was refused (its path is named, and the line for a fault of its text)\n"
           "  2  a usage error, or a malformed scenario line (\"line N: message\")\n";
}

std::string HeadlessVersion() {
    return "wuselgarten-headless " WUSEL_VERSION "\n";
}
