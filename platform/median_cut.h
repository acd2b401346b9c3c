#pragma once

#include <cstdint>
#include <span>
#include <vector>

/// A colour 0x00RRGGBB and how much it counts, such as the number of pixels that have it.
struct TWeightedColour {
    uint32_t Colour = 0;
    uint64_t Weight = 0;
};

/// At most count colours that stand for the weighted ones: the fixed colours first, in their
/// order, then colours chosen by median cut (the box with the largest weighted squared error is
/// cut where the two halves have the least) and refined by rounds of k-means in which the fixed
/// colours take their share of the pixels but never move. No colour is given twice; the same
/// input gives the same colours.
std::vector<uint32_t> ChooseColours(std::span<const TWeightedColour> colours,
                                    std::span<const uint32_t> fixed, size_t count);
