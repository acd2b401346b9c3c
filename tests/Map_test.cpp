/*
 * Files objects in a grid of cells over a picture and checks that the cell lists, the counts by
 * tag, the windows, the block scans and the composed frame agree with each other. Most tests load
 * the stored picture first, because the cell size comes from it and a position means nothing to
 * the grid without it. Objects then go in by position with Place, which records cell and index in
 * the object itself, and the scans and Render read the lists back in grid order. Expected results
 * are mostly built separately, from the cells' own lists or by plain summing, and compared
 * including their order. The last tests feed damaged pictures and check that a failed load changes
 * nothing.
 */
#include "world/Map.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pictures.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "support/surfaces.h"
#include "support/test_objects.h"
#include "world/scenery.h"

namespace {

// Any comparison with NaN is false, so a point with such a coordinate can never satisfy the strict
// bounds of InField and must count as outside.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A device context in memory: keeps a copy of the last bitmap it was given.
class TMemoryDC : public TDeviceContext {
public:
    // Copies pixel by pixel into a surface of its own, so that what was presented can still be
    // compared after the map's frame has changed.
    void BlockCopy(const TBitmap& source) override {
        ++Copies;
        Copy = MakeSurface(source.Width(), source.Height(), 0);
        for (int32_t y = 0; y < source.Height(); ++y) {
            for (int32_t x = 0; x < source.Width(); ++x) {
                Copy->SetPixel(x, y, source.ScanLine(y)[x]);
            }
        }
    }

    int Copies = 0;
    // Null until the first BlockCopy, so a test must check it before following it.
    std::unique_ptr<TDrawing> Copy;
};

// The 51 x 38 map over the stored picture, as the program makes it.
class MapTest : public ::testing::Test {
protected:
    // Must come before MidX, MidY or Put are used: until a picture is loaded the cell size is 0
    // and they would give 0 for every cell.
    void SetUp() override { map.LoadBackground(); }

    /// The middle of the cell in the given column and row; for a negative one, the middle of
    /// the span whose points truncate to it.
    float MidX(int32_t column) const { return Middle(column, map.CellW()); }
    float MidY(int32_t row) const { return Middle(row, map.CellH()); }
    // Column 7 with a width of 640 / 51 = 12.549 gives 7.5 * 12.549 = 94.1, and column -4 gives
    // -4.5 * 12.549 = -56.5, whose quotient truncates back to -4. The negative case subtracts the
    // half because truncation goes towards zero: -3.5 would land in column -3. The product is
    // formed in double and rounded to float once.
    static float Middle(int32_t cell, float size) {
        return static_cast<float>((cell < 0 ? cell - 0.5 : cell + 0.5) * static_cast<double>(size));
    }

    /// A new marker filed in the middle of the given cell.
    TMarker& Put(int32_t row, int32_t column) {
        // Held through a pointer, so the marker's address, which the map's list and the returned
        // reference rely on, stays the same when the vector grows.
        markers.push_back(std::make_unique<TMarker>());
        // Place takes x before y, so column before row, while Put, Cell and ListOf take the row
        // first.
        map.Place(*markers.back(), MidX(column), MidY(row));
        return *markers.back();
    }

    // Returns a copy of the list, so that it can be compared as a whole and does not change with
    // later filing.
    TObjectList ListOf(int32_t row, int32_t column) const {
        const TObjectSpan list = map.Cell(row, column).List();
        return TObjectList(list.begin(), list.end());
    }

