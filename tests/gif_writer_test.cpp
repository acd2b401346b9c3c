/*
 * Writes films with TGifWriter, reads them back with ReadFilm and compares the result with the
 * bitmaps that went in. Two views of a film are checked: its images as stored, with their
 * rectangle, indices and control data, and the whole picture shown after each image is laid over
 * the earlier ones. The large film palette serves the tests of colour matching, the small one
 * those that need to know each index. A writer is used in a fixed order: construct it with the
 * film's size, add the frames, finish, and read the file only then.
 */
#include "platform/gif_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gif_lib.h>

#include "platform/film_palette.h"
#include "support/film_frames.h"
#include "support/gif_film.h"
#include "support/temp_dir.h"

namespace {

/// The film palette, chosen once for the whole test program.
const TGifPalette& FilmPalette() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every test.
    static const TGifPalette palette = MakeFilmPalette();
    return palette;
}

// ---- frames ----

std::vector<uint32_t> PixelsOf(const TBitmap& frame) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < frame.Height(); ++y) {
        for (int32_t x = 0; x < frame.Width(); ++x) {
            // The top byte of a pixel is no part of its colour and is dropped, so that the values
            // can be compared with those of the film, row by row from the left.
            pixels.push_back(frame.ScanLine(y)[x] & 0x00FFFFFF);
        }
    }
    return pixels;
}

void AddAndFinish(TGifWriter& writer, const std::vector<TBitmap>& frames) {
    for (const TBitmap& frame : frames) {
        writer.AddFrame(frame);
    }
    // The count is read before Finish, when each added frame must have been counted, also one that
    // changed nothing.
    EXPECT_EQ(writer.FrameCount(), static_cast<int32_t>(frames.size()));
    writer.Finish();
}

// The film takes its size from the first frame, so the list must not be empty. Returning the path
// lets a caller put the call straight into ReadFilm; by then the writer is finished and gone.
std::string WriteFilm(const std::string& path, const std::vector<TBitmap>& frames, int32_t delay,
                      const TGifPalette& palette) {
    TGifWriter writer(path, frames[0].Width(), frames[0].Height(), delay, palette);
    AddAndFinish(writer, frames);
    return path;
}

// Tries every colour in turn and so gives a yardstick that does not depend on how the writer
// searches its palette. An empty list gives UINT32_MAX.
uint32_t LeastDistance(const std::vector<uint32_t>& colours, uint32_t pixel) {
    uint32_t least = UINT32_MAX;
    for (uint32_t colour : colours) {
        least = std::min(least, TGifPalette::Distance(pixel, colour));
    }
    return least;
}

// Compares the three colour bytes at shifts 0, 8 and 16 and gives the largest difference: for
// 0x102030 and 0x0F2830 these are 0, 8 and 1, so the result is 8.
int WorstChannelError(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        worst = std::max(worst,
                         std::abs(TGifPalette::Channel(a, shift) - TGifPalette::Channel(b, shift)));
    }
    return worst;
}

// ---- the colony's frames ----

TEST(GifWriter, ColonyFramesComeBackAsTheirNearestPaletteColours) {
    const std::vector<TBitmap> frames = ColonyFrames(5);
    const TTempDir dir;
    const TGifPalette& palette = FilmPalette();
    TGifWriter writer(dir / "colony.gif", 640, 479, 7, palette);
    AddAndFinish(writer, frames);
    const TReadFilm film = ReadFilm(dir / "colony.gif");

    EXPECT_EQ(film.Width, 640);
    EXPECT_EQ(film.Height, 479);
    EXPECT_EQ(film.LoopCount, 0) << "loops for ever";
    // A table of 256 entries leaves 255 for colours, because index 255 is the transparent one.
    ASSERT_EQ(film.Colours.size(), 256u);
    ASSERT_EQ(film.Images.size(), frames.size());
    // The film's colours are the palette's; the last index is kept for transparency.
    const std::vector<uint32_t> colours(film.Colours.begin(), film.Colours.end() - 1);
    EXPECT_EQ(colours, FilmPalette().Colours());
    for (size_t i = 0; i < film.Images.size(); ++i) {
        const TFilmImage& image = film.Images[i];
        EXPECT_EQ(image.Control.DelayTime, 7) << i;
        EXPECT_EQ(image.Control.DisposalMode, DISPOSE_DO_NOT) << i;
        // The first image has nothing beneath it to show through, so it must do without
        // transparency.
        EXPECT_EQ(image.Control.TransparentColor, i == 0 ? NO_TRANSPARENT_COLOR : 255) << i;
    }
    EXPECT_EQ(film.Images[0].Width * film.Images[0].Height, 640 * 479) << "the first is whole";

    // Collects the exact colours met in the input; without the check at the end, the test could
    // pass on frames that hold none of them.
    std::set<uint32_t> exactSeen;
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::vector<uint32_t> input = PixelsOf(frames[i]);
        int64_t wrong = 0;
        int worst = 0;
        for (size_t p = 0; p < input.size(); ++p) {
            const uint32_t shown = film.Shown[i][p];
            const bool exact =
                std::ranges::find(FilmExactColours, input[p]) != FilmExactColours.end();
            if (exact) {
                exactSeen.insert(input[p]);
            }
            // An exact colour must come back unchanged. For the others distances are compared, not
            // colours, so either of two equally near palette colours is accepted.
            if ((exact && shown != input[p]) ||
                TGifPalette::Distance(shown, input[p]) != LeastDistance(colours, input[p])) {
                // Reports just the first wrong pixel of a frame; with 640 x 479 = 306560 pixels a
                // general fault would flood the log.
                if (wrong++ == 0) {
                    ADD_FAILURE() << "frame " << i << " pixel " << p << ": 0x" << std::hex
                                  << input[p] << " shown as 0x" << shown;
                }
            }
            worst = std::max(worst, WorstChannelError(shown, input[p]));
        }
        EXPECT_EQ(wrong, 0) << "frame " << i;
        EXPECT_LE(worst, 24) << "frame " << i;
    }
    EXPECT_EQ(exactSeen.size(), FilmExactColours.size()) << "the frames draw every exact colour";
}

