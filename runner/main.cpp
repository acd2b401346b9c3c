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

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitBadInput = 2;

struct TOptions {
    std::string ScenarioPath;
    bool Stats = false; ///< --stats: print the figures of the last tick command after the run
    std::string Error;  ///< a usage error, or empty
};

/// Options start with "--" and come before the scenario; "--" ends them.
TOptions ReadArguments(int argc, char** argv) {
    TOptions options;
    std::vector<std::string_view> paths;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            paths.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--stats") {
            options.Stats = true;
        } else {
            options.Error = "unknown option '" + std::string(argument) + "'";
            return options;
        }
    }
    if (paths.size() != 1) {
        options.Error = paths.empty() ? "no scenario given" : "more than one scenario given";
    } else {
        options.ScenarioPath = std::string(paths.front());
    }
    return options;
}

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
    const TOptions options = ReadArguments(argc, argv);
    if (!options.Error.empty()) {
        std::fprintf(
            stderr,
            "wuselgarten-headless: %s\n"
            "usage: wuselgarten-headless [--stats] SCENARIO   (- reads it from standard input)\n"
            "  --stats  after the run, print the figures of the last tick command\n",
            options.Error.c_str());
        return ExitBadInput;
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
            garden.FormShow();
            const TRunStats stats = RunCommandsMeasured(garden, commands, &CountedAllocations);
            if (!WriteStandardOutput(FormatRunStats(stats))) {
                return ExitFailure;
            }
        } else {
            RunScenario(commands);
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
