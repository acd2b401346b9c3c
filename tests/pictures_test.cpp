/*
 * Runs the picture code against real resources, flat JPEGs and small PNGs encoded on the spot, and
 * checks size and pixels of the result. Expected pixels are written as 0x00RRGGBB, with rows
 * counted from the top. The PNG cases are built by small functions that wrap one another around a
 * TPngContent, which EncodePng turns into file bytes. Broken inputs are made by cutting or
 * altering a valid file, and each must end in a runtime_error whose text starts with the decoder's
 * own prefix. Writing is checked by reading the file back with libpng itself, so a mistake shared
 * by writer and decoder cannot hide.
 */
#include "platform/pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "platform/resources.h"
#include "support/encoded_png.h"
#include "support/flat_jpeg.h"
#include "support/temp_dir.h"

namespace {

// Copies the bytes into a vector so that a resource can stand in the same input lists as generated
// data.
std::vector<uint8_t> Resource(const char* type, const char* name) {
    const auto data = FindResource(type, name);
    return {data.begin(), data.end()};
}

// The largest difference in any one of the three colour channels; the top byte is left out. For
// 0x00C62A0B against 0x00C8280A the channels differ by 1, 2 and 2, so the result is 2.
int Distance(uint32_t pixel, uint32_t expected) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        worst = std::max(worst, std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                                         static_cast<int>((expected >> shift) & 0xFF)));
    }
    return worst;
}

// ---- JPEG ----

TEST(DecodeJpeg, BackgroundResourceIs640By479) {
    const TBitmap picture = DecodeJpeg(FindResource("JPEG", "t17"));
    EXPECT_EQ(picture.Width(), 640);
    EXPECT_EQ(picture.Height(), 479);
    for (int32_t y = 0; y < picture.Height(); ++y) {
        for (int32_t x = 0; x < picture.Width(); ++x) {
            // The top byte of a decoded pixel must be zero, since callers may compare whole 32-bit
            // values.
            ASSERT_EQ(picture.ScanLine(y)[x] >> 24, 0u) << x << ", " << y;
        }
    }
}

TEST(DecodeJpeg, ColourAndGreyPicturesGiveRgbPixels) {
    struct TCase {
        std::vector<uint8_t> Colour;
        uint32_t Pixel;
    };
    // Three samples make a colour picture and one sample a grey one, whose value must appear in
    // all three channels. 200, 40, 10 is C8, 28, 0A in hex, so the first and second cases together
    // would show red and blue swapped.
    const std::vector<TCase> cases = {
        {{200, 40, 10}, 0x00C8280A}, {{10, 40, 200}, 0x000A28C8}, {{128}, 0x00808080}};
    for (const TCase& test : cases) {
        // Neither 19 nor 7 is a multiple of the 8-pixel JPEG block, so the decoder must also cut
        // off the padding at the right and bottom edges.
        const std::vector<uint8_t> jpeg = EncodeFlatJpeg(19, 7, test.Colour);
        const TBitmap picture = DecodeJpeg(jpeg);
        ASSERT_EQ(picture.Width(), 19);
        ASSERT_EQ(picture.Height(), 7);
        for (int32_t y = 0; y < 7; ++y) {
            for (int32_t x = 0; x < 19; ++x) {
                const uint32_t pixel = picture.ScanLine(y)[x];
                ASSERT_EQ(pixel >> 24, 0u);
                // JPEG is lossy, so even a flat colour may come back a few levels off; 3 per
                // channel is allowed.
                ASSERT_LE(Distance(pixel, test.Pixel), 3) << std::hex << pixel;
            }
        }
    }
}

