/*
 * Checks the loaded obstacle sprites: their number and size, the agreement of each mask with its
 * picture, and the equality of two separate loads. The fixture calls the loader once per test, and
 * each test reads the set through a shared pointer to const. Masks are lists of horizontal runs,
 * which the tests compare pixel by pixel with the pictures.
 */
#include "world/sprites.h"

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

class ObstacleSpritesTest : public ::testing::Test {
protected:
    std::shared_ptr<const TSpriteSet> sprites = TSpriteSet::Load();
};

TEST_F(ObstacleSpritesTest, StartUpLoadsSevenSpritesOfThirtySixPixels) {
    ASSERT_EQ(sprites->Count(), 7u);
    for (size_t k = 0; k < sprites->Count(); ++k) {
        const TDrawing& sprite = sprites->Sprite(k);
        EXPECT_EQ(sprite.Width(), 36);
        EXPECT_EQ(sprite.Height(), 36);
        EXPECT_EQ(sprite.Bitmap().Width(), 36);
        EXPECT_EQ(sprite.Bitmap().Height(), 36);
    }
}

// The pictures lie within pixels 1 to 34 on pure black, and black is exactly what the mask
// leaves out.
TEST_F(ObstacleSpritesTest, EveryMaskCoversExactlyTheNonBlackPixelsWithinTheMargin) {
    for (size_t k = 0; k < sprites->Count(); ++k) {
        SCOPED_TRACE(::testing::Message() << "sprite " << k << " (resource " << 11 + k << ")");
        const TDrawing& sprite = sprites->Sprite(k);
        const TCoordsArray& mask = sprites->Mask(k);
        EXPECT_FALSE(mask.empty());
        int64_t covered = 0;
        for (const TCoordRun& run : mask) {
            // Runs are measured in bytes at four per pixel, so 40 bytes cover 10 pixels.
            const int32_t length = run.ByteCount / 4;
            EXPECT_GT(length, 0);
            EXPECT_EQ(run.ByteCount % 4, 0);
            EXPECT_GE(run.X, 1);
            // The last pixel of a run is X + length - 1: from X = 1, 34 pixels end at 34.
            EXPECT_LE(run.X + length - 1, 34);
            EXPECT_GE(run.Y, 1);
            EXPECT_LE(run.Y, 34);
            // The checks above do not stop the test, so the second bound keeps GetPixel inside the
            // picture when a run is too long.
            for (int32_t x = run.X; x < run.X + length && x < sprite.Width(); ++x) {
                EXPECT_NE(sprite.GetPixel(x, run.Y), 0u);
            }
            covered += length;
        }
        int64_t opaque = 0;
        for (int32_t y = 0; y < sprite.Height(); ++y) {
            for (int32_t x = 0; x < sprite.Width(); ++x) {
                // With the top byte at zero, a pixel differs from 0 only by its colour.
                EXPECT_EQ(sprite.GetPixel(x, y) >> 24, 0u) << "at (" << x << ", " << y << ")";
                opaque += sprite.GetPixel(x, y) != 0 ? 1 : 0;
            }
        }
        // Every pixel of a run was checked as non-black above, so for runs that do not overlap
        // equal counts mean that no such pixel lies outside the mask.
        EXPECT_EQ(covered, opaque);
    }
}

// Every world of the process reads the same set; loading it again gives the same pictures.
TEST_F(ObstacleSpritesTest, AnotherLoadGivesTheSamePicturesAndMasks) {
    const std::shared_ptr<const TSpriteSet> again = TSpriteSet::Load();
    // A differing count ends the test here, before k could index past the smaller set.
    ASSERT_EQ(again->Count(), sprites->Count());
    for (size_t k = 0; k < sprites->Count(); ++k) {
        EXPECT_EQ(again->Mask(k), sprites->Mask(k));
        for (int32_t y = 0; y < 36; ++y) {
            for (int32_t x = 0; x < 36; ++x) {
                ASSERT_EQ(again->Sprite(k).GetPixel(x, y), sprites->Sprite(k).GetPixel(x, y));
            }
        }
    }
}

} // namespace
