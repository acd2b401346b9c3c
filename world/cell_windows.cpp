/*
 * Keeps a running sum per cell of the entries around it by pushing each change out to the windows
 * it affects, so that reading a window sums nothing. A fresh count feeds every cell's counts
 * through the same addition that later single entries use. General changes become spans of windows
 * and differences of two spans; a step to an adjoining cell touches just the two edges where the
 * spans differ. While no radius is kept, the spans are empty and changes have no effect.
 */
#include "world/cell_windows.h"

#include <algorithm>

TCellWindows::TCellWindows(int32_t cols, int32_t rows) : cols_(cols), rows_(rows) {}

// The old windows are cleared first because resize initialises only the elements it adds; counts
// left in place would be added to again. The radius must be set before the first Add, which takes
// its span from it.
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
                // An empty tag is skipped to save a walk over as many as 49 windows at radius 3.
                if (cell.Of(tag) != 0) {
                    Add(row, column, tag, cell.Of(tag));
                }
            }
        }
    }
}

TCellWindows::TSpan TCellWindows::BlocksHolding(int32_t row, int32_t column) const {
    // A cell in row 0 or column 0 lies in no block; any other lies in the blocks of the cells at
    // most Radius rows and columns away, whichever of them are in the grid.
    if (radius_ < 0 || row < 1 || column < 1) {
        return TSpan{0, -1, 0, -1};
    }
    // With radius 2 in a 10 x 10 grid, the cell in row 1, column 5 lies in the blocks of rows 0 to
    // 3 and columns 3 to 7.
    return TSpan{std::max(row - radius_, 0), std::min(row + radius_, rows_ - 1),
                 std::max(column - radius_, 0), std::min(column + radius_, cols_ - 1)};
}

// Left > Right changes nothing, which AddOutside relies on; the bounds and the row must already
// lie in the grid.
void TCellWindows::AddToRow(int32_t row, int32_t left, int32_t right, TEntryTag tag,
                            int32_t delta) {
    TCellCounts* windows = windows_.data() + static_cast<size_t>(row) * static_cast<size_t>(cols_);
    for (int32_t column = left; column <= right; ++column) {
        windows[column].Of(tag) += delta;
    }
}

void TCellWindows::AddOutside(const TSpan& from, const TSpan& except, TEntryTag tag,
                              int32_t delta) {
    for (int32_t row = from.Top; row <= from.Bottom; ++row) {
        // An empty Except has Bottom -1, so every row of From is then taken whole.
        if (row < except.Top || row > except.Bottom) {
            AddToRow(row, from.Left, from.Right, tag, delta);
            continue;
        }
        // The columns left of Except's and those right of them; both empty where it covers all.
        AddToRow(row, from.Left, std::min(from.Right, except.Left - 1), tag, delta);
        // For From's columns 3 to 7 and Except's 5 to 9, the left part is 3 to 4 and the right
        // part, 10 to 7, is empty.
        AddToRow(row, std::max(from.Left, except.Right + 1), from.Right, tag, delta);
    }
}

void TCellWindows::Add(int32_t row, int32_t column, TEntryTag tag, int32_t delta) {
    const TSpan span = BlocksHolding(row, column);
    const TSpan none{0, -1, 0, -1};
    AddOutside(span, none, tag, delta);
}

void TCellWindows::AddToColumn(int32_t column, int32_t top, int32_t bottom, TEntryTag tag,
                               int32_t delta) {
    if (column < 0 || column >= cols_) {
        return;
    }
    TCellCounts* windows = windows_.data() + static_cast<size_t>(column);
    for (int32_t row = top; row <= bottom; ++row) {
        windows[static_cast<size_t>(row) * static_cast<size_t>(cols_)].Of(tag) += delta;
    }
}

void TCellWindows::MoveAlongRow(int32_t row, int32_t fromColumn, int32_t step, TEntryTag tag) {
    // The blocks of both cells span the same rows; the column of blocks Radius behind the old
    // cell loses the entry, the one Radius ahead of the new cell gains it.
    const int32_t top = std::max(row - radius_, 0);
    const int32_t bottom = std::min(row + radius_, rows_ - 1);
    // At radius 2, a step from column 5 to 6 turns blocks 3 to 7 into 4 to 8: column 3 loses the
    // entry and column 8 gains it.
    AddToColumn(fromColumn - step * radius_, top, bottom, tag, -1);
    AddToColumn(fromColumn + step + step * radius_, top, bottom, tag, 1);
}

void TCellWindows::MoveAlongColumn(int32_t column, int32_t fromRow, int32_t step, TEntryTag tag) {
    const int32_t left = std::max(column - radius_, 0);
    const int32_t right = std::min(column + radius_, cols_ - 1);
    const int32_t leaving = fromRow - step * radius_;
    const int32_t entering = fromRow + step + step * radius_;
    // Near the grid's edge either row may fall outside, where AddToRow would write beyond the
    // windows.
    if (leaving >= 0 && leaving < rows_) {
        AddToRow(leaving, left, right, tag, -1);
    }
    if (entering >= 0 && entering < rows_) {
        AddToRow(entering, left, right, tag, 1);
    }
}

void TCellWindows::Move(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn,
                        TEntryTag tag) {
    // A cell in row 0 or column 0 lies in no block, so a step out of it must add a whole block,
    // not one edge.
    if (radius_ >= 0 && fromRow >= 1 && fromColumn >= 1 && toRow >= 1 && toColumn >= 1) {
        const int32_t across = toColumn - fromColumn;
        const int32_t down = toRow - fromRow;
        if (down == 0 && (across == 1 || across == -1)) {
            MoveAlongRow(fromRow, fromColumn, across, tag);
            return;
        }
        if (across == 0 && (down == 1 || down == -1)) {
            MoveAlongColumn(fromColumn, fromRow, down, tag);
            return;
        }
    }
    // A diagonal step at radius 1 takes the entry from five windows and adds it to five others,
    // leaving the four shared ones untouched.
    const TSpan from = BlocksHolding(fromRow, fromColumn);
    const TSpan to = BlocksHolding(toRow, toColumn);
    AddOutside(from, to, tag, -1);
    AddOutside(to, from, tag, 1);
}
