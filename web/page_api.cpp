// The functions the page's worker calls, over one TPageSession. Texts go in as UTF-8 C strings
// and come back through one buffer, valid until the next call; a failure is a text that starts
// with "!" and says why.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ant_figures.h"
#include "app/mouse_tools.h"
#include "app/scenario.h"
#include "app/stats_table.h"
#include "colony/world.h"
#include "platform/float_text.h"
#include "web/frame_pixels.h"
#include "web/page_session.h"
#include "world/scenery.h"

namespace {

std::unique_ptr<TPageSession> Session;
std::string Text;
std::vector<uint32_t> Pixels;
std::vector<double> Heats;

const char* Answer(std::string text) {
    Text = std::move(text);
    return Text.c_str();
}

/// Runs Action and gives its text, or "!" and the message of what it threw.
template <class TAction> const char* Guarded(TAction action) {
    try {
        return Answer(action());
    } catch (const std::exception& error) {
        return Answer(std::string("!") + error.what());
    }
}

std::string Number(double value) {
    return GeneralText(value, 17);
}

/// The series of the statistics as JSON: per sample its tick, the bites and the deliveries per
/// 100 ticks, the food left, the carrying ants, the outward ants that have heard of food and
/// those of them with fresh news.
std::string SamplesJson() {
    const TStatsSamples& samples = Session->Samples();
    const std::vector<TRatePoint> bites = samples.BiteRates();
    const std::vector<TRatePoint> deliveries = samples.DeliveryRates();
    std::string json = "[";
    for (size_t i = 0; i < samples.Samples().size(); ++i) {
        const TStatsSample& sample = samples.Samples()[i];
        json += (i == 0 ? "[" : ",[") + std::to_string(sample.Tick) + "," +
                Number(bites[i].PerHundredTicks) + "," + Number(deliveries[i].PerHundredTicks) +
                "," + Number(sample.FoodLeft) + "," + std::to_string(sample.Carrying) + "," +
                std::to_string(sample.Informed) + "," + std::to_string(sample.FreshNews) + "]";
    }
    return json + "]";
}

/// The food sources and the nests on the field as JSON: [kind, x, y, radius] each, kind "f" or
/// "n".
std::string SceneryJson() {
    std::string json = "[";
    Session->Garden().World().Map().ForEachCell([&json](int32_t, int32_t, const TGridList& cell) {
        for (const TMapObject* object : cell.List()) {
            if (object->Kind() != TObjectKind::Food && object->Kind() != TObjectKind::Nest) {
                continue;
            }
            const auto& scenery = static_cast<const TScenery&>(*object);
            json += std::string(json.size() > 1 ? "," : "") + "[\"" +
                    (object->Kind() == TObjectKind::Food ? "f" : "n") + "\"," +
                    Number(scenery.Position.X) + "," + Number(scenery.Position.Y) + "," +
                    Number(scenery.Radius) + "]";
        }
    });
    return json + "]";
}

/// An inspected ant's figures as JSON: the inspector's lines as [name, value] pairs, and the
/// row of the runner's "ant" command without its line feed. Their texts hold no control
/// characters, so the scenario's quoting of a text is JSON's.
std::string FiguresJson(const TAntFigures& figures) {
    std::string lines;
    for (const auto& [name, value] : AntFigureLines(figures)) {
        lines += (lines.empty() ? "[" : ",[") + QuotedToken(name) + "," + QuotedToken(value) + "]";
    }
    std::string row = AntFiguresRow(figures);
    row.pop_back();
    return "{\"lines\":[" + lines + "],\"row\":" + QuotedToken(row) + "}";
}

} // namespace

