// Fuzzes the reading of the command line on arbitrary arguments, one per line of the input: the
// option table's parser and both programs' readings of their arguments. Each must either accept
// the arguments with values in range or refuse them with its TUsageError and a one-line message.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line.h"
#include "runner/usage.h"
#include "window/command_line.h"

namespace {

// Aborts so that the fuzzer records the input as a crash; unlike assert, it also works in builds
// with NDEBUG.
void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "command_line_fuzz: %s\n", what);
        std::abort();
    }
}

constexpr TOptionSyntax Options[] = {
    {"--stats", "", "a switch"},
    {"--load", "FILE", "an option with a value"},
    {"--seed", "N", "another one"},
};

// Empty lines count as empty arguments: "a\n" gives "a" and "", because start may equal the size
// once more. Empty input gives no arguments at all.
std::vector<std::string> Arguments(std::string_view text) {
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        arguments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

void CheckRefusal(const TUsageError& error) {
    const std::string message = error.what();
    Require(!message.empty(), "an empty message");
    Require(message.find('\n') == std::string::npos, "the message has more than one line");
}

// Only TUsageError is caught, here and in the other two checks, so any other exception escapes and
// ends the run as a failure.
void CheckTable(const std::vector<std::string>& arguments) {
    try {
        const TCommandLine line(Options, arguments);
        Require(line.Operands().size() <= arguments.size(), "more operands than arguments");
        for (const TOptionSyntax& option : Options) {
            // This covers the switch too: when --stats is given, Value must hold something, though
            // the switch takes no value.
            Require(line.Has(option.Name) == line.Value(option.Name).has_value(),
                    "an option given without a value, or a value without its option");
        }
    } catch (const TUsageError& error) {
        CheckRefusal(error);
        // Other is left to refusals made outside the table's parser, so it must not turn up here.
        Require(error.Fault != TUsageFault::Other, "the table's parser gave a fault of its own");
        Require(error.Option.starts_with('-'), "the refused option does not start with a dash");
    }
}

void CheckRunner(const std::vector<std::string>& arguments) {
    try {
        const THeadlessArguments read = ReadHeadlessArguments(arguments);
        // Compares whole arguments, so a path that was cut, joined or made up by the reading is
        // caught.
        const auto given = [&arguments](const std::string& path) {
            return std::find(arguments.begin(), arguments.end(), path) != arguments.end();
        };
        switch (read.Mode) {
        case THeadlessMode::Scenario:
            // Help and version need no scenario, so the path is checked only without them.
            Require(read.Help || read.Version || given(read.ScenarioPath),
                    "the scenario is none of the arguments");
            break;
        case THeadlessMode::Sweep:
        case THeadlessMode::Plan:
        case THeadlessMode::SweepRun:
            Require(given(read.SweepPath), "the sweep file is none of the arguments");
            break;
        case THeadlessMode::Merge:
            // The test for an empty list is needed because all_of is true for an empty range.
            Require(!read.TablePaths.empty() &&
                        std::all_of(read.TablePaths.begin(), read.TablePaths.end(), given),
                    "a table to merge is none of the arguments");
            break;
        }
    } catch (const TUsageError& error) {
        CheckRefusal(error);
    }
}

void CheckWindow(const std::vector<std::string>& arguments) {
    try {
        const TWindowArguments read = ReadWindowArguments(arguments);
        Require(read.ScreenshotTicks >= 1 && read.ScreenshotTicks <= MaxScreenshotTicks,
                "ticks before the picture out of range");
        // Without a picture path the ticks must still be the default, so a different number given
        // alone has to be refused.
        Require(!read.ScreenshotPath.empty() || read.ScreenshotTicks == DefaultScreenshotTicks,
                "ticks for a picture that is not taken");
    } catch (const TUsageError& error) {
        CheckRefusal(error);
    }
}

} // namespace

// The input is not null-terminated, so the view takes its size. All three checks read the same
// arguments, and a refusal in one does not keep the next from running.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> arguments =
        Arguments(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckTable(arguments);
    CheckRunner(arguments);
    CheckWindow(arguments);
    return 0;
}
