/*
 * Reduces a composed view picture to a film palette: the pixels are sorted and counted into
 * weighted colours, and the fixed colours, each listed once, go into the choice beside them.
 */
#include "app/view_film_palette.h"

#include <algorithm>
#include <vector>

#include "app/view_picture.h"
#include "platform/film_palette.h"
#include "platform/median_cut.h"

TGifPalette ViewFilmPalette(TView view, const TBitmap& picture) {
    std::vector<uint32_t> pixels(
        picture.Bits(), picture.Bits() + static_cast<size_t>(picture.Width()) * picture.Height());
    for (uint32_t& pixel : pixels) {
        // Pixels that differ only in the top byte must count as one colour.
        pixel &= 0x00FFFFFF;
    }
    // Equal pixels now lie together, so a look at the last entry is enough: 5, 5, 9 gives weights
    // 2 and 1.
    std::sort(pixels.begin(), pixels.end());
    std::vector<TWeightedColour> colours;
    for (const uint32_t pixel : pixels) {
        if (colours.empty() || colours.back().Colour != pixel) {
            colours.push_back({pixel, 0});
        }
        ++colours.back().Weight;
    }
    std::vector<uint32_t> fixed(FilmExactColours.begin(), FilmExactColours.end());
    for (const TPixel colour : ViewColours(view)) {
        if (std::find(fixed.begin(), fixed.end(), colour) == fixed.end()) {
            fixed.push_back(colour);
        }
    }
    return TGifPalette(ChooseColours(colours, fixed, TGifPalette::MaxColours));
}
