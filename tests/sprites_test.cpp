#include "world/sprites.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

class ObstacleSpritesTest : public ::testing::Test {
protected:
    void SetUp() override { LoadObstacleSprites(); }
    void TearDown() override { ReleaseObstacleSprites(); }
};

TEST_F(ObstacleSpritesTest, StartUpLoadsSevenSpritesOfThirtySixPixels) {
    ASSERT_EQ(ObstacleSprites.size(), 7u);
    ASSERT_EQ(ObstacleMasks.size(), 7u);
    for (const auto& sprite : ObstacleSprites) {
        EXPECT_EQ(sprite->Width, 36);
        EXPECT_EQ(sprite->Height, 36);
        EXPECT_EQ(sprite->Bitmap->Width(), 36);
        EXPECT_EQ(sprite->Bitmap->Height(), 36);
    }
}

// The pictures lie within pixels 1 to 34 on pure black, and black is exactly what the mask
// leaves out.
TEST_F(ObstacleSpritesTest, EveryMaskCoversExactlyTheNonBlackPixelsWithinTheMargin) {
    ASSERT_EQ(ObstacleSprites.size(), ObstacleMasks.size());
    for (size_t k = 0; k < ObstacleMasks.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << "sprite " << k << " (resource " << 11 + k << ")");
        const TDrawing& sprite = *ObstacleSprites[k];
        const TCoordsArray& mask = ObstacleMasks[k];
        EXPECT_FALSE(mask.empty());
        int64_t covered = 0;
        for (const TCoordRun& run : mask) {
            const int32_t length = run.ByteCount / 4;
            EXPECT_GT(length, 0);
            EXPECT_EQ(run.ByteCount % 4, 0);
            EXPECT_GE(run.X, 1);
            EXPECT_LE(run.X + length - 1, 34);
            EXPECT_GE(run.Y, 1);
            EXPECT_LE(run.Y, 34);
            for (int32_t x = run.X; x < run.X + length && x < sprite.Width; ++x) {
                EXPECT_NE(sprite.GetPixel(x, run.Y), 0u);
            }
            covered += length;
        }
        int64_t opaque = 0;
        for (int32_t y = 0; y < sprite.Height; ++y) {
            for (int32_t x = 0; x < sprite.Width; ++x) {
                EXPECT_EQ(sprite.GetPixel(x, y) >> 24, 0u) << "at (" << x << ", " << y << ")";
                opaque += sprite.GetPixel(x, y) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(covered, opaque);
    }
}

TEST_F(ObstacleSpritesTest, ReleaseEmptiesBothAndAnotherStartUpLoadsSevenAgain) {
    ReleaseObstacleSprites();
    EXPECT_TRUE(ObstacleSprites.empty());
    EXPECT_TRUE(ObstacleMasks.empty());
    LoadObstacleSprites();
    EXPECT_EQ(ObstacleSprites.size(), 7u);
    EXPECT_EQ(ObstacleMasks.size(), 7u);
}

} // namespace
