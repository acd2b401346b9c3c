#include "platform/film_palette.h"

#include <vector>

#include "platform/median_cut.h"
#include "platform/pictures.h"
#include "platform/resources.h"

namespace {

// The obstacle pictures cover a few dozen pixels each among a field of 300 000 sand pixels; each
// of their pixels counts this much so that the stones, the shell and the leaf get colours of
// their own.
constexpr uint64_t SpritePixelWeight = 8;

void AddPixels(std::vector<TWeightedColour>& colours, const TBitmap& picture, uint64_t weight,
               bool skipKeyColour) {
    for (int32_t y = 0; y < picture.Height(); ++y) {
        const uint32_t* row = picture.ScanLine(y);
        for (int32_t x = 0; x < picture.Width(); ++x) {
            const uint32_t colour = row[x] & 0x00FFFFFF;
            if (!skipKeyColour || colour != 0) {
                colours.push_back({colour, weight});
            }
        }
    }
}

} // namespace

TGifPalette MakeFilmPalette() {
    std::vector<TWeightedColour> colours;
    AddPixels(colours, DecodeJpeg(FindResource("JPEG", "t17")), 1, false);
    // The sprites' pure black is their transparent key, not a colour they show.
    for (int32_t id = 11; id <= 17; ++id) {
        AddPixels(colours, DecodePng(FindBitmapResource(id)), SpritePixelWeight, true);
    }
    return TGifPalette(ChooseColours(colours, FilmExactColours, TGifPalette::MaxColours));
}
