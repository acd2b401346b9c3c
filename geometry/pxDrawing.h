#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/device_context.h"

/// A pixel value: 0x00RRGGBB, compared as a whole 32-bit word.
using TPixel = uint32_t;

/// One horizontal run of opaque sprite pixels.
struct TCoordRun {
    int32_t X = 0;         ///< column of the run's first pixel
    int32_t Y = 0;         ///< row of the run
    int32_t ByteCount = 0; ///< 4 x its number of pixels

    friend bool operator==(const TCoordRun&, const TCoordRun&) = default;
};

/// A sprite's opaque runs, row by row from the top and left to right within a row.
using TCoordsArray = std::vector<TCoordRun>;

class TDrawing;

/// A predicate bound to a surface: whether a pixel is accepted.
using TPixelTest = bool (TDrawing::*)(TPixel) const;

// A pixel surface over a 32-bit bitmap, reached through a table of row addresses. No pixel
// operation checks coordinates: the caller keeps every access inside the surface.
class TDrawing {
public:
    /// Wraps a caller's bitmap (or none) without owning it.
    TDrawing(TDeviceContext* dc, TBitmap* bitmap);
    /// A surface that owns a new, empty bitmap.
    static std::unique_ptr<TDrawing> CreateOwned();
    ~TDrawing();
    TDrawing(const TDrawing&) = delete;
    TDrawing& operator=(const TDrawing&) = delete;

    /// Rebuilds the row table from the bitmap and copies its width and height; run after every
    /// change of the bitmap's size.
    void UpdateRows();
    void Fill(TPixel color);
    /// Every pixel of the inclusive rectangle; nothing when X1 > X2 or Y1 > Y2.
    void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPixel color) {
        for (int32_t y = y1; y <= y2; ++y) {
            TPixel* row = lines_[y];
            for (int32_t x = x1; x <= x2; ++x) {
                row[x] = color;
            }
        }
    }
    TPixel GetPixel(int32_t x, int32_t y) const { return lines_[y][x]; }
    void SetPixel(int32_t x, int32_t y, TPixel color) { lines_[y][x] = color; }
    /// Copies Source with its top-left pixel at (X, Y), one block per row.
    void CopyFrom(int32_t x, int32_t y, const TDrawing& source);
    /// Makes Key the transparent colour, then ScanRuns with IsNotKey.
    void BuildMask(TPixel key, TCoordsArray& runs);
    /// Replaces Runs with the runs of accepted pixels.
    void ScanRuns(TCoordsArray& runs, TPixelTest accept);
    bool IsNotKey(TPixel pixel) const { return pixel != keyColor_; }
    /// Copies the whole bitmap to the device context at (0, 0); nothing without one.
    void Present();

    /// The width and height of the bitmap when the rows were last updated.
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    /// The address of the first pixel of row Y, counted from the top.
    TPixel* Line(int32_t y) { return lines_[y]; }
    const TPixel* Line(int32_t y) const { return lines_[y]; }
    TBitmap& Bitmap() { return *bitmap_; }
    const TBitmap& Bitmap() const { return *bitmap_; }
    TCanvas& Canvas() { return *canvas_; }
    bool OwnsBitmap() const { return ownedBitmap_ != nullptr; }
    void SetDC(TDeviceContext* dc) { dc_ = dc; }

private:
    TDeviceContext* dc_ = nullptr;
    TBitmap* bitmap_ = nullptr;
    TCanvas* canvas_ = nullptr;
    std::vector<TPixel*> lines_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    TPixel keyColor_ = 0;
    std::unique_ptr<TBitmap> ownedBitmap_;
};

/// Copies the runs of Source into Target shifted by (X, Y), one block per run.
void DrawMasked(TDrawing& target, int32_t x, int32_t y, const TDrawing& source,
                const TCoordsArray& runs);
