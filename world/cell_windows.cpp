#include "world/cell_windows.h"

#include <algorithm>

TCellWindows::TCellWindows(int32_t cols, int32_t rows) : cols_(cols), rows_(rows) {}

void TCellWindows::SetRadius(int32_t radius, const std::vector<TCellCounts>& counts) {
    windows_.clear();
    radius_ = -1;
    if (radius < 0 || radius > MaxRadius) {
        return;
    }
    radius_ = radius;
    windows_.resize(static_cast<size_t>(cols_) * static_cast<size_t>(rows_));
    for (int32_t row = 0; row < rows_; ++row) {
        for (int32_t column = 0; column < cols_; ++column) {
            const TCellCounts& cell = counts[static_cast<size_t>(row) * static_cast<size_t>(cols_) +
                                             static_cast<size_t>(column)];
            for (const TEntryTag tag :
                 {TEntryTag::HomewardAnt, TEntryTag::OutwardAnt, TEntryTag::Scenery}) {
                if (cell.Of(tag) != 0) {
                    Add(row, column, tag, cell.Of(tag));
                }
            }
        }
    }
}

void TCellWindows::Add(int32_t row, int32_t column, TEntryTag tag, int32_t delta) {
    // A cell in row 0 or column 0 lies in no block; any other lies in the blocks of the cells at
    // most Radius rows and columns away, whichever of them are in the grid.
    if (radius_ < 0 || row < 1 || column < 1) {
        return;
    }
    const int32_t top = std::max(row - radius_, 0);
    const int32_t bottom = std::min(row + radius_, rows_ - 1);
    const int32_t left = std::max(column - radius_, 0);
    const int32_t right = std::min(column + radius_, cols_ - 1);
    for (int32_t r = top; r <= bottom; ++r) {
        TCellCounts* windows =
            windows_.data() + static_cast<size_t>(r) * static_cast<size_t>(cols_);
        for (int32_t c = left; c <= right; ++c) {
            windows[c].Of(tag) += delta;
        }
    }
}
