/*
 * Turns raw bytes into a quoted excerpt for messages; the limit counts input bytes, so 41 bytes
 * come out as 45 characters.
 */
#include "app/shown_text.h"

#include <cstddef>

std::string Shown(std::string_view text) {
    constexpr size_t MaxShown = 40;
    std::string shown = "'";
    for (size_t i = 0; i < text.size() && i < MaxShown; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        shown += byte < 0x20 || byte == 0x7f ? '?' : text[i];
    }
    if (text.size() > MaxShown) {
        shown += "...";
    }
    return shown + "'";
}
