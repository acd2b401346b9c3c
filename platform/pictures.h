#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "platform/bitmap.h"

/// Decodes a baseline JFIF picture with libjpeg-turbo; throws std::runtime_error when it fails.
TBitmap DecodeJpeg(std::span<const uint8_t> data);

/// Decodes a PNG of any colour type, depth and interlacing with libpng into 0x00RRGGBB pixels
/// (16-bit samples scaled to 8 bits, transparency laid over black); throws std::runtime_error
/// when it fails or the picture is too large.
TBitmap DecodePng(std::span<const uint8_t> data);

/// Writes the bitmap as an 8-bit RGB PNG with libpng through a TOutputFile; throws
/// std::runtime_error naming the path.
void WritePng(const std::string& path, const TBitmap& bitmap);

/// Writes the bitmap as PNG into an open stream, which the caller closes; throws
/// std::runtime_error naming the stream by the path.
void WritePng(std::FILE* file, const std::string& path, const TBitmap& bitmap);

/// The start of the message of a PNG that cannot be written: "cannot write the PNG file "PATH": ".
std::string PngFailure(const std::string& path);
