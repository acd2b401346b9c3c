#pragma once

#include <string>

#include "raster.h"

/// Writes a baseline JFIF file (RGB, the library's defaults at the given quality); throws
/// std::runtime_error naming the path when it cannot be written.
void WriteJpeg(const std::string& path, const Image& image, int quality);

/// Writes an 8-bit RGB PNG with libpng; throws std::runtime_error naming the path when it cannot
/// be written.
void WritePng(const std::string& path, const Image& image);

/// Writes an 8-bit RGBA PNG with libpng; throws std::runtime_error naming the path when it cannot
/// be written.
void WritePng(const std::string& path, const RgbaImage& image);
