#include "platform/pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <png.h>

#include "platform/resources.h"
#include "support/flat_jpeg.h"
#include "support/temp_dir.h"

namespace {

std::vector<uint8_t> Resource(const char* type, const char* name) {
    const auto data = FindResource(type, name);
    return {data.begin(), data.end()};
}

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
            ASSERT_EQ(picture.ScanLine(y)[x] >> 24, 0u) << x << ", " << y;
        }
    }
}

TEST(DecodeJpeg, ColourAndGreyPicturesGiveRgbPixels) {
    struct TCase {
        std::vector<uint8_t> Colour;
        uint32_t Pixel;
    };
    const std::vector<TCase> cases = {
        {{200, 40, 10}, 0x00C8280A}, {{10, 40, 200}, 0x000A28C8}, {{128}, 0x00808080}};
    for (const TCase& test : cases) {
        const std::vector<uint8_t> jpeg = EncodeFlatJpeg(19, 7, test.Colour);
        const TBitmap picture = DecodeJpeg(jpeg);
        ASSERT_EQ(picture.Width(), 19);
        ASSERT_EQ(picture.Height(), 7);
        for (int32_t y = 0; y < 7; ++y) {
            for (int32_t x = 0; x < 19; ++x) {
                const uint32_t pixel = picture.ScanLine(y)[x];
                ASSERT_EQ(pixel >> 24, 0u);
                ASSERT_LE(Distance(pixel, test.Pixel), 3) << std::hex << pixel;
            }
        }
    }
}

TEST(DecodeJpeg, BrokenDataThrowsWithTheLibraryMessage) {
    std::vector<uint8_t> valid = EncodeFlatJpeg(64, 64, {90, 120, 30});
    std::minstd_rand generator(7);
    std::vector<uint8_t> noise(4000);
    for (uint8_t& byte : noise) {
        byte = static_cast<uint8_t>(generator() >> 8);
    }
    std::vector<uint8_t> badMarker = valid;
    badMarker[2] = 0x00; // the byte after SOI must start a marker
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
            ADD_FAILURE() << "no error for " << input.size() << " bytes";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("background picture: ", 0), 0u) << message;
            EXPECT_GT(message.size(), std::string("background picture: ").size());
        }
    }
    const auto background = FindResource("JPEG", "t17");
    EXPECT_THROW(DecodeJpeg(background.first(background.size() / 2)), std::runtime_error);
}

// ---- BMP ----

void Put16(std::vector<uint8_t>& data, size_t at, uint32_t value) {
    data[at] = static_cast<uint8_t>(value);
    data[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& data, size_t at, uint32_t value) {
    Put16(data, at, value & 0xFFFF);
    Put16(data, at + 2, value >> 16);
}

// A BMP whose pixel (x, y), counted from the top, is 0x00RRGGBB = Colour(x, y).
uint32_t Colour(int32_t x, int32_t y) {
    return 0x00100000u * (x + 1) + 0x0100u * (y + 3) + 7u * x;
}

std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, int bits) {
    const size_t rows = static_cast<size_t>(height < 0 ? -height : height);
    const size_t stride = (static_cast<size_t>(width) * (bits / 8) + 3) / 4 * 4;
    std::vector<uint8_t> data(54 + stride * rows, 0xEE);
    data[0] = 'B';
    data[1] = 'M';
    Put32(data, 2, static_cast<uint32_t>(data.size()));
    Put32(data, 10, 54);
    Put32(data, 14, 40);
    Put32(data, 18, static_cast<uint32_t>(width));
    Put32(data, 22, static_cast<uint32_t>(height));
    Put16(data, 26, 1);
    Put16(data, 28, static_cast<uint32_t>(bits));
    Put32(data, 30, 0);
    for (size_t row = 0; row < rows; ++row) {
        const int32_t y = static_cast<int32_t>(height < 0 ? row : rows - 1 - row);
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* at = data.data() + 54 + row * stride + static_cast<size_t>(x) * (bits / 8);
            const uint32_t pixel = Colour(x, y);
            at[0] = static_cast<uint8_t>(pixel);
            at[1] = static_cast<uint8_t>(pixel >> 8);
            at[2] = static_cast<uint8_t>(pixel >> 16);
        }
    }
    return data;
}

