/*
 * Turns a glyph table into a four-byte mark followed by 32-bit numbers, and back again. The
 * missing glyph travels as one more entry under a reserved code, which decoding puts back into its
 * own field. TFieldReader keeps the position in the data and throws when less than a whole number
 * is left, and decoding also refuses bytes left over at the end.
 */
#include "platform/glyph_table.h"

#include <algorithm>
#include <stdexcept>

#include "platform/byte_fields.h"

namespace {

constexpr char Magic[] = {'W', 'G', 'L', 'Y'};
// Lies above 0x10FFFF, the last Unicode code point, so it cannot clash with a character.
constexpr char32_t MissingCode = 0xFFFFFFFF;

void AppendGlyph(std::vector<uint8_t>& data, char32_t code, const TGlyph& glyph) {
    AppendUint32(data, code);
    AppendUint32(data, static_cast<uint32_t>(glyph.Advance));
    AppendUint32(data, static_cast<uint32_t>(glyph.Pixels.size()));
    for (const auto& [x, y] : glyph.Pixels) {
        AppendUint32(data, static_cast<uint32_t>(x));
        AppendUint32(data, static_cast<uint32_t>(y));
    }
}

// Reads the table's numbers one after another, failing at the end of the data.
class TFieldReader {
public:
    explicit TFieldReader(std::span<const uint8_t> data) : data_(data) {}

    uint32_t Next() {
        // at_ must not exceed the size, or the unsigned subtraction would wrap; the check of the
        // mark in DecodeGlyphTable ensures the first four bytes.
        if (data_.size() - at_ < 4) {
            Fail();
        }
        const uint32_t value = ReadUint32(data_, at_);
        at_ += 4;
        return value;
    }
    int32_t NextSigned() { return static_cast<int32_t>(Next()); }
    bool AtEnd() const { return at_ == data_.size(); }
    [[noreturn]] static void Fail() {
        throw std::runtime_error("font: not a glyph table that this build embeds");
    }

private:
    std::span<const uint8_t> data_;
    size_t at_ = 4;
};

} // namespace

const TGlyph& TGlyphTable::Of(char32_t code) const {
    const auto found = Glyphs.find(code);
    return found != Glyphs.end() ? found->second : Missing;
}

std::vector<char32_t> TableCodePoints() {
    std::vector<char32_t> codes;
    // The two loops skip the control characters 0x7F to 0x9F and give 95 + 96 = 191 code points.
    for (char32_t code = 0x20; code < 0x7F; ++code) {
        codes.push_back(code);
    }
    for (char32_t code = 0xA0; code <= 0xFF; ++code) {
        codes.push_back(code);
    }
    return codes;
}

std::vector<uint8_t> EncodeGlyphTable(const TGlyphTable& table) {
    std::vector<uint8_t> data(Magic, Magic + sizeof Magic);
    AppendUint32(data, static_cast<uint32_t>(table.Height));
    // The one added is the missing glyph.
    AppendUint32(data, static_cast<uint32_t>(table.Glyphs.size() + 1));
    for (const auto& [code, glyph] : table.Glyphs) {
        AppendGlyph(data, code, glyph);
    }
    AppendGlyph(data, MissingCode, table.Missing);
    return data;
}

TGlyphTable DecodeGlyphTable(std::span<const uint8_t> data) {
    if (data.size() < sizeof Magic || !std::equal(Magic, Magic + sizeof Magic, data.begin())) {
        TFieldReader::Fail();
    }
    TFieldReader reader(data);
    TGlyphTable table;
    table.Height = reader.NextSigned();
    const uint32_t count = reader.Next();
    for (uint32_t i = 0; i < count; ++i) {
        const char32_t code = reader.Next();
        TGlyph glyph;
        glyph.Advance = reader.NextSigned();
        const uint32_t pixels = reader.Next();
        // A pixel takes eight bytes, so 800 bytes of data can hold no more than 100; a larger
        // count is refused before the loop starts.
        if (pixels > data.size() / 8) {
            TFieldReader::Fail();
        }
        for (uint32_t p = 0; p < pixels; ++p) {
            // Read in its own statement, since C++ does not fix the order of two calls within one
            // argument list and x is stored before y.
            const int32_t x = reader.NextSigned();
            glyph.Pixels.emplace_back(x, reader.NextSigned());
        }
        (code == MissingCode ? table.Missing : table.Glyphs[code]) = std::move(glyph);
    }
    if (!reader.AtEnd()) {
        TFieldReader::Fail();
    }
    return table;
}
