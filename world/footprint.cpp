#include "world/footprint.h"

#include <cassert>
#include <cstring>

void TFootprint::Restore(TDrawing& frame, const TDrawing& background) const {
    TPixel* to = frame.Line(0);
    const TPixel* from = background.Line(0);
    assert(frame.Height() == 0 ||
           (frame.Line(frame.Height() - 1) == to + (frame.Height() - 1) * frame.Width() &&
            background.Line(frame.Height() - 1) == from + (frame.Height() - 1) * frame.Width()));
    // The pairs lie all over the picture, so each pair of the background is fetched a few pairs
    // ahead of its copy instead of waiting for it.
    constexpr size_t ahead = 16;
    const size_t pairs = pairs_.size();
    for (size_t i = 0; i < pairs; ++i) {
        if (i + ahead < pairs) {
            __builtin_prefetch(from + pairs_[i + ahead]);
            __builtin_prefetch(to + pairs_[i + ahead], 1);
        }
        std::memcpy(to + pairs_[i], from + pairs_[i], 2 * sizeof(TPixel));
    }
    for (const TBox& box : boxes_) {
        const auto bytes = static_cast<size_t>(box.Right - box.Left) * sizeof(TPixel);
        for (int32_t y = box.Top; y < box.Bottom; ++y) {
            std::memcpy(frame.Line(y) + box.Left, background.Line(y) + box.Left, bytes);
        }
    }
}
