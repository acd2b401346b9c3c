/*
 * Executes parsed scenario commands on one garden. Run hands each command to RunCommand, which
 * checks the tick limit and then branches on the command's kind; pictures, dumps and ant figures
 * are taken from the garden's world as it stands at that point. While a statistics series is open,
 * it is fed after the ticks of the tick, film and frames commands. The exchange recorder is owned
 * here and lent to the world as a raw pointer, so it is attached again after a load and detached
 * in the destructor.
 */
#include "runner/runner.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "app/ant_figures.h"
#include "app/saved_state.h"
#include "app/state_dump.h"
#include "app/state_file.h"
#include "app/view_film_palette.h"
#include "platform/film_palette.h"
#include "platform/output_file.h"
#include "platform/pictures.h"
#include "runner/filming.h"

namespace {

/// Whether a command wants the colony's exchanges recorded.
bool WantsExchanges(const TCommand& command) {
    // The view is tested whatever the kind, so a snapshot, a film or a frames command of the
    // conversations view turns recording on.
    return command.Kind == TCommandKind::Ant || command.View == TView::Conversations;
}

} // namespace

TCommandRunner::TCommandRunner(TGarden& garden, TFrameUse tickFrames,
                               std::span<const TCommand> ahead)
    : garden_(garden), tickFrames_(tickFrames) {
    observing_ = std::any_of(ahead.begin(), ahead.end(), WantsExchanges);
    // A recorder exists in both cases, because WriteAnt dereferences the pointer without testing
    // it.
    conversations_ =
        observing_ ? std::make_unique<TConversations>() : std::make_unique<TConversations>(1);
    // The ants the scenario asks about have their exchanges counted from the start.
    for (const TCommand& command : ahead) {
        if (command.Kind == TCommandKind::Ant) {
            conversations_->Watch(command.AntId);
        }
    }
    Observe();
}

TCommandRunner::~TCommandRunner() {
    // The world may by now hold another observer, which must stay, so the pointer is cleared only
    // when it is this runner's own. Without the reset the world would keep a pointer to a
    // destroyed recorder.
    if (garden_.Started() && garden_.World().ExchangeObserver() == conversations_.get()) {
        garden_.World().SetExchangeObserver(nullptr);
    }
}

void TCommandRunner::Observe() {
    if (observing_ && garden_.Started()) {
        garden_.World().SetExchangeObserver(conversations_.get());
    }
}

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
        // A film of 30 frames, one every 10 ticks, counts as 300 ticks.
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
    // Landing exactly on the limit is allowed: with a limit of 1000 and now at 990, 10 ticks pass
    // (990 > 990 is false) and 11 are refused (990 > 989). Commands without ticks skip the test.
    if (ticks > 0 && now > MaxSavedTick - ticks) {
        throw std::runtime_error("line " + std::to_string(command.Line) + ": " +
                                 std::to_string(ticks) + " ticks from tick " + std::to_string(now) +
                                 " would pass tick " + std::to_string(MaxSavedTick) +
                                 ", the largest a saved state holds");
    }
}

} // namespace

