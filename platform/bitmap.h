#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TCanvas;

// The stand-in for the platform bitmap: always 32 bits per pixel, 0x00RRGGBB (blue in the low
// byte), rows laid out top-down in one block so that a window can show it without converting.
class TBitmap {
public:
    TBitmap(); ///< an empty bitmap, 0 x 0
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    TBitmap(TBitmap&& other) noexcept;
    TBitmap& operator=(TBitmap&& other) noexcept;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    /// Resizes, keeping the pixels that stay inside; new pixels are 0. Moves the rows.
    void SetWidth(int32_t width);
    /// Resizes, keeping the pixels that stay inside; new pixels are 0. Moves the rows.
    void SetHeight(int32_t height);
    /// Sets both sides at once with every pixel 0.
    void SetSize(int32_t width, int32_t height);

    /// The address of row y, counted from the top.
    uint32_t* ScanLine(int32_t y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint32_t* ScanLine(int32_t y) const {
        return pixels_.data() + static_cast<size_t>(y) * width_;
    }
    /// Every pixel, row after row from the top.
    const uint32_t* Bits() const { return pixels_.data(); }

    /// The canvas that draws on these pixels.
    TCanvas& Canvas() { return *canvas_; }

private:
    void Resize(int32_t width, int32_t height);

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint32_t> pixels_;
    std::unique_ptr<TCanvas> canvas_;
};