    // Declared before the markers, so at the end of a test the markers are destroyed first, while
    // the map still exists.
    TMap map{51, 38};
    std::vector<std::unique_ptr<TMarker>> markers;
};

// The quotients, about 12.549 and 12.605, are compared exactly: the cell size must be the double
// quotient rounded once to float, as any other rounding could shift a cell boundary.
TEST_F(MapTest, LoadBackgroundMakesBothSurfacesAndTheCellSize) {
    EXPECT_EQ(map.Background().Width(), 640);
    EXPECT_EQ(map.Background().Height(), 479);
    EXPECT_EQ(map.Frame().Width(), 640);
    EXPECT_EQ(map.Frame().Height(), 479);
    EXPECT_EQ(map.CellW(), static_cast<float>(640 / 51.0));
    EXPECT_EQ(map.CellH(), static_cast<float>(479 / 38.0));
    EXPECT_EQ(map.Cols(), 51);
    EXPECT_EQ(map.Rows(), 38);
}

// Decodes the same resource a second time, apart from the map, and compares pixels;
// FirstDifference gives an empty text when the two surfaces agree.
TEST_F(MapTest, TheBackgroundIsTheStoredPicture) {
    TBitmap picture = DecodeJpeg(FindResource("JPEG", "t17"));
    const TDrawing stored(nullptr, &picture);
    EXPECT_EQ(FirstDifference(map.Background(), stored), "");
}

TEST(TMap, CreateHasNoSurfacesAndNoCellSize) {
    const TMap map(51, 38);
    EXPECT_FALSE(map.HasBackground());
    EXPECT_EQ(map.CellW(), 0.0f);
    EXPECT_EQ(map.CellH(), 0.0f);
    for (int32_t row = 0; row < 38; ++row) {
        for (int32_t column = 0; column < 51; ++column) {
            EXPECT_TRUE(map.Cell(row, column).List().empty());
        }
    }
}

// The cell -1, -1 is the mark of an object that has not been filed; the index 0 alone does not
// tell, since the first object of a cell has it too.
TEST(TMapObject, StartsInNoCell) {
    const TMarker marker;
    EXPECT_EQ(marker.Index(), 0);
    EXPECT_EQ(marker.CellX(), -1);
    EXPECT_EQ(marker.CellY(), -1);
}

TEST(TGridList, AddNumbersAndRemoveRenumbersTheRestButNotTheRemoved) {
    // The list is handed the pool on each call that changes it. The pool is declared first and so
    // outlives the list.
    TCellBlockPool pool(TGridList::EntryBytes);
    TGridList cell;
    TMarker a;
    TMarker b;
    TMarker c;
    const TEntryFacts factsA{1.0f, 2.0f, TEntryTag::OutwardAnt, 10, -1, 100};
    const TEntryFacts factsB{3.0f, 4.0f, TEntryTag::HomewardAnt, 11, 10, 101};
    const TEntryFacts factsC{5.0f, 6.0f, TEntryTag::Scenery, 0, 0, 0};
    cell.Add(a, factsA, pool);
    cell.Add(b, factsB, pool);
    cell.Add(c, factsC, pool);
    EXPECT_EQ(a.Index(), 0);
    EXPECT_EQ(b.Index(), 1);
    EXPECT_EQ(c.Index(), 2);

    // Taking out the middle one closes the gap: c goes from index 2 to 1, and its facts must move
    // along, or entry 1 would pair c with the facts of b. The removed b keeps index 1, so after a
    // removal two objects can bear the same index.
    cell.Remove(b, pool);
    EXPECT_EQ(TObjectList(cell.List().begin(), cell.List().end()), (TObjectList{&a, &c}));
    EXPECT_EQ(a.Index(), 0);
    EXPECT_EQ(b.Index(), 1);
    EXPECT_EQ(c.Index(), 1);
    EXPECT_EQ(cell.Facts(0), factsA);
    EXPECT_EQ(cell.Facts(1), factsC) << "the facts move up with their objects";
}

// The map counts each cell's entries by tag: filing, moving, removing and an ant that changes
// its mode without leaving its cell.
TEST_F(MapTest, EveryCellCountsItsEntriesByTag) {
    TMarker a;
    TMarker b;
    TMarker stone;
    const float x = MidX(7);
    const float y = MidY(5);
    map.Place(a, x, y, TEntryFacts{x, y, TEntryTag::OutwardAnt, 0, -1, 5});
    map.Place(b, x, y, TEntryFacts{x, y, TEntryTag::OutwardAnt, 1, -1, 6});
    // Filed without facts, a marker counts as scenery, as the next expectations show.
    map.Place(stone, x, y);
    // A reference, not a copy: the expectations further down read the cell's counts as they stand
    // after each change.
    const TCellCounts& counts = map.Counts(5, 7);
    EXPECT_EQ(counts.Of(TEntryTag::OutwardAnt), 2);
    EXPECT_EQ(counts.Of(TEntryTag::Scenery), 1);
    EXPECT_EQ(counts.All(), 3);

    // Half a pixel to the right of the middle stays in column 7, whose edge is over 6 pixels away.
    // Only the facts change, so Place must take one from the outward count and add one to the
    // homeward count without refiling the object.
    const TEntryFacts homeward{x + 0.5f, y, TEntryTag::HomewardAnt, 0, 1, 0};
    map.Place(a, homeward.X, homeward.Y, homeward);
    EXPECT_EQ(ListOf(5, 7), (TObjectList{&a, &b, &stone})) << "it keeps its place";
    EXPECT_EQ(map.Cell(5, 7).Facts(0), homeward);
    EXPECT_EQ(counts.Of(TEntryTag::OutwardAnt), 1);
    EXPECT_EQ(counts.Of(TEntryTag::HomewardAnt), 1);

    // Crossing into column 8 must lower the old cell's count and raise the new one's. After the
    // stone goes too, only a is left in the old cell, hence the total of 1 below.
    map.Place(b, MidX(8), y, TEntryFacts{MidX(8), y, TEntryTag::OutwardAnt, 1, -1, 7});
    EXPECT_EQ(counts.Of(TEntryTag::OutwardAnt), 0);
    EXPECT_EQ(map.Counts(5, 8).Of(TEntryTag::OutwardAnt), 1);
    map.Remove(stone);
    EXPECT_EQ(counts.Of(TEntryTag::Scenery), 0);
    EXPECT_EQ(counts.All(), 1);
}

// Place decides whether an object stays in its cell without a division, from where each
// column and row begins; at every boundary, on the last float before it and the first at it, it
// must file the object where the truncated quotient says.
TEST_F(MapTest, PlaceFollowsTheTruncatedQuotientAcrossEveryBoundary) {
    // Walks down one float at a time from near until the float below belongs to another cell. The
    // product of column and cell size is rounded, so it need not be the first float of a column
    // itself; asking cellOf finds the exact edge.
    const auto boundary = [](float near, const auto& cellOf) {
        float x = near;
        const int32_t cell = cellOf(x);
        while (cellOf(std::nextafter(x, -1e9f)) == cell) {
            x = std::nextafter(x, -1e9f);
        }
        return x; // the first float of its cell
    };
    TMarker marker;
    map.Place(marker, MidX(10), MidY(10));
    const auto column = [this](float x) { return map.ColumnOf(x); };
    const auto row = [this](float y) { return map.RowOf(y); };
    for (int32_t c = 1; c < map.Cols(); ++c) {
        const float first =
            boundary(static_cast<float>(c * static_cast<double>(map.CellW())), column);
        // The order matters: the first two values lie before the edge, where the marker already is
        // or is brought, the third crosses the edge by a single float, and the fourth stays in the
        // new column. Place is thus checked both when it should keep the object and when it should
        // move it.
        for (const float x : {std::nextafter(std::nextafter(first, -1e9f), -1e9f),
                              std::nextafter(first, -1e9f), first, std::nextafter(first, 1e9f)}) {
            map.Place(marker, x, MidY(10));
            ASSERT_EQ(marker.CellX(), map.ColumnOf(x)) << "x " << x;
            ASSERT_EQ(marker.CellY(), 10);
        }
    }
    for (int32_t r = 1; r < map.Rows(); ++r) {
        const float first = boundary(static_cast<float>(r * static_cast<double>(map.CellH())), row);
        for (const float y : {std::nextafter(std::nextafter(first, -1e9f), -1e9f),
                              std::nextafter(first, -1e9f), first, std::nextafter(first, 1e9f)}) {
            map.Place(marker, MidX(10), y);
            ASSERT_EQ(marker.CellY(), map.RowOf(y)) << "y " << y;
            ASSERT_EQ(marker.CellX(), 10);
        }
    }
}

// x is 3 * 12.549 + 0.01 = 37.66, just past the start of column 3. y is 5 * 12.605 - 0.01 = 63.02,
// a quotient of 4.999, which truncates to row 4 where rounding would give 5.
TEST_F(MapTest, PlaceFilesInTheCellUnderThePointByTruncation) {
    TMarker& marker = Put(0, 0);
    map.Place(marker, 3.0f * map.CellW() + 0.01f, 5.0f * map.CellH() - 0.01f);
    EXPECT_EQ(marker.CellX(), 3);
    EXPECT_EQ(marker.CellY(), 4);
    EXPECT_EQ(ListOf(4, 3), (TObjectList{&marker}));
    EXPECT_TRUE(ListOf(0, 0).empty());
}

TEST_F(MapTest, PlacingAgainInTheSameCellChangesNothing) {
    TMarker& a = Put(5, 7);
    TMarker& b = Put(5, 7);
    TMarker& c = Put(5, 7);
    // About 87.9, close to the cell's left edge, while the marker was filed at 94.1: a real move
    // that stays within the cell. If Place took the object out and appended it again, the list
    // would read b, c, a.
    const float left = 7 * map.CellW() + 0.1f;
    const float top = 5 * map.CellH() + 0.1f;

    map.Place(a, left, top);

    EXPECT_EQ(ListOf(5, 7), (TObjectList{&a, &b, &c}));
    EXPECT_EQ(a.Index(), 0);
    EXPECT_EQ(b.Index(), 1);
    EXPECT_EQ(c.Index(), 2);
    EXPECT_EQ(a.CellX(), 7);
    EXPECT_EQ(a.CellY(), 5);
}

// The arriving object goes behind d, which was there first, and the cell it left closes up.
// Drawing and scanning follow the list order, so a move also changes what lies on top.
TEST_F(MapTest, MovingToAnotherCellAppendsThereAndRenumbersTheOldCell) {
    TMarker& a = Put(5, 7);
    TMarker& b = Put(5, 7);
    TMarker& c = Put(5, 7);
    TMarker& d = Put(6, 7);

    map.Place(a, MidX(7), MidY(6));

    EXPECT_EQ(ListOf(5, 7), (TObjectList{&b, &c}));
    EXPECT_EQ(b.Index(), 0);
    EXPECT_EQ(c.Index(), 1);
    EXPECT_EQ(ListOf(6, 7), (TObjectList{&d, &a}));
    EXPECT_EQ(d.Index(), 0);
    EXPECT_EQ(a.Index(), 1);
    EXPECT_EQ(a.CellX(), 7);
    EXPECT_EQ(a.CellY(), 6);
}

// Removal must shift the later entries up, not fill the gap with the last one, which would give c,
// b.
TEST_F(MapTest, RemovingTheFirstOfThreeKeepsTheOthersInOrder) {
    TMarker& a = Put(9, 9);
    TMarker& b = Put(9, 9);
    TMarker& c = Put(9, 9);

    map.Remove(a);

    EXPECT_EQ(ListOf(9, 9), (TObjectList{&b, &c}));
    EXPECT_EQ(b.Index(), 0);
    EXPECT_EQ(c.Index(), 1);
    EXPECT_EQ(a.Index(), 0) << "the removed object still names its old place";
    EXPECT_EQ(a.CellX(), 9);
    EXPECT_EQ(a.CellY(), 9);
}

// The windows must count, for every cell, what the cells of its block hold: summed here from the
// cells' own counts over the block cut to rows and columns above 0, after every kind of change
// (objects filed, moved within and across cells, turned to another tag, removed), at the grid's
// edges too, for windows kept from the start and for windows counted from cells already full.
TEST_F(MapTest, TheWindowsCountWhatTheirBlocksHold) {
    // An assertion that fails here returns from this lambda only, so the test goes on with its
    // next step.
    const auto expectWindows = [](const TMap& grid, int32_t radius, const std::string& when) {
        ASSERT_TRUE(grid.Windows().Cover(radius)) << when;
        for (int32_t row = 0; row < grid.Rows(); ++row) {
            for (int32_t column = 0; column < grid.Cols(); ++column) {
                TCellCounts sum;
                // 37 and 50 are the last row and column of the 51 x 38 grid. For the centre 0, 0
                // and radius 2 the sum runs over rows 1 to 2 and columns 1 to 2: a centre in row 0
                // has a window, though the cells of row 0 are not counted in one.
                for (int32_t r = std::max(row - radius, 1); r <= std::min(row + radius, 37); ++r) {
                    for (int32_t c = std::max(column - radius, 1);
                         c <= std::min(column + radius, 50); ++c) {
                        for (size_t tag = 0; tag < 3; ++tag) {
                            sum.ByTag[tag] += grid.Counts(r, c).ByTag[tag];
                        }
                    }
                }
                ASSERT_EQ(grid.Windows().Around(row, column).ByTag, sum.ByTag)
                    << when << ", radius " << radius << ", row " << row << ", column " << column;
            }
        }
    };
    const TEntryTag tags[] = {TEntryTag::HomewardAnt, TEntryTag::OutwardAnt, TEntryTag::Scenery};
    for (int32_t radius = 0; radius <= TCellWindows::MaxRadius; ++radius) {
        // True keeps the windows from an empty grid on, so they must follow every change; false
        // asks for them halfway, so they must first be counted from filled cells and then follow
        // the rest.
        for (const bool keptFromTheStart : {true, false}) {
            TMap grid(51, 38);
            grid.LoadBackground();
            if (keptFromTheStart) {
                grid.KeepWindows(radius);
            }
            // A fixed seed, different for each pair of radius and start, makes a failing run
            // repeatable.
            std::mt19937 random(static_cast<uint32_t>(radius * 2 + (keptFromTheStart ? 1 : 0)));
            // A removed object is gone for good, as scenery goes; only the others move, often by
            // a few pixels, so that most of those stay in their cell and only change their tag,
            // and the others move to a cell beside, whose block overlaps their old one.
            struct TObject {
                // The grid refers to the marker by address, so it must not move when the vector
                // grows or erases an element.
                std::unique_ptr<TMarker> Marker;
                float X;
                float Y;
            };
            std::vector<TObject> objects;
            // Removed markers are kept alive, so a new marker cannot turn up at the address of a
            // removed one.
            std::vector<std::unique_ptr<TMarker>> gone;
            // Points near the edges of the picture half the time, so that rows and columns 0 and
            // the last ones fill too.
            const auto point = [&random](float size) {
                const float at = std::uniform_real_distribution<float>(0.0f, size)(random);
                // A quarter of the points is squeezed into the first fortieth and a quarter into
                // the last. Across the width that is 16 pixels, so columns 0 and 1 or 49 and 50;
                // down the height it is just under 12, so row 0 or row 37.
                return random() % 2 == 0 ? at
                                         : (random() % 2 == 0 ? at / 40.0f : size - at / 40.0f);
            };
            for (int32_t step = 0; step < 3000; ++step) {
                // Of eight equal choices, 0 to 2 add an object, 4 to 6 nudge one, 7 removes one,
                // and 0 to 3 place one at a fresh point. More are added than removed, so the grid
                // fills up, by about 750 objects in 3000 steps.
                const uint32_t choice = random() % 8;
                if (objects.empty() || choice < 3) {
                    objects.push_back(TObject{std::make_unique<TMarker>(), 320.0f, 240.0f});
                }
                // Drawn from all objects, so a new one may wait unfiled for some steps. That is
                // why removing and nudging below ask for a cell other than -1; an unfiled object
                // is placed at a fresh point instead.
                const size_t i = random() % objects.size();
                TObject& object = objects[i];
                if (choice == 7 && object.Marker->CellX() != -1) {
                    grid.Remove(*object.Marker);
                    gone.push_back(std::move(object.Marker));
                    objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    const bool hair = choice >= 4 && object.Marker->CellX() != -1;
                    const auto nudge = [&random](float at, float size) {
                        const float by = std::uniform_real_distribution<float>(-3.0f, 3.0f)(random);
                        // The clamp keeps the point on the picture, so the column stays within 0
                        // to 50 and the row within 0 to 37.
                        return std::clamp(at + by, 0.0f, size);
                    };
                    object.X = hair ? nudge(object.X, 639.9f) : point(639.9f);
                    object.Y = hair ? nudge(object.Y, 478.9f) : point(478.9f);
                    grid.Place(*object.Marker, object.X, object.Y,
                               TEntryFacts{object.X, object.Y, tags[random() % 3], 0, -1, 0});
                }
                // Windows kept from the start are compared six times, after steps 499, 999 and so
                // on to 2999; those asked for after step 1499 four times, the first right after
                // they were counted.
                if (step % 500 == 499) {
                    if (!keptFromTheStart && step == 1499) {
                        grid.KeepWindows(radius);
                    }
                    if (keptFromTheStart || step >= 1499) {
                        expectWindows(grid, radius, "after step " + std::to_string(step));
                    }
                }
            }
        }
    }
}

// Cover answers for exactly the radius that was asked for, not for smaller ones. Asking for a
// radius out of range keeps none and also drops the windows held before, so a caller must ask
// Cover before relying on them.
TEST_F(MapTest, WindowsAreKeptOnlyForRadiiFromZeroToTheLargest) {
    EXPECT_FALSE(map.Windows().Cover(2)) << "none before they are asked for";
    map.KeepWindows(TCellWindows::MaxRadius);
    EXPECT_TRUE(map.Windows().Cover(TCellWindows::MaxRadius));
    EXPECT_FALSE(map.Windows().Cover(2));
    for (const int32_t radius : {-1, TCellWindows::MaxRadius + 1, 1000}) {
        map.KeepWindows(radius);
        EXPECT_FALSE(map.Windows().Cover(radius)) << radius;
        EXPECT_FALSE(map.Windows().Cover(TCellWindows::MaxRadius)) << radius;
    }
}

// 639.9 / 12.549 = 50.99 and 478.9 / 12.605 = 37.99, so points just inside the right and lower
// edges truncate to the last cells.
TEST_F(MapTest, TheLastColumnAndRowAreReachable) {
    EXPECT_EQ(map.ColumnOf(639.9f), 50);
    EXPECT_EQ(map.RowOf(478.9f), 37);
    TMarker marker;
    map.Place(marker, 639.9f, 100.0f);
    EXPECT_EQ(marker.CellX(), 50);
    EXPECT_EQ(ListOf(marker.CellY(), 50), (TObjectList{&marker}));
}

// The block scan, run on a grid with one marker in every cell and a second one in row 10,
// column 10. A case lists the block of cells whose markers it must find, in scan order.
struct ScanCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int32_t row; // the centre cell
    int32_t column;
    int32_t radius;
    int32_t firstRow; // the cells found: rows firstRow..lastRow, columns firstColumn..lastColumn
    int32_t lastRow;
    int32_t firstColumn;
    int32_t lastColumn;
};