TEST(GifWriter, FramesOfPaletteColoursComeBackExactly) {
    const std::vector<uint32_t>& colours = FilmPalette().Colours();
    std::vector<TBitmap> frames;
    for (size_t k = 0; k < 3; ++k) {
        frames.push_back(FrameOf(64, 48, [&](int32_t x, int32_t y) {
            // Each frame k draws runs of k + 1 equal pixels and starts 11 colours further on. For
            // k = 1, x = 4 and y = 2 the index is 2 + 6 + 11 = 19.
            return colours[(static_cast<size_t>(x / (k + 1) + 3 * y) + 11 * k) % colours.size()];
        }));
    }
    const TTempDir dir;
    const TReadFilm film = ReadFilm(WriteFilm(dir / "palette.gif", frames, 0, FilmPalette()));
    ASSERT_EQ(film.Shown.size(), frames.size());
    for (size_t k = 0; k < frames.size(); ++k) {
        EXPECT_EQ(film.Shown[k], PixelsOf(frames[k])) << "frame " << k;
        EXPECT_EQ(film.Images[k].Control.DelayTime, 0);
    }
}

// ---- what a later frame holds ----

constexpr uint8_t Transparent = 5; // the first index after the palette's colours

// One changed pixel: the colour drawn into the bitmap and the palette index that must stand for
// it, which differ in kind when the colour is not in the palette.
struct TChange {
    int32_t X, Y;
    uint32_t Colour;
    uint8_t Index; // of the small palette's colour that must show
};

// The last four fields are the rectangle the second image must have, the smallest one around the
// pixels whose shown colour changes.
struct TChangeCase {
    const char* Name;
    std::vector<TChange> Changes; // laid on a black 16 x 8 frame
    int32_t Left, Top, Width, Height;
};

void PrintTo(const TChangeCase& test, std::ostream* out) {
    *out << test.Name;
}

class GifWriterChange : public ::testing::TestWithParam<TChangeCase> {};

