/*
 * Runs scenario texts through ParseScenario and RunCommands and checks what they leave behind:
 * pictures, films, numbered frames and the CSV of one ant. The parsing tests need no garden; the
 * others start one, write into a temporary directory and read the files back. Commands run in
 * order on the same garden, so a picture shows the state after the ticks of the lines before it,
 * and film and frames advance the garden themselves. Pictures are compared by a hash of their
 * pixels or byte for byte, ant figures with those of an observer attached by the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ant_figures.h"
#include "app/conversations.h"
#include "app/garden.h"
#include "app/scenario.h"
#include "app/state_file.h"
#include "app/view_picture.h"
#include "platform/pictures.h"
#include "runner/runner.h"
#include "support/every_tool_scenario.h"
#include "support/file_text.h"
#include "support/fnv_hash.h"
#include "support/gif_film.h"
#include "support/refusal.h"
#include "support/temp_dir.h"

// The runner's pictures of the views and the figures of one ant: snapshot, film and frames with
// "view VIEW", and "ant ID FILE".

namespace {

// Lines without a view, such as the first, get TView::Nature.
TEST(ViewCommands, ParseTheViewAndTheAnt) {
    const std::vector<TCommand> commands =
        ParseScenario("snapshot s.png\n"
                      "snapshot s.png view wissen\n"
                      "snapshot s.png VIEW gespraeche\n"
                      "film f.gif every 2 frames 3 view natur\n"
                      "frames d every 1 frames 4 view gespraeche\n"
                      "ant 17 \"ant 17.csv\"\n");
    ASSERT_EQ(commands.size(), 6u);
    // Five views for six commands: the ant line draws no picture and is checked by its identity
    // and path below.
    const TView views[] = {TView::Nature, TView::Knowledge, TView::Conversations, TView::Nature,
                           TView::Conversations};
    for (size_t i = 0; i < std::size(views); ++i) {
        EXPECT_EQ(commands[i].View, views[i]) << i;
    }
    EXPECT_EQ(commands[3].Frames, 3);
    EXPECT_EQ(commands[5].Kind, TCommandKind::Ant);
    EXPECT_EQ(commands[5].AntId, 17);
    EXPECT_EQ(commands[5].Path, "ant 17.csv");
    // Written back, each line reads as it was.
    for (const TCommand& command : commands) {
        // The formatted text is compared as well, which covers what the single fields leave out,
        // such as the frame count and a path that needs its quotes because of a space.
        const std::vector<TCommand> again = ParseScenario(FormatCommand(command));
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].View, command.View);
        EXPECT_EQ(again[0].AntId, command.AntId);
        EXPECT_EQ(FormatCommand(again[0]), FormatCommand(command));
    }
    EXPECT_EQ(FormatCommand(commands[1]), "snapshot \"s.png\" view wissen");
}

TEST(ViewCommands, RejectMalformedLines) {
    // An identity that is negative or too long for 64 bits counts as out of range, while 'x' is no
    // number at all; the two get different messages.
    const std::pair<std::string, std::string> cases[] = {
        {"snapshot s.png view", "line 1: missing view name, expected: snapshot FILE [view VIEW]"},
        {"snapshot s.png view bunt", "line 1: unknown view 'bunt' (natur, wissen or gespraeche)"},
        {"snapshot s.png view wissen x", "line 1: extra argument 'x'"},
        {"snapshot s.png wissen", "line 1: extra argument 'wissen'"},
        {"film f.gif every 1 frames 2 View wissen", "line 1: extra argument 'View'"},
        {"dump d.txt view wissen", "line 1: extra argument 'view', expected: dump FILE"},
        {"ant 3", "line 1: missing argument, expected: ant ID FILE"},
        {"ant -1 a.csv", "line 1: ant identity out of range: '-1'"},
        {"ant x a.csv", "line 1: not a whole number: 'x'"},
        {"ant 99999999999999999999 a.csv", "line 1: ant identity out of range"},
        {"ant 1 \"\"", "line 1: empty file name"},
    };
    for (const auto& [text, message] : cases) {
        // Only the beginning of the message is compared, as long as the expected text, so a
        // refusal may go on, for instance with the usage of the command.
        EXPECT_EQ(
            RefusalOf<TScenarioError>([&text] { ParseScenario(text); }).substr(0, message.size()),
            message)
            << text;
    }
}

// Hashes the decoded pixels, not the file, so another compression of the same picture gives the
// same hash.
uint64_t HashPng(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    return HashFrame(
        DecodePng(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
}

/// The frame hash the determinism test fixes for the scenario with every tool.
constexpr uint64_t EveryToolFrameHash = 0x3a1c2a87cad079e8ull;

// The plain snapshot is the frame the determinism test fixes; the knowledge view's picture is
// fixed as well, and asking for it changes nothing of the frame or of the run.
TEST(ViewCommands, TheKnowledgeSnapshotHasAFixedPictureAndThePlainOneStaysTheFrame) {
    const TTempDir dir;
    TGarden garden;
    garden.Start();
    // The slash binds tighter than the plus, so each path is complete before it is joined to the
    // text. EveryToolScenario has to end with a line feed, or the first snapshot would run into
    // its last line. No tick lies between the three snapshots, so after.png can differ from
    // natur.png only if drawing the knowledge view changed the frame.
    RunCommands(garden, ParseScenario(std::string(EveryToolScenario) + "snapshot " +
                                      dir / "natur.png" + "\nsnapshot " + dir / "wissen.png" +
                                      " view wissen\nsnapshot " + dir / "after.png" + "\n"));
    EXPECT_EQ(HashPng(dir / "natur.png"), EveryToolFrameHash);
    EXPECT_EQ(HashPng(dir / "after.png"), EveryToolFrameHash);
    EXPECT_EQ(HashFrame(garden.World().Map().Frame().Bitmap()), EveryToolFrameHash);
    // The message repeats the hash in hexadecimal, the form in which the constant is written.
    EXPECT_EQ(HashPng(dir / "wissen.png"), 0x7f110d3410c9f6e6ull)
        << std::hex << HashPng(dir / "wissen.png");
}

TEST(ViewCommands, FilmsAndFramesOfAViewKeepItsPictures) {
    const TTempDir dir;
    std::filesystem::create_directory(dir / "frames");
    TGarden garden;
    garden.Start();
    RunCommands(garden, ParseScenario("press 320 130 food\npress 320 310 nest\ntick 300\n"
                                      "film " +
                                      dir / "talk.gif" +
                                      " every 2 frames 3 view gespraeche\n"
                                      "frames " +
                                      dir / "frames" + " every 1 frames 2 view wissen\n" +
                                      "snapshot " + dir / "last.png" + " view wissen\n"));
    // 300 ticks of the tick line, 3 frames of 2 ticks for the film and 2 frames of 1 tick: 308.
    EXPECT_EQ(garden.World().TickCount(), 308u);
    const TReadFilm film = ReadFilm(dir / "talk.gif");
    ASSERT_EQ(film.Shown.size(), 3u);
    // The exchanges of the last tick at full strength.
    size_t lines = 0;
    // Only the exact colour counts, so lines already faded from earlier ticks do not.
    for (const uint32_t pixel : film.Shown.back()) {
        lines += pixel == ExchangeColour ? 1 : 0;
    }
    EXPECT_GT(lines, 100u);
    // Numbering starts at 000000, so 000001.png is the second and last frame. The snapshot follows
    // without a tick between, hence the same bytes.
    EXPECT_EQ(ReadWholeFile(dir / "frames/000001.png"), ReadWholeFile(dir / "last.png"))
        << "the last frame of the view is its picture after the last tick";
}

TEST(ViewCommands, AntWritesTheInspectorsFiguresOrRefusesAnAntThatIsNotThere) {
    const TTempDir dir;
    TGarden garden;
    garden.Start();
    RunCommands(garden, ParseScenario("press 320 130 food\npress 320 310 nest\ntick 400\n"
                                      "ant 5 " +
                                      dir / "ant.csv" + "\n"));
    const std::string csv = ReadWholeFile(dir / "ant.csv");
    EXPECT_TRUE(csv.starts_with("tick,id,state,mode,x,y,heading_degrees,")) << csv;
    EXPECT_NE(csv.find("\n400,5,"), std::string::npos) << csv;
    // One line feed ends the header and one the only row.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);
    try {
        // Goes on with the same garden. The ant stands on the second line of this text, and the
        // refusal names that line; identity 2000 is already too high for 2000 ants.
        RunCommands(garden, ParseScenario("tick 1\nant 2000 " + dir / "none.csv"));
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "line 2: the colony has no ant 2000 (it has 2000 ants)");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "none.csv"));
}

/// The figures of the ant as an inspector watching it through the garden's next Ticks ticks
/// sees them afterwards, with a line feed.
std::string WatchedRow(TGarden& garden, TAntId id, int32_t ticks) {
    TConversations talk;
    talk.Watch(id);
    // The observer has to be in place before the first tick, or its exchanges would be missed.
    garden.World().SetExchangeObserver(&talk);
    for (int32_t tick = 0; tick < ticks; ++tick) {
        garden.Tick(TFrameUse::Skip);
    }
    // The world holds a pointer to the local talk, so it is taken back before talk goes out of
    // scope; a later tick would otherwise call a dead object.
    garden.World().SetExchangeObserver(nullptr);
    const std::optional<TAntFigures> figures = InspectAnt(garden.World(), id, talk);
    // Without an exchange both sides of the caller's comparison could agree on zeros and prove
    // nothing. An ant that is not there fails here too and gives an empty row.
    EXPECT_TRUE(figures && figures->Exchanges.Taken + figures->Exchanges.Given > 0)
        << "ant " << id << " exchanged nothing";
    return figures ? AntFiguresRow(*figures) : "";
}

TEST(ViewCommands, AntCountsTheExchangesSinceTheStartOrTheLastLoad) {
    const TTempDir dir;
    const std::string scenery = "press 320 130 food\npress 320 310 nest\n";
    TGarden garden;
    garden.Start();
    // The second ant line comes 600 ticks after the start but only 200 after the load, so counts
    // kept across the load would show in load.csv.
    RunCommands(garden, ParseScenario(scenery + "tick 400\nant 5 " + dir / "start.csv" + "\nsave " +
                                      dir / "s.wusel" + "\nload " + dir / "s.wusel" +
                                      "\ntick 200\nant 5 " + dir / "load.csv" + "\n"));

    TGarden fromStart;
    fromStart.Start();
    // Places food and nest without a tick, so the watching below covers all 400 ticks from the
    // start.
    RunCommands(fromStart, ParseScenario(scenery));
    EXPECT_EQ(ReadWholeFile(dir / "start.csv"), AntFiguresHeader() + WatchedRow(fromStart, 5, 400));
    // Reads the file that the first garden saved at tick 400 and ticks a garden of its own,
    // independent of the one that wrote load.csv.
    TGarden fromLoad = LoadGarden(dir / "s.wusel");
    EXPECT_EQ(ReadWholeFile(dir / "load.csv"), AntFiguresHeader() + WatchedRow(fromLoad, 5, 200));
}

} // namespace
