#pragma once

#include <memory>
#include <optional>
#include <span>

#include "app/conversations.h"
#include "app/garden.h"
#include "app/scenario.h"
#include "app/view_picture.h"
#include "platform/gif_palette.h"
#include "runner/stats_series.h"

// Runs scenario commands on a garden, one after another; a load replaces the garden's content.
// The film palette is made for the first film of the frame and kept for the others; a film of a
// view takes a palette of its own from the view's picture at its start. The ticks of tick
// commands compose no frame unless told to: nothing shows the frame, and a snapshot, a film and
// the frames command compose those they write. When the commands ahead want the colony's
// exchanges (a picture of the conversations view, an ant's figures), the runner records them from
// its start on and after every load; otherwise the colony runs unobserved.
class TCommandRunner {
public:
    /// A runner for the commands Ahead, or for any commands, which then see no exchanges.
    explicit TCommandRunner(TGarden& garden, TFrameUse tickFrames = TFrameUse::Skip,
                            std::span<const TCommand> ahead = {});
    ~TCommandRunner();
    TCommandRunner(const TCommandRunner&) = delete;
    TCommandRunner& operator=(const TCommandRunner&) = delete;

    /// Runs one command; throws std::runtime_error naming the path of a file that cannot be
    /// read, refused or written, and "line N: out of memory while running 'COMMAND'" when
    /// memory runs out.
    void Run(const TCommand& command);
    /// Ends the statistics series, if one runs, putting its file under its name.
    void Finish();

private:
    void RunCommand(const TCommand& command);
    const TGifPalette& Palette();
    /// The frame as the world stands, composed anew, or the view's picture of it.
    const TBitmap& ComposedPicture(TView view);
    /// The view's picture of the frame the last tick composed.
    const TBitmap& Picture(TView view);
    /// Writes the ant's figures; throws std::runtime_error when the colony has no such ant.
    void WriteAnt(const TCommand& command);
    /// Hands the garden's world the exchanges' recorder, if there is one.
    void Observe();

    TGarden& garden_;
    TFrameUse tickFrames_;
    std::optional<TGifPalette> palette_;
    std::unique_ptr<TStatsSeries> stats_;
    /// The recorded exchanges; a recorder that never records when the commands want none.
    std::unique_ptr<TConversations> conversations_;
    bool observing_ = false;
    TViewPicture picture_;
};

/// Runs the commands in order on a started garden with one TCommandRunner, then finishes it;
/// throws as its Run does, after the commands before the failing one have run.
void RunCommands(TGarden& garden, std::span<const TCommand> commands,
                 TFrameUse tickFrames = TFrameUse::Skip);

/// Start-up as the window's first show (the random generator at Seed), then the commands.
void RunScenario(std::span<const TCommand> commands, uint32_t seed = 0,
                 TFrameUse tickFrames = TFrameUse::Skip);
