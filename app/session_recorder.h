#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/garden.h"
#include "app/scenario.h"

// A session written as a scenario while it happens, which the runner replays bit for bit: an
// optional "load STATE" first, then every press and apply, each after a "tick N" for the ticks
// since the line before (none for no ticks), and a last "tick N" when it finishes. Every line is
// written whole as it happens, so that a recording cut off by a crash still replays up to
// there; a line that cannot be written whole (a full disk) is taken back, and the recording ends
// with the line before it. The recorder is told the garden's tick count with every action.
class TSessionRecorder {
public:
    /// Starts the recording in the file at Path, which appears (replacing an older one) only
    /// once its first line is written; the session goes on from the state file at StartState
    /// (written as its first line, best an absolute path) or, when that is empty, from the
    /// normal start. Tick is the garden's tick count now.
    TSessionRecorder(std::string path, uint64_t tick, const std::string& startState = {});
    ~TSessionRecorder();
    TSessionRecorder(const TSessionRecorder&) = delete;
    TSessionRecorder& operator=(const TSessionRecorder&) = delete;

    /// A mouse press with the tool.
    void Press(uint64_t tick, int32_t x, int32_t y, TTool tool);
    /// "Anwenden" with the three texts as typed.
    void Apply(uint64_t tick, const TPanelTexts& texts);
    /// A load of the state file at Path, after which the garden's tick count is LoadedTick.
    void Load(uint64_t tick, const std::string& path, uint64_t loadedTick);
    /// Writes the ticks since the last line and closes the file; the recorder takes no more.
    void Finish(uint64_t tick);

    const std::string& Path() const { return path_; }
    /// Whether the file at Path is one that the recording needs: itself or a state it loads.
    bool Uses(const std::string& path) const;

private:
    void WriteTicksUntil(uint64_t tick);
    void WriteAction(uint64_t tick, const TCommand& action);
    /// The command's line with its line feed; fails for one that no line can hold.
    std::string Formatted(const TCommand& command);
    void WriteLine(const std::string& line);
    [[noreturn]] void Fail(const std::string& reason);

    std::string path_;
    std::vector<std::string> loads_; ///< the states the recording loads
    int file_ = -1;
    bool ended_ = false;
    uint64_t written_ = 0; ///< the bytes of the whole lines in the file
    uint64_t tick_ = 0;    ///< the garden's tick count at the last line
};

/// The absolute form of Path, as a recording names its files.
std::string AbsolutePath(const std::string& path);

// A recording that cannot be written, or an action that no scenario line can hold; what() is
// "cannot write the recording file "PATH": reason", and "; it ends at tick N" once it has begun.
// The recorder takes no more after it.
class TSessionRecordingError : public std::runtime_error {
public:
    explicit TSessionRecordingError(const std::string& message);
};
