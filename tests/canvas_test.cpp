/*
 * Draws ellipses, text and pictures on small bitmaps and compares the pixels with what the
 * coordinates predict. The drawing tests fill a bitmap with a marker value, draw through its
 * Canvas() and read the result back with At, so a pixel that still holds the marker was not drawn.
 * That works because drawn pixels are expected with a zero top byte, while the markers have 0xFF
 * there. Flood turns questions of shape, such as whether an outline is closed, into questions
 * about pixel sets. Positions up to the limits of int32_t test the clipping.
 */
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/font.h"
#include "support/raster_family_guard.h"

namespace {

constexpr uint32_t Untouched = 0xFF123456; // a value no canvas operation writes
constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

// Sets every pixel, top byte included, so that a test can tell later which pixels a drawing call
// changed.
TBitmap MakeBitmap(int32_t width, int32_t height, uint32_t fill) {
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            bitmap.ScanLine(y)[x] = fill;
        }
    }
    return bitmap;
}

// Does no range check of its own; x and y must lie on the bitmap, which Flood makes sure of
// through InBitmap.
uint32_t At(const TBitmap& bitmap, int32_t x, int32_t y) {
    return bitmap.ScanLine(y)[x];
}

bool InBitmap(const TBitmap& bitmap, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < bitmap.Width() && y < bitmap.Height();
}

// The pixels reachable from (x, y) through pixels for which pass is true, 4- or 8-connected.
template <typename Pass>
std::set<std::pair<int32_t, int32_t>> Flood(const TBitmap& bitmap, int32_t x, int32_t y,
                                            bool diagonal, Pass pass) {
    // Serves both as the result and as the record of visited pixels, which is what ends the walk.
    std::set<std::pair<int32_t, int32_t>> seen;
    // A stack of candidates, not yet checked: a pixel may be on it several times or lie outside
    // the bitmap.
    std::vector<std::pair<int32_t, int32_t>> open = {{x, y}};
    while (!open.empty()) {
        // A copy, since pop_back destroys the element on the next line.
        const auto [px, py] = open.back();
        open.pop_back();
        // The order matters: the range check must come before At reads the pixel, and the insert
        // comes last so that seen holds only pixels that pass. A start pixel that fails gives an
        // empty set.
        if (!InBitmap(bitmap, px, py) || !pass(At(bitmap, px, py)) ||
            !seen.insert({px, py}).second) {
            continue;
        }
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                // Leaves out the pixel itself and, unless diagonal is set, the four corner
                // neighbours, so 8 or 4 candidates follow.
                if ((dx != 0 || dy != 0) && (diagonal || dx == 0 || dy == 0)) {
                    open.push_back({px + dx, py + dy});
                }
            }
        }
    }
    return seen;
}

size_t CountPixels(const TBitmap& bitmap, uint32_t value) {
    size_t count = 0;
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            count += At(bitmap, x, y) == value ? 1 : 0;
        }
    }
    return count;
}

// ---- Ellipse ----

