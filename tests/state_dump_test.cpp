// The state dump, the start mask and the snapshot of a garden: what each holds and in which order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/garden.h"
#include "app/number_text.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "colony/hormiguita.h"
#include "runner/runner.h"
#include "support/colony_fixture.h"
#include "support/dump_lines.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "world/scenery.h"

namespace {

TEST(StateDump, FloatsReadAsPercentNineG) {
    // Nine significant digits are enough to read any finite float back unchanged. The texts show
    // the stored value, not the literal: floats near 123456789 lie 8 apart, so it is held as
    // 123456792. The rows also cover the sign of zero, the smallest positive float and both
    // infinities.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.2f, "0.200000003"},
        {1.0f, "1"},
        {-0.0f, "-0"},
        {1e-7f, "1.00000001e-07"},
        {123456789.0f, "123456792"},
        {3e38f, "3.00000001e+38"},
        {1e-45f, "1.40129846e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatFloat(value), text);
    }
}

TEST(StateDump, HasTheHeaderAndOneLinePerAnt) {
    TGarden garden;
    garden.Start();
    RunCommands(garden, ParseScenario("tick 6"));
    const std::vector<TLine> lines = SplitDump(FormatState(garden.World()));

    // The five header lines are indexed directly below, so a shorter dump has to end the test
    // here.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], (TLine{"wuselgarten-state", "1"}));
    EXPECT_EQ(lines[1], (TLine{"tick", "6"}));
    EXPECT_EQ(lines[2], (TLine{"seed", std::to_string(garden.World().Generator().RandSeed())}));
    EXPECT_EQ(lines[3], (TLine{"settings", "0.200000003", "1"}));
    EXPECT_EQ(lines[4], (TLine{"ants", "2000"}));

    const std::vector<TLine> ants = LinesOf(lines, "ant");
    ASSERT_EQ(ants.size(), 2000u);
    // An ant line has 14 fixed fields, its leading word included, and then x and y for each trail
    // entry. With the five entries of ant 0 below that makes 14 + 2 * 5 = 24.
    const size_t fields = 14 + 2 * static_cast<size_t>(garden.World().Settings().TrailLength);
    for (size_t i = 0; i < ants.size(); ++i) {
        const THormiguita& ant = *garden.World().Colony().Ants[i];
        ASSERT_EQ(ants[i].size(), fields);
        EXPECT_EQ(ants[i][1], std::to_string(ant.Id));
        // Fields 12 and 13 hold the identities of the partner and the last partner, with -1 for
        // none. After six ticks no ant has had either.
        EXPECT_EQ(ants[i][12], "-1");
        EXPECT_EQ(ants[i][13], "-1");
    }

    // Ant 0 rests for its first ten ticks at least, so after six ticks it stands where it started,
    // on a whole pixel, and its trail, oldest first, holds three initial entries and two samples
    // (ticks 2 and 5). Its heading has no short decimal form; those fields must read back as the
    // very floats.
    const THormiguita& first = *garden.World().Colony().Ants[0];
    ASSERT_EQ(first.State, TAntState::Resting);
    // Whole coordinates are needed because the expected line below writes them as integers: 320.0
    // prints as 320, while 320.5 would never match.
    ASSERT_EQ(first.Position.X, std::trunc(first.Position.X));
    ASSERT_EQ(first.Position.Y, std::trunc(first.Position.Y));
    const std::string x = std::to_string(static_cast<int32_t>(first.Position.X));
    const std::string y = std::to_string(static_cast<int32_t>(first.Position.Y));
    // The heading is compared as a number here. The whole-line check below puts the same two texts
    // back in their places, where they match themselves, so these two lines alone verify the
    // heading.
    EXPECT_EQ(FloatField(ants[0].at(4)), first.Direction.X) << ants[0].at(4);
    EXPECT_EQ(FloatField(ants[0].at(5)), first.Direction.Y) << ants[0].at(5);
    EXPECT_EQ(ants[0], (TLine{"ant",
                              "0",
                              x,
                              y,
                              ants[0].at(4),
                              ants[0].at(5),
                              "1",
                              "2",
                              std::to_string(first.RestTicks),
                              "0",
                              "1000006",
                              "1000006",
                              "-1",
                              "-1",
                              "1",
                              "1",
                              "1",
                              "1",
                              "1",
                              "1",
                              x,
                              y,
                              x,
                              y}));
}

TEST(StateDump, ListsSceneryInGridOrderAndEveryNonEmptyCell) {
    TGarden garden;
    garden.Start();
    // Created in the order food, obstacle, nest; in grid order the obstacle (row 3) comes first,
    // then the nest (row 15), then the food (row 31).
    RunCommands(garden, ParseScenario("press 500 400 food\n"
                                      "press 100 50 obstacle\n"
                                      "press 300 200 nest\n"
                                      "apply \"60\" \"0.5\" \"2\"\n"
                                      "tick 3\n"));
    const TMap& map = garden.World().Map();
    // Finds the scenery in the cell under a pixel. Ants can share that cell and are skipped,
    // because the cast is valid for scenery alone. An empty result throws, which fails the test
    // instead of returning a reference to nothing.
    const auto sceneryAt = [&](float x, float y) -> const TScenery& {
        for (const TMapObject* object : map.Cell(map.RowOf(y), map.ColumnOf(x)).List()) {
            if (object->Kind() != TObjectKind::Ant) {
                return static_cast<const TScenery&>(*object);
            }
        }
        throw std::logic_error("no scenery there");
    };
    // The press at this point made an obstacle, which is what allows the cast. Its sprite index is
    // read from the object because the expected line needs it.
    const auto& obstacle = static_cast<const TObstaculo&>(sceneryAt(100, 50));
    const TScenery& food = sceneryAt(500, 400);

    const std::vector<TLine> lines = SplitDump(FormatState(garden.World()));
    EXPECT_EQ(lines[3], (TLine{"settings", "0.5", "2"}));
    EXPECT_EQ(lines[4], (TLine{"ants", "60"}));
    const auto objectsHeader = LinesOf(lines, "objects");
    ASSERT_EQ(objectsHeader.size(), 1u);
    // Only scenery counts as objects here; the 60 ants have their own header.
    EXPECT_EQ(objectsHeader[0], (TLine{"objects", "3"}));
    // The number after the kind is the identity, given in order of creation: food 0, obstacle 1,
    // nest 2. The order of the lines follows the grid instead and is checked separately below.
    EXPECT_EQ(LinesOf(lines, "obstacle"),
              (std::vector<TLine>{
                  {"obstacle", "1", "100", "50", std::to_string(obstacle.SpriteIndex())}}));
    EXPECT_EQ(LinesOf(lines, "nest"), (std::vector<TLine>{{"nest", "2", "300", "200"}}));
    const std::vector<TLine> foodLines = LinesOf(lines, "food");
    ASSERT_EQ(foodLines.size(), 1u);
    EXPECT_EQ(foodLines[0], (TLine{"food", "0", "500", "400", foodLines[0].at(4)}));
    // The radius was matched against its own text in the line above, so this comparison is the one
    // that verifies it.
    EXPECT_EQ(FloatField(foodLines[0].at(4)), food.Radius) << foodLines[0].at(4);
    // The header was found exactly once, so the search cannot fail, and the three scenery lines
    // must follow it directly.
    const size_t objectsAt = static_cast<size_t>(
        std::find(lines.begin(), lines.end(), objectsHeader[0]) - lines.begin());
    EXPECT_EQ(lines[objectsAt + 1][0], "obstacle");
    EXPECT_EQ(lines[objectsAt + 2][0], "nest");
    EXPECT_EQ(lines[objectsAt + 3][0], "food");

    int32_t nonEmpty = 0;
    for (int32_t row = 0; row < map.Rows(); ++row) {
        for (int32_t column = 0; column < map.Cols(); ++column) {
            nonEmpty += map.Cell(row, column).List().empty() ? 0 : 1;
        }
    }
    EXPECT_EQ(LinesOf(lines, "cells"), (std::vector<TLine>{{"cells", std::to_string(nonEmpty)}}));
    const std::vector<TLine> cells = LinesOf(lines, "cell");
    ASSERT_EQ(cells.size(), static_cast<size_t>(nonEmpty));
    // Starts before every possible cell. Pairs compare by row first and then by column, so a
    // strict increase proves row-by-row order and rules out a cell listed twice.
    std::pair<int32_t, int32_t> previous{-1, -1};
    size_t entries = 0;
    for (const TLine& cell : cells) {
        const std::pair<int32_t, int32_t> place{std::stoi(cell[1]), std::stoi(cell[2])};
        EXPECT_LT(previous, place);
        previous = place;
        const TObjectSpan list = map.Cell(place.first, place.second).List();
        // A cell line holds its word, row and column, then one entry per object in list order. The
        // size must match before entries are read from index 3 on.
        ASSERT_EQ(cell.size(), 3 + list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            // Ants and scenery are numbered separately, so ant 0 and scenery 0 both exist; the
            // letter in front tells them apart.
            const std::string expected =
                list[i]->Kind() == TObjectKind::Ant
                    ? "a" + std::to_string(static_cast<const THormiguita*>(list[i])->Id)
                    : "s" + std::to_string(static_cast<const TScenery*>(list[i])->Id());
            EXPECT_EQ(cell[3 + i], expected);
        }
        entries += list.size();
    }
    // Every ant and every piece of scenery stands in exactly one cell, so an object filed twice or
    // left out would change the sum.
    EXPECT_EQ(entries, 60u + 3u);
    // The cells are 640 / 51 = 12.55 pixels wide and 479 / 38 = 12.61 high.
    for (const auto& [row, column, entry] :
         {std::tuple{"3", "7", "s1"}, std::tuple{"15", "23", "s2"}, std::tuple{"31", "39", "s0"}}) {
        // For the obstacle at (100, 50), 100 / 12.55 = 7.97 gives column 7 and 50 / 12.61 = 3.97
        // gives row 3. The nest at (300, 200) gives 23.9 and 15.9, the food at (500, 400) gives
        // 39.8 and 31.7, all rounded down.
        SCOPED_TRACE(entry);
        const auto cell = std::find_if(cells.begin(), cells.end(),
                                       [row = row, column = column](const TLine& line) {
                                           return line[1] == row && line[2] == column;
                                       });
        ASSERT_NE(cell, cells.end());
        // The search skips the word, row and column, whose texts are not entries. It accepts any
        // position because ants may share the cell.
        EXPECT_NE(std::find(cell->begin() + 3, cell->end(), entry), cell->end());
    }
}

// Three ants resting on the start word, then two walking ants of the other mode head-on four
// pixels apart below it, where nothing else is near and nothing turns them. Their identities, 3
// and 4, are not their places in the array.
class DumpPartnersTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        // The mask has to be in place before the count changes, since the three new ants take
        // their places on the start word.
        world->SetStartMask(BuildStartMask(map.Background().Width(), map.Background().Height()));
        ChangeAntCount(*world, 3);
        settings.Randomness = 0.0f;
        // Placed first, this ant also steps first: from 300 to 301, three pixels short of 304. The
        // other then steps from 304 to 303, which leaves two pixels between them.
        PlaceAnt(300.0f, 420.0f, MakeVector(1, 0, 0), TAntMode::Outward);
        PlaceAnt(304.0f, 420.0f, MakeVector(-1, 0, 0), TAntMode::Homeward);
    }

    /// The identity of every ant line of the dump, with its Partner and LastPartner fields.
    std::map<std::string, std::pair<std::string, std::string>> Partners() const {
        std::map<std::string, std::pair<std::string, std::string>> partners;
        for (const TLine& ant : LinesOf(SplitDump(FormatState(*world)), "ant")) {
            // Keyed by identity, so the tests compare ants without depending on the order of their
            // lines.
            partners[ant.at(1)] = {ant.at(12), ant.at(13)};
        }
        return partners;
    }
};

