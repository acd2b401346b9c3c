#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "geometry/pxDrawing.h"

// The pixels that the objects of a frame drew over the background: pairs of pixels side by side
// (an ant's body beside its shadow) and boxes (scenery). The next frame starts
// by putting the background back there alone instead of everywhere, which leaves the frame as the
// background; nothing else is drawn outside it. The frame and the background are bitmaps of one
// size whose rows lie one after another in one block (as TBitmap keeps them), so a pixel is kept as
// its place in that block.
class TFootprint {
public:
    /// The pixels (X, Y) and (X + 1, Y) of a frame Width pixels wide; X + 1 must be inside it.
    void Pair(int32_t x, int32_t y, int32_t width) {
        pairs_.push_back(static_cast<uint32_t>(y) * static_cast<uint32_t>(width) +
                         static_cast<uint32_t>(x));
    }
    /// The pixels from (Left, Top) up to but not including (Right, Bottom), cut to the frame.
    void Box(int32_t left, int32_t top, int32_t right, int32_t bottom, const TDrawing& frame) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, frame.Width());
        bottom = std::min(bottom, frame.Height());
        if (left < right && top < bottom) {
            boxes_.push_back(TBox{left, top, right, bottom});
        }
    }
    /// Puts the background's pixels back into the frame wherever this footprint lies.
    void Restore(TDrawing& frame, const TDrawing& background) const;
    /// Forgets every pair and box, keeping the room for the next frame.
    void Clear() {
        pairs_.clear();
        boxes_.clear();
    }

private:
    struct TBox {
        int32_t Left;
        int32_t Top;
        int32_t Right;
        int32_t Bottom;
    };

    std::vector<uint32_t> pairs_; ///< the left pixel of each pair
    std::vector<TBox> boxes_;
};
