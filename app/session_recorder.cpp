/*
 * Turns the window's actions into scenario lines and writes each straight to the file descriptor.
 * Press, Apply and Load go through WriteAction, which formats the line, brings the recording up to
 * the action's tick and then appends it. Two counters tie the steps together: tick_, the garden's
 * tick the lines have reached, and written_, the length of the whole lines. The first failure
 * closes the file and sets ended_, after which Formatted refuses every further command.
 */
#include "app/session_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "app/scenario.h"
#include "platform/file_identity.h"
#include "platform/output_file.h"

TSessionRecordingError::TSessionRecordingError(const std::string& message)
    : std::runtime_error(message) {}

TSessionRecorder::TSessionRecorder(std::string path, uint64_t tick, const std::string& startState)
    : path_(std::move(path)), tick_(tick) {
    std::string first;
    if (!startState.empty()) {
        TCommand load;
        load.Kind = TCommandKind::Load;
        load.Path = startState;
        first = Formatted(load);
        loads_.push_back(startState);
    }
    try {
        TOutputFile file(path_, "recording");
        file.Write(first);
        // From here the recorder owns the descriptor, until Finish, Fail or the destructor closes
        // it.
        file_ = file.Publish();
    } catch (const std::runtime_error& error) {
        ended_ = true;
        throw TSessionRecordingError(error.what());
    }
    written_ = first.size();
}

TSessionRecorder::~TSessionRecorder() {
    if (file_ >= 0) {
        close(file_);
    }
}

void TSessionRecorder::Press(uint64_t tick, int32_t x, int32_t y, TTool tool) {
    TCommand press;
    press.Kind = TCommandKind::Press;
    press.X = x;
    press.Y = y;
    press.Tool = tool;
    WriteAction(tick, press);
}

void TSessionRecorder::Apply(uint64_t tick, const TPanelTexts& texts) {
    TCommand apply;
    apply.Kind = TCommandKind::Apply;
    apply.Texts = texts;
    WriteAction(tick, apply);
}

void TSessionRecorder::Load(uint64_t tick, const std::string& path, uint64_t loadedTick) {
    TCommand load;
    load.Kind = TCommandKind::Load;
    load.Path = path;
    WriteAction(tick, load);
    // Noted only once the line is written, so a load that failed to be recorded does not count in
    // Uses.
    loads_.push_back(path);
    // The next stretch is counted from the loaded state's tick: after a load at tick 500 of a
    // state at tick 120, a press at tick 150 is preceded by "tick 30".
    tick_ = loadedTick;
}

bool TSessionRecorder::Uses(const std::string& path) const {
    if (SameFile(path, path_)) {
        return true;
    }
    for (const std::string& load : loads_) {
        if (SameFile(path, load)) {
            return true;
        }
    }
    return false;
}

void TSessionRecorder::Finish(uint64_t tick) {
    WriteTicksUntil(tick);
    ended_ = true;
    // file_ is emptied before the close, so that neither Fail nor the destructor closes the
    // descriptor a second time.
    const int file = std::exchange(file_, -1);
    if (file >= 0 && close(file) != 0) {
        Fail(std::strerror(errno));
    }
}

// A tick command holds at most MaxTickCount ticks; a longer stretch takes several lines.
void TSessionRecorder::WriteTicksUntil(uint64_t tick) {
    while (tick > tick_) {
        TCommand ticks;
        ticks.Kind = TCommandKind::Tick;
        // A stretch of 2500000000 ticks becomes two lines of 1000000000 and one of 500000000.
        ticks.Ticks = static_cast<int64_t>(std::min<uint64_t>(tick - tick_, MaxTickCount));
        WriteLine(Formatted(ticks));
        // Advanced only after the line is written, so that Fail names the tick the file really
        // reaches.
        tick_ += static_cast<uint64_t>(ticks.Ticks);
    }
    tick_ = tick;
}

// The action's line is made first, so that one that no line can hold writes nothing.
void TSessionRecorder::WriteAction(uint64_t tick, const TCommand& action) {
    const std::string line = Formatted(action);
    WriteTicksUntil(tick);
    WriteLine(line);
}

std::string TSessionRecorder::Formatted(const TCommand& command) {
    if (ended_) {
        throw TSessionRecordingError("the recording \"" + path_ + "\" has ended");
    }
    try {
        return FormatCommand(command) + '\n';
    } catch (const std::invalid_argument& error) {
        Fail(error.what());
    }
}

// A line the file takes only in part is cut off again, so that the recording ends with the
// line before it.
void TSessionRecorder::WriteLine(const std::string& line) {
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t count = write(file_, line.data() + done, line.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            const int error = count < 0 ? errno : EIO;
            if (done > 0) {
                // With 300 bytes of whole lines and 8 bytes of the next one taken, the file is cut
                // back to 300.
                [[maybe_unused]] const int cut = ftruncate(file_, static_cast<off_t>(written_));
            }
            Fail(std::strerror(error));
        }
        done += static_cast<size_t>(count);
    }
    written_ += line.size();
}

void TSessionRecorder::Fail(const std::string& reason) {
    ended_ = true;
    const bool begun = file_ >= 0;
    if (begun) {
        close(std::exchange(file_, -1));
    }
    throw TSessionRecordingError("cannot write the recording file \"" + path_ + "\": " + reason +
                                 (begun ? "; it ends at tick " + std::to_string(tick_) : ""));
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Dots are resolved in the text alone, without following symbolic links; when no absolute form
    // can be had, the path comes back as given.
    return error ? path : absolute.lexically_normal().string();
}
