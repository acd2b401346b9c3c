#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TBitmap;

/// A platform colour value: red in the low byte (0x00BBGGRR), unlike pixel values.
using TColor = uint32_t;

struct TPen {
    TColor Color = 0x000000;
};

struct TBrush {
    TColor Color = 0xFFFFFF;
};

struct TFont {
    std::string Name = "system";
    int32_t Size = 16; ///< in points; the raster font "system" names its strikes by pixel height
    TColor Color = 0x000000;
};

// Drawing on a bitmap's pixels: ellipses with pen and brush, unsmoothed text, pictures.
// Everything it writes has 0 in the pixel's top byte and is clipped at the bitmap's edges.
class TCanvas {
public:
    explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}

    TPen Pen;
    TBrush Brush;
    TFont Font;

    /// The ellipse inscribed in the box (x1, y1)-(x2, y2) with the right and bottom edges
    /// excluded: a 1-pixel outline in the pen colour around a fill in the brush colour.
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    /// Text in the font's colour on an opaque box of the brush colour, top-left at (x, y).
    void TextOut(int32_t x, int32_t y, std::string_view text);
    int32_t TextWidth(std::string_view text);
    int32_t TextHeight(std::string_view text);
    /// Copies a picture with its top-left pixel at (x, y).
    void Draw(int32_t x, int32_t y, const TBitmap& picture);

private:
    TBitmap& bitmap_;
};

/// The pixel value (0x00RRGGBB) of a platform colour (0x00BBGGRR).
constexpr uint32_t PixelOf(TColor color) {
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
