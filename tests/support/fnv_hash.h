#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/bitmap.h"

// FNV-1a 64, the hash the tests fix states and pictures with.

constexpr uint64_t FnvOffset = 14695981039346656037ull;
constexpr uint64_t FnvPrime = 1099511628211ull;

/// The hash of the bytes, going on from Hash.
inline uint64_t HashBytes(uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<uint8_t>(c);
        hash *= FnvPrime;
    }
    return hash;
}

/// The hash of a picture's pixels, row after row, each pixel's bytes from the lowest.
inline uint64_t HashFrame(const TBitmap& frame) {
    uint64_t hash = FnvOffset;
    const uint32_t* pixels = frame.Bits();
    const size_t count = static_cast<size_t>(frame.Width()) * static_cast<size_t>(frame.Height());
    for (size_t i = 0; i < count; ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (pixels[i] >> shift) & 0xFF;
            hash *= FnvPrime;
        }
    }
    return hash;
}
