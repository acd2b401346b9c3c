/*
 * Keeps a bitmap's pixels in one vector of width x height words, with both sizes always changed
 * alongside it. SetWidth and SetHeight go through Resize, which carries the overlapping part
 * across; SetSize drops the old picture. After either, row addresses taken earlier no longer hold
 * and must be fetched again.
 */
#include "platform/bitmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/canvas.h"

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>(*this)) {}

TBitmap::~TBitmap() = default;

// A canvas is bound by reference to one bitmap, so the new object makes its own; the other's would
// go on drawing on the other.
TBitmap::TBitmap(TBitmap&& other) noexcept
    : width_(other.width_), height_(other.height_), pixels_(std::move(other.pixels_)),
      canvas_(std::make_unique<TCanvas>(*this)) {
    other.width_ = 0;
    other.height_ = 0;
    other.pixels_.clear();
}

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = std::move(other.pixels_);
        other.width_ = 0;
        other.height_ = 0;
        other.pixels_.clear();
    }
    return *this;
}

void TBitmap::SetWidth(int32_t width) {
    Resize(width, height_);
}

void TBitmap::SetHeight(int32_t height) {
    Resize(width_, height);
}

void TBitmap::SetSize(int32_t width, int32_t height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("bitmap size must not be negative");
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
}

void TBitmap::Resize(int32_t width, int32_t height) {
    // Tested before the casts below, where a negative side would become a huge unsigned count.
    if (width < 0 || height < 0) {
        throw std::invalid_argument("bitmap size must not be negative");
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    const int32_t keepWidth = std::min(width, width_);
    // Without a column to keep there is nothing to copy, and an empty side has no pixel memory.
    const int32_t keepHeight = keepWidth > 0 ? std::min(height, height_) : 0;
    for (int32_t y = 0; y < keepHeight; ++y) {
        // ScanLine still steps by the old width_ here while the target steps by the new one, so
        // the members change only after the copy. From 4 x 3 to 2 x 5, two pixels of each of rows
        // 0 to 2 are kept.
        std::memcpy(pixels.data() + static_cast<size_t>(y) * width, ScanLine(y),
                    static_cast<size_t>(keepWidth) * sizeof(uint32_t));
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
}