TEST(DecodeJpeg, BrokenDataThrowsWithTheLibraryMessage) {
    std::vector<uint8_t> valid = EncodeFlatJpeg(64, 64, {90, 120, 30});
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::minstd_rand generator(7);
    std::vector<uint8_t> noise(4000);
    for (uint8_t& byte : noise) {
        byte = static_cast<uint8_t>(generator() >> 8);
    }
    std::vector<uint8_t> badMarker = valid;
    badMarker[2] = 0x00; // the byte after SOI must start a marker
    // The inputs break at different stages: no data at all, data that stops early, data that never
    // was a JPEG, and a good start followed by a wrong marker.
    const std::vector<std::vector<uint8_t>> inputs = {
        {},
        {valid.begin(), valid.begin() + static_cast<ptrdiff_t>(valid.size() / 2)},
        {valid.begin(), valid.begin() + 20},
        noise,
        badMarker,
        Resource("BITMAP", "11"),
    };
    for (const std::vector<uint8_t>& input : inputs) {
        try {
            DecodeJpeg(input);
            // This records the failure without leaving the test, so the remaining inputs are still
            // tried.
            ADD_FAILURE() << "no error for " << input.size() << " bytes";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            // With start position 0, rfind can match only at the very beginning, which makes this
            // a prefix test. The size check below then demands that some text follows the prefix.
            EXPECT_EQ(message.rfind("background picture: ", 0), 0u) << message;
            EXPECT_GT(message.size(), std::string("background picture: ").size());
        }
    }
    // A cut in a real picture must be reported too, not answered with a half-filled bitmap.
    const auto background = FindResource("JPEG", "t17");
    EXPECT_THROW(DecodeJpeg(background.first(background.size() / 2)), std::runtime_error);
}

// ---- PNG decoding ----

// A colour for each pixel (x, y), counted from the top, that differs from its neighbours'.
uint32_t Colour(int32_t x, int32_t y) {
    // Red steps with x, green with y, and blue with x again: Colour(2, 1) is 0x300000 + 0x400 + 14
    // = 0x0030040E. The top byte stays zero only up to x = 14, because x = 15 carries into bit 24;
    // keep test pictures narrower than that.
    return 0x00100000u * (x + 1) + 0x0100u * (y + 3) + 7u * x;
}

// A picture of the given rows of packed samples.
TPngContent Picture(int colourType, int bitDepth, png_uint_32 width,
                    std::vector<std::vector<png_byte>> rows) {
    TPngContent content;
    content.ColourType = colourType;
    content.BitDepth = bitDepth;
    content.Width = width;
    // The height follows from the rows, so the two cannot disagree; the width must be given
    // because packed samples do not reveal it.
    content.Height = static_cast<png_uint_32>(rows.size());
    content.Rows = std::move(rows);
    return content;
}

// Takes the content by value and hands it back changed, so that calls can be nested around
// Picture.
TPngContent Interlaced(TPngContent content) {
    content.Interlaced = true;
    return content;
}

// The alpha list may be shorter than the palette; PNG treats the entries beyond its end as opaque.
TPngContent WithPalette(TPngContent content, std::vector<png_color> palette,
                        std::vector<png_byte> alpha) {
    content.Palette = std::move(palette);
    content.PaletteAlpha = std::move(alpha);
    return content;
}

TPngContent WithTransparentColour(TPngContent content, png_uint_16 red, png_uint_16 green,
                                  png_uint_16 blue) {
    // Only the red, green and blue members are filled in, and the grey one stays zero, so this
    // suits RGB pictures and not grey ones.
    png_color_16 colour{};
    colour.red = red;
    colour.green = green;
    colour.blue = blue;
    content.TransparentColour = colour;
    return content;
}

// A picture of Colour(x, y) as 8-bit RGB samples.
TPngContent ColourPattern(png_uint_32 width, png_uint_32 height) {
    std::vector<std::vector<png_byte>> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        for (png_uint_32 x = 0; x < width; ++x) {
            const uint32_t colour = Colour(static_cast<int32_t>(x), static_cast<int32_t>(y));
            // Each row starts empty and grows by three bytes per pixel, in the order red, green,
            // blue that PNG stores.
            rows[y].insert(rows[y].end(),
                           {static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                            static_cast<png_byte>(colour)});
        }
    }
    return Picture(PNG_COLOR_TYPE_RGB, 8, width, std::move(rows));
}

