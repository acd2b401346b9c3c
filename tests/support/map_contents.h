#pragma once

#include <cstdint>
#include <vector>

#include "world/Map.h"

/// Every object filed on the map, in grid order: row by row, column by column, then each cell's
/// list.
inline std::vector<const TMapObject*> FiledObjects(const TMap& map) {
    std::vector<const TMapObject*> objects;
    for (int32_t row = 0; row < map.Rows(); ++row) {
        for (int32_t column = 0; column < map.Cols(); ++column) {
            const TObjectSpan list = map.Cell(row, column).List();
            objects.insert(objects.end(), list.begin(), list.end());
        }
    }
    return objects;
}
