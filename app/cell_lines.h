#pragma once

#include <cstdint>
#include <string>

#include "world/Map.h"
#include "world/scenery.h"

// The text of the map's scenery and cells, which the state dump and the saved state write alike.

/// The number's decimal digits, with a "-" before a negative one, whatever the locale.
void AppendWholeNumber(std::string& out, int64_t value);

/// "cells N", then a line "cell ROW COLUMN" for each of the N cells that hold anything, in grid
/// order, listing its entries in list order: " a<ID>" for an ant, " s<ID>" for scenery.
void AppendCellLines(std::string& out, const TMap& map);

/// "objects N", then the line that Line(out, scenery) writes for each of the N scenery objects
/// on the map, in grid order.
template <class TLine> void AppendObjectLines(std::string& out, const TMap& map, TLine line) {
    int64_t count = 0;
    map.ForEachCell([&count](int32_t, int32_t, const TGridList& cell) {
        for (const TMapObject* object : cell.List()) {
            count += object->Kind() != TObjectKind::Ant ? 1 : 0;
        }
    });
    out += "objects ";
    AppendWholeNumber(out, count);
    out += '\n';
    map.ForEachCell([&out, &line](int32_t, int32_t, const TGridList& cell) {
        for (const TMapObject* object : cell.List()) {
            if (object->Kind() != TObjectKind::Ant) {
                line(out, static_cast<const TScenery&>(*object));
            }
        }
    });
}
