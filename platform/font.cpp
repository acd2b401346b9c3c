/*
 * Resolves a font name and size to a cached FreeType face, then measures text with it or draws it
 * as single pixels. On a cache miss Resolve asks fontconfig for a file through MatchFont, opens
 * it, and sets its size: an exact bitmap strike for "system", scaling or the nearest strike for
 * other names. Resolve, TextWidth, Render and SetRasterFontFamily each take the library's mutex,
 * and the helpers they call count on it being held. That mutex is not recursive, so no helper may
 * call one of those four.
 */
#include "platform/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/code_points.h"
#include "platform/rounding.h"

namespace {

// TextWidth and Render load glyphs with the same flags, so both get the same hinted advances and a
// measured width agrees with the drawn text.
constexpr FT_Int32 MonochromeLoad = FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO;

// The comparison ignores case, so "System" and "SYSTEM" also name the raster font.
bool IsRasterName(const std::string& name) {
    return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(name.c_str()),
                              reinterpret_cast<const FcChar8*>("system")) == 0;
}

// The process's one font cache: one FreeType library, one fontconfig configuration and every
// face resolved so far, which live until the program ends. FreeType faces are not safe to use
// from two threads at once, so everything that touches the cache or a face holds its mutex;
// worlds on several threads build their start masks through it.
class TFontLibrary {
public:
    // A constructor that throws gets no destructor call, so FreeType is released by hand before
    // the second throw.
    TFontLibrary() {
        if (FT_Init_FreeType(&freetype_) != 0) {
            throw std::runtime_error("text: FreeType could not be initialised");
        }
        config_ = FcInitLoadConfigAndFonts();
        if (config_ == nullptr) {
            FT_Done_FreeType(freetype_);
            throw std::runtime_error("text: fontconfig could not load its configuration");
        }
    }
    ~TFontLibrary() {
        // The faces must go before the library: each one calls FT_Done_Face, while
        // FT_Done_FreeType frees whatever faces are still open. Left to the member's own
        // destruction, they would be released a second time.
        Faces.clear();
        FT_Done_FreeType(freetype_);
        FcConfigDestroy(config_);
    }
    TFontLibrary(const TFontLibrary&) = delete;
    TFontLibrary& operator=(const TFontLibrary&) = delete;

    FT_Library FreeType() const { return freetype_; }
    FcConfig* Config() const { return config_; }

    std::mutex Mutex;
    std::string RasterFamily = "Terminus"; ///< the family that "system" resolves to
    // Entries are added but not removed until the library ends, which keeps the references that
    // Resolve hands out valid.
    std::map<std::string, std::unique_ptr<TFontFace>> Faces;

private:
    FT_Library freetype_ = nullptr;
    FcConfig* config_ = nullptr;
};

// Built on first use, which C++ makes thread-safe; if the constructor throws, the next call tries
// again.
TFontLibrary& Library() {
    static TFontLibrary library;
    return library;
}

struct TFontMatch {
    bool Found = false;
    bool FamilyMatches = false;
    int Weight = 0;
    std::string File;
    int Index = 0;
};

// fontconfig's best match for a family; it substitutes another family silently when the one
// asked for is missing, so the caller learns whether the family is really the one it named.
TFontMatch MatchFont(const std::string& family, bool bold, double pixelSize) {
    const auto* familyText = reinterpret_cast<const FcChar8*>(family.c_str());
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, familyText);
    // The weight is only a preference for the matcher, which may still return a lighter font;
    // OpenRasterFace therefore checks the weight it got.
    if (bold) {
        FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    }
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    // fontconfig expects both substitutions, the configuration's rules and then the defaults,
    // before FcFontMatch is called.
    FcConfigSubstitute(Library().Config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(Library().Config(), pattern, &result);
    FcPatternDestroy(pattern);

    TFontMatch found;
    if (match == nullptr) {
        return found;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        found.Found = true;
        // The text belongs to the match pattern, so it is copied before the pattern is destroyed
        // below.
        found.File = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &found.Index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &found.Weight);
        FcChar8* matchedFamily = nullptr;
        // A font can list several family names, for instance in different languages, so the wanted
        // one is sought among all of them.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch;
             ++i) {
            if (FcStrCmpIgnoreCase(matchedFamily, familyText) == 0) {
                found.FamilyMatches = true;
            }
        }
    }
    FcPatternDestroy(match);
    return found;
}

