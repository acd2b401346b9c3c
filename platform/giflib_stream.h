#pragma once

#include <memory>

#include "platform/gif_stream.h"

/// A GIF stream through giflib.
std::unique_ptr<TGifStream> OpenGiflibStream(TOutputFile& file);
