/*
 * Runs a garden together with an optional recording, replay and film. User actions change the
 * garden first and are then handed to the recorder, while a replay drives the garden itself after
 * each tick. Most calls report through TSessionNews, and a part that fails while running is
 * dropped and listed there, so the garden carries on. Calls that begin something or load a state
 * throw instead.
 */
#include "app/garden_session.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "app/state_file.h"
#include "platform/file_identity.h"

TSessionError::TSessionError(TSessionFailure failure)
    : std::runtime_error(failure.Reason), Failure(std::move(failure)) {}

// Flags are only ever set, never cleared, and the later failures follow the earlier ones.
void TSessionNews::Add(TSessionNews later) {
    Refused = Refused || later.Refused;
    Acted = Acted || later.Acted;
    NewColony = NewColony || later.NewColony;
    PanelTexts = PanelTexts || later.PanelTexts;
    Ended = Ended || later.Ended;
    FilmFull = FilmFull || later.FilmFull;
    for (TSessionFailure& failure : later.Failures) {
        Failures.push_back(std::move(failure));
    }
}

bool TGardenSession::HasRead(const std::string& path) const {
    for (const std::string& read : read_) {
        if (SameFile(path, read)) {
            return true;
        }
    }
    return false;
}

bool TGardenSession::RecordingUses(const std::string& path) const {
    return recorder_ != nullptr && recorder_->Uses(path);
}

void TGardenSession::BeginWith(std::unique_ptr<TSessionRecorder> recorder,
                               std::unique_ptr<TSessionReplay> replay,
                               std::vector<std::string> read) {
    recorder_ = std::move(recorder);
    replay_ = std::move(replay);
    read_ = std::move(read);
}

void TGardenSession::Start(std::optional<TGarden> restored) {
    if (restored) {
        garden_ = std::move(*restored);
        // A restored garden may have no composed frame yet; this gives it one before any tick
        // runs.
        garden_.ComposeFrame();
    } else {
        garden_.Start(start_);
    }
}

// Called after the garden has already changed, so a recording failure does not undo the action; it
// only ends the recording.
template <typename TAction> void TGardenSession::Record(TAction action, TSessionNews& news) {
    if (recorder_ == nullptr) {
        return;
    }
    try {
        action(*recorder_);
    } catch (const std::exception& error) {
        news.Failures.push_back({TSessionPart::Recording, error.what(), recorder_->Path()});
        news.Ended = true;
        // Comes last because the failure above still takes its path from the recorder.
        recorder_.reset();
    }
}

TSessionNews TGardenSession::Tick() {
    garden_.Tick();
    TSessionNews news;
    if (replay_ != nullptr) {
        // The tick is counted before RunReplay asks for the actions that are due.
        replay_->CountTick();
        news = RunReplay();
    }
    if (film_ == nullptr) {
        return news;
    }
    try {
        film_->Add(garden_.World().Map().Frame().Bitmap());
    } catch (const std::exception& error) {
        film_.reset();
        // Added to the replay's news, so Ended may stand for either part or both; the Part of each
        // failure tells which one failed.
        news.Ended = true;
        news.Failures.push_back({.Part = TSessionPart::Film, .Reason = error.what()});
        return news;
    }
    news.FilmFull = film_->Full();
    return news;
}

TSessionNews TGardenSession::Press(int32_t x, int32_t y, TTool tool) {
    TSessionNews news;
    // During a replay the user's actions are refused, so that only the scenario's actions change
    // the garden.
    if (replay_ != nullptr || !garden_.Started()) {
        news.Refused = true;
        return news;
    }
    garden_.Press(x, y, tool);
    Record(
        [&](TSessionRecorder& recorder) {
            recorder.Press(garden_.World().TickCount(), x, y, tool);
        },
        news);
    return news;
}

TSessionNews TGardenSession::Apply(const TPanelTexts& typed) {
    TSessionNews news;
    if (replay_ != nullptr || !garden_.Started()) {
        news.Refused = true;
        return news;
    }
    garden_.ApplySettings(typed);
    // Records the texts as typed, not the texts in force that ApplySettings returns.
    Record([&](TSessionRecorder& recorder) { recorder.Apply(garden_.World().TickCount(), typed); },
           news);
    return news;
}

