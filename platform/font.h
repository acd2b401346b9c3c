#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Monochrome text through fontconfig and FreeType. The name "system" is the raster font,
// Terminus Bold, whose bitmap strikes are named by their pixel height; any other name is
// whatever fontconfig offers for it. Faces live in one cache for the whole process, and every
// operation is safe to call from several threads at once.
class TFontFace {
public:
    /// The face for a font name and size; throws std::runtime_error when it cannot be found.
    static TFontFace& Resolve(const std::string& name, int32_t size);

    int32_t TextWidth(std::string_view text);
    int32_t TextHeight() const { return height_; }
    /// Calls plot(x, y) for every set pixel of the text drawn with its cell's top-left at (0, 0).
    void Render(std::string_view text, const std::function<void(int32_t, int32_t)>& plot);

    ~TFontFace();
    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;

private:
    TFontFace() = default;
    void* face_ = nullptr; ///< an FT_Face, or the glyph table of a build without FreeType
    int32_t height_ = 0;
    int32_t ascender_ = 0;
};

/// The family that "system" resolves to ("Terminus"); tests point it at a missing family.
void SetRasterFontFamily(std::string family);