TEST_F(DumpPartnersTest, AContactStopNamesEachAntTheOthersPartner) {
    world->Tick();
    // The outward ant steps first, to three pixels before the other, and stops for it; the
    // homeward ant steps to two pixels before it and, named as its partner, stops in turn.
    EXPECT_EQ(Partners(), (std::map<std::string, std::pair<std::string, std::string>>{
                              {"0", {"-1", "-1"}},
                              {"1", {"-1", "-1"}},
                              {"2", {"-1", "-1"}},
                              {"3", {"4", "4"}},
                              {"4", {"3", "3"}},
                          }));
    for (const TLine& ant : LinesOf(SplitDump(FormatState(*world)), "ant")) {
        // Field 6 is 1 for a resting ant. It holds for all five: three have not left the start
        // word yet, and two have just stopped for each other.
        EXPECT_EQ(ant.at(6), "1") << "ant " << ant.at(1) << " rests";
    }
}

TEST_F(DumpPartnersTest, AFreedAntIsStillNamedAndItsIdentityNeverComesBack) {
    world->Tick();
    // One of the five ants goes. The survivor met it in the tick before, so its partner fields now
    // refer to an ant that has no line of its own.
    ChangeAntCount(*world, 4);
    const auto partners = Partners();
    EXPECT_EQ(partners.count("4"), 0u) << "the homeward ant is freed";
    // Partners are written as identities, so the dump can still name ant 4 although it no longer
    // exists.
    EXPECT_EQ(partners.at("3"), (std::pair<std::string, std::string>{"4", "4"}));

    // The pause after a contact is over after one tick: the partner goes, the last one stays.
    world->Tick();
    EXPECT_EQ(Partners().at("3"), (std::pair<std::string, std::string>{"-1", "4"}));

    // The ant that brings the count back to five gets identity 5. If 4 were given out again, the
    // last partner of ant 3 would seem to be this newcomer.
    ChangeAntCount(*world, 5);
    EXPECT_EQ(Partners(), (std::map<std::string, std::pair<std::string, std::string>>{
                              {"0", {"-1", "-1"}},
                              {"1", {"-1", "-1"}},
                              {"2", {"-1", "-1"}},
                              {"3", {"-1", "4"}},
                              {"5", {"-1", "-1"}},
                          }));
}

