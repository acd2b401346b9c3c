/*
 * Drives one garden for the page: it runs ticks within a time budget, paces and pauses them, and
 * feeds the samples and the trail map after each one. Ticks skip drawing, so FrameBitmap composes
 * the frame when it is asked for. Presses and applied settings go to the garden and to up to two
 * recorders, one started on demand and one logging the session. A replay acts on the garden ahead
 * of a tick and locks out both kinds of input until it is finished. Load and Replay swap in
 * another garden through Restart, which drops what was gathered from the old one.
 */
#include "web/page_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include "app/scenario.h"
#include "app/state_dump.h"
#include "app/state_file.h"

namespace {

using TClock = std::chrono::steady_clock;

/// The memory file system's files of the session.
const char* const LogPath = "/session-log.txt";
const char* const StatePath = "/state.wusel";

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TGarden StartedGarden(uint32_t seed) {
    TGarden garden;
    garden.Start(TWorldStart{.Seed = seed});
    return garden;
}

} // namespace

// The trail map takes its size from the garden's frame, so garden_ has to be declared, and thus
// built, before trails_.
TPageSession::TPageSession(uint32_t seed)
    : garden_(StartedGarden(seed)),
      trails_(garden_.World().Map().Frame().Width(), garden_.World().Map().Frame().Height()),
      log_(std::make_unique<TSessionRecorder>(LogPath, 0)) {
    garden_.ComposeFrame();
}

const TBitmap& TPageSession::FrameBitmap() {
    if (!garden_.HasFrame()) {
        garden_.ComposeFrame();
    }
    // The garden's own frame will do while no ant is inspected; otherwise a separate picture is
    // composed from the world.
    if (view_ == TView::Nature && inspected_.empty()) {
        return garden_.World().Map().Frame().Bitmap();
    }
    return viewPicture_.Compose(garden_.World(), view_, &conversations_, inspected_).Bitmap();
}

TView TPageSession::NextView() {
    view_ = ::NextView(view_);
    ObserveMeetings();
    return view_;
}

// Meetings are observed for the conversations view or an inspected ant, and dropped once neither
// needs them. The observer is set on the world now in garden_, so this must run again after a
// change of view, picks or garden.
void TPageSession::ObserveMeetings() {
    const bool needed = view_ == TView::Conversations || !inspected_.empty();
    if (!needed) {
        conversations_.Clear();
    }
    garden_.World().SetExchangeObserver(needed ? &conversations_ : nullptr);
}

std::optional<TAntId> TPageSession::Pick(int32_t x, int32_t y) {
    const std::optional<TAntId> ant = NearestAnt(garden_.World(), x, y);
    // Picking an inspected ant again returns its identity without a second entry.
    if (ant && std::find(inspected_.begin(), inspected_.end(), *ant) == inspected_.end()) {
        inspected_.push_back(*ant);
        conversations_.Watch(*ant);
        ObserveMeetings();
    }
    return ant;
}

void TPageSession::Unpick(TAntId id) {
    if (std::erase(inspected_, id) > 0) {
        conversations_.Unwatch(id);
        ObserveMeetings();
    }
}

std::optional<TAntFigures> TPageSession::Inspect(TAntId id) {
    if (std::find(inspected_.begin(), inspected_.end(), id) == inspected_.end()) {
        return std::nullopt;
    }
    std::optional<TAntFigures> figures = InspectAnt(garden_.World(), id, conversations_);
    if (!figures) {
        // An ant that is gone is unpicked here, so the next call for it ends at the check above.
        Unpick(id);
    }
    return figures;
}

uint64_t TPageSession::TickCount() const {
    return garden_.World().TickCount();
}

int32_t TPageSession::RunTicks(int32_t count, double budgetMilliseconds) {
    const auto end = TClock::now() + std::chrono::duration<double, std::milli>(budgetMilliseconds);
    int32_t ran = 0;
    // The first tick ignores the budget, so a positive count makes progress even with a budget of
    // 0, which Step relies on. The clock is read between ticks, so the last one may overrun.
    while (ran < count && (ran == 0 || TClock::now() < end)) {
        if (replay_) {
            // Commands due now act before the tick. A replay that finishes here is dropped at
            // once, which is why it is tested again before counting the tick.
            replay_->RunDue(garden_);
            if (replay_->Finished()) {
                replay_.reset();
            }
        }
        // The page shows a frame per animation frame, not per tick: FrameBitmap composes it.
        garden_.Tick(TFrameUse::Skip);
        samples_.AfterTick(garden_.World());
        trails_.AfterTick(garden_.World());
        if (replay_) {
            replay_->CountTick();
        }
        ++ran;
    }
    return ran;
}

int32_t TPageSession::Advance(double budgetMilliseconds) {
    if (paused_) {
        return 0;
    }
    if (!pace_.TicksPerSecond()) {
        // Without a set rate the budget alone ends the run.
        return RunTicks(std::numeric_limits<int32_t>::max(), budgetMilliseconds);
    }
    const int32_t due = schedule_.TakeDue(TClock::now());
    return due > 0 ? RunTicks(due, budgetMilliseconds) : 0;
}