struct TBox {
    // X2 and Y2 lie one past the last column and row, so (3, 3)-(4, 4) is a single pixel. The
    // corners may also come in swapped order.
    int32_t X1, Y1, X2, Y2;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
// failed test.
void PrintTo(const TBox& box, std::ostream* out) {
    *out << "(" << box.X1 << ", " << box.Y1 << ")-(" << box.X2 << ", " << box.Y2 << ")";
}

/// A whole number as a part of a test's name, which takes only letters, digits and underscores.
std::string NamePart(int32_t value) {
    // Widened before the sign is turned, because the negative of the smallest int32_t does not fit
    // in 32 bits. A value of -5 gives "Minus5".
    return value < 0 ? "Minus" + std::to_string(-int64_t{value}) : std::to_string(value);
}

constexpr TColor Red = 0x0000FF; // red in the low byte of a platform colour
constexpr TColor Green = 0x00FF00;
// The same two colours as the bitmap stores them, with red and blue in swapped places: colour
// 0x0000FF reads back as 0x00FF0000, while green stays in the middle byte.
constexpr uint32_t RedPixel = 0x00FF0000;
constexpr uint32_t GreenPixel = 0x0000FF00;

class EllipseShapeTest : public testing::TestWithParam<TBox> {};

// Pen and brush get different colours so that outline and fill can be told apart in the pixels.
// One pass over the bitmap checks symmetry and gathers the extent and the outline count, which the
// checks after the loop need.
TEST_P(EllipseShapeTest, IsSymmetricClosedAndFillsItsBox) {
    const TBox box = GetParam();
    TBitmap bitmap = MakeBitmap(40, 40, Untouched);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = Red;
    canvas.Brush.Color = Green;
    canvas.Ellipse(box.X1, box.Y1, box.X2, box.Y2);

    // The start for the flood along the ring. Each outline pixel overwrites it, so the last one in
    // scan order remains; any would do, since a connected ring is reached whole from each of its
    // pixels.
    std::pair<int32_t, int32_t> firstOutline = {-1, -1};
    size_t outline = 0;
    // Starts inverted, so the first drawn pixel sets all four, and a shape that drew nothing fails
    // the comparisons with the box.
    int32_t left = Max32, right = Min32, top = Max32, bottom = Min32;
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            const uint32_t pixel = At(bitmap, x, y);
            const bool inBox = x >= box.X1 && x < box.X2 && y >= box.Y1 && y < box.Y2;
            if (!inBox) {
                ASSERT_EQ(pixel, Untouched) << "outside the box at " << x << ", " << y;
                continue;
            }
            // The mirror column of x within the box: for X1 = 10 and X2 = 30, column 10 pairs with
            // 10 + 30 - 1 - 10 = 29. The partner lies in the box too, so At stays on the bitmap.
            ASSERT_EQ(pixel, At(bitmap, box.X1 + box.X2 - 1 - x, y)) << x << ", " << y;
            ASSERT_EQ(pixel, At(bitmap, x, box.Y1 + box.Y2 - 1 - y)) << x << ", " << y;
            // Corners of the box that the curve leaves out may stay untouched; their mirror pixels
            // were compared above all the same.
            if (pixel == Untouched) {
                continue;
            }
            ASSERT_TRUE(pixel == RedPixel || pixel == GreenPixel) << std::hex << pixel;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            if (pixel == RedPixel) {
                ++outline;
                firstOutline = {x, y};
            }
        }
    }
    // The ellipse touches all four sides of its box.
    EXPECT_EQ(left, box.X1);
    EXPECT_EQ(right, box.X2 - 1);
    EXPECT_EQ(top, box.Y1);
    EXPECT_EQ(bottom, box.Y2 - 1);
    // The outline is one 8-connected ring, and no fill pixel leaks to the outside through it.
    ASSERT_GT(outline, 0u);
    // If the flood from one outline pixel finds as many pixels as the scan counted, the outline
    // has no separate pieces.
    EXPECT_EQ(Flood(bitmap, firstOutline.first, firstOutline.second, true,
                    [](uint32_t p) { return p == RedPixel; })
                  .size(),
              outline);
    // Steps only sideways and up or down, because a ring joined at its corners stops such a walk
    // but would let a diagonal one slip through. Where the shape's own outline covers (0, 0), as a
    // box one column wide in that corner can, the set is empty and the loop checks nothing.
    const auto outside = Flood(bitmap, 0, 0, false, [](uint32_t p) { return p != RedPixel; });
    for (const auto& [x, y] : outside) {
        ASSERT_NE(At(bitmap, x, y), GreenPixel)
            << "fill reached from outside at " << x << ", " << y;
    }
}

// Even and odd sides, boxes one or two pixels across, flat and tall ones, and boxes that reach the
// first or last row and column of the 40 by 40 bitmap.
INSTANTIATE_TEST_SUITE_P(Boxes, EllipseShapeTest,
                         testing::Values(TBox{10, 10, 30, 30}, TBox{5, 8, 20, 13}, TBox{3, 3, 4, 4},
                                         TBox{2, 2, 4, 4}, TBox{0, 0, 1, 9}, TBox{4, 4, 11, 5},
                                         TBox{1, 1, 40, 40}, TBox{7, 3, 34, 37},
                                         TBox{12, 20, 15, 39}),
                         [](const auto& instance) {
                             // Test names must be unique within the suite; the four coordinates
                             // see to that, as in From10_10To30_30.
                             const TBox& box = instance.param;
                             return "From" + NamePart(box.X1) + "_" + NamePart(box.Y1) + "To" +
                                    NamePart(box.X2) + "_" + NamePart(box.Y2);
                         });

// The pen wins over the brush when there is no room for an interior. The other 24 of the 25 pixels
// stay as they were.
TEST(CanvasEllipse, OneByOneBoxIsOnePenPixel) {
    TBitmap bitmap = MakeBitmap(5, 5, Untouched);
    bitmap.Canvas().Pen.Color = Red;
    bitmap.Canvas().Brush.Color = Green;
    bitmap.Canvas().Ellipse(2, 3, 3, 4);
    EXPECT_EQ(At(bitmap, 2, 3), RedPixel);
    EXPECT_EQ(CountPixels(bitmap, Untouched), 24u);
}

