#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/garden.h"
#include "app/scenario.h"

// A session written as a scenario while it happens, which the runner replays bit for bit: an
// optional "load STATE" first, then every press and apply, each after a "tick N" for the ticks
// since the line before (none for no ticks), and a last "tick N" when it finishes. Every line is
// flushed as it is written, so that a recording cut off by a crash still replays up to there.
// The recorder is told the garden's tick count with every action.
class TSessionRecorder {
public:
    /// Starts the recording in the file at Path, emptied or made; the session goes on from the
    /// state file at StartState (written as its first line, best an absolute path) or, when that
    /// is empty, from the normal start. Tick is the garden's tick count now.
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

private:
    void WriteTicksUntil(uint64_t tick);
    void WriteAction(uint64_t tick, const TCommand& action);
    /// The command's line with its line feed; fails for one that no line can hold.
    std::string Formatted(const TCommand& command);
    void WriteLine(const std::string& line);
    [[noreturn]] void Fail(const std::string& reason);

    std::string path_;
    std::FILE* file_ = nullptr;
    uint64_t tick_ = 0; ///< the garden's tick count at the last line
};

// A recording that cannot be written, or an action that no scenario line can hold; what() is
// "cannot write the recording "PATH": reason". The recorder takes no more after it.
class TSessionRecordingError : public std::runtime_error {
public:
    explicit TSessionRecordingError(const std::string& message);
};
