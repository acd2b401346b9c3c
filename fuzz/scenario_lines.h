#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// The lines the scenario parser counts: every piece ended by a line feed, a carriage return and
/// a line feed, or a carriage return alone, and a last one without.
inline int64_t ScenarioLineCount(std::string_view text) {
    int64_t breaks = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        breaks += text[i] == '\n' || (text[i] == '\r' && !crlf) ? 1 : 0;
    }
    const bool open = !text.empty() && text.back() != '\n' && text.back() != '\r';
    return breaks + (open ? 1 : 0);
}