// A nest: a grey disc, then a black disc with a grey outline inside it.
TEST(CanvasEllipse, NestRingAroundBlackHole) {
    // All three colour bytes are equal, so the number is the same as a platform colour and as a
    // pixel.
    constexpr uint32_t Grey = 0x00808080;
    TBitmap bitmap = MakeBitmap(200, 200, Untouched);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush.Color = 0x808080;
    canvas.Pen.Color = 0x808080;
    canvas.Ellipse(90, 90, 110, 110);
    // Only the brush changes; the pen is still grey and gives the black disc its grey outline.
    canvas.Brush.Color = 0;
    canvas.Ellipse(93, 93, 108, 108);
    // Drawing must leave the canvas's pen and brush colours as they were set.
    EXPECT_EQ(canvas.Pen.Color, 0x808080u);
    EXPECT_EQ(canvas.Brush.Color, 0u);

    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 200; ++x) {
            const uint32_t pixel = At(bitmap, x, y);
            if (x < 90 || x >= 110 || y < 90 || y >= 110) {
                ASSERT_EQ(pixel, Untouched) << x << ", " << y;
            } else {
                ASSERT_TRUE(pixel == Untouched || pixel == Grey || pixel == 0) << x << ", " << y;
            }
        }
    }

    // Runs of equal pixels along a row (Vertical false) or column (true) through the nest.
    struct TRun {
        bool Vertical;
        // Line is the fixed row or column; From and To are both part of the run.
        int32_t Line, From, To;
        uint32_t Pixel;
    };
    // Row 100 shows the layers: 90 to 92 belong to the outer disc and 93 is the inner outline,
    // together one grey run; 94 to 106 is the hole; 107 is the inner outline again, as its box
    // ends before 108, and 108 and 109 are the outer disc.
    const std::vector<TRun> runs = {
        {false, 90, 97, 102, Grey},   {false, 100, 90, 93, Grey},  {false, 100, 94, 106, 0},
        {false, 100, 107, 109, Grey}, {false, 109, 97, 102, Grey}, {true, 100, 90, 93, Grey},
        {true, 100, 94, 106, 0},      {true, 100, 107, 109, Grey}, {true, 90, 97, 102, Grey},
    };
    for (const TRun& run : runs) {
        // Goes one pixel past each end, so a run that is too long fails as well as one that is too
        // short.
        for (int32_t i = run.From - 1; i <= run.To + 1; ++i) {
            const uint32_t pixel = run.Vertical ? At(bitmap, run.Line, i) : At(bitmap, i, run.Line);
            const bool inRun = i >= run.From && i <= run.To;
            EXPECT_EQ(pixel == run.Pixel, inRun)
                << (run.Vertical ? "column " : "row ") << run.Line << " at " << i;
        }
    }

    // The outer disc is a mirror image of itself; the ring shuts the hole off from the outside.
    const auto hole = Flood(bitmap, 100, 100, false, [](uint32_t p) { return p == 0; });
    // The hole is in one piece: walking from its middle reaches every black pixel on the bitmap.
    EXPECT_EQ(hole.size(), CountPixels(bitmap, 0));
    const auto outside = Flood(bitmap, 0, 0, false, [](uint32_t p) { return p != Grey; });
    for (const auto& [x, y] : outside) {
        ASSERT_NE(At(bitmap, x, y), 0u) << "hole reached from outside at " << x << ", " << y;
    }
    // Drawn again without the inner disc, because the nest as a whole is not symmetric: the outer
    // box spans 90 to 109, the inner one 93 to 107, so their middles differ by half a pixel.
    TBitmap disc = MakeBitmap(200, 200, Untouched);
    disc.Canvas().Pen.Color = 0x808080;
    disc.Canvas().Brush.Color = 0x808080;
    disc.Canvas().Ellipse(90, 90, 110, 110);
    for (int32_t y = 90; y < 110; ++y) {
        for (int32_t x = 90; x < 110; ++x) {
            // The mirror sum is again first plus last: 90 + 109 = 199.
            ASSERT_EQ(At(disc, x, y), At(disc, 199 - x, y));
            ASSERT_EQ(At(disc, x, y), At(disc, x, 199 - y));
        }
    }
}

