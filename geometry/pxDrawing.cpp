/*
 * Draws on a bitmap through a cached table of row pointers and copies pictures whole or through a
 * mask. BuildMask lists the runs of pixels that pass the key test, and DrawMasked copies just
 * those runs. UpdateRows must run again once the bitmap's size or pixel memory changes, or
 * CopyFrom would use stale rows.
 */
#include "geometry/pxDrawing.h"

#include <cstring>

TDrawing::TDrawing(TDeviceContext* dc, TBitmap* bitmap) : dc_(dc), bitmap_(bitmap) {
    if (bitmap_ != nullptr) {
        canvas_ = &bitmap_->Canvas();
        UpdateRows();
    }
}

std::unique_ptr<TDrawing> TDrawing::CreateOwned() {
    auto bitmap = std::make_unique<TBitmap>();
    auto drawing = std::make_unique<TDrawing>(nullptr, bitmap.get());
    // Moving the unique_ptr leaves the bitmap at its address, so the pointers the constructor took
    // stay valid.
    drawing->ownedBitmap_ = std::move(bitmap);
    return drawing;
}

TDrawing::~TDrawing() = default;

void TDrawing::UpdateRows() {
    const int32_t height = bitmap_->Height();
    lines_.resize(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        lines_[static_cast<size_t>(y)] = bitmap_->ScanLine(y);
    }
    width_ = bitmap_->Width();
    height_ = bitmap_->Height();
}

void TDrawing::Fill(TPixel color) {
    FillRect(0, 0, width_ - 1, height_ - 1, color);
}

// Nothing is clipped: the whole source must fit here at (x, y).
void TDrawing::CopyFrom(int32_t x, int32_t y, const TDrawing& source) {
    const size_t bytes = static_cast<size_t>(source.width_) * sizeof(TPixel);
    if (bytes == 0) {
        return; // a surface without columns has no pixel memory to copy from
    }
    for (int32_t r = 0; r < source.height_; ++r) {
        std::memcpy(lines_[y + r] + x, source.lines_[r], bytes);
    }
}

void TDrawing::BuildMask(TPixel key, TCoordsArray& runs) {
    keyColor_ = key;
    ScanRuns(runs, &TDrawing::IsNotKey);
}

void TDrawing::ScanRuns(TCoordsArray& runs, TPixelTest accept) {
    runs.clear();
    for (int32_t y = 0; y < height_; ++y) {
        int32_t start = -1;
        for (int32_t x = 0; x < width_; ++x) {
            if ((this->*accept)(GetPixel(x, y))) {
                if (start < 0) {
                    start = x;
                }
            } else if (start >= 0) {
                // x is one past the run: accepted pixels 2 to 4 give 4 * (5 - 2) = 12 bytes.
                runs.push_back(TCoordRun{start, y, 4 * (x - start)});
                start = -1;
            }
        }
        // A run reaching the right edge meets no rejected pixel, so it is closed here.
        if (start >= 0) {
            runs.push_back(TCoordRun{start, y, 4 * (width_ - start)});
        }
    }
}

void TDrawing::Present() {
    if (dc_ != nullptr) {
        dc_->BlockCopy(*bitmap_);
    }
}

void DrawMasked(TDrawing& target, int32_t x, int32_t y, const TDrawing& source,
                const TCoordsArray& runs) {
    // Runs are in source coordinates and are not clipped to the target.
    for (const TCoordRun& run : runs) {
        std::memcpy(target.Line(y + run.Y) + x + run.X, source.Line(run.Y) + run.X,
                    static_cast<size_t>(run.ByteCount));
    }
}