double TPageSession::UntilNext() const {
    if (paused_) {
        return -1.0;
    }
    if (!pace_.TicksPerSecond()) {
        return 0.0;
    }
    return std::chrono::duration<double, std::milli>(schedule_.UntilNext(TClock::now())).count();
}

// Counts due ticks from now on at the current pace; without a rate the schedule stays as it is.
void TPageSession::StartSchedule() {
    if (const auto pace = pace_.TicksPerSecond()) {
        schedule_.Start(*pace, TClock::now());
    }
}

bool TPageSession::TogglePause() {
    paused_ = !paused_;
    if (!paused_) {
        StartSchedule();
    }
    return paused_;
}

bool TPageSession::Step() {
    if (!paused_) {
        return false;
    }
    RunTicks(1, 0.0);
    return true;
}

bool TPageSession::Slower() {
    const bool moved = pace_.Slower();
    StartSchedule();
    return moved;
}

bool TPageSession::Faster() {
    const bool moved = pace_.Faster();
    StartSchedule();
    return moved;
}

bool TPageSession::Press(int32_t x, int32_t y, TTool tool, bool paused) {
    if (replay_) {
        return false;
    }
    for (auto* recorder : {recorder_.get(), log_.get()}) {
        if (recorder != nullptr) {
            recorder->Press(TickCount(), x, y, tool);
        }
    }
    // The last tick the log knows of; SessionLog adds the ticks run since then.
    logTick_ = TickCount();
    garden_.Press(x, y, tool);
    if (paused) {
        // FrameBitmap composes only when there is no frame, so a change made while paused is drawn
        // here.
        garden_.ComposeFrame();
    }
    return true;
}

std::optional<TPanelTexts> TPageSession::Apply(const TPanelTexts& typed, bool paused) {
    if (replay_) {
        return std::nullopt;
    }
    TPanelTexts inForce = garden_.ApplySettings(typed);
    for (auto* recorder : {recorder_.get(), log_.get()}) {
        if (recorder != nullptr) {
            // The recorders get the texts as typed, while the caller gets those in force.
            recorder->Apply(TickCount(), typed);
        }
    }
    logTick_ = TickCount();
    if (paused) {
        garden_.ComposeFrame();
    }
    return inForce;
}

void TPageSession::SaveTo(const std::string& path) const {
    SaveGarden(garden_, path);
}

std::string TPageSession::SavedState() const {
    SaveTo(StatePath);
    return FileText(StatePath);
}

// Identities in inspected_ belong to the old garden, so they are unwatched before the list is
// emptied. ObserveMeetings follows the move so that it reaches the new world. View, pace and pause
// carry over.
void TPageSession::Restart(TGarden garden) {
    garden_ = std::move(garden);
    samples_.Clear();
    trails_.Clear();
    for (const TAntId id : inspected_) {
        conversations_.Unwatch(id);
    }
    inspected_.clear();
    conversations_.Clear();
    ObserveMeetings();
    garden_.ComposeFrame();
}

void TPageSession::Load(const std::string& text) {
    {
        // The inner scope closes the stream, so the text is fully written before LoadGarden reads
        // it.
        std::ofstream out(StatePath, std::ios::binary);
        out << text;
    }
    // The name a message shows; the file is the memory file system's.
    TGarden loaded = LoadGarden(StatePath);
    // Reached only after loading succeeded: if LoadGarden throws, the running garden and replay
    // stay as they were.
    replay_.reset();
    Restart(std::move(loaded));
    // A link cannot carry a loaded state's path: the log goes on as a log of a new session.
    log_.reset();
}

std::string TPageSession::Dump() const {
    return FormatState(garden_.World());
}

std::string TPageSession::StartRecording() {
    // A recording begun at tick 0 needs no start state and gets an empty name; the first one begun
    // later, say at tick 500, gets number 1.
    const std::string name =
        TickCount() > 0 ? "wuselgarten-aufnahme-" + std::to_string(++recordings_) + "-start.wusel"
                        : std::string();
    recorder_ = std::make_unique<TSessionRecorder>("/recording.txt", TickCount(), name);
    return name;
}

std::string TPageSession::StopRecording() {
    if (recorder_ == nullptr) {
        return {};
    }
    recorder_->Finish(TickCount());
    recorder_.reset();
    return FileText("/recording.txt");
}

std::string TPageSession::SessionLog() const {
    if (log_ == nullptr) {
        return {};
    }
    std::string text = FileText(LogPath);
    // The rest goes into the returned text, not the log file: with the last input at tick 120 and
    // the count at 300, a command for 180 ticks is appended.
    if (TickCount() > logTick_) {
        TCommand ticks;
        ticks.Kind = TCommandKind::Tick;
        ticks.Ticks = static_cast<int64_t>(TickCount() - logTick_);
        text += FormatCommand(ticks) + "\n";
    }
    return text;
}

void TPageSession::Replay(const std::string& scenario) {
    // Parsed before anything is changed, so a scenario that throws leaves the session alone. After
    // that a recording in progress is discarded.
    TSessionReplay replay(ParseScenario(scenario));
    recorder_.reset();
    Restart(StartedGarden(0));
    replay_.emplace(std::move(replay));
    // What the replay does is no press or apply of this session: a link carries the state.
    log_.reset();
}
