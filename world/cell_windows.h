#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/grid_list.h"

// For every cell of the grid, the entries of the block of cells around it counted by tag: the
// cells at most Radius rows and Radius columns away, in rows and columns above 0 (row 0 and column
// 0 are never looked at). A walk over a block reads here whether anything in it could matter
// before it reads a single cell. The counts follow every entry that comes, goes, changes its tag
// (an update of each block its cell lies in) or moves to another cell (an update of each block
// that holds one of the two cells and not the other).
class TCellWindows {
public:
    /// The largest radius kept: an entry that comes or goes updates (2 Radius + 1)^2 windows.
    static constexpr int32_t MaxRadius = 3;

    /// Keeps no windows yet.
    TCellWindows(int32_t cols, int32_t rows);

    /// Whether the windows are those of blocks of that radius.
    bool Cover(int64_t radius) const { return radius_ >= 0 && radius == radius_; }
    /// Keeps the windows of that radius, counted afresh from the cells' counts (Cols x Rows, row
    /// after row); none for a radius below 0 or above MaxRadius.
    void SetRadius(int32_t radius, const std::vector<TCellCounts>& counts);
    /// The counts of the block around the cell in that row and column, while windows are kept.
    const TCellCounts& Around(int32_t row, int32_t column) const {
        return windows_[static_cast<size_t>(row) * static_cast<size_t>(cols_) +
                        static_cast<size_t>(column)];
    }
    /// Adds Delta entries of the tag in the cell in that row and column to every block around it.
    void Add(int32_t row, int32_t column, TEntryTag tag, int32_t delta);
    /// Moves an entry of the tag from the cell in the first row and column to the cell in the
    /// second: only the blocks around one of the two cells and not the other change. A step to
    /// a cell beside or above or below changes one column or one row of blocks for each cell.
    void Move(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn, TEntryTag tag);

private:
    /// The rows and columns of the cells whose blocks hold a cell; none (Top > Bottom) for a cell
    /// in row 0 or column 0.
    struct TSpan {
        int32_t Top;
        int32_t Bottom;
        int32_t Left;
        int32_t Right;
    };
    TSpan BlocksHolding(int32_t row, int32_t column) const;
    /// Adds Delta of the tag to the windows in From's rows and columns that are not in Except's.
    void AddOutside(const TSpan& from, const TSpan& except, TEntryTag tag, int32_t delta);
    /// Adds Delta of the tag to the windows from Left to Right in that row.
    void AddToRow(int32_t row, int32_t left, int32_t right, TEntryTag tag, int32_t delta);
    /// Adds Delta of the tag to the windows from Top to Bottom in that column, if it is in the
    /// grid.
    void AddToColumn(int32_t column, int32_t top, int32_t bottom, TEntryTag tag, int32_t delta);
    /// Move for a step of one column (Step -1 or 1) along the row, or of one row along the
    /// column, between two cells that both lie in blocks.
    void MoveAlongRow(int32_t row, int32_t fromColumn, int32_t step, TEntryTag tag);
    void MoveAlongColumn(int32_t column, int32_t fromRow, int32_t step, TEntryTag tag);

    int32_t cols_;
    int32_t rows_;
    int32_t radius_ = -1;              ///< -1 while none are kept
    std::vector<TCellCounts> windows_; ///< Cols x Rows, row after row; empty while none are kept
};
