// wuselgarten-headless: runs the colony without a window, driven by a scenario file.

#include <cstdio>
#include <exception>
#include <vector>

#include "tools/headless/counting_new.h"
#include "tools/headless/run_stats.h"
#include "tools/headless/runner.h"
#include "tools/headless/scenario.h"
#include "tools/headless/usage.h"

namespace {

constexpr int ExitFailure = 1;
// Returned for unusable arguments and for a scenario that raises TScenarioError; any other
// std::exception caught in main ends with ExitFailure.
constexpr int ExitBadInput = 2;

void PrintError(const std::exception& error) {
    std::fprintf(stderr, "wuselgarten-headless: %s\n", error.what());
}

} // namespace

int main(int argc, char** argv) {
    THeadlessArguments options;
    try {
        options = ReadHeadlessArguments(ArgumentsOf(argc, argv));
    } catch (const TUsageError& error) {
        std::fprintf(stderr, "wuselgarten-headless: %s (see --help)\n", error.what());
        return ExitBadInput;
    }
    if (options.Help || options.Version) {
        // Help wins when both are asked for, and either one ends the run before the scenario path
        // is used.
        std::fputs((options.Help ? HeadlessHelp() : HeadlessVersion()).c_str(), stdout);
        return 0;
    }
    std::vector<TCommand> commands;
    try {
        // The whole scenario is parsed before the first command runs, so a malformed one exits
        // without having run part of it.
        commands = ParseScenario(ReadScenarioFile(options.ScenarioPath));
    } catch (const TScenarioError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return ExitBadInput;
    } catch (const std::exception& error) {
        PrintError(error);
        return ExitFailure;
    }
    try {
        if (options.Stats) {
            THeadlessGarden headless;
            const TRunStats stats =
                RunCommandsMeasured(headless.Garden(), commands, &CountedAllocations);
            // Printed after the measured run has returned, so a command that throws leaves no
            // statistics and ends in the handler below.
            std::fputs(FormatRunStats(stats).c_str(), stdout);
        } else {
            RunScenario(commands);
        }
    } catch (const std::exception& error) {
        PrintError(error);
        return ExitFailure;
    }
    return 0;
}
