#include "runner/runner.h"

#include <new>
#include <stdexcept>
#include <string>

#include "app/saved_state.h"
#include "app/state_file.h"
#include "platform/film_palette.h"
#include "platform/output_file.h"
#include "platform/pictures.h"
#include "runner/filming.h"
#include "runner/state_dump.h"

void TCommandRunner::Run(const TCommand& command) {
    try {
        RunCommand(command);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("line " + std::to_string(command.Line) +
                                 ": out of memory while running '" +
                                 std::string(CommandName(command.Kind)) + "'");
    }
}

namespace {

/// The ticks the command runs.
int64_t TicksOf(const TCommand& command) {
    switch (command.Kind) {
    case TCommandKind::Tick:
        return command.Ticks;
    case TCommandKind::Film:
    case TCommandKind::Frames:
        return command.Every * command.Frames;
    default:
        return 0;
    }
}

/// Refuses a command whose ticks would take the colony past the largest tick that a saved
/// state holds, which its own load would refuse.
void CheckTicks(const TGarden& garden, const TCommand& command) {
    const auto ticks = static_cast<uint64_t>(TicksOf(command));
    const uint64_t now = garden.World().TickCount();
    if (ticks > 0 && now > MaxSavedTick - ticks) {
        throw std::runtime_error("line " + std::to_string(command.Line) + ": " +
                                 std::to_string(ticks) + " ticks from tick " + std::to_string(now) +
                                 " would pass tick " + std::to_string(MaxSavedTick) +
                                 ", the largest a saved state holds");
    }
}

} // namespace

void TCommandRunner::RunCommand(const TCommand& command) {
    CheckTicks(garden_, command);
    // A running series writes its rows after the ticks of every command that runs ticks.
    const auto afterTick = [this] {
        if (stats_) {
            stats_->AfterTick(garden_.World());
        }
    };
    switch (command.Kind) {
    case TCommandKind::Tick:
        for (int64_t i = 0; i < command.Ticks; ++i) {
            garden_.Tick();
            afterTick();
        }
        break;
    case TCommandKind::Press:
        garden_.MouseDown(command.X, command.Y, command.Tool);
        break;
    case TCommandKind::Apply: {
        std::string edit1 = command.Texts[0];
        garden_.ApplySettings(edit1, command.Texts[1], command.Texts[2]);
        break;
    }
    case TCommandKind::Dump:
        WriteOutputFile(command.Path, "dump", FormatState(garden_.World()));
        break;
    case TCommandKind::Snapshot:
        // Composed from the state as it is now, so that it matches a dump at the same point
        // and exists before the first tick.
        garden_.World().Map().Render();
        WritePng(command.Path, garden_.World().Map().Frame().Bitmap());
        break;
    case TCommandKind::Mask:
        WriteOutputFile(command.Path, "mask", FormatMask(garden_.World().StartMask()));
        break;
    case TCommandKind::Save:
        SaveGarden(garden_, command.Path);
        break;
    case TCommandKind::Load:
        garden_ = LoadGarden(command.Path);
        break;
    case TCommandKind::Film:
        Film(garden_, command.Path, command.Every, command.Frames, Palette(), afterTick);
        break;
    case TCommandKind::Frames:
        FilmFrames(garden_, command.Path, command.Every, command.Frames, afterTick);
        break;
    case TCommandKind::Stats:
        Finish();
        stats_ = std::make_unique<TStatsSeries>(command.Path, command.Every);
        break;
    }
}

void TCommandRunner::Finish() {
    if (stats_) {
        std::unique_ptr<TStatsSeries> stats = std::move(stats_);
        stats->Finish();
    }
}

const TGifPalette& TCommandRunner::Palette() {
    if (!palette_) {
        palette_ = MakeFilmPalette();
    }
    return *palette_;
}

void RunCommands(TGarden& garden, std::span<const TCommand> commands) {
    TCommandRunner runner(garden);
    for (const TCommand& command : commands) {
        runner.Run(command);
    }
    runner.Finish();
}

void RunScenario(std::span<const TCommand> commands, uint32_t seed) {
    TGarden garden;
    garden.FormShow(TWorldStart{.Seed = seed});
    RunCommands(garden, commands);
}