TEST_P(GifWriterChange, LaterImageCoversOnlyTheChangedRectangle) {
    const TChangeCase& test = GetParam();
    const TBitmap black = FrameOf(16, 8, [](int32_t, int32_t) { return 0u; });
    TBitmap changed = FrameOf(16, 8, [](int32_t, int32_t) { return 0u; });
    for (const TChange& change : test.Changes) {
        changed.ScanLine(change.Y)[change.X] = change.Colour;
    }
    const TTempDir dir;
    TGifWriter writer(dir / "film.gif", 16, 8, 3, SmallPalette());
    writer.AddFrame(black);
    writer.AddFrame(changed);
    writer.Finish();
    const TReadFilm film = ReadFilm(dir / "film.gif");
    ASSERT_EQ(film.Images.size(), 2u);
    // A GIF colour table has a power of two as its size, so five colours and the transparent index
    // take eight entries; the rest are filled with 0.
    ASSERT_EQ(film.Colours,
              (std::vector<uint32_t>{0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0, 0, 0}));
    const TFilmImage& image = film.Images[1];
    EXPECT_EQ(image.Left, test.Left);
    EXPECT_EQ(image.Top, test.Top);
    EXPECT_EQ(image.Width, test.Width);
    EXPECT_EQ(image.Height, test.Height);
    EXPECT_EQ(image.Control.TransparentColor, Transparent);
    EXPECT_EQ(image.Control.DisposalMode, DISPOSE_DO_NOT);

    // Starts with an image that is transparent throughout and a black picture; the loop then
    // enters the changes in both.
    std::vector<uint8_t> expected(static_cast<size_t>(test.Width) * test.Height, Transparent);
    std::vector<uint32_t> shown(16 * 8, 0);
    for (const TChange& change : test.Changes) {
        shown[static_cast<size_t>(change.Y) * 16 + change.X] = film.Colours[change.Index];
        // Index 0 is black, which the first frame already shows there, so such a pixel stays
        // transparent in the image.
        if (change.Index != 0) {
            // Turns the place in the frame into one in the rectangle. For TwoPixels the change at
            // column 7, row 5 gives (5 - 2) * 5 + 7 - 3 = 19, the last of its 20 indices.
            expected[static_cast<size_t>(change.Y - test.Top) * test.Width + change.X - test.Left] =
                change.Index;
        }
    }
    EXPECT_EQ(image.Indices, expected);
    EXPECT_EQ(film.Shown[1], shown);
}

// TwoPixels spans columns 3 to 7 and rows 2 to 5, hence 5 x 4. Where no shown colour changes, the
// image is a single transparent pixel at the origin, so the film still has one image for each
// frame.
INSTANTIATE_TEST_SUITE_P(
    Changes, GifWriterChange,
    ::testing::Values(
        TChangeCase{"TwoPixels", {{3, 2, 0xFF0000, 2}, {7, 5, 0x00FF00, 3}}, 3, 2, 5, 4},
        TChangeCase{"TheLastPixel", {{15, 7, 0xFFFFFF, 1}}, 15, 7, 1, 1},
        TChangeCase{
            "TheFirstAndTheLastPixel", {{0, 0, 0x0000FF, 4}, {15, 7, 0x0000FF, 4}}, 0, 0, 16, 8},
        TChangeCase{"ARow",
                    [] {
                        std::vector<TChange> row;
                        for (int32_t x = 0; x < 16; ++x) {
                            // This red is not in the palette; its nearest colour, index 2, must be
                            // stored.
                            row.push_back({x, 4, 0xF01010, 2});
                        }
                        return row;
                    }(),
                    0, 4, 16, 1},
        // A new colour whose nearest is the colour shown before changes nothing.
        TChangeCase{"SameNearestColour", {{4, 4, 0x101010, 0}, {9, 1, 0x0A0000, 0}}, 0, 0, 1, 1},
        TChangeCase{"Nothing", {}, 0, 0, 1, 1}),
    ::testing::PrintToStringParamName());

TEST(GifWriter, ASequenceOfChangesShowsEachFrame) {
    // Away and back: each frame must show as given though the images hold only their changes.
    const std::vector<std::function<uint32_t(int32_t, int32_t)>> looks = {
        [](int32_t x, int32_t y) { return (x + y) % 3 == 0 ? 0xFF0000u : 0x000000u; },
        [](int32_t x, int32_t y) {
            return x > 9 && y < 3 ? 0xFFFFFFu : ((x + y) % 3 == 0 ? 0xFF0000u : 0u);
        },
        [](int32_t x, int32_t y) {
            return x > 9 && y < 3 ? 0xFFFFFFu : ((x + y) % 3 == 0 ? 0xFF0000u : 0u);
        },
        [](int32_t x, int32_t y) { return (x + y) % 3 == 0 ? 0xFF0000u : 0x000000u; },
        [](int32_t, int32_t) { return 0x0000FFu; },
    };
    std::vector<TBitmap> frames;
    for (const auto& look : looks) {
        frames.push_back(FrameOf(16, 8, look));
    }
    const TTempDir dir;
    const TReadFilm film = ReadFilm(WriteFilm(dir / "film.gif", frames, 5, SmallPalette()));
    ASSERT_EQ(film.Images.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(film.Shown[i], PixelsOf(frames[i])) << "frame " << i;
    }
    // The white patch covers columns 10 to 15 and rows 0 to 2, which makes 6 x 3.
    EXPECT_EQ(film.Images[1].Width * film.Images[1].Height, 6 * 3);
    EXPECT_EQ(film.Images[2].Width * film.Images[2].Height, 1) << "nothing changed";
    // Taking the patch away needs the same rectangle again, with black stored as a colour: a
    // transparent pixel would leave the white standing.
    EXPECT_EQ(film.Images[3].Width * film.Images[3].Height, 6 * 3);
}

} // namespace
