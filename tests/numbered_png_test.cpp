/*
 * Writes small generated pictures through WriteNumberedPng and reads them back with libpng, so the
 * pixels are compared and not just the file names. Frame makes the picture, ReadPng and PixelsOf
 * bring file and bitmap into the same flat list of 24-bit colours, and FailureOf turns an
 * exception into text that can be compared whole. Each writing test works in a TTempDir of its own
 * and ends by listing it, which also shows up stray files.
 */
#include "platform/numbered_png.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <png.h>

#include "support/temp_dir.h"

namespace {

// Seeds 1 and 2 shift every pixel by the same nonzero amount modulo 2^24, so two frames of one
// size differ everywhere and a mixed-up file cannot pass. The mask clears the top byte, which an
// RGB file cannot carry and ReadPng returns as 0.
TBitmap Frame(int32_t width, int32_t height, uint32_t seed) {
    TBitmap frame;
    frame.SetSize(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            frame.ScanLine(y)[x] =
                (seed * 0x00051F0Bu + static_cast<uint32_t>(x * 0x1307 + y * 0x0A0301)) &
                0x00FFFFFF;
        }
    }
    return frame;
}

// The PNG's pixels as 0x00RRGGBB, row after row; empty when it cannot be read.
std::vector<uint32_t> ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return {};
    }
    // Must follow the begin call, which fills in the file's own format, and precede
    // PNG_IMAGE_SIZE, which derives 3 bytes per pixel from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        return {};
    }
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        pixels.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    }
    return pixels;
}

std::vector<uint32_t> PixelsOf(const TBitmap& frame) {
    const uint32_t* bits = frame.Bits();
    // Takes the rows as lying top to bottom without gaps; the cast widens the product before it
    // can overflow.
    return {bits, bits + static_cast<size_t>(frame.Width()) * frame.Height()};
}

std::string FailureOf(const std::string& directory, uint32_t number, const TBitmap& frame) {
    try {
        WriteNumberedPng(directory, number, frame);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    // Matches no expected message, so a write that wrongly succeeds fails the comparison.
    return "no error";
}

TEST(NumberedPngPath, HasSixDigitsAtLeast) {
    struct TCase {
        std::string Directory;
        uint32_t Number;
        std::string Path;
    };
    const std::vector<TCase> cases = {
        {"frames", 0, "frames/000000.png"},
        {"frames", 42, "frames/000042.png"},
        {"frames", 999999, "frames/999999.png"},
        {"frames", 1000000, "frames/1000000.png"},
        {"frames/", 1, "frames/000001.png"},
        {"/tmp/a b", 7, "/tmp/a b/000007.png"},
        {"frames", 4294967295u, "frames/4294967295.png"},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(NumberedPngPath(test.Directory, test.Number), test.Path);
    }
}

TEST(WriteNumberedPng, WritesEachFrameUnderItsNumber) {
    const TTempDir dir;
    const TBitmap first = Frame(9, 4, 1);
    const TBitmap second = Frame(9, 4, 2);
    EXPECT_EQ(WriteNumberedPng(dir.Path().string(), 0, first), dir / "000000.png");
    EXPECT_EQ(WriteNumberedPng(dir.Path().string(), 1, second), dir / "000001.png");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"000000.png", "000001.png"}));
    EXPECT_EQ(ReadPng(dir / "000000.png"), PixelsOf(first));
    EXPECT_EQ(ReadPng(dir / "000001.png"), PixelsOf(second));

    // Writing a number again replaces its file.
    WriteNumberedPng(dir.Path().string(), 0, second);
    EXPECT_EQ(ReadPng(dir / "000000.png"), PixelsOf(second));
    EXPECT_EQ(dir.Names().size(), 2u);
}

TEST(WriteNumberedPng, FailuresNameThePathAndLeaveNothing) {
    const TTempDir dir;
    const std::string directory = dir.Path().string();
    // A folder holding the frame's name makes the write fail with EISDIR.
    std::filesystem::create_directory(dir / "000003.png");
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // write is tried.
    std::ofstream(dir / "000004.png") << "the old frame";
    const auto failure = [](const std::string& path, const std::string& reason) {
        return "cannot write the PNG file \"" + path + "\": " + reason;
    };
    const TBitmap frame = Frame(5, 5, 3);
    EXPECT_EQ(FailureOf(directory + "/missing", 0, frame),
              failure(directory + "/missing/000000.png", std::strerror(ENOENT)));
    EXPECT_EQ(FailureOf(directory, 3, frame), failure(dir / "000003.png", std::strerror(EISDIR)));
    EXPECT_EQ(FailureOf(directory, 4, TBitmap()),
              failure(dir / "000004.png", "the picture is empty"));
    // The list also shows that the folder "missing" was not created.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"000003.png", "000004.png"}));
    std::ifstream old(dir / "000004.png");
    std::string text;
    std::getline(old, text);
    EXPECT_EQ(text, "the old frame");
}

} // namespace