// Drawing clipped at the edges gives the same pixels as drawing on a larger bitmap.
TEST(CanvasEllipse, ClipsAtTheEdges) {
    // The small bitmap corresponds to columns and rows 30 to 39 of a 70 by 70 one. Apart from the
    // box from -100 to 200, which is clipped on both, the shifted boxes fit whole on the larger
    // bitmap.
    constexpr int32_t Shift = 30;
    const std::vector<TBox> boxes = {
        {-7, -5, 13, 9},      {5, 5, 25, 25}, {-100, -100, 200, 200}, {20, 20, 30, 30},
        {-30, -30, -10, -10}, {-12, 3, 4, 8}, {3, -12, 8, 4},
    };
    for (const TBox& box : boxes) {
        TBitmap small = MakeBitmap(10, 10, Untouched);
        TBitmap large = MakeBitmap(10 + 2 * Shift, 10 + 2 * Shift, Untouched);
        // Both canvases keep their initial pen and brush, so only the clipping can make a
        // difference.
        small.Canvas().Ellipse(box.X1, box.Y1, box.X2, box.Y2);
        large.Canvas().Ellipse(box.X1 + Shift, box.Y1 + Shift, box.X2 + Shift, box.Y2 + Shift);
        for (int32_t y = 0; y < 10; ++y) {
            for (int32_t x = 0; x < 10; ++x) {
                ASSERT_EQ(At(small, x, y), At(large, x + Shift, y + Shift))
                    << "box " << box.X1 << ", " << box.Y1 << " at " << x << ", " << y;
            }
        }
    }
}

TEST(CanvasEllipse, ExtremeCoordinatesAreSafe) {
    TBitmap bitmap = MakeBitmap(10, 10, Untouched);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush.Color = Green;
    // Both boxes lie far off the bitmap, at the two ends of the coordinate range, and must leave
    // all 100 pixels alone.
    canvas.Ellipse(Max32 - 5, Max32 - 5, Max32, Max32);
    canvas.Ellipse(Min32, Min32, Min32 + 5, Min32 + 5);
    EXPECT_EQ(CountPixels(bitmap, Untouched), 100u);
    // A box one row high across the whole plane: its middle is a line of outline.
    canvas.Ellipse(Min32, 0, Max32, 1);
    // Row 0 is covered over its 10 columns, which leaves 90.
    EXPECT_EQ(CountPixels(bitmap, Untouched), 90u);
    EXPECT_EQ(CountPixels(bitmap, PixelOf(canvas.Pen.Color)), 10u);
    // This box is 4294967295 wide, more than an int32_t can hold. The bitmap lies deep in its
    // interior, so the brush covers everything, the line in row 0 included.
    canvas.Ellipse(Min32, Min32, Max32, Max32);
    EXPECT_EQ(CountPixels(bitmap, GreenPixel), 100u);
}

TEST(CanvasEllipse, SwappedCornersAndEmptyBoxes) {
    TBitmap reference = MakeBitmap(40, 40, Untouched);
    reference.Canvas().Ellipse(10, 12, 30, 25);
    // Both axes swapped, then only x, then only y.
    for (const TBox& box : {TBox{30, 25, 10, 12}, TBox{30, 12, 10, 25}, TBox{10, 25, 30, 12}}) {
        TBitmap swapped = MakeBitmap(40, 40, Untouched);
        swapped.Canvas().Ellipse(box.X1, box.Y1, box.X2, box.Y2);
        // Compares all 40 * 40 = 1600 pixels in one go.
        EXPECT_TRUE(std::equal(swapped.Bits(), swapped.Bits() + 1600, reference.Bits()));
    }
    // Equal x or equal y coordinates enclose no pixels, so not even an outline appears.
    TBitmap empty = MakeBitmap(40, 40, Untouched);
    empty.Canvas().Ellipse(10, 10, 10, 30);
    empty.Canvas().Ellipse(10, 10, 30, 10);
    EXPECT_EQ(CountPixels(empty, Untouched), 1600u);
}

// ---- Text ----

