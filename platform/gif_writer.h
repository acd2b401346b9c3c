#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/gif_palette.h"
#include "platform/gif_stream.h"

// Writes an animated GIF that loops for ever, frame by frame, with one palette for the whole
// film. The first frame is stored whole; each later one only as the rectangle round the pixels
// whose colour changed, with the pixels that stayed transparent, left on top of the frame
// before ("do not dispose"). The file appears under its path only when Finish succeeds (see
// TOutputFile); every failure throws std::runtime_error naming the path and abandons the film,
// after which the writer only throws.
class TGifWriter {
public:
    /// Starts a film of frames of width x height (1 to 65535 each) shown delay hundredths of
    /// a second each (0 to 65535), in the colours of the palette (MakeFilmPalette for the
    /// colony's films), through the stream Open opens on the file.
    TGifWriter(const std::string& path, int32_t width, int32_t height, int32_t delay,
               const TGifPalette& palette, TGifStreamOpener open = OpenGifStream);
    ~TGifWriter(); ///< abandons the film unless Finish has run
    TGifWriter(const TGifWriter&) = delete;
    TGifWriter& operator=(const TGifWriter&) = delete;

    /// Appends the frame, which must be of the film's size; each pixel becomes the palette's
    /// nearest colour.
    void AddFrame(const TBitmap& frame);
    /// Completes the file, which needs at least one frame, and puts it under its path.
    void Finish();

    int32_t FrameCount() const { return frameCount_; }

private:
    struct TFilm;

    std::unique_ptr<TFilm> film_;
    int32_t frameCount_ = 0;
};
