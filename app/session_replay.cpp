/*
 * Replays parsed commands in step with a garden that someone else ticks. The caller runs RunDue
 * before each tick and CountTick after it: RunDue works through commands until one leaves ticks to
 * wait for, and CountTick uses those up.
 */
#include "app/session_replay.h"

#include <string>
#include <utility>

#include "app/state_file.h"

TReplayLoadError::TReplayLoadError(int64_t line, std::string path, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), Line(line),
      Path(std::move(path)), Message(message) {}

bool TSessionReplay::RunDue(TGarden& garden, const TWorldStart& start) {
    bool ran = false;
    // A "tick 0" leaves nothing to wait for, so the loop goes straight on to the next command.
    while (ticksLeft_ == 0 && next_ < commands_.size()) {
        const TCommand& command = commands_[next_++];
        switch (command.Kind) {
        case TCommandKind::Tick:
            ticksLeft_ = command.Ticks;
            break;
        case TCommandKind::Film:
        case TCommandKind::Frames:
            // "every 5 frames 20" waits for 100 ticks.
            ticksLeft_ = command.Every * command.Frames;
            break;
        case TCommandKind::Press:
            garden.Press(command.X, command.Y, command.Tool);
            ran = true;
            break;
        case TCommandKind::Apply:
            garden.ApplySettings(command.Texts);
            ran = true;
            break;
        case TCommandKind::Load:
            try {
                garden = LoadGarden(command.Path, start);
            } catch (const TStateFileError& error) {
                // Skipping to the end makes Finished true, as ticksLeft_ is already zero inside
                // this loop.
                next_ = commands_.size();
                throw TReplayLoadError(command.Line, command.Path, error.what());
            } catch (...) {
                next_ = commands_.size();
                throw;
            }
            ran = true;
            break;
        case TCommandKind::Dump:
        case TCommandKind::Snapshot:
        case TCommandKind::Ant:
        case TCommandKind::Mask:
        case TCommandKind::Save:
        case TCommandKind::Stats:
            break;
        }
    }
    return ran;
}

void TSessionReplay::CountTick() {
    // Ticks the garden runs after the replay's end leave the count at zero.
    if (ticksLeft_ > 0) {
        --ticksLeft_;
    }
}
