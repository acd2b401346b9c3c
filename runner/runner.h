#pragma once

#include <memory>
#include <optional>
#include <span>

#include "app/garden.h"
#include "app/scenario.h"
#include "platform/gif_palette.h"
#include "runner/stats_series.h"

// Runs scenario commands on a garden, one after another; a load replaces the garden's content.
// The film palette is made for the first film and kept for the others. The ticks of tick
// commands compose no frame unless told to: nothing shows the frame, and a snapshot, a film and
// the frames command compose those they write.
class TCommandRunner {
public:
    explicit TCommandRunner(TGarden& garden, TFrameUse tickFrames = TFrameUse::Skip)
        : garden_(garden), tickFrames_(tickFrames) {}

    /// Runs one command; throws std::runtime_error naming the path of a file that cannot be
    /// read, refused or written, and "line N: out of memory while running 'COMMAND'" when
    /// memory runs out.
    void Run(const TCommand& command);
    /// Ends the statistics series, if one runs, putting its file under its name.
    void Finish();

private:
    void RunCommand(const TCommand& command);
    const TGifPalette& Palette();

    TGarden& garden_;
    TFrameUse tickFrames_;
    std::optional<TGifPalette> palette_;
    std::unique_ptr<TStatsSeries> stats_;
};

/// Runs the commands in order on a started garden with one TCommandRunner, then finishes it;
/// throws as its Run does, after the commands before the failing one have run.
void RunCommands(TGarden& garden, std::span<const TCommand> commands,
                 TFrameUse tickFrames = TFrameUse::Skip);

/// Start-up as the window's first show (the random generator at Seed), then the commands.
void RunScenario(std::span<const TCommand> commands, uint32_t seed = 0,
                 TFrameUse tickFrames = TFrameUse::Skip);
