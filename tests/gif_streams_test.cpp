// The plain encoder against giflib: the same films through both streams give the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/film_palette.h"
#include "platform/gif_encoder.h"
#include "platform/gif_writer.h"
#include "platform/giflib_stream.h"
#include "support/file_text.h"
#include "support/film_frames.h"
#include "support/temp_dir.h"

namespace {

/// Count distinct greys: a colour table of the smallest power of two above Count.
TGifPalette Greys(uint32_t count) {
    // Count must be from 1 to 255, as TGifPalette refuses an empty list and one of 256 colours.
    // The factor repeats the level in all three channels: level 2 gives 0x020202.
    std::vector<uint32_t> colours;
    for (uint32_t i = 0; i < count; ++i) {
        colours.push_back(i * 0x010101u);
    }
    return TGifPalette(colours);
}

const TGifPalette& FilmPalette() {
    // Made on first use and kept, so the cases that share it do not choose the palette again.
    static const TGifPalette palette = MakeFilmPalette();
    return palette;
}

/// Count frames of width x height: the first one of colours drawn at random from the palette,
/// each later one with about one pixel in Every redrawn (none for 0).
std::vector<TBitmap> Noise(int32_t width, int32_t height, int count, const TGifPalette& palette,
                           uint32_t every, uint32_t seed) {
    // One generator serves all the frames, so the seed settles the whole film and a failing one
    // can be made again.
    std::minstd_rand generator(seed);
    const std::vector<uint32_t>& colours = palette.Colours();
    std::vector<TBitmap> frames;
    frames.push_back(FrameOf(
        width, height, [&](int32_t, int32_t) { return colours[generator() % colours.size()]; }));
    for (int i = 1; i < count; ++i) {
        // The reference stays valid while it is needed: FrameOf has finished the new frame before
        // push_back can move the vector's storage.
        const TBitmap& before = frames.back();
        frames.push_back(FrameOf(width, height, [&](int32_t x, int32_t y) {
            // Testing for 0 first keeps the modulo from dividing by zero and leaves each pixel as
            // it was. With 1 every pixel is redrawn. A redrawn pixel may draw its old colour
            // again, so somewhat fewer than one in Every really change.
            return every != 0 && generator() % every == 0 ? colours[generator() % colours.size()]
                                                          : before.ScanLine(y)[x];
        }));
    }
    return frames;
}

/// Frames of width x height in which only the pixel at Spots[i] is white in frame i.
std::vector<TBitmap> Spots(int32_t width, int32_t height,
                           const std::vector<std::pair<int32_t, int32_t>>& spots) {
    std::vector<TBitmap> frames;
    for (const auto& [spotX, spotY] : spots) {
        frames.push_back(FrameOf(width, height, [&](int32_t x, int32_t y) {
            // A spot outside the picture, such as (-1, -1), matches no pixel and gives an
            // all-black frame.
            return x == spotX && y == spotY ? 0xFFFFFFu : 0u;
        }));
    }
    return frames;
}

std::vector<TBitmap> Uniform(int32_t width, int32_t height, const std::vector<uint32_t>& looks) {
    std::vector<TBitmap> frames;
    for (const uint32_t colour : looks) {
        frames.push_back(FrameOf(width, height, [&](int32_t, int32_t) { return colour; }));
    }
    return frames;
}

/// The bytes of the film of the frames through the stream Open opens.
std::string FilmBytes(const std::vector<TBitmap>& frames, int32_t delay, const TGifPalette& palette,
                      TGifStreamOpener open) {
    const TTempDir dir;
    // The size is taken from the first frame, so the list must not be empty. The writer is
    // declared after the folder and is therefore destroyed before it.
    TGifWriter writer(dir / "film.gif", frames[0].Width(), frames[0].Height(), delay, palette,
                      open);
    for (const TBitmap& frame : frames) {
        writer.AddFrame(frame);
    }
    // The film has to be finished before its file is read, or its end could be lacking.
    writer.Finish();
    return ReadWholeFile(dir / "film.gif");
}

/// Empty where the two are the same, else where they part.
std::string Difference(const std::string& expected, const std::string& actual) {
    if (expected == actual) {
        return "";
    }
    // Mismatch stops at the end of the shorter text, so a text that merely goes on is reported
    // too: "abc" against "abcd" parts at byte 3, the length of the first. Bytes count from 0.
    const auto parted = std::ranges::mismatch(expected, actual).in1 - expected.begin();
    return std::to_string(expected.size()) + " bytes against " + std::to_string(actual.size()) +
           ", the first difference at byte " + std::to_string(parted);
}

// Frames and Palette are functions, so that listing the cases builds no bitmaps; each test makes
// its own when it runs.
struct TFilmCase {
    const char* Name;
    std::function<std::vector<TBitmap>()> Frames;
    std::function<TGifPalette()> Palette;
    int32_t Delay;
};

// GoogleTest takes the test's name from this output, so each Name must be unique and hold only
// letters, digits and underscores.
void PrintTo(const TFilmCase& test, std::ostream* out) {
    *out << test.Name;
}

class GifStreams : public ::testing::TestWithParam<TFilmCase> {};

TEST_P(GifStreams, ThePlainEncoderWritesGiflibsBytes) {
    const TFilmCase& test = GetParam();
    const std::vector<TBitmap> frames = test.Frames();
    const TGifPalette palette = test.Palette();
    // Giflib's film is the expected one; the plain encoder gets the same frames, delay and
    // palette.
    const std::string giflib = FilmBytes(frames, test.Delay, palette, OpenGiflibStream);
    // Guards the comparison itself: two empty files would also be equal.
    ASSERT_TRUE(giflib.starts_with("GIF89a"));
    EXPECT_EQ(Difference(giflib, FilmBytes(frames, test.Delay, palette, OpenGifEncoder)), "");
}

// Noise in many colours fills the code table again and again: each code covers a pixel or
// two, so a table of 4095 codes lasts a few thousand pixels.
INSTANTIATE_TEST_SUITE_P(
    Films, GifStreams,
    ::testing::Values(
        TFilmCase{"TheColony", [] { return ColonyFrames(12); }, FilmPalette, 7},
        TFilmCase{"NoiseInEveryColour", [] { return Noise(640, 479, 3, Greys(255), 3, 1); },
                  [] { return Greys(255); }, 10},
        TFilmCase{"NoiseInTheFilmPalette", [] { return Noise(640, 479, 2, FilmPalette(), 50, 2); },
                  FilmPalette, 3},
        TFilmCase{"NoiseInFiveColours", [] { return Noise(640, 479, 2, SmallPalette(), 7, 3); },
                  SmallPalette, 0},
        TFilmCase{"NoiseInTwoColours", [] { return Noise(400, 300, 2, Greys(2), 2, 4); },
                  [] { return Greys(2); }, 65535},
        TFilmCase{"NoiseInThreeColours", [] { return Noise(333, 77, 3, Greys(3), 5, 5); },
                  [] { return Greys(3); }, 1},
        TFilmCase{"NoiseIn127Colours", [] { return Noise(256, 256, 2, Greys(127), 9, 6); },
                  [] { return Greys(127); }, 5},
        TFilmCase{"NoiseIn128Colours", [] { return Noise(256, 256, 2, Greys(128), 9, 7); },
                  [] { return Greys(128); }, 5},
        TFilmCase{"OneColour",
                  [] {
                      // The palette holds black alone, so all three looks map to index 0.
                      return Uniform(37, 23, {0x000000, 0x202020, 0xFFFFFF});
                  },
                  [] { return Greys(1); }, 2},
        TFilmCase{"OnePixel",
                  [] {
                      // The second and third frames are equal, so one step of this film changes
                      // nothing.
                      return Uniform(1, 1, {0x000000, 0xFFFFFF, 0xFFFFFF, 0xFF0000});
                  },
                  SmallPalette, 2},
        TFilmCase{"NothingChanges", [] { return Noise(64, 48, 5, SmallPalette(), 0, 8); },
                  SmallPalette, 4},
        TFilmCase{"OnePixelChangesAtTheCorners",
                  [] {
                      // The first frame is all black, so the step to the second changes one pixel.
                      // Later steps change two, as the old spot goes out: from (0, 0) to (30, 0)
                      // the changes span the whole top row, and from (30, 0) to (0, 16) the whole
                      // picture.
                      return Spots(31, 17, {{-1, -1}, {0, 0}, {30, 0}, {0, 16}, {30, 16}});
                  },
                  SmallPalette, 4},
        TFilmCase{"OneLongString",
                  [] {
                      // Each frame is a single run of 640 x 479 = 306560 equal pixels. Each LZW
                      // code can cover one pixel more than the last, so about 783 codes are enough
                      // for a frame, and strings grow far longer than in the noise films.
                      return Uniform(640, 479, {0x0000FF, 0xFF0000});
                  },
                  SmallPalette, 4},
        TFilmCase{"TheWidestRectangle", [] { return Noise(65535, 2, 3, Greys(200), 4, 9); },
                  [] { return Greys(200); }, 6},
        TFilmCase{"TheTallestRectangle", [] { return Noise(2, 65535, 3, Greys(200), 4, 10); },
                  [] { return Greys(200); }, 6},
        TFilmCase{"AWholeRowAndAWholeColumn",
                  [] {
                      // All three frames start black and are drawn on separately, so the third
                      // does not keep the second's white row. The step to the second frame changes
                      // row 20 alone; the step to the third changes both that row and column 7,
                      // which together span the whole picture.
                      std::vector<TBitmap> frames = Uniform(50, 40, {0, 0, 0});
                      for (int32_t x = 0; x < 50; ++x) {
                          frames[1].ScanLine(20)[x] = 0xFFFFFF;
                      }
                      for (int32_t y = 0; y < 40; ++y) {
                          frames[2].ScanLine(y)[7] = 0xFF0000;
                      }
                      return frames;
                  },
                  SmallPalette, 8}),
    ::testing::PrintToStringParamName());

/// Grey palettes at each size of colour table and on both sides of its edges, made once.
const std::vector<TGifPalette>& EdgePalettes() {
    static const std::vector<TGifPalette> palettes = [] {
        std::vector<TGifPalette> made;
        // The counts lie on both sides of each power of two, where the table size steps up: 3
        // greys fit a table of 4, while 4 greys already take one of 8. 255 is the most a palette
        // may hold.
        for (const uint32_t count : {1,  2,  3,  4,  5,  7,  8,   9,   15,  16,  17,
                                     31, 32, 33, 63, 64, 65, 127, 128, 129, 254, 255}) {
            made.push_back(Greys(count));
        }
        return made;
    }();
    return palettes;
}

TEST(GifStreams, SmallFilmsOfEverySizeAndPaletteGiveTheSameBytes) {
    const std::vector<TGifPalette>& palettes = EdgePalettes();
    // The films follow from this seed and the order of the draws below. Adding or moving a draw
    // changes the films that come after it, and the film number in a failure then means another
    // film.
    std::minstd_rand generator(24);
    for (int film = 0; film < 300; ++film) {
        const auto width = static_cast<int32_t>(1 + generator() % 90);
        const auto height = static_cast<int32_t>(1 + generator() % 60);
        const TGifPalette& palette = palettes[generator() % palettes.size()];
        const auto count = static_cast<int>(1 + generator() % 4);
        // From 0 to 7, which takes in both extremes: 0 repeats the first frame, 1 redraws each
        // pixel.
        const auto every = static_cast<uint32_t>(generator() % 8);
        const auto seed = static_cast<uint32_t>(generator());
        const std::vector<TBitmap> frames = Noise(width, height, count, palette, every, seed);
        // Covers the full range of the 16-bit delay field in a GIF, 0 and 65535 included.
        const auto delay = static_cast<int32_t>(generator() % 65536);
        // EXPECT lets the remaining films run after a mismatch, so one run shows which sizes and
        // palettes are affected.
        EXPECT_EQ(Difference(FilmBytes(frames, delay, palette, OpenGiflibStream),
                             FilmBytes(frames, delay, palette, OpenGifEncoder)),
                  "")
            << "film " << film << ": " << width << " x " << height << " in "
            << palette.Colours().size() << " colours";
    }
}

} // namespace
