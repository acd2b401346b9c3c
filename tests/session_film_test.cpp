/*
 * Adds small frames to a TSessionFilm, saves it and reads the result back with ReadFilm to check
 * size, delay and pixels. The film gets its work path in one temporary directory and is saved into
 * another, so leftovers of either kind can be told apart. Further tests cover the frame limit, the
 * empty film, failed saves and the clean-up when a film is destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/session_film.h"
#include "platform/gif_palette.h"
#include "support/gif_film.h"
#include "support/temp_dir.h"

namespace {

const TGifPalette& Palette() {
    static const TGifPalette palette({0x000000, 0xFFFFFF, 0x808080});
    return palette;
}

/// A small frame, black with its N-th pixel white.
TBitmap Frame(int32_t n) {
    TBitmap frame;
    frame.SetSize(8, 4);
    // The index wraps at 32, the pixel count of 8 x 4, so frames with consecutive numbers always
    // differ.
    frame.ScanLine(0)[n % 32] = 0xFFFFFF;
    return frame;
}

class SessionFilmTest : public ::testing::Test {
protected:
    // Must stay above workPath, whose initializer uses it.
    TTempDir work;
    TTempDir out;
    std::string workPath = work / "film.gif";
};

TEST_F(SessionFilmTest, SavesEveryFrameUnderTheGivenName) {
    TSessionFilm film(workPath, 8, 4, Palette());
    for (int32_t n = 0; n < 3; ++n) {
        film.Add(Frame(n));
    }
    film.SaveAs(out / "film.gif");
    const TReadFilm read = ReadFilm(out / "film.gif");
    EXPECT_EQ(read.Width, 8);
    EXPECT_EQ(read.Height, 4);
    ASSERT_EQ(read.Images.size(), 3u);
    EXPECT_EQ(read.Images[0].Control.DelayTime, SessionFilmDelay);
    EXPECT_EQ(read.Shown[2][2], 0xFFFFFFu);
    // Pixel 1 was the white one of the frame before, so frames must replace each other and not
    // pile up.
    EXPECT_EQ(read.Shown[2][1], 0x000000u);
}

TEST_F(SessionFilmTest, StopsTakingFramesWhenFull) {
    TSessionFilm film(workPath, 8, 4, Palette());
    // The three frames beyond the limit must be dropped without an exception.
    for (int32_t n = 0; n < MaxSessionFilmFrames + 3; ++n) {
        film.Add(Frame(n));
    }
    EXPECT_TRUE(film.Full());
    EXPECT_EQ(film.FrameCount(), MaxSessionFilmFrames);
    film.SaveAs(out / "film.gif");
    EXPECT_EQ(ReadFilm(out / "film.gif").Images.size(), static_cast<size_t>(MaxSessionFilmFrames));
}

TEST_F(SessionFilmTest, AFilmWithoutFramesIsNotSaved) {
    TSessionFilm film(workPath, 8, 4, Palette());
    EXPECT_THROW(film.SaveAs(out / "film.gif"), std::runtime_error);
    EXPECT_TRUE(out.Names().empty());
}

// A place that takes no film is an error naming it, leaves nothing behind, and the film can
// still be saved elsewhere.
TEST_F(SessionFilmTest, AFailedSaveCanBeTriedAgain) {
    std::filesystem::create_directory(out / "a directory");
    TSessionFilm film(workPath, 8, 4, Palette());
    film.Add(Frame(0));
    // The parent directory is missing, a directory holds the name, or the device reports a full
    // disk on writing.
    for (const std::string& path :
         {out / "missing/film.gif", out / "a directory", std::string("/dev/full")}) {
        try {
            film.SaveAs(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(out.Names(), std::vector<std::string>{"a directory"});
    film.SaveAs(out / "film.gif");
    EXPECT_EQ(ReadFilm(out / "film.gif").Images.size(), 1u);
}

TEST_F(SessionFilmTest, LeavesNothingInItsWorkDirectory) {
    {
        // The inner block destroys the film before the directory is checked, here without a save.
        TSessionFilm film(workPath, 8, 4, Palette());
        film.Add(Frame(0));
    }
    EXPECT_TRUE(work.Names().empty());
    {
        TSessionFilm film(workPath, 8, 4, Palette());
        film.Add(Frame(0));
        film.SaveAs(out / "film.gif");
    }
    EXPECT_TRUE(work.Names().empty());
}

} // namespace
