#pragma once

#include <array>
#include <cstdint>

#include "platform/gif_palette.h"

/// The colours that the frames draw and that a film keeps exact: black (the ants' rear, the
/// nests' holes), dark grey (their middle and head), grey (their shadows, the nests' rings) and
/// white (the crumbs and the food).
inline constexpr std::array<uint32_t, 4> FilmExactColours = {0x000000, 0x606060, 0x808080,
                                                             0xFFFFFF};

/// The palette of the colony's films: the exact colours, then 251 chosen from the embedded
/// background and obstacle pictures; the same every time. Choosing takes about a tenth of a
/// second, so whoever makes many films keeps one. Throws std::runtime_error when a picture is
/// broken.
TGifPalette MakeFilmPalette();
