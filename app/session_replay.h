#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/garden.h"
#include "app/scenario.h"

// A load of a replay that cannot be read or is refused; what() is "line N: " and the state
// file's message, N the scenario's line.
class TReplayLoadError : public std::runtime_error {
public:
    TReplayLoadError(int64_t line, std::string path, const std::string& message);

    int64_t Line;
    std::string Path;    ///< the state's
    std::string Message; ///< the state file's own
};

// A scenario played on a garden as the garden's ticks come, at whatever pace they run: the
// actions (press, apply, load) happen at their ticks, so the garden goes as the runner's would.
// The outputs (dump, snapshot, mask, save, stats) are skipped, and film and frames only run
// their ticks, so a replay writes no file.
class TSessionReplay {
public:
    /// Plays the commands of a parsed scenario.
    explicit TSessionReplay(std::vector<TCommand> commands) : commands_(std::move(commands)) {}

    /// Runs the actions due before the garden's next tick: those up to the next tick still to
    /// run, or to the end. Whether any ran. A load reads its state over a world made from
    /// Start's background and sprites; one that cannot be read or is refused throws
    /// TReplayLoadError with the garden as it was, and the replay is finished.
    bool RunDue(TGarden& garden, const TWorldStart& start = {});
    /// Counts a tick that the garden has run as the next of the replay's.
    void CountTick();
    /// Whether every command has run.
    bool Finished() const { return next_ == commands_.size() && ticksLeft_ == 0; }

private:
    std::vector<TCommand> commands_;
    size_t next_ = 0;       ///< the command to run next
    int64_t ticksLeft_ = 0; ///< of the tick command that runs
};
