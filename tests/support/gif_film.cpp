/*
 * Reads a GIF back with giflib and rebuilds what a viewer would show after each image. ReadFilm
 * takes the size, the global colours and the loop count first, then lays each image over one
 * running picture and stores a copy of it. Anything it cannot read or does not expect ends in a
 * runtime_error that starts with the path.
 */
#include "support/gif_film.h"

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Closes the file on every way out of ReadFilm, the throws included.
struct TGifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// The loop count sits in the block after the NETSCAPE2.0 one, low byte first: bytes 44 and 1 give
// 44 + 256 = 300. Without such a pair the result is -1, which differs from a stored 0.
int LoopCountOf(const SavedImage& image) {
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        const ExtensionBlock& next = image.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 &&
            next.Function == CONTINUE_EXT_FUNC_CODE && next.ByteCount == 3 && next.Bytes[0] == 1) {
            return next.Bytes[1] | next.Bytes[2] << 8;
        }
    }
    return -1;
}

} // namespace

TReadFilm ReadFilm(const std::string& path) {
    int error = 0;
    const std::unique_ptr<GifFileType, TGifCloser> gif(DGifOpenFileName(path.c_str(), &error));
    if (gif == nullptr) {
        throw std::runtime_error(path + ": " + GifErrorString(error));
    }
    if (DGifSlurp(gif.get()) != GIF_OK) {
        throw std::runtime_error(path + ": " + GifErrorString(gif->Error));
    }
    // The colours and the first saved image are read below without further checks, so both must
    // exist.
    if (gif->SColorMap == nullptr || gif->ImageCount == 0) {
        throw std::runtime_error(path + ": no colour table or no image");
    }
    TReadFilm film;
    film.Width = gif->SWidth;
    film.Height = gif->SHeight;
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
        const GifColorType& colour = gif->SColorMap->Colors[i];
        film.Colours.push_back(
            static_cast<uint32_t>(colour.Red << 16 | colour.Green << 8 | colour.Blue));
    }
    film.LoopCount = LoopCountOf(gif->SavedImages[0]);
    std::vector<uint32_t> picture(static_cast<size_t>(film.Width) * film.Height);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& saved = gif->SavedImages[i];
        TFilmImage image;
        image.Left = saved.ImageDesc.Left;
        image.Top = saved.ImageDesc.Top;
        image.Width = saved.ImageDesc.Width;
        image.Height = saved.ImageDesc.Height;
        // Accepts only images that use the global colours, are not interlaced, lie inside the film
        // and have a graphics control block. The bounds check also keeps the writes into the
        // picture below in range.
        if (saved.ImageDesc.ColorMap != nullptr || saved.ImageDesc.Interlace ||
            image.Left + image.Width > film.Width || image.Top + image.Height > film.Height ||
            DGifSavedExtensionToGCB(gif.get(), i, &image.Control) != GIF_OK) {
            throw std::runtime_error(path + ": image " + std::to_string(i) + " is unexpected");
        }
        image.Indices.assign(saved.RasterBits,
                             saved.RasterBits + static_cast<size_t>(image.Width) * image.Height);
        for (int32_t y = 0; y < image.Height; ++y) {
            for (int32_t x = 0; x < image.Width; ++x) {
                const uint8_t index = image.Indices[static_cast<size_t>(y) * image.Width + x];
                // A transparent pixel leaves what earlier images put there, which is why the
                // picture is kept from one image to the next. An index beyond the colour table
                // makes at() throw.
                if (index != image.Control.TransparentColor) {
                    picture[static_cast<size_t>(image.Top + y) * film.Width + image.Left + x] =
                        film.Colours.at(index);
                }
            }
        }
        film.Images.push_back(std::move(image));
        film.Shown.push_back(picture);
    }
    return film;
}