// Returns null when the file cannot be opened; otherwise the caller owns the face and must release
// it.
FT_Face OpenFace(const TFontMatch& match) {
    FT_Face face = nullptr;
    if (FT_New_Face(Library().FreeType(), match.File.c_str(), match.Index, &face) != 0) {
        return nullptr;
    }
    return face;
}

// The strike whose pixel height equals size, or -1.
int FindStrike(FT_Face face, int32_t size) {
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        if (face->available_sizes[i].height == size) {
            return i;
        }
    }
    return -1;
}

// The strike whose pixel height is nearest to size; the first of two equally near.
int NearestStrike(FT_Face face, int32_t size) {
    // With no strikes at all this still returns 0, so the caller checks num_fixed_sizes first. For
    // strikes of 12 and 16 and a size of 14 both distances are 2, and the strict comparison keeps
    // 12.
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        const int distance = std::abs(face->available_sizes[i].height - size);
        if (distance < std::abs(face->available_sizes[best].height - size)) {
            best = i;
        }
    }
    return best;
}

// Accepts no substitute: the family, a weight of at least bold and the exact pixel height must all
// fit, or it throws with a message naming what was wanted.
FT_Face OpenRasterFace(int32_t size) {
    const std::string& family = Library().RasterFamily;
    const std::string wanted =
        "font \"system\" (" + family + " Bold, " + std::to_string(size) + " px) not found: ";
    const std::string advice = "install the Debian package fonts-terminus-otb";
    const TFontMatch match = MatchFont(family, true, size);
    if (!match.Found || !match.FamilyMatches || match.Weight < FC_WEIGHT_BOLD) {
        throw std::runtime_error(wanted + advice);
    }
    FT_Face face = OpenFace(match);
    if (face == nullptr) {
        throw std::runtime_error(wanted + match.File + " cannot be read; " + advice);
    }
    const int strike = FindStrike(face, size);
    if (strike < 0 || FT_Select_Size(face, strike) != 0) {
        // No TFontFace owns the face yet, so it has to be released here before the throw.
        FT_Done_Face(face);
        throw std::runtime_error(wanted + match.File + " has no bitmap strike of " +
                                 std::to_string(size) + " pixels; " + advice);
    }
    return face;
}

FT_Face OpenNamedFace(const std::string& name, int32_t size) {
    // The size is in points at 96 dots per inch: 12 points give 16 pixels and 10 points give
    // 13.33, so 13. The lower limit of 1 keeps a zero or negative size from asking for no pixels.
    const int32_t pixels = std::max(1, RoundHalfEven(size * 96.0 / 72.0));
    const std::string wanted =
        "font \"" + name + "\" (" + std::to_string(size) + " pt) not found: ";
    const TFontMatch match = MatchFont(name, false, pixels);
    // FamilyMatches is not looked at, so a substituted family is accepted here, unlike for the
    // raster font.
    if (!match.Found) {
        throw std::runtime_error(wanted + "fontconfig offers no font at all; install a font");
    }
    FT_Face face = OpenFace(match);
    if (face == nullptr) {
        throw std::runtime_error(wanted + match.File + " cannot be read");
    }
    // An outline font is scaled to the exact height, where width 0 means the same as the height; a
    // bitmap-only font gets its nearest strike.
    const bool sized =
        FT_IS_SCALABLE(face)
            ? FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) == 0
            : face->num_fixed_sizes > 0 && FT_Select_Size(face, NearestStrike(face, pixels)) == 0;
    if (!sized) {
        FT_Done_Face(face);
        throw std::runtime_error(wanted + match.File + " cannot be set to " +
                                 std::to_string(pixels) + " pixels");
    }
    return face;
}