// GoogleTest finds this by argument lookup and PrintToStringParamName turns its output into the
// test's name.
void PrintTo(const ScanCase& test, std::ostream* out) {
    *out << test.name;
}

// A last row or column below the first one stands for an empty block. Row 1 with radius 2 spans -1
// to 3 and keeps 1 to 3, since row 0 is not scanned. The centre -4, -4 with radius 5 spans -9 to 1
// and so reaches cell 1, 1 alone, while 60, 80 with radius 3 starts at row 57, past the last row
// 37.
const std::vector<ScanCase> ScanCases = {
    {"NegativeRadiusScansNothing", 10, 10, -1, 1, 0, 1, 0},
    {"RadiusZeroScansTheCentreAlone", 10, 10, 0, 10, 10, 10, 10},
    {"RadiusOneScansThreeByThree", 10, 10, 1, 9, 11, 9, 11},
    {"RowOneRadiusTwoSkipsRowZero", 1, 10, 2, 1, 3, 8, 12},
    {"ColumnOneRadiusTwoSkipsColumnZero", 10, 1, 2, 8, 12, 1, 3},
    {"TheOriginCellRadiusOneFindsOnlyRowOneColumnOne", 0, 0, 1, 1, 1, 1, 1},
    {"TheLastCellSkipsWhatLiesOutside", 37, 50, 2, 35, 37, 48, 50},
    {"ACentreOutsideTheGridReachesIn", -4, -4, 5, 1, 1, 1, 1},
    {"ACentreFarOutsideFindsNothing", 60, 80, 3, 1, 0, 1, 0},
};

