/*
 * Draws ellipses, text and pictures straight into a bitmap's rows. Boxes are first cut to the
 * surface by ClipRange, in 64-bit coordinates so that a position plus a size cannot overflow,
 * because ScanLine checks nothing. Glyph pixels are tested one by one instead. Pen, brush and font
 * are read at each call, so changing them affects only later drawing.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/font.h"

namespace {

// Draw needs this mask for copied pixels, whose top byte may be set; PixelOf already leaves that
// byte 0.
constexpr uint32_t ColourBits = 0x00FFFFFF;

// The range lo..hi - 1 cut down to 0..limit - 1; empty when lo >= hi afterwards.
std::pair<int64_t, int64_t> ClipRange(int64_t lo, int64_t hi, int32_t limit) {
    // With limit 4, -3..5 becomes 0..4, while 6..9 becomes 6..4, which a loop from first to second
    // skips.
    return {std::max<int64_t>(lo, 0), std::min<int64_t>(hi, limit)};
}

// Which pixels of a box lie inside its inscribed ellipse: a pixel does when its centre does.
// The test runs on doubled coordinates relative to the box centre, so mirrored pixels give
// exactly the same sums and the shape is exactly symmetric.
class TEllipseShape {
public:
    TEllipseShape(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
        : sumX_(int64_t{x1} + x2), sumY_(int64_t{y1} + y2),
          ww_(static_cast<double>(int64_t{x2} - x1) * static_cast<double>(int64_t{x2} - x1)),
          hh_(static_cast<double>(int64_t{y2} - y1) * static_cast<double>(int64_t{y2} - y1)) {}

    bool Inside(int64_t x, int64_t y) const {
        const double dx = static_cast<double>(2 * x + 1 - sumX_);
        const double dy = static_cast<double>(2 * y + 1 - sumY_);
        // The ellipse equation multiplied out by both squared sides, so nothing is divided. In the
        // box (0, 0)-(4, 4) the bound is 16 * 16 = 256: pixel (0, 0) gives 9 * 16 + 9 * 16 = 288
        // and is out, pixel (1, 0) gives 16 + 144 = 160 and is in.
        return dx * dx * hh_ + dy * dy * ww_ <= ww_ * hh_;
    }

    // Meant for a pixel already inside: it is outline when one of its four side neighbours is not.
    // Only the shape is asked, so an ellipse cut by the bitmap's edge gets no pen line along the
    // cut.
    bool Outline(int64_t x, int64_t y) const {
        return !Inside(x - 1, y) || !Inside(x + 1, y) || !Inside(x, y - 1) || !Inside(x, y + 1);
    }

private:
    int64_t sumX_;
    int64_t sumY_;
    double ww_;
    double hh_;
};

} // namespace

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    if (x1 == x2 || y1 == y2) {
        return;
    }
    const TEllipseShape shape(x1, y1, x2, y2);
    const uint32_t pen = PixelOf(Pen.Color) & ColourBits;
    const uint32_t brush = PixelOf(Brush.Color) & ColourBits;
    const auto [left, right] = ClipRange(x1, x2, bitmap_.Width());
    const auto [top, bottom] = ClipRange(y1, y2, bitmap_.Height());
    for (int64_t y = top; y < bottom; ++y) {
        uint32_t* row = bitmap_.ScanLine(static_cast<int32_t>(y));
        for (int64_t x = left; x < right; ++x) {
            if (shape.Inside(x, y)) {
                row[x] = shape.Outline(x, y) ? pen : brush;
            }
        }
    }
}

void TCanvas::TextOut(int32_t x, int32_t y, std::string_view text) {
    TFontFace& face = TFontFace::Resolve(Font.Name, Font.Size);
    const int64_t width = face.TextWidth(text);
    const int64_t height = face.TextHeight();
    const uint32_t brush = PixelOf(Brush.Color) & ColourBits;
    const uint32_t ink = PixelOf(Font.Color) & ColourBits;
    const auto [left, right] = ClipRange(x, x + width, bitmap_.Width());
    const auto [top, bottom] = ClipRange(y, y + height, bitmap_.Height());
    // A box wholly beside the surface has left above right, and std::fill must not get such a
    // reversed range.
    for (int64_t row = top; row < bottom && left < right; ++row) {
        uint32_t* pixels = bitmap_.ScanLine(static_cast<int32_t>(row));
        std::fill(pixels + left, pixels + right, brush);
    }
    const int64_t surfaceWidth = bitmap_.Width();
    const int64_t surfaceHeight = bitmap_.Height();
    // Ink is tested against the surface, not the text box, so glyph pixels reported beyond the box
    // are still drawn.
    face.Render(text, [&](int32_t gx, int32_t gy) {
        const int64_t px = x + int64_t{gx};
        const int64_t py = y + int64_t{gy};
        if (px >= 0 && px < surfaceWidth && py >= 0 && py < surfaceHeight) {
            bitmap_.ScanLine(static_cast<int32_t>(py))[px] = ink;
        }
    });
}

int32_t TCanvas::TextWidth(std::string_view text) {
    return TFontFace::Resolve(Font.Name, Font.Size).TextWidth(text);
}

int32_t TCanvas::TextHeight(std::string_view /*text*/) {
    return TFontFace::Resolve(Font.Name, Font.Size).TextHeight();
}

void TCanvas::Draw(int32_t x, int32_t y, const TBitmap& picture) {
    std::vector<uint32_t> ownPixels;
    const uint32_t* source = picture.Bits();
    // A bitmap drawn onto itself is read from a copy; otherwise a shift down by one row would read
    // rows just written and repeat the first row all the way down.
    if (&picture == &bitmap_) {
        ownPixels.assign(source, source + static_cast<size_t>(picture.Width()) * picture.Height());
        source = ownPixels.data();
    }
    const auto [left, right] = ClipRange(x, int64_t{x} + picture.Width(), bitmap_.Width());
    const auto [top, bottom] = ClipRange(y, int64_t{y} + picture.Height(), bitmap_.Height());
    for (int64_t row = top; row < bottom; ++row) {
        const uint32_t* from = source + static_cast<size_t>(row - y) * picture.Width();
        uint32_t* to = bitmap_.ScanLine(static_cast<int32_t>(row));
        for (int64_t column = left; column < right; ++column) {
            to[column] = from[column - x] & ColourBits;
        }
    }
}
