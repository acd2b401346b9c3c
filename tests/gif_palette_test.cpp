#include "platform/gif_palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/film_palette.h"
#include "platform/pictures.h"
#include "platform/resources.h"

namespace {

/// The film palette, chosen once for the whole test program.
const TGifPalette& FilmPalette() {
    static const TGifPalette palette = MakeFilmPalette();
    return palette;
}

// The nearest colour by trying every one, the lower index on a tie.
size_t NearestByTrial(const std::vector<uint32_t>& colours, uint32_t pixel) {
    size_t best = 0;
    for (size_t i = 1; i < colours.size(); ++i) {
        if (TGifPalette::Distance(pixel, colours[i]) <
            TGifPalette::Distance(pixel, colours[best])) {
            best = i;
        }
    }
    return best;
}

// Colours that probe every part of the lookup: the corners and middles of the cells, 20 000
// random colours, and each palette colour with every channel one step off.
std::vector<uint32_t> ProbeColours(const std::vector<uint32_t>& palette) {
    std::vector<uint32_t> probes;
    const int levels[] = {0, 1, 7, 8, 9, 100, 127, 128, 129, 200, 247, 248, 254, 255};
    for (int red : levels) {
        for (int green : levels) {
            for (int blue : levels) {
                probes.push_back(static_cast<uint32_t>(red << 16 | green << 8 | blue));
            }
        }
    }
    std::minstd_rand generator(11);
    for (int i = 0; i < 20000; ++i) {
        probes.push_back(static_cast<uint32_t>(generator()) & 0x00FFFFFF);
    }
    for (uint32_t colour : palette) {
        for (int shift = 0; shift < 24; shift += 8) {
            for (int step : {-1, 1}) {
                const int value = static_cast<int>((colour >> shift) & 0xFF) + step;
                if (value >= 0 && value <= 255) {
                    probes.push_back((colour & ~(0xFFu << shift)) | static_cast<uint32_t>(value)
                                                                        << shift);
                }
            }
        }
    }
    return probes;
}

std::vector<uint32_t> Greys(int step) {
    std::vector<uint32_t> greys;
    for (int level = 0; level < 256; level += step) {
        greys.push_back(static_cast<uint32_t>(level) * 0x010101u);
    }
    return greys;
}

// 200 colours packed close round a sandy grey, and a few far away.
std::vector<uint32_t> Crowded() {
    std::vector<uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000};
    for (uint32_t i = 0; colours.size() < 205; ++i) {
        colours.push_back(0x807060 + (i % 6) * 0x020000 + (i / 6 % 6) * 0x000300 + (i / 36) * 3);
    }
    return colours;
}

struct TPaletteCase {
    const char* Name;
    std::function<std::vector<uint32_t>()> Colours; // made when the test runs
};

void PrintTo(const TPaletteCase& test, std::ostream* out) {
    *out << test.Name;
}

class GifPaletteLookup : public ::testing::TestWithParam<TPaletteCase> {};

TEST_P(GifPaletteLookup, FindsTheNearestColourAndEachColourItself) {
    const std::vector<uint32_t> colours = GetParam().Colours();
    const TGifPalette palette(colours);
    ASSERT_EQ(palette.Colours(), colours);
    for (size_t i = 0; i < colours.size(); ++i) {
        ASSERT_EQ(palette.Nearest(colours[i]), i) << std::hex << colours[i];
        ASSERT_EQ(palette.Nearest(colours[i] | 0xFF000000), i) << "the top byte is ignored";
    }
    for (uint32_t probe : ProbeColours(colours)) {
        ASSERT_EQ(palette.Nearest(probe), NearestByTrial(colours, probe)) << std::hex << probe;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, GifPaletteLookup,
    ::testing::Values(TPaletteCase{"OneColour", [] { return std::vector<uint32_t>{0x123456}; }},
                      // 0x000001 lies half-way between the first two
                      TPaletteCase{"Tie",
                                   [] {
                                       return std::vector<uint32_t>{0x000002, 0x000000, 0xFFFFFF};
                                   }},
                      TPaletteCase{"Greys", [] { return Greys(17); }},
                      TPaletteCase{"EveryThirdGrey", [] { return Greys(3); }},
                      TPaletteCase{"Crowded", Crowded},
                      TPaletteCase{"Film", [] { return FilmPalette().Colours(); }}),
    ::testing::PrintToStringParamName());

TEST(GifPalette, RefusesEmptyOverfullAndRepeatedColourLists) {
    const std::vector<std::vector<uint32_t>> bad = {
        {},
        Greys(1),                       // 256 colours
        {0x101010, 0x202020, 0x101010}, // the same colour twice
        {0x101010, 0xFF101010},         // the same colour with another top byte
    };
    for (const std::vector<uint32_t>& colours : bad) {
        EXPECT_THROW(TGifPalette{colours}, std::invalid_argument) << colours.size();
    }
    EXPECT_NO_THROW(TGifPalette{Greys(2)}) << "128 colours";
}

// ---- the colony's film palette ----

TEST(FilmPalette, HoldsTheExactColoursFirstAndFillsTheTable) {
    const std::vector<uint32_t>& colours = FilmPalette().Colours();
    ASSERT_EQ(colours.size(), TGifPalette::MaxColours);
    for (size_t i = 0; i < FilmExactColours.size(); ++i) {
        EXPECT_EQ(colours[i], FilmExactColours[i]);
        EXPECT_EQ(FilmPalette().Nearest(FilmExactColours[i]), i);
    }
    EXPECT_EQ(MakeFilmPalette().Colours(), colours) << "the same every time";
}

struct TError {
    int Worst = 0;     // the largest error of one channel
    double Root = 0.0; // the root mean square error per channel
};

// How far the palette's nearest colours are from the picture's pixels, those of the key colour
// (pure black) left out where the picture is a sprite.
TError ErrorOver(const TBitmap& picture, bool skipKeyColour) {
    const TGifPalette& palette = FilmPalette();
    TError error;
    double squares = 0.0;
    int64_t count = 0;
    for (int32_t y = 0; y < picture.Height(); ++y) {
        for (int32_t x = 0; x < picture.Width(); ++x) {
            const uint32_t pixel = picture.ScanLine(y)[x] & 0x00FFFFFF;
            if (skipKeyColour && pixel == 0) {
                continue;
            }
            const uint32_t shown = palette.Colours()[palette.Nearest(pixel)];
            for (int shift = 0; shift < 24; shift += 8) {
                const int difference =
                    TGifPalette::Channel(pixel, shift) - TGifPalette::Channel(shown, shift);
                error.Worst = std::max(error.Worst, std::abs(difference));
                squares += difference * difference;
            }
            ++count;
        }
    }
    error.Root = std::sqrt(squares / static_cast<double>(3 * count));
    return error;
}

TEST(FilmPalette, KeepsTheSandAndTheSpritesClose) {
    const TError sand = ErrorOver(DecodeJpeg(FindResource("JPEG", "t17")), false);
    EXPECT_LE(sand.Worst, 12);
    EXPECT_LE(sand.Root, 1.5);
    for (int32_t id = 11; id <= 17; ++id) {
        const TError sprite = ErrorOver(DecodePng(FindBitmapResource(id)), true);
        EXPECT_LE(sprite.Worst, 24) << "sprite " << id;
        EXPECT_LE(sprite.Root, 4.0) << "sprite " << id;
    }
}

} // namespace