class MapScanTest : public MapTest, public ::testing::WithParamInterface<ScanCase> {
protected:
    void SetUp() override {
        // First, because Put needs the cell size that the base class loads.
        MapTest::SetUp();
        for (int32_t row = 0; row < map.Rows(); ++row) {
            for (int32_t column = 0; column < map.Cols(); ++column) {
                Put(row, column);
            }
        }
        // Shows that a scan takes a cell's whole list in filing order: radius 0 around this cell
        // must find two markers, and radius 1 ten markers in nine cells.
        Put(10, 10);
    }

    // Joins the lists of the block's cells row by row, left to right, which is the order the scans
    // must keep; for an empty block the loops do not run and the result is empty.
    TObjectList Expected(const ScanCase& scan) const {
        TObjectList expected;
        for (int32_t row = scan.firstRow; row <= scan.lastRow; ++row) {
            for (int32_t column = scan.firstColumn; column <= scan.lastColumn; ++column) {
                const TObjectList cell = ListOf(row, column);
                expected.insert(expected.end(), cell.begin(), cell.end());
            }
        }
        return expected;
    }
};

TEST_P(MapScanTest, CollectNearAppendsTheBlockInGridOrder) {
    const ScanCase& scan = GetParam();
    TObjectList found;
    map.CollectNear(MidX(scan.column), MidY(scan.row), scan.radius, found);
    EXPECT_EQ(found, Expected(scan));
}

