#pragma once

#include <memory>

#include "platform/gif_stream.h"

/// A GIF stream in plain C++ for builds without giflib: it writes the bytes giflib writes for
/// the same calls.
std::unique_ptr<TGifStream> OpenGifEncoder(TOutputFile& file);
