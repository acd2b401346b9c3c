#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

// The glyphs of one raster font at one size, the form in which a build without FreeType (the
// browser edition) embeds the characters that a native step of its build drew with the
// project's own text drawing: for each character its advance and the pixels it sets, from the
// top-left of its cell at the pen.
struct TGlyph {
    int32_t Advance = 0;
    std::vector<std::pair<int32_t, int32_t>> Pixels; ///< (x, y) of each set pixel
};

struct TGlyphTable {
    int32_t Height = 0;                ///< the text height of the font
    std::map<char32_t, TGlyph> Glyphs; ///< by code point
    TGlyph Missing;                    ///< what a code point without a glyph draws

    /// The glyph of a code point, the missing one when the table has none for it.
    const TGlyph& Of(char32_t code) const;
};

/// The code points that a table of the program's raster font holds: printable ASCII and the
/// printable part of Latin-1, which has the German letters.
std::vector<char32_t> TableCodePoints();

/// The table as bytes: "WGLY", then 32-bit little-endian numbers: the height, the count of
/// glyphs, and for each glyph (the missing one last, with code 0xFFFFFFFF) its code, advance,
/// count of pixels and their x and y.
std::vector<uint8_t> EncodeGlyphTable(const TGlyphTable& table);

/// The table back from its bytes; throws std::runtime_error when Data is no glyph table.
TGlyphTable DecodeGlyphTable(std::span<const uint8_t> data);
