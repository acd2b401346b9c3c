#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Fixed-size numbers in byte arrays, least significant byte first.

inline void AppendUint32(std::vector<uint8_t>& data, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        data.push_back(static_cast<uint8_t>(value >> shift));
    }
}

/// The number at At, which with its four bytes lies inside Data.
inline uint32_t ReadUint32(std::span<const uint8_t> data, size_t at) {
    return uint32_t{data[at]} | (uint32_t{data[at + 1]} << 8) | (uint32_t{data[at + 2]} << 16) |
           (uint32_t{data[at + 3]} << 24);
}
