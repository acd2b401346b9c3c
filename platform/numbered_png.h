#pragma once

#include <cstdint>
#include <string>

#include "platform/bitmap.h"

/// The path of frame number in the directory: "DIR/000000.png", "DIR/000001.png", ... (more
/// digits from 1 000 000 on).
std::string NumberedPngPath(const std::string& directory, uint32_t number);

/// Writes the frame as PNG under its numbered path in an existing directory, which appears only
/// when it is complete (see TOutputFile); returns the path. Throws std::runtime_error naming it.
std::string WriteNumberedPng(const std::string& directory, uint32_t number, const TBitmap& frame);
