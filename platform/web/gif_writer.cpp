// The browser edition writes no GIF films: it has no giflib. A film is refused with a clear
// message before anything is written.

#include "platform/gif_writer.h"

#include <stdexcept>

struct TGifWriter::TEncoder {};

TGifWriter::TGifWriter(const std::string& path, int32_t /*width*/, int32_t /*height*/,
                       int32_t /*delay*/, const TGifPalette& /*palette*/) {
    throw std::runtime_error("cannot write the GIF film \"" + path +
                             "\": this build writes no films; the native program does");
}

TGifWriter::~TGifWriter() = default;

void TGifWriter::AddFrame(const TBitmap& /*frame*/) {}

void TGifWriter::Finish() {}
