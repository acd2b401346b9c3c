#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/bitmap.h"

// A picture as plain pixels, the form in which a build without picture decoders (the browser
// edition) embeds the pictures that a native step of its build decoded: "WPIX", then as 32-bit
// little-endian numbers the width, the height and the FNV-1a hash of the pixel bytes, then the
// red, green and blue byte of each pixel, row after row from the top.

/// The picture's pixels in that form.
std::vector<uint8_t> EncodeDecodedPicture(const TBitmap& picture);

/// The picture back from that form; throws std::runtime_error when Data is not in it or its
/// pixels do not match their hash.
TBitmap DecodeDecodedPicture(std::span<const uint8_t> data);
