#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "platform/bitmap.h"

/// Decodes a baseline JFIF picture with libjpeg-turbo; throws std::runtime_error when it fails.
TBitmap DecodeJpeg(std::span<const uint8_t> data);

/// Decodes an uncompressed 24- or 32-bit BMP; throws std::runtime_error when it fails.
TBitmap DecodeBmp(std::span<const uint8_t> data);

/// Writes the bitmap as an 8-bit RGB PNG with libpng; throws std::runtime_error naming the path.
void WritePng(const std::string& path, const TBitmap& bitmap);

/// Writes the bitmap as PNG into an open stream, which the caller closes; throws
/// std::runtime_error naming the stream by the path.
void WritePng(std::FILE* file, const std::string& path, const TBitmap& bitmap);
