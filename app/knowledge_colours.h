#pragma once

#include <array>
#include <cstdint>

#include "colony/hormiguita.h"

// The colours of the knowledge view: an ant is drawn in the colour of how fresh its best counter
// is, the news it has heard of the place it seeks. Outward ants (news of food) go from bright red
// to dark red, homeward ants (news of a nest) from bright cyan to dark blue; news as old as
// KnowledgeScaleTicks or older takes the dark end, and an ant that has heard nothing is grey.

/// The age at which news takes the darkest colour of its scale.
constexpr int64_t KnowledgeScaleTicks = 1000;
/// The colour of an ant that has heard nothing.
constexpr TPixel NothingHeardColour = 0xD2D2D2;

/// The fresh and the old end of a mode's scale.
struct TKnowledgeScale {
    TPixel Fresh;
    TPixel Old;
};
TKnowledgeScale KnowledgeScale(TAntMode mode);

/// The colour of an ant of this mode with this best counter: each channel from the fresh to the
/// old end in proportion to the counter's share of KnowledgeScaleTicks, cut toward the fresh
/// end; grey at NothingHeard and above.
TPixel KnowledgeColour(TAntMode mode, int64_t bestCounter);

/// The darker shade of a knowledge colour that the ant's shadow takes: each channel at 3/8.
constexpr TPixel KnowledgeShade(TPixel colour) {
    return (((colour >> 16 & 0xFF) * 3 / 8) << 16) | (((colour >> 8 & 0xFF) * 3 / 8) << 8) |
           ((colour & 0xFF) * 3 / 8);
}