TEST(DecodeBmp, ReadsBothRowOrdersAndDepths) {
    struct TCase {
        int32_t Width, Height;
        int Bits;
    };
    for (const TCase& test :
         {TCase{3, 2, 24}, TCase{5, -4, 24}, TCase{4, 3, 32}, TCase{2, -3, 32}, TCase{1, 1, 24}}) {
        const TBitmap picture = DecodeBmp(MakeBmp(test.Width, test.Height, test.Bits));
        const int32_t rows = test.Height < 0 ? -test.Height : test.Height;
        ASSERT_EQ(picture.Width(), test.Width);
        ASSERT_EQ(picture.Height(), rows);
        for (int32_t y = 0; y < rows; ++y) {
            for (int32_t x = 0; x < test.Width; ++x) {
                ASSERT_EQ(picture.ScanLine(y)[x], Colour(x, y))
                    << test.Width << " x " << test.Height << " at " << x << ", " << y;
            }
        }
    }
}

TEST(DecodeBmp, SpriteResourcesAre36By36) {
    for (int32_t id = 11; id <= 17; ++id) {
        const TBitmap sprite = DecodeBmp(FindBitmapResource(id));
        EXPECT_EQ(sprite.Width(), 36) << id;
        EXPECT_EQ(sprite.Height(), 36) << id;
    }
}

TEST(DecodeBmp, MalformedFilesThrow) {
    const std::vector<uint8_t> valid = MakeBmp(5, 4, 24);
    auto with = [&](size_t at, uint32_t value, bool wide) {
        std::vector<uint8_t> data = valid;
        wide ? Put32(data, at, value) : Put16(data, at, value);
        return data;
    };
    const std::vector<std::vector<uint8_t>> inputs = {
        {},
        {valid.begin(), valid.begin() + 30},
        {valid.begin(), valid.end() - 1}, // the last row's padding is missing
        with(0, 0x4D42 ^ 0x0101, false),  // signature
        with(10, 0xFFFFFFF0, true),       // pixel offset beyond the data
        with(10, 20, true),               // pixel offset inside the headers
        with(14, 12, true),               // old core header
        with(14, 0x7FFFFFFF, true),       // header longer than the file
        with(18, 0, true),                // width 0
        with(18, 0x80000000, true),       // negative width
        with(22, 0, true),                // height 0
        with(22, 0x80000000, true),       // the most negative height
        with(18, 0x7FFFFFFF, true),       // width far beyond the data
        with(22, 0x7FFFFFFF, true),       // height far beyond the data
        with(26, 2, false),               // planes
        with(28, 8, false),               // palette depth
        with(28, 16, false),              // 16-bit depth
        with(30, 1, true),                // run-length compression
    };
    for (size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_THROW(DecodeBmp(inputs[i]), std::runtime_error) << "case " << i;
    }
    EXPECT_THROW(DecodeBmp(FindResource("JPEG", "t17")), std::runtime_error);
}

// ---- PNG ----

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
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
    EXPECT_EQ(image.width, 7u);
    EXPECT_EQ(image.height, 5u);
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << image.message;
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 7; ++x) {
            const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * 7 + x) * 3;
            const uint32_t pixel = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            EXPECT_EQ(pixel, bitmap.ScanLine(y)[x] & 0x00FFFFFF) << x << ", " << y;
        }
    }
}

TEST(WritePng, UnwritablePathIsNamed) {
    const TTempDir dir;
    const std::string path = (dir.Path() / "missing" / "frame.png").string();
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    try {
        WritePng(path, bitmap);
        FAIL() << "writing into a missing directory must fail";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
