/*
 * Appends numbers, floats and map cells to the text of a state. The field writers put their blank
 * in front, so a line starts with a word and ends with a line feed that is added separately.
 * AppendCellLines goes over the map twice, first for the count that heads the section and then for
 * the lines; both passes must leave out the same empty cells, or the count would be wrong.
 */
#include "app/state_line_writers.h"

#include <charconv>

#include "app/number_text.h"
#include "colony/hormiguita.h"
#include "platform/float_text.h"
#include "world/scenery.h"

void AppendWholeNumber(std::string& out, int64_t value) {
    // The longest 64-bit number has 20 characters, sign included; std::to_chars adds no
    // terminating zero, so the end comes from result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendField(std::string& out, int64_t value) {
    out += ' ';
    AppendWholeNumber(out, value);
}

void AppendField(std::string& out, uint64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out += ' ';
    out.append(buffer, result.ptr);
}

void AppendExactField(std::string& out, float value) {
    out += ' ';
    out += ShortestText(value);
}

void AppendShownField(std::string& out, float value) {
    out += ' ';
    out += FormatFloat(value);
}

const char* SceneryWord(TObjectKind kind) {
    return kind == TObjectKind::Obstacle ? "obstacle" : kind == TObjectKind::Food ? "food" : "nest";
}

namespace {

void AppendEntry(std::string& out, const TMapObject& object) {
    if (object.Kind() == TObjectKind::Ant) {
        out += " a";
        AppendWholeNumber(out, static_cast<const THormiguita&>(object).Id);
    } else {
        // Whatever is not an ant is cast to TScenery, so no third sort of object may be in a cell.
        out += " s";
        AppendWholeNumber(out, static_cast<const TScenery&>(object).Id());
    }
}

} // namespace

void AppendCellLines(std::string& out, const TMap& map) {
    int64_t count = 0;
    map.ForEachCell(
        [&](int32_t, int32_t, const TGridList& cell) { count += cell.Size() == 0 ? 0 : 1; });
    out += "cells ";
    AppendWholeNumber(out, count);
    out += '\n';
    map.ForEachCell([&](int32_t row, int32_t column, const TGridList& cell) {
        const TObjectSpan list = cell.List();
        if (list.empty()) {
            return;
        }
        out += "cell ";
        AppendWholeNumber(out, row);
        out += ' ';
        AppendWholeNumber(out, column);
        for (const TMapObject* object : list) {
            AppendEntry(out, *object);
        }
        out += '\n';
    });
}
