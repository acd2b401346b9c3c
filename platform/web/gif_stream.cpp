// The browser edition has no giflib: its films are written by the plain encoder.

#include "platform/gif_stream.h"

#include "platform/gif_encoder.h"

std::unique_ptr<TGifStream> OpenGifStream(TOutputFile& file) {
    return OpenGifEncoder(file);
}
