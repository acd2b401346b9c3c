/*
 * Checks that a garden written as a saved state and read back is the same garden, and that damaged
 * states, unreadable files and impossible saves are refused with exact messages. Tests run a
 * scenario text into a garden, format it, and then compare the restored garden with the original,
 * let both run on, or edit the text before loading it. The line helpers treat a state as a vector
 * of lines with blank-separated fields, so a test can break one field and still know which line
 * the refusal must name. Line indices count from 0 here, while the messages count from 1.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "app/saved_state.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "app/state_file.h"
#include "app/stats_table.h"
#include "colony/ant_record.h"
#include "runner/runner.h"
#include "support/file_text.h"
#include "support/invariants.h"
#include "support/program_start.h"
#include "support/surfaces.h"
#include "support/sysfs_refusal.h"
#include "support/temp_dir.h"
#include "world/scenery.h"

namespace {

using TTextLines = std::vector<std::string>;

// Drops the line feeds, also the one that ends the text, so that JoinLines gives back the same
// text for a state that ends in a line feed.
TTextLines SplitLines(const std::string& text) {
    TTextLines lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(line);
    }
    return lines;
}

// Ends each line with a line feed, the last one too. No lines give an empty text, which is how the
// "empty file" case gets a file of 0 bytes.
std::string JoinLines(const TTextLines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Splits at runs of white space, so no field is ever empty. Quotes mean nothing here: a panel text
// with a blank in it would come apart into several fields.
std::vector<std::string> FieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    std::string field;
    while (stream >> field) {
        fields.push_back(field);
    }
    return fields;
}

std::string JoinFields(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) {
        // The blank goes in front of every field but the first, so that the line neither starts
        // nor ends with one. Cases that cut a line at its last blank rely on this after a
        // SetField.
        line += (line.empty() ? "" : " ") + field;
    }
    return line;
}

/// The index of the Nth line (from 0) that starts with the record Name and a blank.
size_t IndexOf(const TTextLines& lines, const std::string& name, size_t nth = 0) {
    for (size_t i = 0; i < lines.size(); ++i) {
        // The added blank keeps "ant" from matching "ants 300" and "cell" from matching "cells".
        // Since nth-- runs only after the name has matched, other lines do not use up the count. A
        // name may hold a field too: "ant 12" finds the line of the ant with identity 12.
        if (lines[i].rfind(name + " ", 0) == 0 && nth-- == 0) {
            return i;
        }
    }
    // A missing record is a mistake in the test, not a refusal by the loader, so it throws a type
    // that the tests' handlers for TStateFileError and std::runtime_error do not catch.
    throw std::logic_error("no line '" + name + "'");
}

/// Sets field At (0 is the record's name) of line Index.
void SetField(TTextLines& lines, size_t index, size_t at, const std::string& value) {
    // The line is rebuilt with single blanks between its fields, so this suits records without
    // quoted texts. A field past the end throws from at() rather than making the line longer.
    std::vector<std::string> fields = FieldsOf(lines[index]);
    fields.at(at) = value;
    lines[index] = JoinFields(fields);
}

/// The first ant of a cell line's entries, as "aID".
std::string FirstAntEntry(const std::string& cellLine) {
    for (const std::string& field : FieldsOf(cellLine)) {
        // The record name "cell" starts with 'c' and the row and column are numbers, so the first
        // field with a leading 'a' is an ant entry.
        if (field[0] == 'a') {
            return field;
        }
    }
    throw std::logic_error("no ant in " + cellLine);
}

/// The index of the Nth cell line (from 0) that lists an ant and at least one entry more.
size_t IndexOfCrowdedCell(const TTextLines& lines, size_t nth) {
    for (size_t i = IndexOf(lines, "cell"); i < lines.size(); ++i) {
        // Five fields are the name, the row, the column and two entries. With at least two
        // entries, the cell still lists something after TakeFirstAnt has removed one, so the case
        // breaks only the ant's place and does not leave an empty cell line.
        if (lines[i].rfind("cell ", 0) == 0 && FieldsOf(lines[i]).size() >= 5 &&
            lines[i].find(" a") != std::string::npos && nth-- == 0) {
            return i;
        }
    }
    throw std::logic_error("too few crowded cells");
}

/// Takes the first ant entry out of the cell line at Index and returns it.
std::string TakeFirstAnt(TTextLines& lines, size_t index) {
    const std::string entry = FirstAntEntry(lines[index]);
    std::vector<std::string> fields = FieldsOf(lines[index]);
    // The entry was read from this same line, so find cannot miss and erase never gets the end
    // iterator.
    fields.erase(std::find(fields.begin(), fields.end(), entry));
    lines[index] = JoinFields(fields);
    return entry;
}

/// The line number of the cell line at Index as "ROW COLUMN".
std::string CellName(const TTextLines& lines, size_t index) {
    const std::vector<std::string> fields = FieldsOf(lines[index]);
    return fields[1] + " " + fields[2];
}

// Gardens that have run a while with every tool and an apply, and their saved states.
/// The wider side of the grid the state's field line names.
std::string GridSide(const TTextLines& lines) {
    const std::vector<std::string> field = FieldsOf(lines[IndexOf(lines, "field")]);
    // Fields 3 and 4 are the grid's two sides: in "field 320 240 51 38" they are 51 and 38, which
    // gives "51". The search radius may be at most this large.
    return std::to_string(std::max(std::stoi(field[3]), std::stoi(field[4])));
}

// Gives the tests their two ways to a garden: Run plays a scenario on a freshly started one, and
// Restored builds one from a saved text without touching the disk. Both start from the same
// sprites, so differences between the two gardens come from the state and not from the setup.
// Foraging and Later are meant to be played one after the other, with a save and a restore in
// between.
class StateFileTest : public ProgramStartTest {
protected:
    /// A garden started as the program starts, then run through Scenario.
    static TGarden Run(const std::string& scenario) {
        TGarden garden;
        garden.Start(TWorldStart{.Sprites = Sprites()});
        RunCommands(garden, ParseScenario(scenario));
        return garden;
    }

    // Parsing and restoring can each throw for a bad text. Tests that need the refusal with the
    // file's path in front go through LoadGarden instead.
    static TGarden Restored(const std::string& text) {
        return RestoreGarden(ParseSavedState(text), TWorldStart{.Sprites = Sprites()});
    }

    /// Every tool at the crowd, an apply to fewer ants with texts that need quoting, and ticks
    /// enough for ants to load and carry food.
    static constexpr const char* Foraging = "press 300 230 food\n"
                                            "press 420 220 food\n"
                                            "press 200 230 nest\n"
                                            "press 360 250 nest\n"
                                            "press 260 215 obstacle\n"
                                            "press 330 200 obstacle\n"
                                            "tick 150\n"
                                            "press 300 230 scare\n"
                                            "apply \"300 \\\"x\\\"\" \"0.35\" \"1.5\"\n"
                                            "tick 250\n"
                                            "press 330 200 remove\n";
    /// What follows: more of every tool and an apply that adds ants.
    static constexpr const char* Later = "press 450 300 food\n"
                                         "tick 100\n"
                                         "press 200 230 remove\n"
                                         "press 380 180 obstacle\n"
                                         "apply \"700\" \"0.25\" \"2\"\n"
                                         "tick 200\n";
};

// Compares the whole state as text first and then member by member, because two equal texts would
// not show a member that the saved format leaves out.
TEST_F(StateFileTest, ARestoredGardenIsTheSavedOneInEveryField) {
    TGarden saved = Run(Foraging);
    const std::string text = FormatSavedState(saved);
    const TGarden restored = Restored(text);

    // Comparing inside EXPECT_TRUE keeps a failure from printing two complete states.
    EXPECT_TRUE(FormatSavedState(restored) == text);
    EXPECT_TRUE(FormatState(restored.World()) == FormatState(saved.World()));
    // The scenario applied the count as 300 "x" with the quotes; the panel holds the plain number
    // afterwards, and that is what must come back.
    EXPECT_EQ(restored.PanelTexts(), (TPanelTexts{"300", "0.35", "1.5"}));
    const TWorld& a = saved.World();
    const TWorld& b = restored.World();
    // Foraging ticks 150 and then 250 times, which makes 400.
    EXPECT_EQ(b.TickCount(), 400u);
    EXPECT_EQ(b.Generator().RandSeed(), a.Generator().RandSeed());
    EXPECT_EQ(b.Colony().NextId, a.Colony().NextId);
    EXPECT_EQ(b.Scenery().Created(), a.Scenery().Created());
    EXPECT_EQ(b.Scenery().Count(), a.Scenery().Count());
    // Must stop the test on a mismatch, since the loop below indexes both lists up to the size of
    // the saved one.
    ASSERT_EQ(b.Colony().Ants.size(), a.Colony().Ants.size());
    for (size_t i = 0; i < a.Colony().Ants.size(); ++i) {
        ASSERT_TRUE(RecordOf(*b.Colony().Ants[i]) == RecordOf(*a.Colony().Ants[i])) << i;
        // The index is checked next to the record so that each ant is also known to stand at the
        // same place in the colony's list.
        EXPECT_EQ(b.Colony().Ants[i]->Index(), a.Colony().Ants[i]->Index()) << i;
    }
    const TColonySettings& sa = a.Settings();
    const TColonySettings& sb = b.Settings();
    // std::tie compares the settings exactly, without a tolerance: a float that changed in its
    // last bit on the way through the text fails here.
    EXPECT_EQ(std::tie(sb.Randomness, sb.MeetRange, sb.ContactRange, sb.Speed, sb.MeetPause,
                       sb.SearchRadius, sb.TrailLength),
              std::tie(sa.Randomness, sa.MeetRange, sa.ContactRange, sa.Speed, sa.MeetPause,
                       sa.SearchRadius, sa.TrailLength));
    EXPECT_EQ(FirstDifference(b.StartMask(), a.StartMask()), "");
    // The frame is composed from the restored state, as a snapshot composes it.
    saved.World().Map().Render();
    EXPECT_EQ(FirstDifference(b.Map().Frame(), a.Map().Frame()), "");
    EXPECT_EQ(CheckInvariants(b), std::vector<std::string>{});
}

// Carrying ants, partners and subnormal or negative zero floats must all survive: the text
// holds every float in a form that reads back to the same bits.
TEST_F(StateFileTest, FloatsAndOddFieldsReadBackToTheSameBits) {
    // 1e-45 is below the smallest normal float and is stored as the smallest subnormal one, which
    // a careless conversion would turn into 0. 3e-38 is still just within the normal range.
    TGarden garden = Run("apply \"50\" \"1e-45\" \"3e-38\"\ntick 5\n");
    THormiguita& ant = *garden.World().Colony().Ants[0];
    // The fields are set by hand to values that a short run would hardly produce together. The
    // heading keeps length 1, because the loader refuses headings shorter than 0.5 or longer than
    // 2.
    ant.Direction = MakeVector(-0.0f, 1.0f, 0.0f);
    ant.Mode = TAntMode::Homeward;
    ant.State = TAntState::Loading;
    ant.LoadTicks = 7;
    // Partners are stored as identities, and each must be below the next identity; -1 would mean
    // none.
    ant.Partner = 3;
    ant.LastPartner = 49;
    // 2 to the 40th does not fit into 32 bits, so a counter narrowed anywhere on the way would
    // come back as 0.
    ant.Counter = int64_t{1} << 40;
    // The first coordinate is the float right after 1 and the second the one right before 479, so
    // both need all their digits to come back unchanged.
    ant.Trail[1] = MakeVector(1.0f + 0x1p-23f, 478.99997f, 0.0f);
    const std::string text = FormatSavedState(garden);
    const TGarden restored = Restored(text);
    EXPECT_TRUE(RecordOf(*restored.World().Colony().Ants[0]) == RecordOf(ant));
    // Negative zero compares equal to zero, so only the sign bit shows whether the minus survived.
    EXPECT_TRUE(std::signbit(restored.World().Colony().Ants[0]->Direction.X));
    EXPECT_EQ(restored.World().Settings().Randomness, 1e-45f);
    EXPECT_EQ(restored.World().Settings().Speed, 3e-38f);
    EXPECT_TRUE(FormatSavedState(restored) == text);
}

// Equal states right after loading are not enough: anything hidden that steers the colony, such as
// the random generator's position, shows only once both gardens have run the same further
// commands.
TEST_F(StateFileTest, ARestoredGardenGoesOnExactlyAsTheSavedOne) {
    TGarden original = Run(Foraging);
    TGarden restored = Restored(FormatSavedState(original));
    RunCommands(original, ParseScenario(Later));
    RunCommands(restored, ParseScenario(Later));
    EXPECT_TRUE(FormatState(restored.World()) == FormatState(original.World()));
    // The pictures are composed in both gardens before the comparison, so that neither shows the
    // frame of an earlier moment.
    original.ComposeFrame();
    restored.ComposeFrame();
    EXPECT_EQ(FirstDifference(restored.World().Map().Frame(), original.World().Map().Frame()), "");
    EXPECT_EQ(restored.PanelTexts(), (TPanelTexts{"700", "0.25", "2"}));
}

// The counts travel with the state: a colony saved and loaded counts on as if it had never
// stopped, per source and per nest too.
TEST_F(StateFileTest, TheStatisticsGoOnAfterASaveAndALoad) {
    const TTempDir dir;
    const std::string scenery = "press 300 230 food\npress 420 220 food\npress 200 230 nest\n"
                                "press 360 250 nest\n";
    TGarden straight = Run(scenery + "tick 2000\n");
    // The same 2000 ticks as the straight run, cut in half by a save and a load within one
    // scenario. The load replaces the running garden, so the second 1000 ticks count on from what
    // the file holds.
    TGarden resumed = Run(scenery + "tick 1000\nsave " + dir / "colony.txt" + "\nload " +
                          dir / "colony.txt" + "\ntick 1000\n");
    const std::string row = StatsRow(straight.World());
    EXPECT_EQ(StatsRow(resumed.World()), row);
    // Without deliveries and exchanges above 0, two rows of zeros would be equal and the test
    // would prove nothing.
    EXPECT_GT(straight.World().Counts().Deliveries, 0u) << row;
    EXPECT_GT(straight.World().Counts().Exchanges, 0u) << row;
}

// A state saved before the counts existed has no 'counts' line and no counts on its food and
// nest lines; it loads as it was, with every count 0.
TEST_F(StateFileTest, AStateWithoutCountsLoadsWithCountsZero) {
    TGarden saved = Run(Foraging);
    // The saved colony must really have counts, or their loss on loading could not be told from
    // their never having been there.
    ASSERT_GT(saved.World().Counts().Bites, 0u);
    TTextLines lines = SplitLines(FormatSavedState(saved));
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(IndexOf(lines, "counts")));
    for (std::string& line : lines) {
        if (line.rfind("food ", 0) == 0 || line.rfind("nest ", 0) == 0) {
            // Cuts off the last field together with the blank before it, so "food 4 300 230 12 7"
            // becomes "food 4 300 230 12". The loader expects this short form exactly when the
            // 'counts' line is missing.
            line.resize(line.rfind(' '));
        }
    }
    const TGarden restored = Restored(JoinLines(lines));
    // The row starts with the tick and the eight counts: "400," has 4 characters and eight times
    // "0," has 16, together the 20 compared here.
    EXPECT_EQ(StatsRow(restored.World()).substr(0, 20), "400,0,0,0,0,0,0,0,0,");
    EXPECT_TRUE(FormatState(restored.World()) == FormatState(saved.World()));
    // Sets the eight counts of the saved garden to 0 through pointers, so that it can then be
    // compared in full with the garden that was loaded without counts.
    for (TColonyCounts& counts = saved.World().Counts();
         uint64_t * count :
         {&counts.Bites, &counts.Deliveries, &counts.Exchanges, &counts.Contacts,
          &counts.ObstacleTurns, &counts.EdgeTurns, &counts.RandomStops, &counts.FoodsUsedUp}) {
        *count = 0;
    }
    // The bites of each food source and the deliveries of each nest are kept in the objects
    // themselves, so they have to be cleared there as well. The casts hold because Kind is checked
    // first.
    saved.World().Map().ForEachCell([](int32_t, int32_t, const TGridList& cell) {
        for (TMapObject* object : cell.List()) {
            if (object->Kind() == TObjectKind::Food) {
                static_cast<TComida*>(object)->Bites = 0;
            } else if (object->Kind() == TObjectKind::Nest) {
                static_cast<TCueva*>(object)->Deliveries = 0;
            }
        }
    });
    EXPECT_EQ(StatsRow(restored.World()), StatsRow(saved.World()));
    EXPECT_TRUE(FormatSavedState(restored) == FormatSavedState(saved));
}

// An empty scenario applies nothing, so these texts come from the start itself and must already
// stand in a state saved before the first apply.
TEST_F(StateFileTest, TheFirstPanelTextsAreTheFieldsDefaults) {
    const TGarden garden = Run("");
    EXPECT_EQ(garden.PanelTexts(), (TPanelTexts{"2000", "0.2", "1"}));
    EXPECT_NE(FormatSavedState(garden).find("\npanel \"2000\" \"0.2\" \"1\"\n"), std::string::npos);
}

TEST_F(StateFileTest, PanelTextsWithQuotesBackslashesAndControlBytesAreKept) {
    TGarden garden = Run("");
    // The length of 11 counts bytes: five up to the c, three control bytes, the d, and the two
    // bytes of one UTF-8 letter.
    const std::string odd = std::string("a\"b\\c\x01\x7f\td\xc3\xa4", 11);
    // The count 12 comes back as "50", while the other two texts are kept as typed, even the empty
    // one.
    garden.ApplySettings({"12", odd, ""});
    const std::string text = FormatSavedState(garden);
    // Quotes and backslashes get a backslash in front, control bytes become \x with two hex digits
    // (the tab is \x09), and the bytes of the UTF-8 letter are written as they are.
    EXPECT_NE(text.find("\npanel \"50\" \"a\\\"b\\\\c\\x01\\x7f\\x09d\xc3\xa4\" \"\"\n"),
              std::string::npos);
    EXPECT_EQ(Restored(text).PanelTexts(), (TPanelTexts{"50", odd, ""}));
}

TEST_F(StateFileTest, SaveAndLoadGoThroughFiles) {
    TTempDir dir;
    const TGarden garden = Run(Foraging);
    SaveGarden(garden, dir / "colony.txt");
    // The saved file must be the only name in the folder, so a helper file used while writing
    // would be found here.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"colony.txt"});
    EXPECT_TRUE(ReadWholeFile(dir / "colony.txt") == FormatSavedState(garden));
    const TGarden loaded = LoadGarden(dir / "colony.txt", TWorldStart{.Sprites = Sprites()});
    EXPECT_TRUE(FormatSavedState(loaded) == FormatSavedState(garden));
}

// Every fault of a state file is refused with the line it lies in, and the garden that was
// running stays as it was.
TEST_F(StateFileTest, ABadStateIsRefusedWithItsLineAndChangesNothing) {
    TTempDir dir;
    const TTextLines good = SplitLines(FormatSavedState(Run(Foraging)));
    // The next identity is the first one not yet given out, so it is the smallest value that must
    // be refused as an ant's identity or as a partner.
    const std::string nextAnt = FieldsOf(good[IndexOf(good, "next-ant")])[1];
    struct TCase {
        std::string Name;
        /// Breaks the lines and returns the 0-based index of the line the refusal names.
        std::function<size_t(TTextLines&)> Break;
        std::string Message; ///< the expected start of what follows "line N: "
    };
    // The expected messages are built from the unbroken lines in good, while each Break changes
    // its own copy. Where a message names two lines, the one in the text is worked out as index +
    // 1, like the one in front.
    const std::vector<TCase> cases = {
        {"empty file",
         [](TTextLines& lines) {
             lines.clear();
             return size_t{0};
         },
         "the state ends here"},
        {"truncated among the ants",
         [](TTextLines& lines) {
             const size_t cut = IndexOf(lines, "ant", 100);
             lines.resize(cut);
             // After the cut this index is one past the last line. The refusal names the line
             // where the missing record should have stood, not the last one present.
             return cut;
         },
         "the state ends here, without its 'ant' line"},
        {"truncated inside an ant's line",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "ant", 3);
             // Each point of the trail has two coordinates, so 5 points need 10; cutting the line
             // at its last blank leaves 9. The lines after it go too, as in a file that ends in
             // the middle of a line.
             lines[at].resize(lines[at].rfind(' '));
             lines.resize(at + 1);
             return at;
         },
         "a trail of 5 points takes 10 coordinates, found 9"},
        {"truncated before the end",
         [](TTextLines& lines) {
             lines.pop_back();
             return lines.size();
         },
         "the state ends here, without its 'end' line"},
        {"another version",
         [](TTextLines& lines) {
             lines[0] = "wuselgarten-save 2";
             return size_t{0};
         },
         "version '2' of the saved state is not known; this program reads 'wuselgarten-save 1'"},
        {"a state dump",
         [](TTextLines& lines) {
             lines[0] = "wuselgarten-state 1";
             return size_t{0};
         },
         "this is a state dump, which cannot be loaded"},
        {"another file",
         [](TTextLines& lines) {
             lines[0] = "\x89PNG";
             return size_t{0};
         },
         "not a saved state, which starts with 'wuselgarten-save 1'"},
        {"an ant's identity named twice",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "ant", 7);
             SetField(lines, at, 1, "2");
             return at;
         },
         "ant 2 is named twice (first in line " + std::to_string(IndexOf(good, "ant", 2) + 1) +
             ")"},
        {"an object's identity named twice",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "objects") + 2;
             // Copies the identity of the first object, one line above, into the second. The fault
             // lies in the later line, and the message points back to the earlier one.
             SetField(lines, at, 1, FieldsOf(lines[at - 1])[1]);
             return at;
         },
         "object " + FieldsOf(good[IndexOf(good, "objects") + 1])[1] +
             " is named twice (first in line " + std::to_string(IndexOf(good, "objects") + 2) +
             ")"},
        {"an ant's identity at the next one",
         [&nextAnt](TTextLines& lines) {
             const size_t at = IndexOf(lines, "ant", 5);
             SetField(lines, at, 1, nextAnt);
             return at;
         },
         "the ant's identity " + nextAnt + " is not below the next identity, " + nextAnt},
        {"an ant outside the field",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "ant", 4);
             // 20 is well inside the 640 pixels of the width but still outside the area where ants
             // may stand, so this tests the field's border and not the picture's.
             SetField(lines, at, 2, "20");
             return at;
         },
         "ant 4 stands outside the field at (20, "},
        {"a cell list that does not match the positions",
         [](TTextLines& lines) {
             // Both cells are looked up before the ant is moved: once it is gone, its old cell may
             // have too few entries to count as crowded, and the 20th would be another line.
             const size_t from = IndexOfCrowdedCell(lines, 3);
             const size_t to = IndexOfCrowdedCell(lines, 20);
             lines[to] += " " + TakeFirstAnt(lines, from);
             return to;
         },
         "ant " + FirstAntEntry(good[IndexOfCrowdedCell(good, 3)]).substr(1) + " stands in cell " +
             CellName(good, IndexOfCrowdedCell(good, 3)) + ", not in this one"},
        {"an entry listed twice",
         [](TTextLines& lines) {
             const size_t at = IndexOfCrowdedCell(lines, 20);
             lines[at] += " " + FirstAntEntry(lines[IndexOfCrowdedCell(lines, 3)]);
             return at;
         },
         "ant " + FirstAntEntry(good[IndexOfCrowdedCell(good, 3)]).substr(1) +
             " is listed twice (first in line " + std::to_string(IndexOfCrowdedCell(good, 3) + 1) +
             ")"},
        {"an ant in no cell",
         [](TTextLines& lines) {
             TakeFirstAnt(lines, IndexOfCrowdedCell(lines, 5));
             // No single cell line is at fault when an ant is missing from all of them, so the
             // refusal names the 'cells' line and gives the ant's own line in the text.
             return IndexOf(lines, "cells");
         },
         "ant " + FirstAntEntry(good[IndexOfCrowdedCell(good, 5)]).substr(1) + " (line " +
             std::to_string(
                 IndexOf(good,
                         "ant " + FirstAntEntry(good[IndexOfCrowdedCell(good, 5)]).substr(1)) +
                 1) +
             ") is in no cell's list"},
        {"a partner that never existed",
         [&nextAnt](TTextLines& lines) {
             const size_t at = IndexOf(lines, "ant", 9);
             SetField(lines, at, 12, nextAnt);
             return at;
         },
         "the ant's partner " + nextAnt + " names no ant that ever existed (the next identity is " +
             nextAnt + ")"},
        {"a last partner below none",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "ant", 9);
             // -1 is the only negative value allowed, so -2 is the nearest one that must be
             // refused.
             SetField(lines, at, 13, "-2");
             return at;
         },
         "the ant's last partner is neither -1 (none) nor an identity: '-2'"},
        {"a sprite out of range",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "obstacle");
             SetField(lines, at, 4, "7");
             return at;
         },
         "sprite 7 does not exist (0 to 6)"},
        {"a field that is not a number",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "ant", 11);
             SetField(lines, at, 3, "12,5");
             return at;
         },
         "the ant's y is not a finite number: '12,5'"},
        {"an infinite heading",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "ant", 11);
             SetField(lines, at, 4, "inf");
             return at;
         },
         "the ant's heading x is not a finite number: 'inf'"},
        {"no heading",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "ant", 11);
             SetField(lines, at, 4, "0");
             // One component may well be 0, as in a heading straight up; only both together give
             // the length 0, which is no direction.
             SetField(lines, at, 5, "0");
             return at;
         },
         "the ant's heading must be 0.5 to 2 long"},
        {"a tick that is not a number",
         [](TTextLines& lines) {
             lines[2] = "tick 4e2";
             return size_t{2};
         },
         "the tick is not a whole number: '4e2'"},
        {"a trail of the wrong length",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "ant", 20);
             SetField(lines, at, 15, "4");
             return at;
         },
         "a trail of 4 points; the settings say 5"},
        {"a trail head beyond the trail",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "ant", 20);
             // The head is an index into the trail's 5 points, so 4 is the last valid value and 5
             // the first one beyond.
             SetField(lines, at, 14, "5");
             return at;
         },
         "the trail's head out of range: '5' (0 to 4)"},
        {"a state out of range",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "ant", 20);
             SetField(lines, at, 6, "3");
             return at;
         },
         "the ant's state out of range: '3' (0 to 2)"},
        {"a speed of zero",
         [](TTextLines& lines) {
             SetField(lines, 4, 2, "0");
             return size_t{4};
         },
         "the speed must be above 0 and at most 10"},
        {"a field of another size",
         [](TTextLines& lines) {
             lines[1] = "field 320 240 51 38";
             return size_t{1};
         },
         "the state was saved on a field of 320 x 240 pixels, this one has 640 x 479"},
        {"an obstacle of another radius",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "obstacle");
             SetField(lines, at, 5, "16");
             return at;
         },
         "this kind of object has the radius 15"},
        {"a food source used up",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "food");
             SetField(lines, at, 4, "0");
             return at;
         },
         "a food source's radius must be above 0 and at most 15"},
        {"cells out of grid order",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "cell", 8);
             std::swap(lines[at], lines[at + 1]);
             // After the swap the first of the two lines still follows its predecessor in order.
             // Only the second one steps back in the grid, so that is where the refusal must
             // point.
             return at + 1;
         },
         "the cells must come in grid order, each once"},
        {"a mask without start points",
         [](TTextLines& lines) {
             // Starts after the 'mask' line and stops before the last line, so 'end' stays in
             // place and each row is still valid by itself. A row is written as value*length, here
             // one run of 64 equal pixels without any black.
             for (size_t at = IndexOf(lines, "mask") + 1; at + 1 < lines.size(); ++at) {
                 lines[at] = "row ffffffff*64";
             }
             return IndexOf(lines, "mask");
         },
         "the start mask has no black pixel where new ants could start"},
        {"a mask row too short",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "row", 3);
             lines[at] = "row ffffffff*63";
             return at;
         },
         "the row has 63 pixels; the mask is 64 wide"},
        {"a bad escape in a panel text",
         [](TTextLines& lines) {
             // The text holds a backslash followed by an n, not a line feed. Line feeds have no
             // short escape in this format, so the pair is refused.
             lines[5] = "panel \"300\" \"0\\n35\" \"1.5\"";
             return size_t{5};
         },
         "bad escape in a panel text"},
        {"text after the end",
         [](TTextLines& lines) {
             lines.push_back("tick 5");
             return lines.size() - 1;
         },
         "text after 'end'"},
        {"more ants than the panel allows",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "ants");
             SetField(lines, at, 1, "5001");
             return at;
         },
         "the count out of range: '5001' (0 to 5000)"},
        {"a search radius wider than the grid",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "settings");
             SetField(lines, at, 6, "1000");
             return at;
         },
         "the search radius out of range: '1000' (0 to " + GridSide(good) + ")"},
        {"a tick past the largest",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "tick");
             // This is 2 to the 63rd, one more than the largest signed 64-bit number, which is the
             // largest tick a state may hold.
             SetField(lines, at, 1, "9223372036854775808");
             return at;
         },
         "the tick out of range: '9223372036854775808' (0 to 9223372036854775807)"},
        {"text after empty lines after the end",
         [](TTextLines& lines) {
             // Empty lines after 'end' are accepted, so the refusal must name the line with the x
             // and not the first line after the end.
             lines.insert(lines.end(), {"", "", "x"});
             return lines.size() - 1;
         },
         "text after 'end'"},
        {"counts with one missing",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "counts");
             lines[at].resize(lines[at].rfind(' '));
             return at;
         },
         "'counts' takes 8 values, found 7"},
        {"a negative count",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "counts");
             SetField(lines, at, 3, "-1");
             return at;
         },
         "a count out of range: '-1'"},
        {"a food source without its bites beside the counts",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "food");
             // The 'counts' line decides how many values the food and nest lines take: 5 with it
             // and 4 without. A mixture in either direction is refused.
             lines[at].resize(lines[at].rfind(' '));
             return at;
         },
         "'food' takes 5 values, found 4"},
        {"a food source with its bites in a state without the counts",
         [](TTextLines& lines) {
             lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(IndexOf(lines, "counts")));
             // Looked up after the erase, because each line behind the removed one has moved up by
             // one.
             return IndexOf(lines, "food");
         },
         "'food' takes 4 values, found 5"},
        {"a nest without its deliveries beside the counts",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "nest");
             lines[at].resize(lines[at].rfind(' '));
             return at;
         },
         "'nest' takes 5 values, found 4"},
        {"bites that are no number",
         [](TTextLines& lines) {
             const size_t at = IndexOf(lines, "food");
             SetField(lines, at, 5, "1e3");
             return at;
         },
         "the source's bites"},
    };
    TGarden running = Run("tick 3");
    const std::string before = FormatSavedState(running);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTextLines lines = good;
        const size_t line = c.Break(lines);
        const std::string path = dir / "bad.txt";
        WriteWholeFile(path, JoinLines(lines));
        try {
            // LoadGarden throws before the assignment takes place, so running keeps its old
            // garden. The comparison at the end of the loop confirms that.
            running = LoadGarden(path, TWorldStart{.Sprites = Sprites()});
            ADD_FAILURE() << "accepted";
        } catch (const TStateFileError& error) {
            const std::string expected =
                path + ": line " + std::to_string(line + 1) + ": " + c.Message;
            const std::string message = error.what();
            EXPECT_EQ(message.substr(0, expected.size()), expected) << message;
            // A refusal has to stay on one line, even when it quotes broken input.
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
        // Stops at the first case that changes the running garden, since the cases after it would
        // start from a wrong one.
        ASSERT_TRUE(FormatSavedState(running) == before);
    }
}

// A state whose lines end as on another system, or that empty lines follow, is the same state.
TEST_F(StateFileTest, LineEndsAndEmptyLinesAfterTheEndAreRead) {
    const std::string text = FormatSavedState(Run(Foraging));
    std::string crlf;
    std::string cr;
    // Builds the text with a carriage return and a line feed at each line's end, and once more
    // with a lone carriage return.
    for (const char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    for (const std::string& variant : {crlf, cr, text + "\n\n", crlf + "\r\n"}) {
        EXPECT_TRUE(FormatSavedState(Restored(variant)) == text);
    }
}

// A colony at the largest tick a state holds runs no tick past it: its save would be refused.
TEST_F(StateFileTest, NoTickRunsPastTheLargestTickAStateHolds) {
    TTempDir dir;
    TTextLines lines = SplitLines(FormatSavedState(Run("tick 1")));
    // Seven below the largest tick, 9223372036854775807, so the "tick 7" in the scenarios below
    // lands exactly on it.
    SetField(lines, IndexOf(lines, "tick"), 1, "9223372036854775800");
    WriteWholeFile(dir / "late.wusel", JoinLines(lines));
    const std::string load = "load " + dir / "late.wusel" + "\n";
    for (const std::string& command :
         {std::string("tick 100"), "film " + dir / "f.gif" + " every 4 frames 2",
          "frames " + dir.Path().string() + " every 1 frames 8"}) {
        SCOPED_TRACE(command);
        try {
            Run(load + "tick 7\n" + command + "\n");
            ADD_FAILURE() << "ran";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).substr(0, 7), "line 3:");
            EXPECT_NE(std::string(error.what())
                          .find("from tick 9223372036854775807 would pass tick "
                                "9223372036854775807, the largest a saved state holds"),
                      std::string::npos)
                << error.what();
        }
    }
    // Reaching the largest tick is allowed; only passing it is refused. The save made there must
    // load again with the tick unchanged.
    const TGarden last = Run(load + "tick 7\nsave " + dir / "last.wusel" + "\n");
    EXPECT_EQ(LoadGarden(dir / "last.wusel", TWorldStart{.Sprites = Sprites()}).World().TickCount(),
              uint64_t{9223372036854775807});
    // Neither the refused film nor the refused frames may leave a picture or a partly written file
    // in the folder.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"last.wusel", "late.wusel"}));
}

TEST_F(StateFileTest, FilesThatCannotBeReadAreRefusedByName) {
    TTempDir dir;
    std::filesystem::create_directory(dir / "folder");
    { std::ofstream(dir / "huge.txt").put('x'); }
    // Makes the file one byte larger than the limit by setting its size, without writing that much
    // data.
    std::filesystem::resize_file(dir / "huge.txt", MaxStateFileBytes + 1);
    std::vector<std::pair<std::string, std::string>> cases = {
        {dir / "none.txt", "cannot read " + dir / "none.txt" + ": No such file or directory"},
        {dir / "folder", "cannot read " + dir / "folder" + ": Is a directory"},
        {dir / "huge.txt", dir / "huge.txt" + " is larger than 64 MB"},
        // A device or a FIFO would hold the reading up (a FIFO until something writes into it).
        {"/dev/zero", "cannot read /dev/zero: not a regular file (a pipe, a device or a socket)"},
    };
#ifndef __EMSCRIPTEN__ // node's files have no FIFO
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    cases.emplace_back(dir / "fifo", "cannot read " + dir / "fifo" +
                                         ": not a regular file (a pipe, a device or a socket)");
#endif
    // The whole message is compared, so the path and the reason must both be right. Only a
    // TStateFileError is caught; another exception type fails the test.
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        try {
            LoadGarden(path, TWorldStart{.Sprites = Sprites()});
            ADD_FAILURE() << "accepted";
        } catch (const TStateFileError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

TEST_F(StateFileTest, ASaveThatFailsSaysWhyAndLeavesNothingBehind) {
    TTempDir dir;
    std::filesystem::create_directory(dir / "folder");
    WriteWholeFile(dir / "old.txt", "old");
    const TGarden garden = Run("tick 1");
    // Four ways for a write to fail: no such folder, a folder in the place of the file, a device
    // that reports a full disk on every write, and a system folder that takes no new files. For
    // the last one the reason is asked from a helper, since it depends on the system.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {dir / "no/colony.txt", "No such file or directory"},
        {dir / "folder", "Is a directory"},
        {"/dev/full", "No space left on device"},
        {"/sys/colony.txt", SysfsRefusal("/sys/colony.txt")},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        try {
            SaveGarden(garden, path);
            ADD_FAILURE() << "saved";
        } catch (const std::runtime_error& error) {
            const std::string expected = "cannot write the state file \"" + path + "\": " + reason;
            EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected);
        }
    }
    // After all the failures only the two entries made above may be there, and the folder that was
    // given as a target must still be empty.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder", "old.txt"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
    EXPECT_EQ(ReadWholeFile(dir / "old.txt"), "old");
    try {
        // A garden that was never started has no colony to save. It is refused before a file
        // appears under the name.
        SaveGarden(TGarden(), dir / "nothing.txt");
        ADD_FAILURE() << "saved";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no colony has started"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "nothing.txt"));
}

} // namespace
