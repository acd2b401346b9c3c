// wuselgarten-headless: runs the colony without a window, driven by a scenario file.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "runner/counting_new.h"
#include "runner/run_stats.h"
#include "runner/runner.h"
#include "runner/scenario.h"
#include "runner/usage.h"

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitBadInput = 2;

void PrintError(const std::exception& error) {
    std::fprintf(stderr, "wuselgarten-headless: %s\n", error.what());
}

void PrintOutOfMemory(const std::string& doing) {
    std::fprintf(stderr, "wuselgarten-headless: out of memory while %s\n", doing.c_str());
}

/// Writes Text to standard output; false, with a message, when it cannot be written (a full
/// device, a closed descriptor).
bool WriteStandardOutput(const std::string& text) {
    errno = 0;
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (!written || std::ferror(stdout) != 0) {
        const int error = errno != 0 ? errno : EIO;
        std::fprintf(stderr, "wuselgarten-headless: cannot write to standard output: %s\n",
                     std::strerror(error));
        return false;
    }
    return true;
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
        return WriteStandardOutput(options.Help ? HeadlessHelp() : HeadlessVersion()) ? 0
                                                                                      : ExitFailure;
    }
    const std::string scenarioName =
        options.ScenarioPath == "-" ? "standard input" : options.ScenarioPath;
    std::vector<TCommand> commands;
    try {
        commands = ParseScenario(ReadScenarioFile(options.ScenarioPath));
    } catch (const TScenarioError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return ExitBadInput;
    } catch (const TScenarioFileError& error) {
        PrintError(error);
        return ExitBadInput;
    } catch (const std::bad_alloc&) {
        PrintOutOfMemory("reading the scenario " + scenarioName);
        return ExitFailure;
    } catch (const std::exception& error) {
        PrintError(error);
        return ExitFailure;
    }
    try {
        if (options.Stats) {
            TGarden garden;
            garden.FormShow(TWorldStart{.Seed = options.Seed});
            const TRunStats stats = RunCommandsMeasured(garden, commands, &CountedAllocations);
            if (!WriteStandardOutput(FormatRunStats(stats))) {
                return ExitFailure;
            }
        } else {
            RunScenario(commands, options.Seed);
        }
    } catch (const std::bad_alloc&) {
        PrintOutOfMemory("starting the colony");
        return ExitFailure;
    } catch (const std::exception& error) {
        PrintError(error);
        return ExitFailure;
    }
    return 0;
}
