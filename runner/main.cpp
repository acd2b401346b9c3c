// wuselgarten-headless: runs the colony without a window, driven by a scenario file.

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/scenario.h"
#include "platform/temporary_files.h"
#include "runner/counting_new.h"
#include "runner/exit_status.h"
#include "runner/measure.h"
#include "runner/runner.h"
#include "runner/sweep_command.h"
#include "runner/usage.h"

namespace {

void PrintOutOfMemory(const std::string& doing) {
    PrintError("out of memory while " + doing);
}

} // namespace

int main(int argc, char** argv) {
    // Comes before any other work, so the handlers are in place before a temporary file can be
    // made.
    RemoveTemporaryFilesOnSignals();
    THeadlessArguments options;
    try {
        options = ReadHeadlessArguments(ArgumentsOf(argc, argv));
    } catch (const TUsageError& error) {
        std::fprintf(stderr, "wuselgarten-headless: %s (see --help)\n", error.what());
        return ExitBadInput;
    }
    // Help wins when both are asked for. A failed write to standard output counts as a failure,
    // not as success.
    if (options.Help || options.Version) {
        return WriteStandardOutput(options.Help ? HeadlessHelp() : HeadlessVersion()) ? 0
                                                                                      : ExitFailure;
    }
    // The other modes leave here, before a scenario is read. The fallback name serves a process
    // started with an empty argument list.
    if (options.Mode != THeadlessMode::Scenario) {
        return RunSweepMode(options, argc > 0 ? argv[0] : "wuselgarten-headless");
    }
    // Only for messages; ReadScenarioFile still gets the "-" itself.
    const std::string scenarioName =
        options.ScenarioPath == "-" ? "standard input" : options.ScenarioPath;
    std::vector<TCommand> commands;
    try {
        TRecordedScenario scenario = ParseRecordedScenario(ReadScenarioFile(options.ScenarioPath));
        // A cut-off last line is only reported: the commands before it still run, and the exit
        // status can still be 0.
        if (scenario.Unfinished) {
            PrintError(scenarioName + ": the last line has no line feed and is left out (a " +
                       "recording cut off?): " + scenario.Unfinished->what());
        }
        commands = std::move(scenario.Commands);
    } catch (const TScenarioError& error) {
        // Printed without the program's name in front, unlike the other messages.
        std::fprintf(stderr, "%s\n", error.what());
        return ExitBadInput;
    } catch (const TScenarioFileError& error) {
        PrintError(error.what());
        // The specific handlers must stand before the one for std::exception, which would
        // otherwise turn a bad input file's status 2 into 1.
        return ExitBadInput;
    } catch (const std::bad_alloc&) {
        PrintOutOfMemory("reading the scenario " + scenarioName);
        return ExitFailure;
    } catch (const std::exception& error) {
        PrintError(error.what());
        return ExitFailure;
    }
    // Applies to plain and measured runs alike; by default the ticks compose no frame.
    const TFrameUse tickFrames = options.EveryFrame ? TFrameUse::Compose : TFrameUse::Skip;
    try {
        if (options.Stats) {
            // The commands are already parsed and the colony started when measuring begins, so
            // neither counts towards the reported time or allocations.
            TGarden garden;
            garden.Start(TWorldStart{.Seed = options.Seed});
            const TMeasurement measurement =
                RunCommandsMeasured(garden, commands, &CountedAllocations, tickFrames);
            if (!WriteStandardOutput(FormatMeasurement(measurement))) {
                return ExitFailure;
            }
        } else {
            RunScenario(commands, options.Seed, tickFrames);
        }
    } catch (const std::bad_alloc&) {
        PrintOutOfMemory("starting the colony");
        return ExitFailure;
    } catch (const std::exception& error) {
        // The input has been accepted by now, so whatever fails from here on ends with status 1.
        PrintError(error.what());
        return ExitFailure;
    }
    return 0;
}
