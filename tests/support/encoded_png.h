#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include <png.h>

/// What EncodePng writes: the header's fields, the optional palette and transparency chunk, and
/// the rows as packed samples in the file's own order (16-bit samples with the high byte first).
struct TPngContent {
    png_uint_32 Width = 1;
    png_uint_32 Height = 1;
    int BitDepth = 8;
    int ColourType = PNG_COLOR_TYPE_RGB;
    bool Interlaced = false;
    std::vector<png_color> Palette;
    /// The opacity of the first palette entries (the tRNS chunk of a palette picture).
    std::vector<png_byte> PaletteAlpha;
    /// The one colour that is transparent (the tRNS chunk of a grey or RGB picture).
    std::optional<png_color_16> TransparentColour;
    /// No rows: only the signature and the header chunks are written.
    std::vector<std::vector<png_byte>> Rows;
};

namespace encoded_png_detail {

inline void Append(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline void Flush(png_structp /*png*/) {}

// The content is the test's own, so a failure to encode it is a mistake in the test.
[[noreturn]] inline void Fail(png_structp /*png*/, png_const_charp message) {
    std::fprintf(stderr, "EncodePng: %s\n", message);
    std::abort();
}

} // namespace encoded_png_detail

/// The PNG file of the content, encoded with libpng.
inline std::vector<uint8_t> EncodePng(const TPngContent& content) {
    std::vector<uint8_t> out;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, encoded_png_detail::Fail, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, encoded_png_detail::Append, encoded_png_detail::Flush);
    png_set_IHDR(png, info, content.Width, content.Height, content.BitDepth, content.ColourType,
                 content.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!content.Palette.empty()) {
        png_set_PLTE(png, info, content.Palette.data(), static_cast<int>(content.Palette.size()));
    }
    if (!content.PaletteAlpha.empty()) {
        png_set_tRNS(png, info, content.PaletteAlpha.data(),
                     static_cast<int>(content.PaletteAlpha.size()), nullptr);
    }
    if (content.TransparentColour) {
        png_color_16 colour = *content.TransparentColour;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    if (!content.Rows.empty()) {
        std::vector<std::vector<png_byte>> rows = content.Rows;
        std::vector<png_bytep> pointers;
        for (std::vector<png_byte>& row : rows) {
            pointers.push_back(row.data());
        }
        png_write_image(png, pointers.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return out;
}
