#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "geometry/pxDrawing.h"

/// A surface of the given size with every pixel set to Fill.
inline std::unique_ptr<TDrawing> MakeSurface(int32_t width, int32_t height, TPixel fill) {
    auto surface = TDrawing::CreateOwned();
    surface->Bitmap().SetSize(width, height);
    surface->UpdateRows();
    surface->Fill(fill);
    return surface;
}

/// A surface of its own with the same pixels.
inline std::unique_ptr<TDrawing> CopyOf(const TDrawing& source) {
    auto copy = MakeSurface(source.Width(), source.Height(), 0);
    copy->CopyFrom(0, 0, source);
    return copy;
}

/// Empty when both surfaces have the same size and pixels; otherwise the size or the first pixel
/// that differs, and how many do.
inline std::string FirstDifference(const TDrawing& actual, const TDrawing& expected) {
    std::ostringstream text;
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        text << "size " << actual.Width() << "x" << actual.Height() << ", expected "
             << expected.Width() << "x" << expected.Height();
        return text.str();
    }
    int64_t count = 0;
    for (int32_t y = 0; y < actual.Height(); ++y) {
        for (int32_t x = 0; x < actual.Width(); ++x) {
            if (actual.GetPixel(x, y) != expected.GetPixel(x, y)) {
                if (count == 0) {
                    text << "first at (" << x << ", " << y << "): 0x" << std::hex
                         << actual.GetPixel(x, y) << ", expected 0x" << expected.GetPixel(x, y)
                         << std::dec;
                }
                ++count;
            }
        }
    }
    if (count > 0) {
        text << "; " << count << " pixels differ";
    }
    return text.str();
}

/// The inclusive bounds of a set of pixels; Count 0 when there are none.
struct TPixelBounds {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = -1;
    int32_t Bottom = -1;
    int64_t Count = 0;
};

/// The bounds of the pixels that have exactly the value Color.
inline TPixelBounds BoundsOf(const TDrawing& surface, TPixel color) {
    TPixelBounds bounds{surface.Width(), surface.Height(), -1, -1, 0};
    for (int32_t y = 0; y < surface.Height(); ++y) {
        for (int32_t x = 0; x < surface.Width(); ++x) {
            if (surface.GetPixel(x, y) == color) {
                bounds.Left = std::min(bounds.Left, x);
                bounds.Top = std::min(bounds.Top, y);
                bounds.Right = std::max(bounds.Right, x);
                bounds.Bottom = std::max(bounds.Bottom, y);
                ++bounds.Count;
            }
        }
    }
    return bounds;
}
