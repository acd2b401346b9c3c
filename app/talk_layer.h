#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/conversations.h"
#include "geometry/pxDrawing.h"

// What the conversations view has drawn of the colony's talk: for every pixel of the field the
// tick of the newest exchange whose line crosses it, and whether that exchange came with a
// contact stop. It takes in only the exchanges recorded since it last looked, so that showing
// the view costs one pass over the field and the new lines, however many the last Span ticks
// hold.
class TTalkLayer {
public:
    /// Takes in the exchanges of the conversations recorded since the last call, as lines between
    /// the two ants; starts afresh for a field of another size, other or cleared conversations,
    /// or a tick before the last call's.
    void TakeIn(const TConversations& conversations, uint64_t now, int32_t width, int32_t height);
    /// Halves every pixel of the drawing, a field of the layer's size, and blends each pixel of a
    /// line of the last TConversations::Span ticks before Now over it in the line's colour,
    /// with a weight falling from full (the last tick) with the line's age.
    void DrawOver(TDrawing& drawing, uint64_t now) const;

private:
    void Stamp(const TConversation& conversation);
    /// Whether a stamp is of the last Span ticks before Now.
    bool Recent(uint32_t stamp, uint64_t now) const;

    /// ((tick - base_ + 1) << 1) | contact per pixel, row after row; 0 for none. The layer
    /// starts afresh before the ticks outgrow 31 bits.
    std::vector<uint32_t> stamps_;
    uint64_t base_ = 0;
    std::vector<uint32_t> lit_; ///< the pixels with a stamp, each once

    int32_t width_ = 0;
    int32_t height_ = 0;
    const TConversations* source_ = nullptr;
    TTalkMark seen_;
    uint64_t lastNow_ = 0;
};
