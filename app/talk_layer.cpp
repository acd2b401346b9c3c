/*
 * Keeps a grid of stamps for the recent exchanges between ants and blends their lines over a
 * dimmed drawing. TakeIn brings the grid up to date: it starts over when the old stamps no longer
 * fit, drops aged pixels, then stamps what was recorded since the last mark. DrawOver changes
 * nothing in the layer and looks up only the lit pixels. A pixel is listed in lit_ exactly while
 * its stamp is not zero, so the two must change together.
 */
#include "app/talk_layer.h"

#include <algorithm>

#include "app/view_picture.h"
#include "app/view_strokes.h"

void TTalkLayer::TakeIn(const TConversations& conversations, uint64_t now, int32_t width,
                        int32_t height) {
    constexpr uint64_t stampTicks = uint64_t{1} << 30;
    // Testing now against lastNow_ first keeps now - base_ from wrapping, as base_ is never beyond
    // lastNow_.
    if (&conversations != source_ || conversations.Mark().Clearings != seen_.Clearings ||
        width != width_ || height != height_ || now < lastNow_ || now - base_ >= stampTicks) {
        stamps_.assign(
            static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), 0);
        lit_.clear();
        width_ = width;
        height_ = height;
        source_ = &conversations;
        seen_ = {conversations.Mark().Clearings, 0};
        // The base is the oldest tick that Recent still accepts at this moment, which keeps the
        // stored offsets small.
        base_ = now > TConversations::Span ? now - TConversations::Span : 0;
    }
    // The pixels whose line has aged out are dark again.
    std::erase_if(lit_, [this, now](uint32_t pixel) {
        if (Recent(stamps_[pixel], now)) {
            return false;
        }
        // Zeroing the stamp as the pixel leaves the list lets Stamp list it again later.
        stamps_[pixel] = 0;
        return true;
    });
    conversations.ForEachRecent(
        now, [this](const TConversation& conversation, uint64_t) { Stamp(conversation); }, seen_);
    seen_ = conversations.Mark();
    lastNow_ = now;
}

bool TTalkLayer::Recent(uint32_t stamp, uint64_t now) const {
    const uint64_t tick = base_ + (stamp >> 1) - 1;
    // An empty stamp gives a meaningless tick above, which the first condition discards.
    return stamp != 0 && tick < now && tick + TConversations::Span >= now;
}

// The line from one ant to the other, as BlendLine draws it; a pixel keeps the newest exchange,
// of two of the same tick the later one.
void TTalkLayer::Stamp(const TConversation& conversation) {
    const TIntPoint from = PixelOf(conversation.AntX, conversation.AntY);
    const TIntPoint to = PixelOf(conversation.OtherX, conversation.OtherY);
    // The index into stamps_ is not checked again below, so both ends must be inside; a tick
    // before base_ would wrap in the subtraction.
    if (from.X < 0 || from.Y < 0 || to.X < 0 || to.Y < 0 || from.X >= width_ || from.Y >= height_ ||
        to.X >= width_ || to.Y >= height_ || conversation.Tick < base_) {
        return; // the ants stand in the field, which lies inside the picture
    }
    // With base_ 1000, a contact at tick 1005 gives (6 << 1) | 1 = 13. The added 1 keeps the stamp
    // of base_ itself apart from 0.
    const auto stamp = static_cast<uint32_t>(((conversation.Tick - base_ + 1) << 1) |
                                             (conversation.Contact ? 1 : 0));
    ForEachLinePixel(from, to, [this, stamp](int32_t x, int32_t y) {
        const size_t pixel =
            static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
        uint32_t& stamped = stamps_[pixel];
        if (stamped == 0) {
            lit_.push_back(static_cast<uint32_t>(pixel));
        }
        // The contact bit is shifted off, or a contact would outrank a later exchange of the same
        // tick without one.
        if ((stamp >> 1) >= (stamped >> 1)) {
            stamped = stamp;
        }
    });
}

void TTalkLayer::DrawOver(TDrawing& drawing, uint64_t now) const {
    // A drawing of another size is still dimmed, but gets no lines.
    Dim(drawing);
    if (drawing.Width() != width_ || drawing.Height() != height_) {
        return;
    }
    const auto span = static_cast<int32_t>(TConversations::Span);
    for (const uint32_t pixel : lit_) {
        const uint32_t stamp = stamps_[pixel];
        if (!Recent(stamp, now)) {
            continue;
        }
        const uint64_t tick = base_ + (stamp >> 1) - 1;
        const auto age = static_cast<int32_t>(now - 1 - tick);
        // The age runs from 0 to span - 1, so the newest line has the full weight and the oldest
        // about one span-th of it.
        const int32_t weight = OpaqueWeight * (span - age) / span;
        TPixel& shown = drawing.Line(static_cast<int32_t>(
            pixel / static_cast<uint32_t>(width_)))[pixel % static_cast<uint32_t>(width_)];
        shown = Blend((stamp & 1) != 0 ? ContactColour : ExchangeColour, shown, weight);
    }
}
