#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "geometry/pxDrawing.h"

/// What an object on the map is; tested instead of its class on every neighbour.
enum class TObjectKind : uint8_t { Ant, Obstacle, Food, Nest };

// Everything that can be filed in a cell of the map's grid.
class TMapObject {
public:
    explicit TMapObject(TObjectKind kind) : Kind(kind) {}
    virtual ~TMapObject() = default;
    TMapObject(const TMapObject&) = delete;
    TMapObject& operator=(const TMapObject&) = delete;

    /// Draws the object onto the frame while the map composes it.
    virtual void Draw(TDrawing& drawing) const = 0;

    int32_t Index = 0;  ///< place in the list of the cell that holds it
    int32_t CellX = -1; ///< column of that cell; -1 while in no cell
    int32_t CellY = -1; ///< row of that cell; -1 while in no cell
    const TObjectKind Kind;
};

/// A list of object references, filled by the map's neighbourhood queries.
using TObjectList = std::vector<TMapObject*>;

// One cell of the grid: the objects filed in it, in the order they were added.
class TGridList {
public:
    /// Appends Obj and sets its Index to the place it got.
    void Add(TMapObject& obj);
    /// Deletes the entry at Obj.Index and renumbers the entries behind it; Obj keeps its Index.
    void Remove(const TMapObject& obj);

    TObjectList List;
};

// The world: the background picture, the frame composed on every tick and a coarse grid of
// cells that indexes every object on the map. It refers to the objects and owns none of them.
class TMap {
public:
    /// Cols x Rows empty cells; no surfaces and a cell size of 0 until LoadBackground.
    TMap(int32_t cols, int32_t rows);

    /// Loads the stored picture (type "JPEG", name "t17"), makes the frame, sets the cell size.
    void LoadBackground();
    /// The same from any JPEG data; throws std::runtime_error when it cannot be decoded.
    void LoadBackground(std::span<const uint8_t> jpeg);

    /// Files Obj in the cell under (X, Y); nothing changes when that is its cell already.
    void Place(TMapObject& obj, float x, float y);
    /// Takes Obj out of the cell named by its CellX and CellY; its fields stay as they are.
    void Remove(const TMapObject& obj);
    /// Appends the objects of the cells within Radius of Obj's recorded cell (rows and columns
    /// above 0 only), row by row, column by column, then in each cell's order.
    void CollectAround(const TMapObject& obj, int32_t radius, TObjectList& list) const;
    /// The same around the cell under the point (X, Y).
    void CollectNear(float x, float y, int32_t radius, TObjectList& list) const;
    /// Whether the point lies inside the walkable field: 20 < X < W - 20 and 20 < Y < H - 30.
    bool InField(float x, float y) const;
    /// Copies the background into the frame and lets every object of every cell draw itself.
    void Render();
    /// Copies the last composed frame to DC at (0, 0).
    void Present(TDeviceContext* dc);

    /// The column of an x coordinate: Trunc(X / CellW).
    int32_t ColumnOf(float x) const;
    /// The row of a y coordinate: Trunc(Y / CellH).
    int32_t RowOf(float y) const;
    TGridList& Cell(int32_t row, int32_t column) { return Grid[CellIndex(row, column)]; }
    const TGridList& Cell(int32_t row, int32_t column) const {
        return Grid[CellIndex(row, column)];
    }

    std::vector<TGridList> Grid; ///< Rows x Cols cells, row after row
    int32_t Cols = 0;
    int32_t Rows = 0;
    float CellW = 0.0f;
    float CellH = 0.0f;
    std::unique_ptr<TDrawing> Background;
    std::unique_ptr<TDrawing> Frame;

private:
    size_t CellIndex(int32_t row, int32_t column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(Cols) + static_cast<size_t>(column);
    }
    void ScanBlock(int32_t cx, int32_t cy, int32_t radius, TObjectList& list) const;
};
