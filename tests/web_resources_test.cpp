/*
 * Encodes small pictures and glyph tables, decodes them again and expects the same content, while
 * damaged bytes must end in a std::runtime_error. A further test fills a glyph table from a font
 * and sets a word from it, point by point as the font itself draws it. That walk relies on
 * NextCodePoint, whose round trip with Utf8Of is checked last.
 */
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/code_points.h"
#include "platform/decoded_picture.h"
#include "platform/font.h"
#include "platform/glyph_table.h"

// The forms in which the browser edition embeds the pictures and the glyphs that a native step
// of its build made.

namespace {

// Six different colours, 0x102030 times 1 to 6, in a picture wider than high, so that swapped axes
// or rows would show.
TBitmap SmallPicture() {
    TBitmap picture;
    picture.SetSize(3, 2);
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            picture.ScanLine(y)[x] = 0x102030u * static_cast<uint32_t>(x + 3 * y + 1);
        }
    }
    return picture;
}

TEST(DecodedPicture, GivesBackEveryPixel) {
    const TBitmap picture = SmallPicture();
    const TBitmap back = DecodeDecodedPicture(EncodeDecodedPicture(picture));
    // The sizes are asserted, as the loops below would read outside a smaller picture.
    ASSERT_EQ(back.Width(), 3);
    ASSERT_EQ(back.Height(), 2);
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(back.ScanLine(y)[x], picture.ScanLine(y)[x]) << x << ", " << y;
        }
    }
}

TEST(DecodedPicture, RefusesAnythingElse) {
    const std::vector<uint8_t> good = EncodeDecodedPicture(SmallPicture());
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    std::vector<uint8_t> changed = good;
    // Keeps length and beginning intact, so only a check of the content can refuse it.
    changed.back() ^= 1;
    std::vector<uint8_t> otherMagic = good;
    otherMagic[0] = 'X';
    const std::string text = "\xFF\xD8\xFF not decoded";
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, cut, changed, otherMagic,
                                              std::vector<uint8_t>(text.begin(), text.end())}) {
        EXPECT_THROW(DecodeDecodedPicture(bytes), std::runtime_error);
    }
}

TEST(GlyphTable, GivesBackEveryGlyph) {
    TGlyphTable table;
    table.Height = 16;
    table.Glyphs[U'A'] = TGlyph{8, {{0, 3}, {7, 15}}};
    // A pixel left of the pen position: the sign of a coordinate has to survive.
    table.Glyphs[U'\u00e4'] = TGlyph{8, {{-1, 0}}};
    table.Missing = TGlyph{8, {{1, 1}, {2, 2}, {3, 3}}};
    const TGlyphTable back = DecodeGlyphTable(EncodeGlyphTable(table));
    EXPECT_EQ(back.Height, 16);
    ASSERT_EQ(back.Glyphs.size(), 2u);
    EXPECT_EQ(back.Of(U'A').Pixels, table.Glyphs[U'A'].Pixels);
    EXPECT_EQ(back.Of(U'\u00e4').Pixels, table.Glyphs[U'\u00e4'].Pixels);
    // The table has no entry for this character, so Of falls back to Missing, which must have been
    // stored as well.
    EXPECT_EQ(back.Of(U'\u20ac').Pixels, table.Missing.Pixels);
    EXPECT_EQ(back.Of(U'\u20ac').Advance, 8);

    std::vector<uint8_t> bytes = EncodeGlyphTable(table);
    bytes.pop_back();
    EXPECT_THROW(DecodeGlyphTable(bytes), std::runtime_error);
    bytes = EncodeGlyphTable(table);
    // One byte too many is refused like one too few; a table has to use up its bytes exactly.
    bytes.push_back(0);
    EXPECT_THROW(DecodeGlyphTable(bytes), std::runtime_error);
    EXPECT_THROW(DecodeGlyphTable(std::vector<uint8_t>{'W', 'G'}), std::runtime_error);
}

TEST(GlyphTable, DrawsTextAsTheFontDrawsIt) {
    TFontFace& face = TFontFace::Resolve("system", 16);
    TGlyphTable table;
    // Each character is rendered alone at the origin. Missing stays empty, so a character of the
    // word that TableCodePoints lacks would leave a gap and fail the test.
    for (const char32_t code : TableCodePoints()) {
        const std::string text = Utf8Of(code);
        TGlyph& glyph = table.Glyphs[code];
        glyph.Advance = face.TextWidth(text);
        face.Render(text, [&glyph](int32_t x, int32_t y) { glyph.Pixels.emplace_back(x, y); });
    }
    const std::string word = "Ameisen \xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f";
    std::vector<std::pair<int32_t, int32_t>> drawn;
    face.Render(word, [&drawn](int32_t x, int32_t y) { drawn.emplace_back(x, y); });
    std::vector<std::pair<int32_t, int32_t>> fromTable;
    int32_t penX = 0;
    // NextCodePoint moves pos on by one to four bytes, so the loop has no step of its own.
    for (size_t pos = 0; pos < word.size();) {
        const TGlyph& glyph = table.Of(NextCodePoint(word, pos));
        for (const auto& [x, y] : glyph.Pixels) {
            fromTable.emplace_back(penX + x, y);
        }
        penX += glyph.Advance;
    }
    // Compares the order of the points too. It holds only while the font places characters by the
    // sum of their widths, without moving pairs closer together.
    EXPECT_EQ(fromTable, drawn);
    EXPECT_EQ(penX, face.TextWidth(word));
}

TEST(CodePoints, Utf8GoesThereAndBack) {
    // One, two, three and four bytes in UTF-8, one character for each length.
    for (const char32_t code : {U'A', U'\u00e4', U'\u20ac', U'\U0001F41C'}) {
        const std::string text = Utf8Of(code);
        size_t pos = 0;
        EXPECT_EQ(NextCodePoint(text, pos), code);
        EXPECT_EQ(pos, text.size());
    }
}

} // namespace