INSTANTIATE_TEST_SUITE_P(Cases, MapScanTest, ::testing::ValuesIn(ScanCases),
                         ::testing::PrintToStringParamName());

// An object is only ever filed in a cell of the grid, so CollectAround is scanned from those.
class MapScanAroundTest : public MapScanTest {};

// Leaves out the two cases whose centre lies outside the grid, so seven of the nine remain.
std::vector<ScanCase> CentresInTheGrid() {
    std::vector<ScanCase> inside;
    for (const ScanCase& scan : ScanCases) {
        if (scan.row >= 0 && scan.row < 38 && scan.column >= 0 && scan.column < 51) {
            inside.push_back(scan);
        }
    }
    return inside;
}

TEST_P(MapScanAroundTest, CollectAroundAppendsTheBlockOfTheRecordedCell) {
    const ScanCase& scan = GetParam();
    // Filed in a map of its own: only the cell it records matters, not the map's lists.
    TMap other{51, 38};
    // Gives the other map the same cell size, so that a middle worked out from the first map falls
    // in the same cell there.
    other.LoadBackground();
    TMarker probe;
    other.Place(probe, MidX(scan.column), MidY(scan.row));
    TObjectList found;
    // The probe is in none of this map's lists, so it must not appear in the result; a scan does
    // not add the object it starts from.
    map.CollectAround(probe, scan.radius, found);
    EXPECT_EQ(found, Expected(scan));
}

