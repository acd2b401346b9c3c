#pragma once

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/float_text.h"

// The state dump read back as lines of fields, for the tests that look into it.

using TLine = std::vector<std::string>;

/// The dump split into lines of blank-separated fields.
inline std::vector<TLine> SplitDump(const std::string& dump) {
    std::vector<TLine> lines;
    std::istringstream stream(dump);
    std::string text;
    while (std::getline(stream, text)) {
        TLine fields;
        std::istringstream line(text);
        std::string field;
        while (line >> field) {
            fields.push_back(field);
        }
        lines.push_back(fields);
    }
    return lines;
}

/// The lines that start with the word Record.
inline std::vector<TLine> LinesOf(const std::vector<TLine>& lines, const std::string& record) {
    std::vector<TLine> result;
    for (const TLine& line : lines) {
        if (!line.empty() && line[0] == record) {
            result.push_back(line);
        }
    }
    return result;
}

/// A float field of the dump read back; NaN when it is no number.
inline float FloatField(const std::string& text) {
    float value = 0.0f;
    return ReadFloat(text, value) ? value : std::numeric_limits<float>::quiet_NaN();
}