// The start word as it reads in Terminus Bold's 16-pixel strike, eight pixels a letter: '#' is a
// stroke, '.' the rest of the text box. Drawn one pixel in from the corner of a larger surface,
// the box lies exactly there.
TEST(CanvasText, StartWordInTheRasterFontIs56By16AndReadsAmeisen) {
    const std::vector<std::string> word = {
        "........................................................",
        "........................................................",
        ".#####.....................##...........................",
        "##...##....................##...........................",
        "##...##.................................................",
        "##...##.######...#####....###....######..#####..######..",
        "##...##.##.#.##.##...##....##...##......##...##.##...##.",
        "#######.##.#.##.##...##....##...##......##...##.##...##.",
        "##...##.##.#.##.#######....##....#####..#######.##...##.",
        "##...##.##.#.##.##.........##........##.##......##...##.",
        "##...##.##.#.##.##.........##........##.##......##...##.",
        "##...##.##.#.##..#####....####..######...#####..##...##.",
        "........................................................",
        "........................................................",
        "........................................................",
        "........................................................",
    };
    // One pixel of margin on each side of the 56 by 16 text box. The fill differs from written
    // white only in its top byte, which shows where the box ends.
    TBitmap bitmap = MakeBitmap(58, 18, 0xFFFFFFFF);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = "system";
    canvas.Font.Size = 16;
    canvas.Font.Color = 0;
    EXPECT_EQ(canvas.TextWidth("Ameisen"), 56);
    EXPECT_EQ(canvas.TextHeight("Ameisen"), 16);
    canvas.TextOut(1, 1, "Ameisen");
    for (int32_t y = 0; y < 18; ++y) {
        for (int32_t x = 0; x < 58; ++x) {
            const bool inBox = x >= 1 && x <= 56 && y >= 1 && y <= 16;
            // The letters are indexed from the corner of the box, hence the minus one. inBox is
            // tested first and keeps the indexes within the table.
            const bool stroke =
                inBox && word[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)] == '#';
            // Three outcomes: black for a stroke, white with a cleared top byte for the rest of
            // the box, and the old fill in the margin.
            const uint32_t expected = stroke ? 0u : inBox ? 0x00FFFFFFu : 0xFFFFFFFFu;
            ASSERT_EQ(At(bitmap, x, y), expected) << x << ", " << y;
        }
    }
}

struct TTextCase {
    std::string FontName;
    int32_t Size;
    int32_t X, Y;
};

void PrintTo(const TTextCase& test, std::ostream* out) {
    *out << "\"" << test.FontName << "\" " << test.Size << " at (" << test.X << ", " << test.Y
         << ")";
}

// Black text on a surface filled with all bits set, as the start mask draws it: stroke pixels
// read exactly 0, the rest of the text box is white with top byte 0, and the box is clipped.
class TextOutTest : public testing::TestWithParam<TTextCase> {};

// The expected strokes come from the font face itself, so this checks placement, background and
// clipping; the shapes of the letters are checked only by the start word above.
TEST_P(TextOutTest, DrawsStrokesOnAnOpaqueWhiteBox) {
    const TTextCase& test = GetParam();
    const std::string text = "Ameisen";
    TBitmap bitmap = MakeBitmap(64, 47, 0xFFFFFFFF);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Name = test.FontName;
    canvas.Font.Size = test.Size;
    canvas.Font.Color = 0;
    canvas.TextOut(test.X, test.Y, text);

    TFontFace& face = TFontFace::Resolve(test.FontName, test.Size);
    std::set<std::pair<int64_t, int64_t>> strokes;
    // Render reports positions relative to the corner of the text, which are moved here to the
    // place of the drawing. Strokes off the bitmap are kept too and simply never looked up.
    face.Render(text, [&](int32_t x, int32_t y) {
        strokes.insert({test.X + int64_t{x}, test.Y + int64_t{y}});
    });
    ASSERT_FALSE(strokes.empty());
    // Held in 64 bits so that the sums with X and Y below are computed there.
    const int64_t width = canvas.TextWidth(text);
    const int64_t height = canvas.TextHeight(text);
    size_t black = 0;
    for (int32_t y = 0; y < 47; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const bool inBox =
                x >= test.X && x < test.X + width && y >= test.Y && y < test.Y + height;
            // Strokes are looked up before the box, so a stroke pixel is expected black wherever
            // the face puts it.
            const uint32_t expected = strokes.count({x, y}) != 0 ? 0u
                                      : inBox                    ? 0x00FFFFFFu
                                                                 : 0xFFFFFFFFu;
            ASSERT_EQ(At(bitmap, x, y), expected) << x << ", " << y;
            black += expected == 0 ? 1 : 0;
        }
    }
    // Whether the text box overlaps the 64 by 47 bitmap at all. At x = 70 it does not, and then no
    // black pixel may appear; at (-20, -5) a box 56 by 16 still reaches column 35 and row 10.
    const bool visible = test.X < 64 && test.X + width > 0 && test.Y < 47 && test.Y + height > 0;
    EXPECT_EQ(black > 0, visible);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, TextOutTest,
    testing::Values(TTextCase{"system", 16, 4, 15}, TTextCase{"system", 16, -20, -5},
                    TTextCase{"system", 16, 40, 38}, TTextCase{"system", 16, 70, 10},
                    TTextCase{"system", 12, 0, 0}, TTextCase{"DejaVu Sans", 12, 2, 10},
                    TTextCase{"DejaVu Sans", 12, -9, 40}),
    [](const auto& instance) {
        const TTextCase& test = instance.param;
        std::string font;
        for (const char c : test.FontName) {
            // Drops the space in "DejaVu Sans", which a test name may not contain. The cast is
            // needed because isalnum is undefined for negative char values.
            font += std::isalnum(static_cast<unsigned char>(c)) != 0 ? std::string(1, c) : "";
        }
        return font + std::to_string(test.Size) + "At" + NamePart(test.X) + "_" + NamePart(test.Y);
    });

