#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/garden.h"
#include "app/scenario.h"

// A sweep file: a scenario with "vary NAME VALUE..." lines before its first command. Every
// combination of the values is one run, numbered from 1; the first vary line varies slowest, the
// last fastest. A run starts its world with its seed (0 unless varied), applies the panel's three
// texts (the panel's first texts "2000", "0.2", "1" unless varied), then runs the scenario. In
// the paths of the scenario's commands, {run}, {seed}, {ants}, {randomness} and {speed} stand for
// the run's number and values.

/// What a vary line varies.
enum class TSweepName { Ants, Randomness, Speed, Seed };

/// One vary line: the name and its values as typed.
struct TSweepAxis {
    TSweepName Name = TSweepName::Seed;
    std::vector<std::string> Values;
    int64_t Line = 0;
};

/// One run of a sweep: its number and everything it starts from.
struct TSweepRun {
    int64_t Number = 0;
    uint32_t Seed = 0;
    TPanelTexts Texts;
    std::vector<std::string> Varied; ///< the value of each vary line, in their order
};

/// The most runs one sweep may have.
constexpr int64_t MaxSweepRuns = 1000000;

/// The word of a vary line for Name.
std::string_view SweepNameText(TSweepName name);

class TSweep {
public:
    /// Parses a sweep file; throws TScenarioError "line N: message" for a malformed line, a
    /// vary line after a command, an unknown or repeated name, a vary line without values, a
    /// seed that is no whole number from 0 to 4294967295, or more than MaxSweepRuns runs. The
    /// paths are not checked (see CheckSweepPaths).
    explicit TSweep(std::string_view text);

    const std::vector<TSweepAxis>& Axes() const { return axes_; }
    int64_t RunCount() const { return runCount_; }
    /// The run with this number, 1 to RunCount.
    TSweepRun Run(int64_t number) const;
    /// The scenario's commands, their paths as written.
    const std::vector<TCommand>& Commands() const { return commands_; }
    /// The scenario's commands for Run, their paths filled in.
    std::vector<TCommand> CommandsOf(const TSweepRun& run) const;
    /// How many commands name a file to write.
    size_t WrittenPathCount() const;

private:
    std::vector<TSweepAxis> axes_;
    std::vector<TCommand> commands_;
    int64_t runCount_ = 1;
};

/// The path with {run}, {seed}, {ants}, {randomness} and {speed} replaced by the run's number
/// and values; other braces stay as they are.
std::string FillSweepPath(std::string_view path, const TSweepRun& run);

/// Whether a command of this kind writes the file (or, for frames, the folder) it names.
bool WritesFile(TCommandKind kind);

/// Throws TScenarioError naming the command's line when two runs would write the same file,
/// however its paths are spelt.
void CheckSweepPaths(const TSweep& sweep);

/// The sweep read and its paths checked.
TSweep ReadSweep(std::string_view text);
