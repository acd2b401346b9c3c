#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/grid_list.h"

// For every cell of the grid, the entries of the block of cells around it counted by tag: the
// cells at most Radius rows and Radius columns away, in rows and columns above 0 (row 0 and column
// 0 are never looked at). A walk over a block reads here whether anything in it could matter
// before it reads a single cell. The counts follow every entry that comes, goes or changes its
// tag, one update for each block the entry's cell lies in.
class TCellWindows {
public:
    /// The largest radius kept; a larger block would cost more to keep than a walk saves.
    static constexpr int32_t MaxRadius = 3;

    /// Keeps no windows yet.
    TCellWindows(int32_t cols, int32_t rows);

    /// Whether the windows are those of blocks of that radius.
    bool Cover(int64_t radius) const { return radius_ >= 0 && radius == radius_; }
    /// Keeps the windows of that radius, counted afresh from the cells' counts (Cols x Rows, row
    /// after row); none for a radius below 0 or above MaxRadius.
    void SetRadius(int32_t radius, const std::vector<TCellCounts>& counts);
    /// The counts of the block around the cell in that row and column.
    const TCellCounts& Around(int32_t row, int32_t column) const {
        return windows_[static_cast<size_t>(row) * static_cast<size_t>(cols_) +
                        static_cast<size_t>(column)];
    }
    /// Adds Delta entries of the tag in the cell in that row and column to every block around it.
    void Add(int32_t row, int32_t column, TEntryTag tag, int32_t delta);

private:
    int32_t cols_;
    int32_t rows_;
    int32_t radius_ = -1;              ///< -1 while none are kept
    std::vector<TCellCounts> windows_; ///< Cols x Rows, row after row; empty while none are kept
};
