#include "app/talk_layer.h"

#include <algorithm>
#include <cstdlib>

#include "app/view_picture.h"
#include "app/view_strokes.h"

void TTalkLayer::TakeIn(const TConversations& conversations, uint64_t now, int32_t width,
                        int32_t height) {
    if (&conversations != source_ || conversations.Mark().Clearings != seen_.Clearings ||
        width != width_ || height != height_ || now < lastNow_) {
        stamps_.assign(
            static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), 0);
        width_ = width;
        height_ = height;
        source_ = &conversations;
        seen_ = {conversations.Mark().Clearings, 0};
    }
    conversations.ForEachRecent(
        now, [this](const TConversation& conversation, uint64_t) { Stamp(conversation); }, seen_);
    seen_ = conversations.Mark();
    lastNow_ = now;
}

// Bresenham's walk from one ant to the other, as BlendLine walks it; a pixel keeps the newest
// exchange, of two of the same tick the later one.
void TTalkLayer::Stamp(const TConversation& conversation) {
    const TIntPoint from = PixelOf(conversation.AntX, conversation.AntY);
    const TIntPoint to = PixelOf(conversation.OtherX, conversation.OtherY);
    if (from.X < 0 || from.Y < 0 || to.X < 0 || to.Y < 0 || from.X >= width_ || from.Y >= height_ ||
        to.X >= width_ || to.Y >= height_) {
        return; // the ants stand in the field, which lies inside the picture
    }
    const uint64_t stamp = ((conversation.Tick + 1) << 1) | (conversation.Contact ? 1 : 0);
    const int32_t dx = std::abs(to.X - from.X);
    const int32_t dy = -std::abs(to.Y - from.Y);
    const int32_t stepX = from.X < to.X ? 1 : -1;
    const int32_t stepY = from.Y < to.Y ? 1 : -1;
    int32_t error = dx + dy;
    int32_t x = from.X;
    int32_t y = from.Y;
    for (;;) {
        uint64_t& pixel =
            stamps_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
        if ((stamp >> 1) >= (pixel >> 1)) {
            pixel = stamp;
        }
        if (x == to.X && y == to.Y) {
            return;
        }
        const int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void TTalkLayer::DrawOver(TDrawing& drawing, uint64_t now) const {
    const auto span = static_cast<int32_t>(TConversations::Span);
    const int32_t width = std::min(width_, drawing.Width());
    const int32_t height = std::min(height_, drawing.Height());
    Dim(drawing);
    for (int32_t y = 0; y < height; ++y) {
        TPixel* row = drawing.Line(y);
        const uint64_t* stamps = stamps_.data() + static_cast<size_t>(y) * width_;
        for (int32_t x = 0; x < width; ++x) {
            const uint64_t stamp = stamps[x];
            const uint64_t tick = (stamp >> 1) - 1; // for no stamp, beyond every tick
            if (stamp == 0 || tick >= now || tick + TConversations::Span < now) {
                continue;
            }
            const auto age = static_cast<int32_t>(now - 1 - tick);
            const int32_t weight = OpaqueWeight * (span - age) / span;
            row[x] = Blend((stamp & 1) != 0 ? ContactColour : ExchangeColour, row[x], weight);
        }
    }
}
