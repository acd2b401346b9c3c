#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/ant_figures.h"
#include "app/conversations.h"
#include "app/garden.h"
#include "app/pace_ladder.h"
#include "app/session_recorder.h"
#include "app/session_replay.h"
#include "app/stats_samples.h"
#include "app/tick_schedule.h"
#include "app/trail_map.h"
#include "app/view_kind.h"
#include "app/view_picture.h"

// The page's colony and what goes with it, as the window holds them: the garden, the statistics
// series and the trail map that follow every tick, a recording the user asked for, a replay, and
// the session log from the start, which a shared link carries, and the ants the inspector follows.
// Files live in the module's own memory file system, from which the page takes their bytes.
class TPageSession {
public:
    /// The colony as the window's first showing starts it, from the random seed Seed.
    explicit TPageSession(uint32_t seed = 0);

    /// Runs ticks until Count have run or Budget milliseconds have passed (at least one); the
    /// ticks run.
    int32_t RunTicks(int32_t count, double budgetMilliseconds);
    /// The loop's turn, as the window's idle loop: nothing while paused; as fast as possible,
    /// ticks for up to Budget milliseconds; at a fixed pace, the ticks that are due. The ticks
    /// run.
    int32_t Advance(double budgetMilliseconds);
    /// The milliseconds until the next tick is due: 0 as fast as possible, -1 while paused.
    double UntilNext() const;
    /// Pauses or goes on; whether paused now.
    bool TogglePause();
    bool Paused() const { return paused_; }
    /// One tick while paused; false when running.
    bool Step();
    /// One rung slower or faster on the window's ladder of paces; whether it moved.
    bool Slower();
    bool Faster();
    /// The pace in ticks per second, 0 for as fast as possible.
    int32_t Pace() const { return pace_.TicksPerSecond().value_or(0); }
    /// A press on the field with the tool; while paused the frame shows it. Refused (false)
    /// during a replay, whose actions come first.
    bool Press(int32_t x, int32_t y, TTool tool, bool paused);
    /// "Anwenden" with the texts typed; the texts in force afterwards, none when refused during
    /// a replay.
    std::optional<TPanelTexts> Apply(const TPanelTexts& typed, bool paused);

    /// The state as the native program saves it.
    std::string SavedState() const;
    /// Goes on from a saved state's text; throws TStateFileError with the message when it is
    /// refused, leaving everything as it was.
    void Load(const std::string& text);
    /// The state dump, as the runner's dump command writes it.
    std::string Dump() const;

    /// Starts a recording of the session from now on. Past tick 0 it starts with the load of a
    /// saved state of now, under the name returned (else ""), which the page offers with it.
    std::string StartRecording();
    /// Ends the recording; its scenario text.
    std::string StopRecording();
    bool Recording() const { return recorder_ != nullptr; }
    /// The session from its start up to now as a scenario, for a link.
    std::string SessionLog() const;

    /// Replays a scenario from a new colony, as the window's replay does; throws
    /// TScenarioError for a malformed one.
    void Replay(const std::string& scenario);
    bool Replaying() const { return replay_.has_value(); }

    /// The picture of the view shown, from the frame of the colony as it stands (composed if no
    /// tick did since the last change).
    const TBitmap& FrameBitmap();
    /// The next view, as F3 cycles them: Natur, Wissen, Gespräche.
    TView NextView();
    TView View() const { return view_; }

    /// Picks the ant nearest to the field point (X, Y), no farther than PickReach, as a press
    /// while watching does: nothing changes and nothing is recorded. From then on the pictures
    /// mark it and its exchanges are counted (afresh, unless it was picked already). None when
    /// no ant is that near.
    std::optional<TAntId> Pick(int32_t x, int32_t y);
    /// Follows the ant no more.
    void Unpick(TAntId id);
    /// The figures of a picked ant as they are now; none once it is gone (the colony shrank, or
    /// another colony took its place), after which it is followed no more.
    std::optional<TAntFigures> Inspect(TAntId id);
    std::span<const TAntId> Inspected() const { return inspected_; }
    TGarden& Garden() { return garden_; }
    const TStatsSamples& Samples() const { return samples_; }
    const TTrailMap& Trails() const { return trails_; }
    uint64_t TickCount() const;

private:
    /// The saved state written to the file at Path in the memory file system.
    void SaveTo(const std::string& path) const;
    /// Starts the schedule of a fixed pace at now.
    void StartSchedule();
    /// Tells the world's exchanges to the conversations while the conversations view or a
    /// picked ant needs them; forgets them otherwise.
    void ObserveMeetings();
    /// The garden replaced by a new one; the series and the map start anew.
    void Restart(TGarden garden);

    TGarden garden_;
    TStatsSamples samples_;
    TTrailMap trails_;
    std::unique_ptr<TSessionRecorder> recorder_;
    std::unique_ptr<TSessionRecorder> log_;
    std::optional<TSessionReplay> replay_;
    TView view_ = TView::Nature;
    /// The colony's talk and the picked ants' tallies, while the view or a picked ant needs them.
    TConversations conversations_;
    std::vector<TAntId> inspected_; ///< the picked ants, in the order they were picked
    TViewPicture viewPicture_;
    TPaceLadder pace_;
    TTickSchedule schedule_;
    bool paused_ = false;
    uint64_t logTick_ = 0; ///< the tick of the session log's last line
    int32_t recordings_ = 0;
};