TEST(CanvasText, ExtremePositionsAreSafe) {
    TBitmap bitmap = MakeBitmap(64, 47, Untouched);
    TCanvas& canvas = bitmap.Canvas();
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{
             {Max32, Max32}, {Min32, Min32}, {Max32 - 10, 0}, {0, Min32 + 3}}) {
        // From most of these places, adding the size of the text or a position within it can leave
        // the int32_t range; nothing may wrap round onto the bitmap.
        canvas.TextOut(x, y, "Ameisen");
    }
    EXPECT_EQ(CountPixels(bitmap, Untouched), 64u * 47u);
}

TEST(CanvasText, MissingRasterFontNamesThePackage) {
    // Must be in place before the text is measured, since the error is expected to name this
    // family.
    const TRasterFamilyGuard guard("NoSuchFamilyXyz");
    TBitmap bitmap = MakeBitmap(8, 8, 0);
    // Written out instead of EXPECT_THROW so that the text of the error can be examined.
    try {
        bitmap.Canvas().TextWidth("Ameisen");
        FAIL() << "a missing raster font must be reported";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        // No font was set on this canvas, so the name and the 16 pixels are its initial ones.
        EXPECT_NE(message.find("\"system\" (NoSuchFamilyXyz Bold, 16 px)"), std::string::npos)
            << message;
        EXPECT_NE(message.find("fonts-terminus-otb"), std::string::npos) << message;
    }
}

TEST(CanvasText, RasterSizeWithoutStrikeIsReported) {
    TBitmap bitmap = MakeBitmap(8, 8, 0);
    // Sizes 12 and 16 of this font are drawn in the tests above; 13 must raise an error and not
    // fall back on a neighbouring size.
    bitmap.Canvas().Font.Size = 13;
    EXPECT_THROW(bitmap.Canvas().TextHeight("Ameisen"), std::runtime_error);
}

// ---- Draw ----

TEST(CanvasDraw, CopiesClippedPictureWithTopByteCleared) {
    TBitmap picture;
    picture.SetSize(3, 2);
    // Two pixels have bits set in the top byte, so a plain copy would be noticed: 0x80101112 must
    // arrive as 0x00101112.
    const uint32_t pixels[2][3] = {{0x00010203, 0xFF040506, 0x00070809},
                                   {0x000A0B0C, 0x000D0E0F, 0x80101112}};
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            picture.ScanLine(y)[x] = pixels[y][x];
        }
    }
    // Whole, cut at the top left, cut at the bottom right, just off the left side, just below the
    // last row, and at the limits of the range. At (3, 3) only the first two pixels of the upper
    // row land on the target.
    for (const auto& [px, py] : std::vector<std::pair<int32_t, int32_t>>{
             {1, 1}, {-1, -1}, {3, 3}, {-3, 0}, {0, 4}, {Max32, 0}, {Min32, Min32}}) {
        TBitmap target = MakeBitmap(5, 4, Untouched);
        target.Canvas().Draw(px, py, picture);
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 5; ++x) {
                // Computed in 64 bits, because 0 minus the smallest int32_t is 2147483648 and
                // would overflow.
                const int64_t sx = int64_t{x} - px;
                const int64_t sy = int64_t{y} - py;
                const bool covered = sx >= 0 && sx < 3 && sy >= 0 && sy < 2;
                const uint32_t expected = covered ? pixels[sy][sx] & 0x00FFFFFF : Untouched;
                ASSERT_EQ(At(target, x, y), expected) << "at " << px << ", " << py;
            }
        }
    }
}

} // namespace