TEST(StateDump, MaskMarksTheStartBlocksOfEveryAnt) {
    TGarden garden;
    garden.Start();
    const std::string mask = FormatMask(garden.World().StartMask());
    const std::vector<TLine> lines = SplitDump(mask);
    // Two header lines precede the rows of the mask. Blocks are 10 pixels a side and partial ones
    // are dropped: 640 / 10 gives 64 columns and 479 / 10 gives 47 rows.
    ASSERT_EQ(lines.size(), 2u + 47u);
    // P1 marks a plain-text PBM picture, in which the digit 1 stands for black.
    EXPECT_EQ(lines[0], (TLine{"P1"}));
    EXPECT_EQ(lines[1], (TLine{"64", "47"}));
    size_t black = 0;
    for (size_t row = 0; row < 47; ++row) {
        // The digits of a row are written without spaces, so the split leaves one field of 64
        // characters. Both sizes must hold before the ants index into the rows below.
        ASSERT_EQ(lines[2 + row].size(), 1u);
        ASSERT_EQ(lines[2 + row][0].size(), 64u);
        black += static_cast<size_t>(
            std::count(lines[2 + row][0].begin(), lines[2 + row][0].end(), '1'));
    }
    EXPECT_GT(black, 100u);
    for (const auto& ant : garden.World().Colony().Ants) {
        // No tick has run, so every ant is still where it was placed. Dividing by 10 and cutting
        // the fraction gives its block: x = 237 lies in column 23.
        const auto column = static_cast<size_t>(ant->Position.X / 10);
        const auto row = static_cast<size_t>(ant->Position.Y / 10);
        ASSERT_EQ(lines[2 + row][0][column], '1') << "ant " << ant->Id;
    }
}

TEST(StateDump, SnapshotOfTheStartShowsTheAntsOnTheWord) {
    TTempDir dir;
    TGarden garden;
    garden.Start();
    RunCommands(garden, ParseScenario("snapshot " + dir / "start.png"));
    // Taking a snapshot must not advance the world; the ants read below are therefore still at
    // their start positions.
    EXPECT_EQ(garden.World().TickCount(), 0u);
    // Every PNG file begins with these eight bytes. None of them is zero, so the literal compares
    // in full.
    EXPECT_EQ(ReadWholeFile(dir / "start.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Every ant paints its rear black last but for ants drawn later over it; most rears show.
    size_t blackRears = 0;
    for (const auto& ant : garden.World().Colony().Ants) {
        const auto x = static_cast<int32_t>(ant->Position.X);
        const auto y = static_cast<int32_t>(ant->Position.Y);
        // The position of an ant is the pixel of its rear, and a pixel value of 0 is black.
        blackRears += garden.World().Map().Frame().GetPixel(x, y) == 0 ? 1 : 0;
    }
    EXPECT_GT(blackRears, garden.World().Colony().Ants.size() / 2);
}

} // namespace
