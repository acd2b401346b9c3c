// The browser edition's pictures: the program's own pictures come decoded by a native step of
// the build (platform/decoded_picture.h), and a PNG is written with stored, uncompressed deflate
// blocks, as the build has neither libjpeg nor libpng nor zlib.

#include "platform/pictures.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/decoded_picture.h"

namespace {

// The CRC-32 remainder of each byte value, low bit first, so that Crc can take a byte per step
// instead of a bit.
std::array<uint32_t, 256> CrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

// Covers the bytes from the given index to the end, so it must run before anything else is
// appended. The register starts as all ones and is inverted at the end, as PNG demands.
uint32_t Crc(const std::vector<uint8_t>& bytes, size_t from) {
    static const std::array<uint32_t, 256> table = CrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Type must point to at least four characters. The checksum covers type and data but not the
// length, so its start is noted after the length is written.
void AppendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    AppendBigEndian(out, Crc(out, typeAt));
}

/// The rows, each after its filter byte 0, as a zlib stream of stored deflate blocks.
std::vector<uint8_t> StoredRows(const TBitmap& bitmap) {
    std::vector<uint8_t> raw;
    // A filter byte and three colour bytes per pixel: a 2 by 2 picture takes 2 * (1 + 6) = 14
    // bytes.
    raw.reserve(static_cast<size_t>(bitmap.Height()) * (1 + 3 * size_t(bitmap.Width())));
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        raw.push_back(0);
        const uint32_t* row = bitmap.ScanLine(y);
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            // Red, green, blue from bits 16, 8 and 0; the top byte of the pixel is dropped, as the
            // header declares no alpha.
            raw.push_back(static_cast<uint8_t>(row[x] >> 16));
            raw.push_back(static_cast<uint8_t>(row[x] >> 8));
            raw.push_back(static_cast<uint8_t>(row[x]));
        }
    }
    // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465.
    constexpr size_t BlockBytes = 65535;
    std::vector<uint8_t> stream = {0x78, 0x01};
    uint32_t a = 1;
    uint32_t b = 0;
    for (size_t at = 0; at < raw.size();) {
        const size_t length = std::min(BlockBytes, raw.size() - at);
        // Deflate wants the length followed by its complement, both low byte first: 14 is 0E 00,
        // then F1 FF.
        const auto inverse = static_cast<uint16_t>(~length);
        stream.push_back(at + length == raw.size() ? 1 : 0); // the last block, stored
        stream.insert(stream.end(),
                      {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                       static_cast<uint8_t>(inverse), static_cast<uint8_t>(inverse >> 8)});
        stream.insert(stream.end(), raw.begin() + static_cast<ptrdiff_t>(at),
                      raw.begin() + static_cast<ptrdiff_t>(at + length));
        at += length;
    }
    // Adler-32 of the uncompressed rows, without the block headers. Reducing at each byte keeps
    // the sums within 32 bits; the bytes 0 and 5 give a = 6 and b = 7, stored as 00 07 00 06.
    for (const uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    AppendBigEndian(stream, (b << 16) | a);
    return stream;
}

std::vector<uint8_t> PngBytes(const TBitmap& bitmap) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    AppendBigEndian(header, static_cast<uint32_t>(bitmap.Width()));
    AppendBigEndian(header, static_cast<uint32_t>(bitmap.Height()));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlacing
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", StoredRows(bitmap));
    AppendChunk(png, "IEND", {});
    return png;
}

} // namespace

// Data must be in the build's decoded form; real JPEG bytes are not understood here.
TBitmap DecodeJpeg(std::span<const uint8_t> data) {
    return DecodeDecodedPicture(data);
}

TBitmap DecodePng(std::span<const uint8_t> data) {
    return DecodeDecodedPicture(data);
}

void WritePng(std::FILE* file, const std::string& path, const TBitmap& bitmap) {
    // PNG allows no zero dimension, and without rows the deflate stream would have no last block.
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) {
        throw std::runtime_error(PngFailure(path) + "the picture is empty");
    }
    const std::vector<uint8_t> png = PngBytes(bitmap);
    // The stream is neither flushed nor closed here, so an error still held back by its buffer
    // shows only when the caller does that.
    if (std::fwrite(png.data(), 1, png.size(), file) != png.size()) {
        throw std::runtime_error(PngFailure(path) + std::strerror(errno));
    }
}
