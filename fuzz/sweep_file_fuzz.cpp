// Fuzzes the reading of sweep files on arbitrary bytes: it must not crash, a bad file must come
// out as a TScenarioError "line N: message" naming a line of the text, and a good one as a sweep
// whose runs are the product of its values, each run with one value of every vary line.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "runner/sweep_file.h"
#include "scenario_lines.h"

namespace {

/// The most paths the fuzzer has checked for one input, so that an input stays quick.
constexpr int64_t MaxCheckedPaths = 2000;

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "sweep_file_fuzz: %s\n", what);
        std::abort();
    }
}

void CheckError(const TScenarioError& error, int64_t lines) {
    const std::string message = error.what();
    const std::string prefix = "line " + std::to_string(error.Line) + ": ";
    Require(error.Line >= 1 && error.Line <= lines, "the error names no line of the text");
    Require(message.rfind(prefix, 0) == 0, "the message does not start with \"line N: \"");
    Require(message.find('\n') == std::string::npos, "the message has more than one line");
}

void CheckRun(const TSweep& sweep, int64_t number) {
    const TSweepRun run = sweep.Run(number);
    Require(run.Number == number, "a run has another number");
    Require(run.Varied.size() == sweep.Axes().size(), "a run lacks a varied value");
    for (size_t i = 0; i < run.Varied.size(); ++i) {
        const TSweepAxis& axis = sweep.Axes()[i];
        Require(std::find(axis.Values.begin(), axis.Values.end(), run.Varied[i]) !=
                    axis.Values.end(),
                "a run has a value its vary line does not have");
        if (axis.Name == TSweepName::Seed) {
            const std::string& text = run.Varied[i];
            uint32_t seed = 0;
            const auto read = std::from_chars(text.data(), text.data() + text.size(), seed);
            Require(read.ptr == text.data() + text.size() && seed == run.Seed,
                    "the seed is not its value");
        }
    }
}

void CheckSweep(const TSweep& sweep, int64_t lines) {
    int64_t product = 1;
    std::set<TSweepName> names;
    for (const TSweepAxis& axis : sweep.Axes()) {
        Require(!axis.Values.empty(), "a vary line without values");
        Require(names.insert(axis.Name).second, "a name varied twice");
        Require(axis.Line >= 1 && axis.Line <= lines, "a vary line outside the text");
        product *= static_cast<int64_t>(axis.Values.size());
    }
    Require(product == sweep.RunCount(), "the runs are not the product of the values");
    Require(product >= 1 && product <= MaxSweepRuns, "the run count is out of range");
    CheckRun(sweep, 1);
    CheckRun(sweep, sweep.RunCount());
    if (sweep.RunCount() * static_cast<int64_t>(sweep.WrittenPathCount()) <= MaxCheckedPaths) {
        try {
            CheckSweepPaths(sweep);
        } catch (const TScenarioError& error) {
            CheckError(error, lines);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int64_t lines = ScenarioLineCount(text);
    // Anything but a TScenarioError escapes and is a finding.
    try {
        CheckSweep(TSweep(text), lines);
    } catch (const TScenarioError& error) {
        CheckError(error, lines);
    }
    return 0;
}
