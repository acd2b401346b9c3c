#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "geometry/pxDrawing.h"
#include "world/cell_windows.h"
#include "world/footprint.h"
#include "world/grid_list.h"

/// What an object on the map is; tested instead of its class on every neighbour.
enum class TObjectKind : uint8_t { Ant, Obstacle, Food, Nest };

class TGridList;
class TMap;

// Everything that can be filed in a cell of the map's grid. The map alone files and moves it, so
// its cell and its place there are the map's to change.
class TMapObject {
public:
    explicit TMapObject(TObjectKind kind) : kind_(kind) {}
    virtual ~TMapObject() = default;
    TMapObject(const TMapObject&) = delete;
    TMapObject& operator=(const TMapObject&) = delete;

    /// Draws the object onto the frame while the map composes it, and adds every pixel it
    /// writes to Covered.
    virtual void DrawCovering(TDrawing& drawing, TFootprint& covered) const = 0;
    /// The same, without keeping what it covered.
    void Draw(TDrawing& drawing) const {
        TFootprint covered;
        DrawCovering(drawing, covered);
    }

    TObjectKind Kind() const { return kind_; }
    /// The place in the list of the cell that holds it.
    int32_t Index() const { return index_; }
    /// The column and the row of that cell; -1 while the object has never been filed.
    int32_t CellX() const { return cellX_; }
    int32_t CellY() const { return cellY_; }

private:
    friend class TGridList;
    friend class TMap;

    int32_t index_ = 0;
    int32_t cellX_ = -1;
    int32_t cellY_ = -1;
    const TObjectKind kind_;
    /// The tag of its entry in its cell, kept beside the cell's so that moving the object need
    /// not read the cell.
    TEntryTag filedTag_ = TEntryTag::Scenery;
};

// The world's ground: the background picture, the frame composed on every tick and a coarse grid
// of cells that indexes every object on the map. It refers to the objects and owns none of them.
class TMap {
public:
    /// Cols x Rows empty cells; no surfaces and a cell size of 0 until LoadBackground.
    TMap(int32_t cols, int32_t rows);

    /// Loads the stored picture (type "JPEG", name "t17"), makes the frame, sets the cell size.
    void LoadBackground();
    /// The same from any JPEG data; throws std::runtime_error when it cannot be decoded or is too
    /// small for the field's margins.
    void LoadBackground(std::span<const uint8_t> jpeg);

    /// Files the object in the cell under (X, Y), if that is not its cell already, and keeps its
    /// facts there; a scenery object's facts are its point and the scenery tag.
    void Place(TMapObject& object, float x, float y, const TEntryFacts& facts) {
        // Most steps end in the cell they started in, with the tag they had.
        if (InCell(x, y, object.cellX_, object.cellY_) && object.filedTag_ == facts.Tag)
            [[likely]] {
            grid_[CellIndex(object.cellY_, object.cellX_)].Update(
                static_cast<size_t>(object.index_), facts);
            return;
        }
        Refile(object, x, y, facts);
    }
    void Place(TMapObject& object, float x, float y);
    /// Takes the object out of its recorded cell; its cell and place stay recorded as they were.
    void Remove(const TMapObject& object);
    /// Appends the objects of the cells within Radius of the object's recorded cell (rows and
    /// columns above 0 only), row by row, column by column, then in each cell's order.
    void CollectAround(const TMapObject& object, int32_t radius, TObjectList& list) const;
    /// The same around the cell under the point (X, Y).
    void CollectNear(float x, float y, int32_t radius, TObjectList& list) const;
    /// Whether the point lies inside the walkable field: 20 < X < W - 20 and 20 < Y < H - 30.
    bool InField(float x, float y) const {
        return x > 20.0f && x < fieldRight_ && y > 20.0f && y < fieldBottom_;
    }
    /// Composes the frame: the background, then every object of every cell drawn in grid order.
    /// Only where the last frame's objects drew is the background put back (everywhere after
    /// the frame was handed out for writing); the frame is the same as if it were copied whole.
    void Render();
    /// Copies the last composed frame to DC at (0, 0).
    void Present(TDeviceContext* dc);