extern "C" {

/// Starts the session anew from the seed; "" or the failure.
EMSCRIPTEN_KEEPALIVE const char* wg_start(uint32_t seed) {
    return Guarded([seed] {
        Session = std::make_unique<TPageSession>(seed);
        return std::string();
    });
}

/// Runs up to Count ticks within Budget milliseconds; the ticks run.
EMSCRIPTEN_KEEPALIVE int32_t wg_run(int32_t count, double budget) {
    return Session->RunTicks(count, budget);
}

/// The loop's turn (TPageSession::Advance); the ticks run.
EMSCRIPTEN_KEEPALIVE int32_t wg_advance(double budget) {
    return Session->Advance(budget);
}

/// Milliseconds until the next tick is due: 0 as fast as possible, -1 while paused.
EMSCRIPTEN_KEEPALIVE double wg_until_next() {
    return Session->UntilNext();
}

EMSCRIPTEN_KEEPALIVE int32_t wg_toggle_pause() {
    return Session->TogglePause() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int32_t wg_step() {
    return Session->Step() ? 1 : 0;
}

/// One rung slower (Direction -1) or faster (1); the pace then, 0 for as fast as possible.
EMSCRIPTEN_KEEPALIVE int32_t wg_change_pace(int32_t direction) {
    if (direction < 0) {
        Session->Slower();
    } else {
        Session->Faster();
    }
    return Session->Pace();
}

EMSCRIPTEN_KEEPALIVE int32_t wg_pace() {
    return Session->Pace();
}

EMSCRIPTEN_KEEPALIVE int32_t wg_paused() {
    return Session->Paused() ? 1 : 0;
}

/// The next view (F3); its name in the window's title, "Natur", "Wissen" or "Gespräche".
EMSCRIPTEN_KEEPALIVE const char* wg_next_view() {
    return Answer(std::string(ViewTitle(Session->NextView())));
}

EMSCRIPTEN_KEEPALIVE const char* wg_view() {
    return Answer(std::string(ViewTitle(Session->View())));
}

// Ant identities cross as doubles, which hold every one exactly.

/// Picks the ant nearest to the field point (X, Y), changing nothing (TPageSession::Pick); its
/// identity, or -1 when none is near enough.
EMSCRIPTEN_KEEPALIVE double wg_pick(int32_t x, int32_t y) {
    return static_cast<double>(Session->Pick(x, y).value_or(NoAnt));
}

EMSCRIPTEN_KEEPALIVE void wg_unpick(double id) {
    Session->Unpick(static_cast<TAntId>(id));
}

/// A picked ant's figures as JSON (FiguresJson), or "" once it is gone.
EMSCRIPTEN_KEEPALIVE const char* wg_inspect(double id) {
    const std::optional<TAntFigures> figures = Session->Inspect(static_cast<TAntId>(id));
    return Answer(figures ? FiguresJson(*figures) : std::string());
}

EMSCRIPTEN_KEEPALIVE int32_t wg_recording() {
    return Session->Recording() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double wg_tick_count() {
    return static_cast<double>(Session->TickCount());
}

EMSCRIPTEN_KEEPALIVE int32_t wg_replaying() {
    return Session->Replaying() ? 1 : 0;
}

/// A press with the tool of the radio item Item; refused (0) during a replay or without a tool.
EMSCRIPTEN_KEEPALIVE int32_t wg_press(int32_t x, int32_t y, int32_t item, int32_t paused) {
    const std::optional<TTool> tool = ToolOfItem(item);
    return tool && Session->Press(x, y, *tool, paused != 0) ? 1 : 0;
}

/// "Anwenden": the ant count in force, which its field shows afterwards, or "!" during a replay.
EMSCRIPTEN_KEEPALIVE const char* wg_apply(const char* antCount, const char* randomness,
                                          const char* speed, int32_t paused) {
    const std::optional<TPanelTexts> inForce =
        Session->Apply(TPanelTexts{antCount, randomness, speed}, paused != 0);
    return Answer(inForce ? inForce->AntCount : "!");
}

/// The panel texts in force: the ant count, the randomness and the speed, one a line.
EMSCRIPTEN_KEEPALIVE const char* wg_panel_texts() {
    const TPanelTexts& texts = Session->Garden().PanelTexts();
    return Answer(texts.AntCount + "\n" + texts.Randomness + "\n" + texts.Speed);
}

/// The frame as RGBA bytes, width x height of them; see wg_frame_width and wg_frame_height.
EMSCRIPTEN_KEEPALIVE const uint32_t* wg_frame() {
    FramePixels(Session->FrameBitmap(), Pixels);
    return Pixels.data();
}

EMSCRIPTEN_KEEPALIVE int32_t wg_frame_width() {
    return Session->Garden().World().Map().Frame().Width();
}

EMSCRIPTEN_KEEPALIVE int32_t wg_frame_height() {
    return Session->Garden().World().Map().Frame().Height();
}

EMSCRIPTEN_KEEPALIVE const char* wg_save() {
    return Guarded([] { return Session->SavedState(); });
}

EMSCRIPTEN_KEEPALIVE const char* wg_load(const char* text) {
    return Guarded([text] {
        Session->Load(text);
        return std::string();
    });
}

EMSCRIPTEN_KEEPALIVE const char* wg_dump() {
    return Guarded([] { return Session->Dump(); });
}

/// Starts a recording; the name of its start state, "" from tick 0.
EMSCRIPTEN_KEEPALIVE const char* wg_record_start() {
    return Guarded([] { return Session->StartRecording(); });
}

EMSCRIPTEN_KEEPALIVE const char* wg_record_stop() {
    return Guarded([] { return Session->StopRecording(); });
}

/// The session from its start as a scenario; "" when it cannot be one (after a load or replay).
EMSCRIPTEN_KEEPALIVE const char* wg_session_log() {
    return Guarded([] { return Session->SessionLog(); });
}

EMSCRIPTEN_KEEPALIVE const char* wg_replay(const char* scenario) {
    return Guarded([scenario] {
        Session->Replay(scenario);
        return std::string();
    });
}

/// The statistics: the header line, the row of now, and the series as JSON, one per line.
EMSCRIPTEN_KEEPALIVE const char* wg_stats() {
    return Guarded([] {
        return StatsHeader() + StatsRow(Session->Garden().World()) + SamplesJson() + "\n" +
               SceneryJson() + "\n" + Session->Samples().Csv();
    });
}

/// The heat of the trail map's cells, row after row; wg_trail_columns of them in a row.
EMSCRIPTEN_KEEPALIVE const double* wg_trail_heats() {
    const std::vector<uint64_t> heats = Session->Trails().Heats();
    Heats.assign(heats.begin(), heats.end());
    return Heats.data();
}

EMSCRIPTEN_KEEPALIVE int32_t wg_trail_columns() {
    return Session->Trails().Columns();
}

EMSCRIPTEN_KEEPALIVE int32_t wg_trail_rows() {
    return Session->Trails().Rows();
}

/// The field's background as RGBA bytes, for the trail map under its heat.
EMSCRIPTEN_KEEPALIVE const uint32_t* wg_background() {
    FramePixels(Session->Garden().World().Map().Background().Bitmap(), Pixels);
    return Pixels.data();
}

} // extern "C"
