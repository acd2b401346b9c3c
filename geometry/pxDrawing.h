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

    /// Rebuilds Lines from the bitmap and copies its Width and Height; run after every resize.
    void UpdateRows();
    void Fill(TPixel color);
    /// Every pixel of the inclusive rectangle; nothing when X1 > X2 or Y1 > Y2.
    void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPixel color) {
        for (int32_t y = y1; y <= y2; ++y) {
            TPixel* row = Lines[y];
            for (int32_t x = x1; x <= x2; ++x) {
                row[x] = color;
            }
        }
    }
    TPixel GetPixel(int32_t x, int32_t y) const { return Lines[y][x]; }
    void SetPixel(int32_t x, int32_t y, TPixel color) { Lines[y][x] = color; }
    /// Copies Source with its top-left pixel at (X, Y), one block per row.
    void CopyFrom(int32_t x, int32_t y, const TDrawing& source);
    /// KeyColor := Key, then ScanRuns with IsNotKey.
    void BuildMask(TPixel key, TCoordsArray& runs);
    /// Replaces Runs with the runs of accepted pixels.
    void ScanRuns(TCoordsArray& runs, TPixelTest accept);
    bool IsNotKey(TPixel pixel) const { return pixel != KeyColor; }
    /// Copies the whole bitmap to DC at (0, 0).
    void Present();

    TDeviceContext* DC = nullptr;
    TBitmap* Bitmap = nullptr;
    TCanvas* Canvas = nullptr;
    std::vector<TPixel*> Lines;
    int32_t Width = 0;
    int32_t Height = 0;
    bool OwnsBitmap = false;
    TPixel KeyColor = 0;

private:
    std::unique_ptr<TBitmap> ownedBitmap_;
};

/// Copies the runs of Source into Target shifted by (X, Y), one block per run.
void DrawMasked(TDrawing& target, int32_t x, int32_t y, const TDrawing& source,
                const TCoordsArray& runs);