    /// The column of an x coordinate: X / CellW with the fraction dropped.
    int32_t ColumnOf(float x) const;
    /// The row of a y coordinate: Y / CellH with the fraction dropped.
    int32_t RowOf(float y) const;
    /// Calls Visit(row, column, cell) for every cell, rows from 0, columns from 0.
    template <class TVisit> void ForEachCell(TVisit visit) const {
        for (int32_t row = 0; row < rows_; ++row) {
            for (int32_t column = 0; column < cols_; ++column) {
                visit(row, column, Cell(row, column));
            }
        }
    }
    const TGridList& Cell(int32_t row, int32_t column) const {
        return grid_[CellIndex(row, column)];
    }
    /// The entries of that cell counted by tag, kept apart from the cells so that the counts of
    /// neighbouring cells lie side by side.
    const TCellCounts& Counts(int32_t row, int32_t column) const {
        return counts_[CellIndex(row, column)];
    }
    /// The entries of the block around each cell counted by tag, for the radius last kept.
    const TCellWindows& Windows() const { return windows_; }
    /// Keeps the windows of blocks of that radius from now on (none beyond
    /// TCellWindows::MaxRadius); counts them afresh only when the radius differs.
    void KeepWindows(int32_t radius) {
        if (!windows_.Cover(radius)) {
            windows_.SetRadius(radius, counts_);
        }
    }

    /// The larger blocks that crowded cells take.
    const TCellBlockPool& BlockPool() const { return pool_; }

    int32_t Cols() const { return cols_; }
    int32_t Rows() const { return rows_; }
    float CellW() const { return cellW_; }
    float CellH() const { return cellH_; }
    /// Whether LoadBackground has made the surfaces.
    bool HasBackground() const { return background_ != nullptr; }
    /// The background picture and the frame; they exist once LoadBackground has run.
    const TDrawing& Background() const { return *background_; }
    const TDrawing& Frame() const { return *frame_; }
    /// The frame for writing outside Render: the next Render puts the whole background back.
    TDrawing& FrameForWriting() {
        footprintKnown_ = false;
        return *frame_;
    }

private:
    size_t CellIndex(int32_t row, int32_t column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(column);
    }
    void ScanBlock(int32_t cx, int32_t cy, int32_t radius, TObjectList& list) const;

    /// Whether (X, Y) lies in the cell in that row and column, decided without a division when it
    /// is the object's own cell as filed: the answer of ColumnOf and RowOf, which are monotonic.
    bool InCell(float x, float y, int32_t column, int32_t row) const {
        return !columnStarts_.empty() && column >= 0 && row >= 0 && column < cols_ && row < rows_ &&
               columnStarts_[column] <= x && x < columnStarts_[column + 1] &&
               rowStarts_[row] <= y && y < rowStarts_[row + 1];
    }

    /// Place for an object that leaves its cell, is filed for the first time or changes its
    /// tag.
    void Refile(TMapObject& object, float x, float y, const TEntryFacts& facts);
    /// Files the object's entry in the cell it records, and takes it out again; the windows are
    /// the callers' to follow.
    void FileIn(TMapObject& object, const TEntryFacts& facts);
    void TakeOut(const TMapObject& object);

    TCellBlockPool pool_{TGridList::EntryBytes}; ///< the larger blocks of crowded cells
    size_t entries_ = 0;                         ///< in all cells
    size_t reservedFor_ = 0;                     ///< the entries the pool has blocks enough for
    std::vector<TGridList> grid_;                ///< Rows x Cols cells, row after row
    std::vector<TCellCounts> counts_;            ///< the counts of the cells, in the same order
    TCellWindows windows_;                       ///< the counts of the blocks around them
    int32_t cols_ = 0;
    int32_t rows_ = 0;
    float cellW_ = 0.0f;
    float cellH_ = 0.0f;
    std::unique_ptr<TDrawing> background_;
    std::unique_ptr<TDrawing> frame_;
    /// The least x of each column and the least y of each row, one more at the end: the
    /// smallest float whose ColumnOf (RowOf) is that column (row) or more.
    std::vector<float> columnStarts_;
    std::vector<float> rowStarts_;
    /// W - 20 and H - 30 of the background as floats: the field's right and bottom bounds (no
    /// point is inside before LoadBackground).
    float fieldRight_ = 0.0f;
    float fieldBottom_ = 0.0f;
    TFootprint footprint_;        ///< where the last Render's objects drew
    bool footprintKnown_ = false; ///< whether the frame differs from the background only there
};
