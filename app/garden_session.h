#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/garden.h"
#include "app/scenario.h"
#include "app/session_film.h"
#include "app/session_recorder.h"
#include "app/session_replay.h"
#include "platform/gif_palette.h"

/// The parts of a session beside its garden.
enum class TSessionPart { Recording, StartState, Replay, Film };

/// A part of the session that failed: which, why, and the file or line it failed on.
struct TSessionFailure {
    TSessionPart Part = TSessionPart::Recording;
    std::string Reason = {}; ///< the error's own message
    /// The file that failed: the recording's, the start state's, or the state that a replay's
    /// load could not read; empty for a failure of no file.
    std::string Path = {};
    int64_t Line = 0; ///< a replay's load: its line in the scenario
};

// A part of the session that does not start; Failure says which and why.
class TSessionError : public std::runtime_error {
public:
    explicit TSessionError(TSessionFailure failure);

    TSessionFailure Failure;
};

/// What a call did beside the garden's own change, for the one who shows the session.
struct TSessionNews {
    bool Refused = false;    ///< the press or apply did not happen: a replay plays, or no world
    bool Acted = false;      ///< a replay's actions changed the garden
    bool NewColony = false;  ///< the garden holds another colony than before
    bool PanelTexts = false; ///< the panel texts changed other than as typed into the fields
    bool Ended = false;      ///< a recording, a replay or a film ended
    bool FilmFull = false;   ///< the film holds all the frames it takes
    std::vector<TSessionFailure> Failures; ///< each ended its part

    /// Adds what Later did after this.
    void Add(TSessionNews later);
};

// A garden with what a session does beside it: the recording of its actions, the replay of a
// scenario and the film of its frames. Every press and apply goes to the garden and to the
// recording; while a replay plays, its actions come at their ticks and the user's are refused.
// A recording and a replay never run at once. A part that fails ends, and the news of the call
// says so; nothing here shows anything. New colonies are made from Start's background.
class TGardenSession {
public:
    explicit TGardenSession(const TWorldStart& start = {}) : start_(start) {}

    TGarden& Garden() { return garden_; }
    const TGarden& Garden() const { return garden_; }
    bool Recording() const { return recorder_ != nullptr; }
    bool Replaying() const { return replay_ != nullptr; }
    bool Filming() const { return film_ != nullptr; }
    /// The film's frames so far; 0 while none is filmed.
    int32_t FilmFrames() const { return film_ != nullptr ? film_->FrameCount() : 0; }
    /// Whether a film is filmed and holds all the frames it takes.
    bool FilmFull() const { return film_ != nullptr && film_->Full(); }
    /// Whether the file at Path is one the session has read: a state or a scenario.
    bool HasRead(const std::string& path) const;
    /// Whether the running recording needs the file at Path as it is.
    bool RecordingUses(const std::string& path) const;

    /// Before the garden starts: the recording and the replay to begin with, and the files read
    /// for them.
    void BeginWith(std::unique_ptr<TSessionRecorder> recorder,
                   std::unique_ptr<TSessionReplay> replay, std::vector<std::string> read);
    /// The first start: goes on with the garden Restored when there is one, else starts a new
    /// colony; throws as TGarden::Start does.
    void Start(std::optional<TGarden> restored);

    /// One tick of the garden, then the replay's actions that are due and the film's frame.
    TSessionNews Tick();
    /// A press with the tool.
    TSessionNews Press(int32_t x, int32_t y, TTool tool);
    /// "Anwenden" with the texts typed; the texts in force are the garden's panel texts then.
    TSessionNews Apply(const TPanelTexts& typed);

    /// Goes on from the state saved in the file at Path; ends a replay; a recording records the
    /// load. Throws the loader's error with everything as it was.
    TSessionNews Load(const std::string& path);
    /// Records the session into the file at Path from now on, beginning with a load of the state
    /// saved now into the file at StartState. Throws TSessionError naming the start state or the
    /// recording that cannot be written; a start state saved for a recording that cannot begin
    /// is removed again.
    void StartRecording(const std::string& path, const std::string& startState);
    /// Ends the recording with the ticks since its last line.
    TSessionNews StopRecording();
    /// Plays the scenario Commands, read from the file at Path, on a new colony as the runner
    /// does; throws as TGarden::Start does when no colony can be started, with the session as
    /// it was.
    TSessionNews StartReplay(std::vector<TCommand> commands, const std::string& path);
    /// Runs the replay's actions that are due, and ends it when it is through.
    TSessionNews RunReplay();

    /// Films a frame after every tick from now on, growing in the file "film.gif" of Place;
    /// throws std::runtime_error when it cannot be written.
    void StartFilm(std::unique_ptr<TFilmPlace> place, const TGifPalette& palette);
    /// Stops filming; the film, with its place, to be saved or dropped.
    std::unique_ptr<TSessionFilm> StopFilm();

private:
    /// Hands an action to the recording; a failure ends it and goes into News.
    template <typename TAction> void Record(TAction action, TSessionNews& news);
    /// The news of an ended replay.
    TSessionNews EndReplay(TSessionFailure failure);

    TWorldStart start_;
    TGarden garden_;
    std::unique_ptr<TSessionRecorder> recorder_;
    std::unique_ptr<TSessionReplay> replay_;
    std::unique_ptr<TSessionFilm> film_;
    std::vector<std::string> read_; ///< the states and scenarios the session has read
};