void TCommandRunner::RunCommand(const TCommand& command) {
    // Checked before the switch, so a refused command has neither changed the garden nor opened
    // its file.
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
            garden_.Tick(tickFrames_);
            afterTick();
        }
        break;
    case TCommandKind::Press:
        garden_.Press(command.X, command.Y, command.Tool);
        break;
    case TCommandKind::Apply:
        garden_.ApplySettings(command.Texts);
        break;
    case TCommandKind::Dump:
        WriteOutputFile(command.Path, "dump", FormatState(garden_.World()));
        break;
    case TCommandKind::Snapshot:
        WritePng(command.Path, ComposedPicture(command.View));
        break;
    case TCommandKind::Ant:
        WriteAnt(command);
        break;
    case TCommandKind::Mask:
        WriteOutputFile(command.Path, "mask", FormatMask(garden_.World().StartMask()));
        break;
    case TCommandKind::Save:
        SaveGarden(garden_, command.Path);
        break;
    case TCommandKind::Load:
        // When loading throws, the assignment does not happen, and the old garden and its
        // exchanges stay. After a load the recorded exchanges belong to the replaced colony, so
        // they are cleared before the recorder is attached to the new world. An open statistics
        // series carries on with the loaded world.
        garden_ = LoadGarden(command.Path);
        conversations_->Clear();
        Observe();
        break;
    case TCommandKind::Film: {
        if (command.View == TView::Nature) {
            Film(garden_, command.Path, command.Every, command.Frames, Palette(), afterTick);
            break;
        }
        // One palette, taken from the view's picture before the film's first tick, serves the
        // whole film.
        const TGifPalette palette = ViewFilmPalette(command.View, ComposedPicture(command.View));
        Film(garden_, command.Path, command.Every, command.Frames, palette, afterTick,
             [this, &command](const TGarden&) -> const TBitmap& { return Picture(command.View); });
        break;
    }
    case TCommandKind::Frames:
        if (command.View == TView::Nature) {
            FilmFrames(garden_, command.Path, command.Every, command.Frames, afterTick);
            break;
        }
        FilmFrames(
            garden_, command.Path, command.Every, command.Frames, afterTick,
            [this, &command](const TGarden&) -> const TBitmap& { return Picture(command.View); });
        break;
    case TCommandKind::Stats:
        // The running series is committed before the next one opens its file; if that commit
        // throws, no new series starts.
        Finish();
        stats_ = std::make_unique<TStatsSeries>(command.Path, command.Every);
        break;
    }
}

void TCommandRunner::Finish() {
    if (stats_) {
        // Moving the series out first leaves stats_ empty even if the commit throws, so it is
        // neither fed nor committed again. A second call does nothing.
        std::unique_ptr<TStatsSeries> stats = std::move(stats_);
        stats->Finish();
    }
}

const TBitmap& TCommandRunner::ComposedPicture(TView view) {
    // Composed from the state as it is now, so that it matches a dump at the same point and
    // exists before the first tick.
    garden_.ComposeFrame();
    return Picture(view);
}

const TBitmap& TCommandRunner::Picture(TView view) {
    const TWorld& world = garden_.World();
    if (view == TView::Nature) {
        return world.Map().Frame().Bitmap();
    }
    return picture_.Compose(world, view, conversations_.get()).Bitmap();
}

void TCommandRunner::WriteAnt(const TCommand& command) {
    const std::optional<TAntFigures> figures =
        InspectAnt(garden_.World(), command.AntId, *conversations_);
    // Tested before the output file is written, so an unknown ant leaves no file of its own.
    if (!figures) {
        throw std::runtime_error("line " + std::to_string(command.Line) +
                                 ": the colony has no ant " + std::to_string(command.AntId) +
                                 " (it has " +
                                 std::to_string(garden_.World().Colony().Ants.size()) + " ants)");
    }
    WriteOutputFile(command.Path, "ant", AntFiguresHeader() + AntFiguresRow(*figures));
}

const TGifPalette& TCommandRunner::Palette() {
    if (!palette_) {
        palette_ = MakeFilmPalette();
    }
    return *palette_;
}

void RunCommands(TGarden& garden, std::span<const TCommand> commands, TFrameUse tickFrames) {
    // The runner sees the whole list at once, so recording already covers the ticks that come
    // before the command asking for the exchanges.
    TCommandRunner runner(garden, tickFrames, commands);
    for (const TCommand& command : commands) {
        runner.Run(command);
    }
    // Reached only when every command has succeeded; after an exception an open series is
    // destroyed without its commit.
    runner.Finish();
}

void RunScenario(std::span<const TCommand> commands, uint32_t seed, TFrameUse tickFrames) {
    TGarden garden;
    // The start must come first, since the runner attaches its recorder only to a started garden.
    garden.Start(TWorldStart{.Seed = seed});
    RunCommands(garden, commands, tickFrames);
}
