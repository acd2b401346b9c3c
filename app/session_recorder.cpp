#include "app/session_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "app/scenario.h"

TSessionRecordingError::TSessionRecordingError(const std::string& message)
    : std::runtime_error(message) {}

TSessionRecorder::TSessionRecorder(std::string path, uint64_t tick, const std::string& startState)
    : path_(std::move(path)), tick_(tick) {
    file_ = std::fopen(path_.c_str(), "w");
    if (file_ == nullptr) {
        Fail(std::strerror(errno));
    }
    if (!startState.empty()) {
        TCommand load;
        load.Kind = TCommandKind::Load;
        load.Path = startState;
        WriteLine(Formatted(load));
    }
}

TSessionRecorder::~TSessionRecorder() {
    if (file_ != nullptr) {
        std::fclose(file_);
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
    tick_ = loadedTick;
}

void TSessionRecorder::Finish(uint64_t tick) {
    WriteTicksUntil(tick);
    std::FILE* file = std::exchange(file_, nullptr);
    if (file != nullptr && std::fclose(file) != 0) {
        Fail(std::strerror(errno));
    }
}

// A tick command holds at most MaxTickCount ticks; a longer stretch takes several lines.
void TSessionRecorder::WriteTicksUntil(uint64_t tick) {
    while (tick > tick_) {
        TCommand ticks;
        ticks.Kind = TCommandKind::Tick;
        ticks.Ticks = static_cast<int64_t>(std::min<uint64_t>(tick - tick_, MaxTickCount));
        WriteLine(Formatted(ticks));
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
    if (file_ == nullptr) {
        throw TSessionRecordingError("the recording \"" + path_ + "\" has ended");
    }
    try {
        return FormatCommand(command) + '\n';
    } catch (const std::invalid_argument& error) {
        Fail(error.what());
    }
}

void TSessionRecorder::WriteLine(const std::string& line) {
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        Fail(std::strerror(errno != 0 ? errno : EIO));
    }
}

void TSessionRecorder::Fail(const std::string& reason) {
    if (file_ != nullptr) {
        std::fclose(std::exchange(file_, nullptr));
    }
    throw TSessionRecordingError("cannot write the recording \"" + path_ + "\": " + reason);
}