INSTANTIATE_TEST_SUITE_P(Cases, MapScanAroundTest, ::testing::ValuesIn(CentresInTheGrid()),
                         ::testing::PrintToStringParamName());

TEST_F(MapTest, CollectNearAtFiveFiveScansOnlyRowOneColumnOne) {
    Put(0, 0);
    Put(0, 1);
    Put(1, 0);
    TMarker& inside = Put(1, 1);
    Put(0, 2);
    Put(2, 2);
    TObjectList found;
    // The point 5, 5 lies in cell 0, 0, so the block is rows and columns -1 to 1. Of the filed
    // markers only the one in 1, 1 remains: the others are in row or column 0, or two cells away.
    map.CollectNear(5.0f, 5.0f, 1, found);
    EXPECT_EQ(found, (TObjectList{&inside}));
}

TEST_F(MapTest, CollectAroundWithRadiusTwoInRowOneScansRowsOneToThree) {
    TMarker& self = Put(1, 10);
    // Fills one row or column more than the block on each side, so a scan that reaches too far
    // finds extra markers.
    for (int32_t row = 0; row <= 4; ++row) {
        for (int32_t column = 7; column <= 13; ++column) {
            Put(row, column);
        }
    }
    TObjectList expected;
    for (int32_t row = 1; row <= 3; ++row) {
        for (int32_t column = 8; column <= 12; ++column) {
            const TObjectList cell = ListOf(row, column);
            expected.insert(expected.end(), cell.begin(), cell.end());
        }
    }
    // Columns 8 and 9 of row 1 give one marker each, so index 2 is the first entry of column 10,
    // where self was filed before the fill.
    ASSERT_EQ(expected[2], &self) << "the object itself comes first in its own cell";

    TObjectList found;
    map.CollectAround(self, 2, found);
    EXPECT_EQ(found, expected);
}

TEST_F(MapTest, CollectAroundUsesTheRecordedCellNotThePosition) {
    TCueva nest;
    nest.SetPosition(MidX(5), MidY(5));
    map.Place(nest, nest.Position.X, nest.Position.Y);
    TMarker& near = Put(5, 6);
    Put(20, 20);
    // Changes the position only. Until Place is called again the object stays listed in cell 5, 5,
    // and the scan must start from there, or it would find the marker in 20, 20.
    nest.SetPosition(MidX(20), MidY(20));

    TObjectList found;
    map.CollectAround(nest, 1, found);
    EXPECT_EQ(found, (TObjectList{&nest, &near}));
}

// The scans neither clear the list nor drop duplicates; a caller that reuses a list must empty it
// itself.
TEST_F(MapTest, CollectingTwiceAppendsTwiceAndKeepsWhatWasThere) {
    TMarker& a = Put(3, 3);
    TMarker& b = Put(3, 4);
    TMarker outsider;
    TObjectList found{&outsider};
    map.CollectNear(MidX(3), MidY(3), 1, found);
    map.CollectAround(a, 1, found);
    EXPECT_EQ(found, (TObjectList{&outsider, &a, &b, &a, &b}));
}

struct InFieldCase {
    float x;
    float y;
    bool inside;
};