// One picture and the pixels it must decode to; the name appears in the failure message.
struct TDecodeCase {
    const char* Name;
    TPngContent Content;
    std::vector<uint32_t> Pixels; // row after row from the top
};

std::vector<TDecodeCase> DecodeCases() {
    constexpr int Rgb = PNG_COLOR_TYPE_RGB;
    constexpr int Grey = PNG_COLOR_TYPE_GRAY;
    constexpr int Palette = PNG_COLOR_TYPE_PALETTE;
    // Entry 1 is 0xC86432. In the case with opacities {0, 128}, entry 0 turns black, entry 1 is
    // about halved to 0x643219, and entry 2 has no opacity given and keeps its colour.
    const std::vector<png_color> palette = {{10, 20, 30}, {200, 100, 50}, {1, 2, 3}};
    // Samples below 8 bits are packed from the high bit down and stretched to the full range:
    // 0b00011011 holds 0, 1, 2, 3, which become 0x00, 0x55, 0xAA, 0xFF. Palette indices are not
    // stretched: 0x10, 0x20 are the indices 1, 0, 2 and an unused half byte. Samples of 16 bits
    // are rounded, not cut: 0x12FF / 257 is 18.9, hence 0x13, while 0x7F80 gives 0x7F.
    // Transparency is laid over black, so 200 at opacity 128 is 200 * 128 / 255, about 100 or
    // 0x64.
    std::vector<TDecodeCase> cases = {
        {"RGB",
         Picture(Rgb, 8, 3,
                 {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 0, 0, 255, 255, 255, 18, 52, 86}}),
         {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFFFF, 0x123456}},
        {"grey", Picture(Grey, 8, 3, {{0, 128, 255}}), {0x000000, 0x808080, 0xFFFFFF}},
        {"grey with 2-bit samples",
         Picture(Grey, 2, 4, {{0b00011011}}),
         {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF}},
        {"palette with 4-bit indices",
         WithPalette(Picture(Palette, 4, 3, {{0x10, 0x20}}), palette, {}),
         {0xC86432, 0x0A141E, 0x010203}},
        {"palette with opacities",
         WithPalette(Picture(Palette, 8, 3, {{0, 1, 2}}), palette, {0, 128}),
         {0x000000, 0x643219, 0x010203}},
        {"RGB with 16-bit samples, rounded to 8 bits",
         Picture(Rgb, 16, 2,
                 {{0x12, 0xFF, 0x00, 0xFF, 0x80, 0x80, 0xFF, 0xFF, 0x00, 0x00, 0x7F, 0x80}}),
         {0x130180, 0xFF007F}},
        {"grey and alpha with 16-bit samples",
         Picture(PNG_COLOR_TYPE_GRAY_ALPHA, 16, 2,
                 {{0xFF, 0xFF, 0xFF, 0xFF, 0xC8, 0xC8, 0x80, 0x80}}),
         {0xFFFFFF, 0x646464}},
        {"RGB and alpha, laid over black",
         Picture(PNG_COLOR_TYPE_RGB_ALPHA, 8, 3,
                 {{200, 100, 50, 255, 200, 100, 50, 0, 200, 100, 50, 128}}),
         {0xC86432, 0x000000, 0x643219}},
        {"RGB with a transparent colour",
         WithTransparentColour(Picture(Rgb, 8, 2, {{10, 20, 30, 10, 20, 31}}), 10, 20, 30),
         {0x000000, 0x0A141F}},
        {"grey with 1-bit samples, interlaced",
         Interlaced(Picture(Grey, 1, 9, {{0b10110010, 0b10000000}, {0b01001101, 0b00000000}})),
         {0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0xFFFFFF,
          0xFFFFFF, 0, 0xFFFFFF, 0}},
    };
    // Nine by seven pixels hold a pixel of each of the seven interlacing passes.
    TDecodeCase interlaced{"RGB, interlaced", Interlaced(ColourPattern(9, 7)), {}};
    // The expected pixels are in plain row order, because interlacing changes only how the file
    // stores them.
    for (int32_t y = 0; y < 7; ++y) {
        for (int32_t x = 0; x < 9; ++x) {
            interlaced.Pixels.push_back(Colour(x, y));
        }
    }
    cases.push_back(std::move(interlaced));
    return cases;
}

