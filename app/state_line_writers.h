#pragma once

#include <cstdint>
#include <string>

#include "colony/world.h"
#include "world/Map.h"
#include "world/scenery.h"

// The writers of the lines of a state's text, which the state dump and the saved state share:
// the fields, the scenery's words and the lines of the map's scenery and cells.

/// The number's decimal digits, with a "-" before a negative one, whatever the locale.
void AppendWholeNumber(std::string& out, int64_t value);
/// A blank and the number's decimal digits.
void AppendField(std::string& out, int64_t value);
void AppendField(std::string& out, uint64_t value);
/// A blank and the shortest text that reads back to the same float ("C" locale), as a saved
/// state holds it.
void AppendExactField(std::string& out, float value);
/// A blank and the float as the state dump shows it (FormatFloat).
void AppendShownField(std::string& out, float value);

/// The word that starts a scenery object's line: "obstacle", "food" or "nest".
const char* SceneryWord(TObjectKind kind);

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

/// "ants N", then the line that AntLine(out, ant) writes for each of the N ants in step order,
/// then the objects' lines (SceneryLine) and the cells' lines.
template <class TAntLine, class TSceneryLine>
void AppendColonyLines(std::string& out, const TWorld& world, TAntLine antLine,
                       TSceneryLine sceneryLine) {
    out += "ants";
    AppendField(out, static_cast<int64_t>(world.Colony().Ants.size()));
    out += '\n';
    for (const auto& ant : world.Colony().Ants) {
        antLine(out, *ant);
    }
    AppendObjectLines(out, world.Map(), sceneryLine);
    AppendCellLines(out, world.Map());
}
