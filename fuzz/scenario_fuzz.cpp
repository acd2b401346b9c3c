// Fuzzes the headless runner's scenario parser on arbitrary bytes: it must not crash, a bad
// scenario must come out as its normal TScenarioError with a one-line "line N: message" that
// names a line of the text, and a good one as commands whose fields are in range and that
// read back as themselves once written as lines.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario.h"
#include "scenario_lines.h"

namespace {

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "scenario_fuzz: %s\n", what);
        std::abort();
    }
}

void CheckCommands(const std::vector<TCommand>& commands, int64_t lines) {
    int64_t previous = 0;
    for (const TCommand& command : commands) {
        Require(command.Line > previous && command.Line <= lines, "line numbers out of order");
        previous = command.Line;
        switch (command.Kind) {
        case TCommandKind::Tick:
            Require(command.Ticks >= 0 && command.Ticks <= MaxTickCount, "tick count out of range");
            break;
        case TCommandKind::Press:
            Require(ToolOfItem(static_cast<int32_t>(command.Tool)).has_value(),
                    "tool out of range");
            break;
        case TCommandKind::Apply:
            break;
        case TCommandKind::Film:
        case TCommandKind::Frames:
            Require(command.Every >= 1 && command.Frames >= 1 && command.Frames <= MaxFilmFrames &&
                        command.Every <= MaxTickCount / command.Frames,
                    "a film's ticks or frames out of range");
            [[fallthrough]];
        case TCommandKind::Stats:
            Require(command.Every >= 1 && command.Every <= MaxTickCount,
                    "a series' ticks per row out of range");
            [[fallthrough]];
        case TCommandKind::Ant:
            Require(command.AntId >= 0, "a negative ant identity");
            [[fallthrough]];
        case TCommandKind::Dump:
        case TCommandKind::Snapshot:
        case TCommandKind::Mask:
        case TCommandKind::Save:
        case TCommandKind::Load:
            Require(!command.Path.empty() && command.Path.find('\0') == std::string::npos,
                    "an empty path or one with a NUL byte");
            break;
        }
    }
}

/// Every command, written as a line by FormatCommand (as a recording writes it), reads back as
/// itself: no text of a parsed scenario holds a line break.
void CheckWrittenBack(const std::vector<TCommand>& commands) {
    for (const TCommand& command : commands) {
        const std::vector<TCommand> read = ParseScenario(FormatCommand(command));
        Require(read.size() == 1, "a written command does not read back as one command");
        const TCommand& back = read.front();
        Require(back.Kind == command.Kind && back.Ticks == command.Ticks && back.X == command.X &&
                    back.Y == command.Y && back.Tool == command.Tool &&
                    back.Texts == command.Texts && back.Path == command.Path &&
                    back.Every == command.Every && back.Frames == command.Frames,
                "a written command reads back as another");
    }
}

void CheckError(const TScenarioError& error, int64_t lines) {
    const std::string message = error.what();
    const std::string prefix = "line " + std::to_string(error.Line) + ": ";
    Require(error.Line >= 1 && error.Line <= lines, "the error names no line of the text");
    Require(message.rfind(prefix, 0) == 0, "the message does not start with \"line N: \"");
    Require(message.size() > prefix.size(), "the message says nothing after the line");
    Require(message.find('\n') == std::string::npos, "the message has more than one line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int64_t lines = ScenarioLineCount(text);
    // Anything but a TScenarioError escapes and is a finding.
    try {
        const std::vector<TCommand> commands = ParseScenario(text);
        CheckCommands(commands, lines);
        CheckWrittenBack(commands);
    } catch (const TScenarioError& error) {
        CheckError(error, lines);
    }
    return 0;
}
