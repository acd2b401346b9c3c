// make-web-resources OUTPUT: writes the C++ source of the browser edition's embedded resources
// (platform/embedded_resources.h): the program's pictures decoded and the raster font's glyphs
// drawn, each with the native platform code, so that the WebAssembly build needs neither picture
// decoders nor FreeType and still draws every pixel alike.

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "platform/code_points.h"
#include "platform/decoded_picture.h"
#include "platform/font.h"
#include "platform/glyph_table.h"
#include "platform/pictures.h"
#include "platform/resources.h"

namespace {

struct TResource {
    std::string Type;
    std::string Name;
    std::vector<uint8_t> Data;
};

/// The sizes of the raster font that the core draws text in: the views' legends and the start
/// word.
constexpr int32_t FontSizes[] = {12, 16};
/// A code point no font maps, which draws the font's glyph for a missing character.
constexpr char32_t Unmapped = 0xFFFF;

TGlyph GlyphOf(TFontFace& face, char32_t code) {
    const std::string text = Utf8Of(code);
    TGlyph glyph;
    glyph.Advance = face.TextWidth(text);
    face.Render(text, [&glyph](int32_t x, int32_t y) { glyph.Pixels.emplace_back(x, y); });
    return glyph;
}

std::vector<uint8_t> GlyphTableOf(int32_t size) {
    TFontFace& face = TFontFace::Resolve("system", size);
    TGlyphTable table;
    table.Height = face.TextHeight();
    for (const char32_t code : TableCodePoints()) {
        table.Glyphs[code] = GlyphOf(face, code);
    }
    table.Missing = GlyphOf(face, Unmapped);
    return EncodeGlyphTable(table);
}

std::vector<TResource> Resources() {
    std::vector<TResource> resources;
    resources.push_back(
        {"JPEG", "t17", EncodeDecodedPicture(DecodeJpeg(FindResource("JPEG", "t17")))});
    for (int32_t id = 11; id <= 17; ++id) {
        resources.push_back({"BITMAP", std::to_string(id),
                             EncodeDecodedPicture(DecodePng(FindBitmapResource(id)))});
    }
    for (const int32_t size : FontSizes) {
        resources.push_back({"FONT", "system-" + std::to_string(size), GlyphTableOf(size)});
    }
    return resources;
}

std::string SourceOf(const std::vector<TResource>& resources) {
    std::string source = "#include <cstddef>\n#include <cstdint>\n\n"
                         "#include \"platform/embedded_resources.h\"\n\nnamespace {\n";
    std::string table;
    for (size_t i = 0; i < resources.size(); ++i) {
        const TResource& resource = resources[i];
        source += "const uint8_t Data" + std::to_string(i) + "[] = {";
        for (size_t at = 0; at < resource.Data.size(); ++at) {
            source += (at % 32 == 0 ? "\n" : "") + std::to_string(resource.Data[at]) + ",";
        }
        source += "};\n";
        table += "    case " + std::to_string(i) + ":\n        return {\"" + resource.Type +
                 "\", \"" + resource.Name + "\", Data" + std::to_string(i) + ", " +
                 std::to_string(resource.Data.size()) + "};\n";
    }
    source += "} // namespace\n\nsize_t EmbeddedResourceCount() {\n    return " +
              std::to_string(resources.size()) + ";\n}\n\n";
    source += "TEmbeddedResource EmbeddedResource(size_t index) {\n    switch (index) {\n" + table +
              "    }\n    return {};\n}\n";
    return source;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-web-resources OUTPUT.cpp\n");
        return 2;
    }
    try {
        const std::string source = SourceOf(Resources());
        std::ofstream out(argv[1], std::ios::binary);
        out << source;
        out.close();
        if (!out) {
            std::fprintf(stderr, "make-web-resources: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-web-resources: %s\n", error.what());
        return 1;
    }
    return 0;
}
