// The browser edition's text: the raster font "system" from the glyph tables that a native step
// of the build drew with FreeType and embedded (platform/glyph_table.h); it has no other fonts.

#include "platform/font.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/code_points.h"
#include "platform/glyph_table.h"
#include "platform/resources.h"

namespace {

// Ignores ASCII case by adding 32 to capitals, so 'S' (83) becomes 's' (115) and "System" matches.
// The length test must come first: it keeps the index inside the literal's six letters.
bool IsRasterName(const std::string& name) {
    if (name.size() != 6) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] + 32) : name[i];
        if (c != "system"[i]) {
            return false;
        }
    }
    return true;
}

// Mutex guards both other fields. Faces is keyed by size alone, which is enough while a single
// name is accepted.
struct TFontLibrary {
    std::mutex Mutex;
    std::string RasterFamily = "Terminus";
    std::map<int32_t, std::unique_ptr<TFontFace>> Faces;
};

TFontLibrary& Library() {
    static TFontLibrary library;
    return library;
}

const TGlyphTable& TableOf(void* face) {
    return *static_cast<const TGlyphTable*>(face);
}

} // namespace

// The cache owns the face, and the reference stays valid until SetRasterFontFamily empties it.
TFontFace& TFontFace::Resolve(const std::string& name, int32_t size) {
    const std::lock_guard lock(Library().Mutex);
    const std::string wanted = "font \"" + name + "\" (" + std::to_string(size) + ") not found: ";
    if (!IsRasterName(name) || Library().RasterFamily != "Terminus") {
        throw std::runtime_error(wanted + "this build has only the raster font \"system\"");
    }
    auto& faces = Library().Faces;
    const auto found = faces.find(size);
    if (found != faces.end()) {
        return *found->second;
    }
    // The table is decoded before anything enters the cache, so a size that fails leaves no entry
    // and is looked up again next time.
    std::unique_ptr<TGlyphTable> table;
    try {
        table = std::make_unique<TGlyphTable>(
            DecodeGlyphTable(FindResource("FONT", "system-" + std::to_string(size))));
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(wanted + error.what());
    }
    std::unique_ptr<TFontFace> font(new TFontFace());
    font->height_ = table->Height;
    // Ownership passes to the face through an untyped pointer; the destructor casts it back to
    // TGlyphTable to delete it.
    font->face_ = table.release();
    return *faces.emplace(size, std::move(font)).first->second;
}

int32_t TFontFace::TextWidth(std::string_view text) {
    int32_t width = 0;
    // NextCodePoint moves pos past the code point it reads, hence no step in the loop header.
    for (size_t pos = 0; pos < text.size();) {
        width += TableOf(face_).Of(NextCodePoint(text, pos)).Advance;
    }
    return width;
}

void TFontFace::Render(std::string_view text, const std::function<void(int32_t, int32_t)>& plot) {
    int32_t penX = 0;
    for (size_t pos = 0; pos < text.size();) {
        const TGlyph& glyph = TableOf(face_).Of(NextCodePoint(text, pos));
        for (const auto& [x, y] : glyph.Pixels) {
            // Pixels are relative to the pen: after a glyph of advance 8, pixel (2, 5) of the next
            // is plotted at (10, 5).
            plot(penX + x, y);
        }
        penX += glyph.Advance;
    }
}

TFontFace::~TFontFace() {
    delete static_cast<TGlyphTable*>(face_);
}

void SetRasterFontFamily(std::string family) {
    const std::lock_guard lock(Library().Mutex);
    Library().RasterFamily = std::move(family);
    // Destroys the faces, so references from earlier Resolve calls must no longer be used.
    Library().Faces.clear();
}
