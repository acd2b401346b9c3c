#include "geometry/pxDrawing.h"

#include <cstring>

TDrawing::TDrawing(TDeviceContext* dc, TBitmap* bitmap) : DC(dc), Bitmap(bitmap) {
    if (Bitmap != nullptr) {
        Height = Bitmap->Height();
        Width = Bitmap->Width();
        Canvas = &Bitmap->Canvas();
        UpdateRows();
    }
}

std::unique_ptr<TDrawing> TDrawing::CreateOwned() {
    auto bitmap = std::make_unique<TBitmap>();
    auto drawing = std::make_unique<TDrawing>(nullptr, bitmap.get());
    drawing->ownedBitmap_ = std::move(bitmap);
    drawing->OwnsBitmap = true;
    return drawing;
}

TDrawing::~TDrawing() = default;

void TDrawing::UpdateRows() {
    const int32_t height = Bitmap->Height();
    Lines.resize(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        Lines[static_cast<size_t>(y)] = Bitmap->ScanLine(y);
    }
    Width = Bitmap->Width();
    Height = Bitmap->Height();
}

void TDrawing::Fill(TPixel color) {
    FillRect(0, 0, Width - 1, Height - 1, color);
}

void TDrawing::CopyFrom(int32_t x, int32_t y, const TDrawing& source) {
    const size_t bytes = static_cast<size_t>(source.Width) * sizeof(TPixel);
    if (bytes == 0) {
        return; // a surface without columns has no pixel memory to copy from
    }
    for (int32_t r = 0; r < source.Height; ++r) {
        std::memcpy(Lines[y + r] + x, source.Lines[r], bytes);
    }
}

void TDrawing::BuildMask(TPixel key, TCoordsArray& runs) {
    KeyColor = key;
    ScanRuns(runs, &TDrawing::IsNotKey);
}

void TDrawing::ScanRuns(TCoordsArray& runs, TPixelTest accept) {
    runs.clear();
    for (int32_t y = 0; y < Height; ++y) {
        int32_t start = -1;
        for (int32_t x = 0; x < Width; ++x) {
            if ((this->*accept)(GetPixel(x, y))) {
                if (start < 0) {
                    start = x;
                }
            } else if (start >= 0) {
                runs.push_back(TCoordRun{start, y, 4 * (x - start)});
                start = -1;
            }
        }
        if (start >= 0) {
            runs.push_back(TCoordRun{start, y, 4 * (Width - start)});
        }
    }
}

void TDrawing::Present() {
    if (DC != nullptr) {
        DC->BlockCopy(*Bitmap);
    }
}

void DrawMasked(TDrawing& target, int32_t x, int32_t y, const TDrawing& source,
                const TCoordsArray& runs) {
    for (const TCoordRun& run : runs) {
        std::memcpy(target.Lines[y + run.Y] + x + run.X, source.Lines[run.Y] + run.X,
                    static_cast<size_t>(run.ByteCount));
    }
}
