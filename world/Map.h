#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "geometry/pxDrawing.h"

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

    /// Draws the object onto the frame while the map composes it.
    virtual void Draw(TDrawing& drawing) const = 0;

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
};

/// A list of object references, filled by the map's neighbourhood queries.
using TObjectList = std::vector<TMapObject*>;

// One cell of the grid: the objects filed in it, in the order they were added.
class TGridList {
public:
    /// Appends the object and sets its Index to the place it got.
    void Add(TMapObject& object);
    /// Deletes the entry at the object's Index and renumbers the entries behind it; the object
    /// keeps its Index.
    void Remove(const TMapObject& object);

    const TObjectList& List() const { return list_; }

private:
    friend class TMap;

    TObjectList list_;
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

    /// Files the object in the cell under (X, Y); nothing changes when that is its cell already.
    void Place(TMapObject& object, float x, float y);
    /// Takes the object out of its recorded cell; its cell and place stay recorded as they were.
    void Remove(const TMapObject& object);
    /// Appends the objects of the cells within Radius of the object's recorded cell (rows and
    /// columns above 0 only), row by row, column by column, then in each cell's order.
    void CollectAround(const TMapObject& object, int32_t radius, TObjectList& list) const;
    /// The same around the cell under the point (X, Y).
    void CollectNear(float x, float y, int32_t radius, TObjectList& list) const;
    /// Whether the point lies inside the walkable field: 20 < X < W - 20 and 20 < Y < H - 30.
    bool InField(float x, float y) const;
    /// Copies the background into the frame and lets every object of every cell draw itself.
    void Render();
    /// Copies the last composed frame to DC at (0, 0).
    void Present(TDeviceContext* dc);

    /// The column of an x coordinate: X / CellW with the fraction dropped.
    int32_t ColumnOf(float x) const;
    /// The row of a y coordinate: Y / CellH with the fraction dropped.
    int32_t RowOf(float y) const;
    const TGridList& Cell(int32_t row, int32_t column) const {
        return grid_[CellIndex(row, column)];
    }

    int32_t Cols() const { return cols_; }
    int32_t Rows() const { return rows_; }
    float CellW() const { return cellW_; }
    float CellH() const { return cellH_; }
    /// Whether LoadBackground has made the surfaces.
    bool HasBackground() const { return background_ != nullptr; }
    /// The background picture and the frame; they exist once LoadBackground has run.
    const TDrawing& Background() const { return *background_; }
    const TDrawing& Frame() const { return *frame_; }
    TDrawing& Frame() { return *frame_; }

private:
    size_t CellIndex(int32_t row, int32_t column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(column);
    }
    void ScanBlock(int32_t cx, int32_t cy, int32_t radius, TObjectList& list) const;

    std::vector<TGridList> grid_; ///< Rows x Cols cells, row after row
    int32_t cols_ = 0;
    int32_t rows_ = 0;
    float cellW_ = 0.0f;
    float cellH_ = 0.0f;
    std::unique_ptr<TDrawing> background_;
    std::unique_ptr<TDrawing> frame_;
};
