// Fuzzes the PNG decoder on arbitrary bytes: it must not crash, leak or read outside the data;
// a file it refuses must come out as a std::runtime_error with a message of its own, and a
// picture it accepts must have a size within the pixel limit and pixels with 0 in the top byte.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/pictures.h"

namespace {

/// The pixel limit of the decoder.
constexpr int64_t MaxPixels = int64_t{1} << 25;

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "png_fuzz: %s\n", what);
        std::abort();
    }
}

void CheckPicture(const TBitmap& picture) {
    Require(picture.Width() > 0 && picture.Height() > 0, "an accepted picture is empty");
    Require(int64_t{picture.Width()} * picture.Height() <= MaxPixels,
            "an accepted picture is beyond the pixel limit");
    for (int32_t y = 0; y < picture.Height(); ++y) {
        const uint32_t* row = picture.ScanLine(y);
        for (int32_t x = 0; x < picture.Width(); ++x) {
            Require(row[x] >> 24 == 0, "a pixel has a non-zero top byte");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        CheckPicture(DecodePng(std::span<const uint8_t>(data, size)));
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        Require(message.rfind("PNG picture: ", 0) == 0, "a message without its prefix");
        Require(message.size() > std::string("PNG picture: ").size(), "an empty message");
    }
    return 0;
}
