/*
 * Blends the two end colours of a mode into one pixel by the age of the news, channel by channel
 * in integer arithmetic.
 */
#include "app/knowledge_colours.h"

#include <algorithm>

#include "colony/census.h"

TKnowledgeScale KnowledgeScale(TAntMode mode) {
    return mode == TAntMode::Outward ? TKnowledgeScale{0xFF3A1E, 0x4A0800}
                                     : TKnowledgeScale{0x2EE6FF, 0x00205A};
}

TPixel KnowledgeColour(TAntMode mode, int64_t bestCounter) {
    if (bestCounter >= NothingHeard) {
        return NothingHeardColour;
    }
    const TKnowledgeScale scale = KnowledgeScale(mode);
    const int64_t age = std::clamp<int64_t>(bestCounter, 0, KnowledgeScaleTicks);
    TPixel colour = 0;
    for (const int shift : {16, 8, 0}) {
        const int64_t fresh = (scale.Fresh >> shift) & 0xFF;
        const int64_t old = (scale.Old >> shift) & 0xFF;
        // At age 500 the outward red is 255 + (74 - 255) * 500 / 1000 = 165, since -90.5 is cut to
        // -90.
        const int64_t channel = fresh + (old - fresh) * age / KnowledgeScaleTicks;
        colour |= static_cast<TPixel>(channel) << shift;
    }
    return colour;
}