// FreeType measures in 64ths of a pixel; adding 32 before the shift rounds to the nearest pixel,
// halves upwards: 864 (13.5 pixels) gives 14 and 863 gives 13.
int32_t PixelsOf(FT_Pos value) {
    return static_cast<int32_t>((value + 32) >> 6);
}

} // namespace

TFontFace& TFontFace::Resolve(const std::string& name, int32_t size) {
    const std::lock_guard lock(Library().Mutex);
    const bool raster = IsRasterName(name);
    // The raster family is part of the key, so after SetRasterFontFamily the name "system"
    // resolves afresh instead of finding the old family's face. The prefix keeps raster sizes, in
    // pixels, apart from named sizes, in points.
    const std::string key = (raster ? "system\n" + Library().RasterFamily : "named\n" + name) +
                            "\n" + std::to_string(size);
    auto& faces = Library().Faces;
    const auto found = faces.find(key);
    if (found != faces.end()) {
        return *found->second;
    }
    // If opening throws, this object is dropped with a null face and nothing enters the cache, so
    // a later call searches again.
    std::unique_ptr<TFontFace> font(new TFontFace());
    const FT_Face face = raster ? OpenRasterFace(size) : OpenNamedFace(name, size);
    font->face_ = face;
    const FT_Size_Metrics& metrics = face->size->metrics;
    font->ascender_ = PixelsOf(metrics.ascender);
    // The descender is negative below the baseline, so subtracting adds it: 12 and -4 give a
    // height of 16.
    font->height_ = font->ascender_ - PixelsOf(metrics.descender);
    if (font->height_ <= 0) {
        font->height_ = PixelsOf(metrics.height);
    }
    return *faces.emplace(key, std::move(font)).first->second;
}

int32_t TFontFace::TextWidth(std::string_view text) {
    const std::lock_guard lock(Library().Mutex);
    const auto face = static_cast<FT_Face>(face_);
    int32_t width = 0;
    for (size_t pos = 0; pos < text.size();) {
        // NextCodePoint moves pos forward, which is why the loop has no step of its own. A glyph
        // that fails to load adds no width, just as Render skips it without moving the pen.
        if (FT_Load_Char(face, NextCodePoint(text, pos), MonochromeLoad) == 0) {
            width += PixelsOf(face->glyph->advance.x);
        }
    }
    return width;
}

// The mutex is held while plot runs, so plot must not call Resolve, TextWidth, Render or
// SetRasterFontFamily, which would lock it again on the same thread.
void TFontFace::Render(std::string_view text, const std::function<void(int32_t, int32_t)>& plot) {
    const std::lock_guard lock(Library().Mutex);
    const auto face = static_cast<FT_Face>(face_);
    int32_t penX = 0;
    for (size_t pos = 0; pos < text.size();) {
        if (FT_Load_Char(face, NextCodePoint(text, pos), MonochromeLoad) != 0) {
            continue;
        }
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int32_t left = penX + glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline, which lies ascender_ rows below the cell's
        // top: with an ascender of 12 and a bitmap_top of 10 the glyph starts at row 2.
        const int32_t top = ascender_ - glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // The cast keeps the product signed; an unsigned row times a negative pitch would
            // wrap.
            const unsigned char* bits = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                // One-bit rows are packed with the leftmost pixel in the highest bit: column 10 is
                // byte 1, mask 0x20. Grey bitmaps are cut at half intensity, and other pixel modes
                // draw nothing.
                const bool set =
                    bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                        ? (bits[column >> 3] & (0x80 >> (column & 7))) != 0
                        : bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bits[column] >= 128;
                if (set) {
                    plot(left + static_cast<int32_t>(column), top + static_cast<int32_t>(row));
                }
            }
        }
        // The pen also moves for a glyph without pixels, such as a space.
        penX += PixelsOf(glyph->advance.x);
    }
}

TFontFace::~TFontFace() {
    if (face_ != nullptr) {
        FT_Done_Face(static_cast<FT_Face>(face_));
    }
}

// Affects only later calls of Resolve; faces already handed out stay as they are.
void SetRasterFontFamily(std::string family) {
    const std::lock_guard lock(Library().Mutex);
    Library().RasterFamily = std::move(family);
}