TSessionNews TGardenSession::Load(const std::string& path) {
    TSessionNews news;
    if (!garden_.Started()) {
        news.Refused = true;
        return news;
    }
    // Must be read before the load replaces the world. Loading a state of tick 200 at tick 500
    // hands the recorder both 500 and 200.
    const uint64_t tick = garden_.World().TickCount();
    // If loading throws, nothing has been assigned yet, so the garden, a running replay and the
    // list of read files stay as they were.
    garden_ = LoadGarden(path, start_);
    news.NewColony = true;
    news.PanelTexts = true;
    if (replay_ != nullptr) {
        replay_.reset();
        news.Ended = true;
    }
    read_.push_back(path);
    Record(
        [&](TSessionRecorder& recorder) {
            recorder.Load(tick, AbsolutePath(path), garden_.World().TickCount());
        },
        news);
    return news;
}

// The state is saved first because the recording refers to it by its absolute path. The world is
// read without a check, so the garden must have started.
void TGardenSession::StartRecording(const std::string& path, const std::string& startState) {
    try {
        SaveGarden(garden_, startState);
    } catch (const std::exception& error) {
        throw TSessionError({TSessionPart::StartState, error.what(), startState});
    }
    try {
        recorder_ = std::make_unique<TSessionRecorder>(path, garden_.World().TickCount(),
                                                       AbsolutePath(startState));
    } catch (const std::exception& error) {
        // Without a recording nothing refers to the start state just saved, so it is deleted.
        std::remove(startState.c_str());
        throw TSessionError({TSessionPart::Recording, error.what(), path});
    }
}

TSessionNews TGardenSession::StopRecording() {
    TSessionNews news;
    if (recorder_ == nullptr) {
        return news;
    }
    if (garden_.Started()) {
        Record([&](TSessionRecorder& recorder) { recorder.Finish(garden_.World().TickCount()); },
               news);
    }
    // Record may have dropped the recorder already when Finish failed; resetting it again does no
    // harm, and Ended is set either way.
    recorder_.reset();
    news.Ended = true;
    return news;
}

TSessionNews TGardenSession::StartReplay(std::vector<TCommand> commands, const std::string& path) {
    // Built before the garden is touched and installed only after the new colony has started, so a
    // start that throws leaves any earlier replay in place.
    auto replay = std::make_unique<TSessionReplay>(std::move(commands));
    // A new colony, as the runner starts one, so that the replay goes as the runner's run.
    garden_.Start(start_);
    replay_ = std::move(replay);
    read_.push_back(path);
    TSessionNews news;
    news.NewColony = true;
    news.PanelTexts = true;
    // Runs what is due before the first tick. Add keeps the flags set above even if RunReplay
    // reports them as false.
    news.Add(RunReplay());
    return news;
}

TSessionNews TGardenSession::EndReplay(TSessionFailure failure) {
    replay_.reset();
    TSessionNews news;
    news.Ended = true;
    news.Failures.push_back(std::move(failure));
    return news;
}

TSessionNews TGardenSession::RunReplay() {
    TSessionNews news;
    if (replay_ == nullptr || !garden_.Started()) {
        return news;
    }
    // A copy, not a reference, because the actions may overwrite the garden's texts and the
    // comparison below needs the old ones.
    const TPanelTexts before = garden_.PanelTexts();
    const uint64_t tick = garden_.World().TickCount();
    try {
        news.Acted = replay_->RunDue(garden_, start_);
    } catch (const TReplayLoadError& error) {
        return EndReplay({TSessionPart::Replay, error.Message, error.Path, error.Line});
    } catch (const std::exception& error) {
        return EndReplay({.Part = TSessionPart::Replay, .Reason = error.what()});
    }
    // Only a load moves the tick without a tick.
    news.NewColony = garden_.World().TickCount() != tick;
    news.PanelTexts = garden_.PanelTexts() != before;
    if (replay_->Finished()) {
        replay_.reset();
        news.Ended = true;
    }
    return news;
}

void TGardenSession::StartFilm(std::unique_ptr<TFilmPlace> place, const TGifPalette& palette) {
    // Needs a started garden. The film takes its width and height from the frame as it is now.
    const TDrawing& frame = garden_.World().Map().Frame();
    film_ =
        std::make_unique<TSessionFilm>(std::move(place), frame.Width(), frame.Height(), palette);
}

std::unique_ptr<TSessionFilm> TGardenSession::StopFilm() {
    // Moving out leaves film_ null, so Filming turns false; without a film the caller gets null.
    return std::move(film_);
}
