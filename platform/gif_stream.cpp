/*
 * Binds OpenGifStream to the giflib implementation, handing the file straight on.
 */
#include "platform/gif_stream.h"

#include "platform/giflib_stream.h"

std::unique_ptr<TGifStream> OpenGifStream(TOutputFile& file) {
    return OpenGiflibStream(file);
}