// 20 < X < 620 and 20 < Y < 449 on the 640 x 479 picture.
const std::vector<InFieldCase> InFieldCases = {
    {20.0f, 100.0f, false},   {20.5f, 100.0f, true},
    {100.0f, 449.0f, false},  {100.0f, 448.9f, true},
    {619.9f, 100.0f, true},   {620.0f, 100.0f, false},
    {100.0f, 20.0f, false},   {100.0f, 20.01f, true},
    {21.0f, 21.0f, true},     {619.0f, 448.0f, true},
    {-100.0f, 100.0f, false}, {100.0f, 1000.0f, false},
    {NaN, 100.0f, false},     {100.0f, NaN, false},
    {NaN, NaN, false},        {std::numeric_limits<float>::infinity(), 100.0f, false},
};

// The bounds themselves are outside: 20.0 fails and 20.5 passes, 620.0 fails and 619.9 passes. The
// NaN cases require a test of being inside; one that asked for being outside and negated the
// answer would let NaN through.
TEST_F(MapTest, InFieldUsesFourStrictBounds) {
    for (const InFieldCase& point : InFieldCases) {
        EXPECT_EQ(map.InField(point.x, point.y), point.inside)
            << "at (" << point.x << ", " << point.y << ")";
    }
}

TEST_F(MapTest, RenderOfAnEmptyMapEqualsTheBackground) {
    map.Render();
    EXPECT_EQ(FirstDifference(map.Frame(), map.Background()), "");
}

// Markers that all paint the same pixel, filed in the given cells in this order; the one that
// the frame shows is the one drawn last.
struct DepthCase {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> cells; // row, column
    // Index into cells of the marker that must be on top.
    size_t shown;
};

// The filing order counts only within one cell. In the second case the marker in column 9 is filed
// first yet shown, and in the third row 6 beats row 5 although its column is far to the left.
const std::vector<DepthCase> DepthCases = {
    {"LaterFiledInACellOverEarlier", {{5, 5}, {5, 5}, {5, 5}}, 2},
    {"RightOverLeftInARow", {{5, 9}, {5, 4}}, 0},
    {"LowerRowOverUpperRow", {{6, 1}, {5, 40}}, 0},
    {"RowZeroAndColumnZeroAreDrawnToo", {{0, 0}}, 0},
    {"LastCellOverEverything", {{37, 50}, {0, 0}, {20, 20}}, 0},
};

TEST_F(MapTest, RenderDrawsInGridOrder) {
    for (const DepthCase& depth : DepthCases) {
        SCOPED_TRACE(depth.name);
        TMap local(51, 38);
        local.LoadBackground();
        std::vector<std::unique_ptr<TMarker>> placed;
        for (size_t k = 0; k < depth.cells.size(); ++k) {
            // The factor k + 1 gives each marker its own colour, 0x010101, 0x020202 and so on, so
            // the pixel tells which was drawn last. The paint point 300, 200 is the same for all
            // and has nothing to do with the cell a marker is filed in.
            placed.push_back(
                std::make_unique<TMarker>(static_cast<TPixel>(0x00010101u * (k + 1)), 300, 200));
            local.Place(*placed.back(), MidX(depth.cells[k].second), MidY(depth.cells[k].first));
        }
        local.Render();
        EXPECT_EQ(local.Frame().GetPixel(300, 200), placed[depth.shown]->Color);
        for (const auto& marker : placed) {
            // Markers that end up covered are drawn as well, once each.
            EXPECT_EQ(marker->Draws, 1);
        }
    }
}

// Draws nothing; notes its number in a shared log when drawn.
class TLoggedObject : public TMapObject {
public:
    // Keeps a reference to the log, so the log must outlive the object; the test declares it
    // before the objects.
    TLoggedObject(int32_t number, std::vector<int32_t>& log)
        : TMapObject(TObjectKind::Obstacle), Number(number), Log(log) {}
    // May append although it is const, since the log is reached through a reference and is not
    // part of the object.
    void DrawCovering(TDrawing&, TFootprint&) const override { Log.push_back(Number); }

    int32_t Number;
    std::vector<int32_t>& Log;
};

// Every object exactly once, cell after cell and within a cell in filing order, for counts on
// both sides of the few objects the walk looks ahead.
TEST_F(MapTest, RenderDrawsEveryObjectOnceInGridOrder) {
    for (const int32_t count : {0, 1, 7, 8, 9, 16, 17, 100}) {
        SCOPED_TRACE(count);
        TMap local(51, 38);
        local.LoadBackground();
        std::vector<int32_t> log;
        std::vector<std::unique_ptr<TLoggedObject>> objects;
        std::vector<std::pair<size_t, int32_t>> expected; // cell index, number
        for (int32_t k = 0; k < count; ++k) {
            // Cells scattered over the grid, several objects sharing some of them.
            const int32_t row = (k * 7) % 38;
            const int32_t column = (k * 13) % 51;
            objects.push_back(std::make_unique<TLoggedObject>(k, log));
            local.Place(*objects.back(), Middle(column, local.CellW()), Middle(row, local.CellH()));
            expected.emplace_back(static_cast<size_t>(row * local.Cols() + column), k);
        }
        // Puts the numbers in grid order. With seven objects, number 6 falls in row 4, column 27,
        // index 4 * 51 + 27 = 231, ahead of number 1 in row 7, column 13, index 370, so the order
        // is 0, 6, 1, 2, 3, 4, 5.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int32_t> order;
        for (const auto& entry : expected) {
            order.push_back(entry.second);
        }
        local.Render();
        EXPECT_EQ(log, order);
    }
}

