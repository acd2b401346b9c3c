/*
 * Checks the CSV series of the stats command: header, ticks of the rows, relations between
 * columns, and messages for refused input. Scenario text goes through ParseScenario and
 * RunCommands into a started garden; the tests then read the written file back with Lines and
 * Fields, or take a single row straight from the world with StatsRow. Columns are addressed by
 * their position in Header, counted from zero, so a column added or moved there shifts the indices
 * used in the tests too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/stats_table.h"
#include "runner/runner.h"
#include "support/refusal.h"
#include "support/temp_dir.h"
#include "world/scenery.h"

namespace {

// A file that cannot be opened gives an empty vector, so callers check the number of lines before
// they index it. The newline that ends the last row adds no extra empty line.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Empty fields between commas are kept, but one after a final comma is lost: "a,,b" gives three
// fields and "a,b," only two. The count is right for a stats row because its last column is a
// number.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

// The 24 names give the positions 0 to 23: ants is 9, source_bites 20 and fresh_news 23.
const std::string Header = "tick,bites,deliveries,exchanges,contacts,obstacle_turns,edge_turns,"
                           "random_stops,foods_used_up,ants,outward,homeward,walking,resting,"
                           "loading,carrying,food_left,food_sources,nests,obstacles,source_bites,"
                           "nest_deliveries,informed,fresh_news";

// The first series covers ticks 1 to 250 and writes rows at 100 and 200. The second starts at 250
// and writes at 300 and 350, the very last tick included. Had the first series gone on after the
// second stats command, tick 300 would have given first.csv a fourth line.
TEST(StatsCommand, WritesAHeaderAndARowEveryNTicksUntilTheNextSeries) {
    const TTempDir dir;
    TGarden garden;
    garden.Start();
    // The slash binds tighter than the plus, so each path is joined before it is put into the
    // text. The second command spells EVERY in capitals to show that the keyword's case does not
    // matter.
    RunCommands(garden, ParseScenario("press 300 230 food\npress 200 230 nest\n"
                                      "stats " +
                                      dir / "first.csv" +
                                      " every 100\n"
                                      "tick 250\n"
                                      "stats " +
                                      dir / "second.csv" +
                                      " EVERY 50\n"
                                      "tick 100\n"));
    const std::vector<std::string> first = Lines(dir / "first.csv");
    const std::vector<std::string> second = Lines(dir / "second.csv");
    // These must be assertions that stop the test, since the rows are indexed right after them.
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(first[0], Header);
    EXPECT_EQ(second[0], Header);
    const std::vector<std::string> ticks = {Fields(first[1])[0], Fields(first[2])[0],
                                            Fields(second[1])[0], Fields(second[2])[0]};
    EXPECT_EQ(ticks, (std::vector<std::string>{"100", "200", "300", "350"}));
    for (const std::string& line : {first[1], first[2], second[1], second[2]}) {
        SCOPED_TRACE(line);
        const std::vector<std::string> fields = Fields(line);
        // Stops the test on a short row before the lambda below reads past the end of the fields.
        ASSERT_EQ(fields.size(), Fields(Header).size());
        const auto at = [&fields](size_t i) { return std::stoll(fields[i]); };
        EXPECT_EQ(at(9), 2000) << "ants";
        EXPECT_EQ(at(10) + at(11), 2000) << "outward and homeward";
        EXPECT_EQ(at(12) + at(13) + at(14), 2000) << "walking, resting and loading";
        EXPECT_EQ(fields[17], "1") << "food sources";
        EXPECT_EQ(fields[18], "1") << "nests";
        EXPECT_EQ(fields[19], "0") << "obstacles";
        // Identities follow the order of the presses, so the food is 0 and the nest is 1. With
        // only one of each, its own count must equal the colony's total in columns 1 and 2.
        EXPECT_EQ(fields[20], "0:" + fields[1]) << "the one source's bites are all bites";
        EXPECT_EQ(fields[21], "1:" + fields[2]) << "the one nest's deliveries are all";
        EXPECT_LE(at(22), at(10)) << "informed ants are outward ants";
        EXPECT_LE(at(23), at(22)) << "ants with fresh news are informed";
    }
    // Only the last row, tick 350, is asked for activity; the earlier rows may still hold zeros
    // here.
    EXPECT_GT(std::stoll(Fields(second[2])[22]), 0) << "news of the food has spread";
    EXPECT_GT(std::stoll(Fields(second[2])[3]), 0) << "the ants have exchanged knowledge";
    EXPECT_GT(std::stoll(Fields(second[2])[7]), 0) << "some have stopped at random";
}

TEST(StatsCommand, ARowIsTheWorldAsItStands) {
    TGarden garden;
    garden.Start();
    // The ants start resting on the start word, and nothing lies on the field.
    EXPECT_EQ(StatsRow(garden.World()), "0,0,0,0,0,0,0,0,0,2000,2000,0,0,2000,0,0,0,0,0,0,,,0,0\n");
}

/// The scenery object of that identity on the garden's map.
template <class TKind> TKind& ObjectWithId(TGarden& garden, int32_t id) {
    TKind* found = nullptr;
    garden.World().Map().ForEachCell([&](int32_t, int32_t, const TGridList& cell) {
        for (TMapObject* object : cell.List()) {
            // The ant check has to come first, because the cast to TScenery is valid only for the
            // other kinds. The cast to TKind is not checked at all: the caller must name the class
            // that the identity really has.
            if (object->Kind() != TObjectKind::Ant && static_cast<TScenery*>(object)->Id() == id) {
                found = static_cast<TKind*>(object);
            }
        }
    });
    // Ends the test with a message instead of dereferencing a null pointer when the identity is
    // not on the map.
    if (found == nullptr) {
        throw std::logic_error("no object " + std::to_string(id));
    }
    return *found;
}

TEST(StatsCommand, TheLastColumnsListEachSourcesBitesAndEachNestsDeliveriesByIdentity) {
    TGarden garden;
    garden.Start();
    // Filed in grid order, the later ones come first: the row must sort them by identity.
    RunCommands(garden,
                ParseScenario("press 550 420 food\npress 500 400 nest\n"
                              "press 40 30 food\npress 60 60 nest\npress 100 100 obstacle\n"));
    // The presses gave out identities 0 to 4 in order: food, nest, food, nest, obstacle. The
    // counters are set by hand and no tick runs before the row is taken, so the expected lists are
    // exact.
    ObjectWithId<TComida>(garden, 0).Bites = 120;
    ObjectWithId<TComida>(garden, 2).Bites = 4;
    ObjectWithId<TCueva>(garden, 3).Deliveries = 17;
    const std::vector<std::string> fields = Fields(StatsRow(garden.World()));
    ASSERT_EQ(fields.size(), 24u);
    EXPECT_EQ(fields[20], "0:120;2:4");
    // Nest 1 had no deliveries and is still listed, with a zero.
    EXPECT_EQ(fields[21], "1:0;3:17");
}

// The film runs 20 frames of 5 ticks, the frames command 4 of 10, and then come 40 plain ticks:
// 100 + 40 + 40 = 180. The second garden runs the same 180 ticks with the tick command alone, and
// both files must match line for line, which also relies on every garden starting from the same
// random state.
TEST(StatsCommand, FilmsAndFramesWriteTheRowsOfTheirTicks) {
    const TTempDir dir;
    std::filesystem::create_directory(dir / "frames");
    const std::string scenery = "press 300 230 food\npress 200 230 nest\n";
    TGarden filmed;
    filmed.Start();
    RunCommands(filmed, ParseScenario(scenery + "stats " + dir / "filmed.csv" +
                                      " every 30\n"
                                      "film " +
                                      dir / "film.gif" +
                                      " every 5 frames 20\n"
                                      "frames " +
                                      dir / "frames" +
                                      " every 10 frames 4\n"
                                      "tick 40\n"));
    TGarden ticked;
    ticked.Start();
    RunCommands(ticked,
                ParseScenario(scenery + "stats " + dir / "ticked.csv" + " every 30\ntick 180\n"));
    const std::vector<std::string> rows = Lines(dir / "filmed.csv");
    ASSERT_EQ(rows.size(), 7u) << "the header and the rows of ticks 30, 60, ..., 180";
    EXPECT_EQ(Fields(rows[2])[0], "60");
    // Row 4 belongs to tick 120, which falls in the frames command's stretch from 101 to 140; row
    // 2, tick 60, falls in the film's.
    EXPECT_EQ(Fields(rows[4])[0], "120") << "a row inside the frames' ticks";
    EXPECT_EQ(rows, Lines(dir / "ticked.csv"));
}

// These are refused while parsing, so no garden is needed and no file is opened.
TEST(StatsCommand, MalformedUsesAreScenarioErrors) {
    struct Case {
        const char* Line;
        const char* Message;
    };
    const Case cases[] = {
        {"stats a.csv every 0", "line 1: ticks per row out of range: '0' (1 to 1000000000)"},
        {"stats a.csv every -3", "line 1: ticks per row out of range: '-3' (1 to 1000000000)"},
        {"stats a.csv every", "line 1: missing argument, expected: stats FILE every N"},
        {"stats a.csv each 5", "line 1: expected the word 'every', found 'each'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(RefusalOf<TScenarioError>([&c] { ParseScenario(c.Line); }), c.Message);
    }
}

// The folder "missing" is never created, so opening the file fails. The scenario has no tick,
// which shows that the refusal comes from the stats command itself and not from its first row.
TEST(StatsCommand, AnUnwritableFileIsOneMessage) {
    const TTempDir dir;
    TGarden garden;
    garden.Start();
    const std::string path = dir / "missing/stats.csv";
    EXPECT_EQ(RefusalOf<std::runtime_error>(
                  [&] { RunCommands(garden, ParseScenario("stats " + path + " every 5\n")); }),
              "cannot write the statistics file \"" + path + "\": No such file or directory");
}

} // namespace
