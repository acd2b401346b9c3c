#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TOutputFile;

/// One image of a film as its graphics control block and image descriptor give it: the
/// rectangle, the delay in hundredths of a second and the transparent index (-1 for none). An
/// image is never disposed of: the next one is laid on top of it.
struct TGifImage {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Delay = 0;
    int32_t Transparent = -1;
};

// The blocks of a GIF89a file in their order, written to a TOutputFile: the screen, then each
// image with its rows of colour indices from the top, then the trailer. A failed write fails
// the file (TOutputFile::Fail: it is discarded and the error names it); after a failure or
// Close nothing more is written.
class TGifStream {
public:
    virtual ~TGifStream() = default;

    /// The header, the logical screen of width x height with its global colour table (0xRRGGBB;
    /// 2, 4, ... or 256 of them) and the application extension that loops the film for ever.
    virtual void PutScreen(int32_t width, int32_t height, const std::vector<uint32_t>& table) = 0;
    /// Starts an image; its Height rows of Width indices into the table follow.
    virtual void PutImage(const TGifImage& image) = 0;
    virtual void PutLine(const uint8_t* indices, int32_t width) = 0;
    /// Ends the image data and writes the trailer.
    virtual void Close() = 0;
};

/// Opens a stream on a file.
using TGifStreamOpener = std::unique_ptr<TGifStream> (*)(TOutputFile& file);

/// This build's stream: giflib's where the build has giflib, else OpenGifEncoder's, which
/// writes the same bytes.
std::unique_ptr<TGifStream> OpenGifStream(TOutputFile& file);