TEST(DecodePng, EveryColourTypeGivesRgbPixels) {
    for (const TDecodeCase& test : DecodeCases()) {
        // Adds the case name to every failure below, including the ASSERTs that end the test.
        SCOPED_TRACE(test.Name);
        const TBitmap picture = DecodePng(EncodePng(test.Content));
        ASSERT_EQ(picture.Width(), static_cast<int32_t>(test.Content.Width));
        ASSERT_EQ(picture.Height(), static_cast<int32_t>(test.Content.Height));
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < picture.Height(); ++y) {
            // Rows are gathered one by one through ScanLine, so the test does not depend on how
            // the bitmap lays them out in memory.
            pixels.insert(pixels.end(), picture.ScanLine(y), picture.ScanLine(y) + picture.Width());
        }
        EXPECT_EQ(pixels, test.Pixels);
    }
}

TEST(DecodePng, SpriteResourcesAre36By36) {
    for (int32_t id = 11; id <= 17; ++id) {
        const TBitmap sprite = DecodePng(FindBitmapResource(id));
        EXPECT_EQ(sprite.Width(), 36) << id;
        EXPECT_EQ(sprite.Height(), 36) << id;
    }
}

// The offset of the data of the first chunk of the given type in a PNG file.
size_t ChunkData(const std::vector<uint8_t>& png, const char* type) {
    // The chunks start after the 8-byte PNG signature.
    size_t at = 8;
    // The type must occur in the file, as nothing else ends this loop.
    while (std::memcmp(png.data() + at + 4, type, 4) != 0) {
        // A chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte checksum, so
        // 12 bytes come on top of the data. From the header chunk at 8 with its 13 data bytes, the
        // next chunk is at 8 + 12 + 13 = 33.
        at += 12 + (size_t{png[at]} << 24 | size_t{png[at + 1]} << 16 | size_t{png[at + 2]} << 8 |
                    png[at + 3]);
    }
    return at + 8;
}

