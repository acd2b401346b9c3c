/*
 * Turns a bitmap into a self-checking byte block and back. Encoding writes a 16-byte header, then
 * the pixels, and fills in the hash last. Decoding checks the header, the exact length and the
 * hash before it makes a bitmap, so a block that fails gives no partial picture.
 */
#include "platform/decoded_picture.h"

#include <algorithm>
#include <stdexcept>

#include "platform/byte_fields.h"

namespace {

constexpr char Magic[] = {'W', 'P', 'I', 'X'};
constexpr size_t HeaderBytes = 16;
/// Sides beyond this are no picture of the program's.
constexpr uint32_t MaxSide = 16384;

uint32_t PixelHash(std::span<const uint8_t> bytes) {
    uint32_t hash = 2166136261u;
    for (const uint8_t byte : bytes) {
        hash = (hash ^ byte) * 16777619u;
    }
    return hash;
}

} // namespace

std::vector<uint8_t> EncodeDecodedPicture(const TBitmap& picture) {
    std::vector<uint8_t> data(Magic, Magic + sizeof Magic);
    AppendUint32(data, static_cast<uint32_t>(picture.Width()));
    AppendUint32(data, static_cast<uint32_t>(picture.Height()));
    // Holds the place of the hash, which can only be computed once the pixels stand behind the
    // header.
    AppendUint32(data, 0);
    for (int32_t y = 0; y < picture.Height(); ++y) {
        const uint32_t* row = picture.ScanLine(y);
        for (int32_t x = 0; x < picture.Width(); ++x) {
            // The top byte of the pixel is not stored, so it comes back as 0 after decoding.
            data.push_back(static_cast<uint8_t>(row[x] >> 16));
            data.push_back(static_cast<uint8_t>(row[x] >> 8));
            data.push_back(static_cast<uint8_t>(row[x]));
        }
    }
    const uint32_t hash = PixelHash(std::span(data).subspan(HeaderBytes));
    for (int shift = 0; shift < 32; shift += 8) {
        data[12 + static_cast<size_t>(shift / 8)] = static_cast<uint8_t>(hash >> shift);
    }
    return data;
}

TBitmap DecodeDecodedPicture(std::span<const uint8_t> data) {
    const auto fail = [] {
        throw std::runtime_error("picture: not one of the pictures that this build embeds "
                                 "decoded (it decodes no picture files itself)");
    };
    // The size is tested first, so that the magic and the three header numbers can be read within
    // the data.
    if (data.size() < HeaderBytes || !std::equal(Magic, Magic + sizeof Magic, data.begin())) {
        fail();
    }
    const uint32_t width = ReadUint32(data, 4);
    const uint32_t height = ReadUint32(data, 8);
    // The sides are bounded before they are multiplied: 3 * 16384 * 16384 is 805306368, which fits
    // even a 32-bit size_t. A picture of 2 by 3 pixels must be exactly 16 + 18 = 34 bytes.
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide ||
        data.size() != HeaderBytes + size_t{3} * width * height ||
        ReadUint32(data, 12) != PixelHash(data.subspan(HeaderBytes))) {
        fail();
    }
    TBitmap picture;
    picture.SetSize(static_cast<int32_t>(width), static_cast<int32_t>(height));
    size_t at = HeaderBytes;
    for (int32_t y = 0; y < picture.Height(); ++y) {
        uint32_t* row = picture.ScanLine(y);
        for (int32_t x = 0; x < picture.Width(); ++x, at += 3) {
            row[x] = (uint32_t{data[at]} << 16) | (uint32_t{data[at + 1]} << 8) | data[at + 2];
        }
    }
    return picture;
}