TEST_F(MapTest, RenderStartsEachFrameFromTheBackground) {
    TMarker& marker = Put(4, 4);
    // The marker's own X and Y say where it paints; they do not refile it, so it stays in cell 4,
    // 4.
    marker.X = 10;
    marker.Y = 11;
    marker.Color = 0x00ABCDEF;
    map.Render();
    EXPECT_EQ(map.Frame().GetPixel(10, 11), 0x00ABCDEFu);
    map.Remove(marker);
    // If Render painted over the previous frame, the pixel at 10, 11 would still show the removed
    // marker.
    map.Render();
    EXPECT_EQ(FirstDifference(map.Frame(), map.Background()), "");
}

TEST_F(MapTest, PresentCopiesTheLastFrameWithoutComposing) {
    TMarker& marker = Put(4, 4);
    marker.X = 10;
    marker.Y = 11;
    marker.Color = 0x00ABCDEF;
    map.Render();
    // A copy, because Frame gives the live surface and comparing it with itself later would prove
    // nothing.
    const auto rendered = CopyOf(map.Frame());
    // If Present composed anew, this colour would reach the copy and the count of draws would rise
    // above 1.
    marker.Color = 0x00123456;
    TMemoryDC dc;

    map.Present(&dc);
    map.Present(&dc);

    EXPECT_EQ(dc.Copies, 2);
    EXPECT_EQ(marker.Draws, 1);
    ASSERT_NE(dc.Copy, nullptr);
    EXPECT_EQ(FirstDifference(*dc.Copy, *rendered), "");
}

TEST_F(MapTest, DestroyingTheMapLeavesFiledObjectsAlone) {
    // Declared outside the block, so it outlives the map; its record of cell 7, 7 (100 / 12.549 =
    // 7.97 and 100 / 12.605 = 7.93) must remain readable afterwards.
    TMarker marker;
    {
        TMap local(51, 38);
        local.LoadBackground();
        local.Place(marker, 100.0f, 100.0f);
    }
    EXPECT_EQ(marker.CellX(), 7);
    EXPECT_EQ(marker.CellY(), 7);
    EXPECT_EQ(marker.Draws, 0);
}

// Builds damaged input from a copy, so the stored picture stays intact for the other tests. A kind
// that matches none of the names, such as "empty", yields no bytes.
std::vector<uint8_t> BrokenPicture(const char* kind) {
    const std::span<const uint8_t> stored = FindResource("JPEG", "t17");
    const std::string which = kind;
    if (which == "cut") {
        return {stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(stored.size() / 2)};
    }
    if (which == "header only") {
        return {stored.begin(), stored.begin() + 200};
    }
    if (which == "scrambled") {
        std::vector<uint8_t> bytes(stored.begin(), stored.end());
        // Leaves the first 20 bytes as they are, then changes every seventh; an exclusive or with
        // a value other than 0 alters each byte it touches.
        for (size_t i = 20; i < bytes.size(); i += 7) {
            bytes[i] = static_cast<uint8_t>(bytes[i] ^ 0x5A);
        }
        return bytes;
    }
    if (which == "not a picture") {
        const std::string text = "Wuselgarten";
        return {text.begin(), text.end()};
    }
    return {};
}

// The names must match those BrokenPicture compares with; a misspelt one would silently test the
// empty input again.
const std::vector<const char*> BrokenPictures = {"empty", "not a picture", "header only", "cut",
                                                 "scrambled"};

TEST(TMapLoadBackground, ABrokenPictureThrowsAndLeavesAFreshMapWithoutSurfaces) {
    for (const char* kind : BrokenPictures) {
        SCOPED_TRACE(kind);
        TMap map(51, 38);
        const std::vector<uint8_t> bytes = BrokenPicture(kind);
        try {
            map.LoadBackground(bytes);
            // Records the failure without leaving the test, so the checks below still run for this
            // kind.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("picture"), std::string::npos) << error.what();
        }
        EXPECT_FALSE(map.HasBackground());
        EXPECT_EQ(map.CellW(), 0.0f);
        EXPECT_EQ(map.CellH(), 0.0f);
    }
}

TEST_F(MapTest, ABrokenPictureKeepsTheSurfacesInUse) {
    // Addresses are kept, not copies: after a failed load the very same surfaces must be in place,
    // so the new picture has to be decoded in full before anything is replaced.
    const TDrawing* background = &map.Background();
    const TDrawing* frame = &map.Frame();
    const float cellW = map.CellW();
    for (const char* kind : BrokenPictures) {
        SCOPED_TRACE(kind);
        EXPECT_THROW(map.LoadBackground(BrokenPicture(kind)), std::runtime_error);
        EXPECT_EQ(&map.Background(), background);
        EXPECT_EQ(&map.Frame(), frame);
        EXPECT_EQ(map.CellW(), cellW);
    }
    // Composing once more shows that the surfaces still work together after all the failed loads.
    map.Render();
    EXPECT_EQ(FirstDifference(map.Frame(), map.Background()), "");
}

} // namespace