// The file with the given bits of one byte of a chunk's data flipped; with a fresh checksum the
// chunk is well-formed and only its content is wrong.
std::vector<uint8_t> WithChunkByte(std::vector<uint8_t> png, const char* type, size_t offset,
                                   uint8_t flip, bool freshChecksum) {
    // The file is taken by value, so the caller's valid copy stays intact for the other cases.
    const size_t data = ChunkData(png, type);
    png[data + offset] ^= flip;
    if (freshChecksum) {
        const size_t length = size_t{png[data - 8]} << 24 | size_t{png[data - 7]} << 16 |
                              size_t{png[data - 6]} << 8 | png[data - 5];
        // The PNG checksum covers the type and the data but not the length, so it starts 4 bytes
        // before the data and runs over length + 4 bytes. It must be computed after the flip.
        const uLong crc = crc32(0, png.data() + data - 4, static_cast<uInt>(length + 4));
        for (int k = 0; k < 4; ++k) {
            // The checksum is stored high byte first, directly behind the data.
            png[data + length + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
        }
    }
    return png;
}

TEST(DecodePng, BrokenDataIsRefusedWithAClearMessage) {
    const std::vector<uint8_t> valid = EncodePng(ColourPattern(9, 7));
    auto first = [&](size_t count) {
        return std::vector<uint8_t>(valid.begin(), valid.begin() + static_cast<ptrdiff_t>(count));
    };
    // The data offset of the first pixel data chunk; 8 less is the start of the chunk, with its
    // length and type.
    const size_t idat = ChunkData(valid, "IDAT");
    // The header of a picture one column beyond the pixel limit, then the valid file's pixel
    // data: the decoder must stop before that data.
    TPngContent largeHeader;
    largeHeader.Width = 8193;
    largeHeader.Height = 4096;
    std::vector<uint8_t> tooLarge = EncodePng(largeHeader);
    tooLarge.insert(tooLarge.end(), valid.begin() + static_cast<ptrdiff_t>(idat - 8), valid.end());
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Input;
        std::string Message;
    };
    // The header's byte 3 is the low byte of the width, and byte 9 is the colour type: flipping
    // 0x07 turns RGB, 2, into 5. With the old checksum the damage is caught as a CRC error; with a
    // fresh one it gets through to the check of the content. The last 12 bytes of a PNG are its
    // empty end chunk, so dropping them leaves all pixel data in place and the file must still be
    // refused.
    const std::vector<TCase> cases = {
        {"empty", {}, "not a PNG file"},
        {"a JPEG", Resource("JPEG", "t17"), "not a PNG file"},
        {"a signature cut short", first(7), "not a PNG file"},
        {"only the signature", first(8), "truncated"},
        {"cut inside the pixel data", first(idat + 10), "truncated"},
        {"without the end chunk", first(valid.size() - 12), "truncated"},
        {"too large", tooLarge, "too large (8193 x 4096)"},
        {"a damaged header", WithChunkByte(valid, "IHDR", 3, 0x01, false), "IHDR: CRC error"},
        {"damaged pixel data", WithChunkByte(valid, "IDAT", 5, 0x01, false), "IDAT"},
        {"colour type 5, which does not exist", WithChunkByte(valid, "IHDR", 9, 0x07, true),
         "IHDR"},
        {"pixel data that does not inflate", WithChunkByte(valid, "IDAT", 0, 0xFF, true), "IDAT"},
    };
    for (const TCase& test : cases) {
        try {
            DecodePng(test.Input);
            ADD_FAILURE() << "no error for " << test.Name;
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("PNG picture: ", 0), 0u) << test.Name << ": " << message;
            // Only a part of the text is compared, so the rest of the wording is free to differ.
            EXPECT_NE(message.find(test.Message), std::string::npos)
                << test.Name << ": " << message;
        }
    }
}

// ---- PNG writing ----

TEST(WritePng, RoundTripGivesTheSamePixels) {
    const TTempDir dir;
    const std::string path = (dir.Path() / "frame.png").string();
    TBitmap bitmap;
    bitmap.SetSize(7, 5);
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 7; ++x) {
            bitmap.ScanLine(y)[x] = Colour(x, y);
        }
    }
    bitmap.ScanLine(4)[6] = 0xFFABCDEF; // the top byte is not part of the colour
    WritePng(path, bitmap);

    png_image image{};
    // libpng requires the version to be set, and the rest zeroed, before the first call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
    EXPECT_EQ(image.width, 7u);
    EXPECT_EQ(image.height, 5u);
    // The file itself must have no alpha channel; this has to be read before the format is
    // overwritten below.
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    // Between the two read calls, the format chooses the layout of the output. PNG_IMAGE_SIZE
    // depends on it, so it is set before the buffer is sized.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which is why pixel (x, y) is found at (y * 7 +
    // x) * 3.
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << image.message;
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 7; ++x) {
            const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * 7 + x) * 3;
            const uint32_t pixel = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            // The mask drops the top byte set at (6, 4), so that pixel must come back as 0xABCDEF.
            EXPECT_EQ(pixel, bitmap.ScanLine(y)[x] & 0x00FFFFFF) << x << ", " << y;
        }
    }
}

TEST(WritePng, UnwritablePathIsNamed) {
    const TTempDir dir;
    // The directory "missing" is not created, so the file cannot be opened for writing.
    const std::string path = (dir.Path() / "missing" / "frame.png").string();
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    try {
        WritePng(path, bitmap);
        FAIL() << "writing into a missing directory must fail";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    // A failed write must leave no file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
