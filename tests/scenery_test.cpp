#include "world/scenery.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "platform/random.h"
#include "support/surfaces.h"
#include "world/Map.h"
#include "world/scenery_store.h"
#include "world/sprites.h"

namespace {

constexpr TPixel White = 0x00FFFFFF;
constexpr TPixel Grey = 0x00808080;
constexpr TPixel Black = 0x00000000;
constexpr TPixel Ground = 0x00203040; // a plain surface colour that no shape uses

// The stored picture on a 51 x 38 map, the sprites loaded and the generator at seed 0.
class SceneryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadObstacleSprites(); }
    static void TearDownTestSuite() { ReleaseObstacleSprites(); }

    void SetUp() override {
        SetRandSeed(0);
        map.LoadBackground();
    }

    /// The background with the sprite's non-black pixels copied at (Left, Top).
    std::unique_ptr<TDrawing> BackgroundWithSprite(int32_t left, int32_t top,
                                                   const TDrawing& sprite) const {
        auto expected = CopyOf(*map.Background);
        for (int32_t y = 0; y < sprite.Height; ++y) {
            for (int32_t x = 0; x < sprite.Width; ++x) {
                if (sprite.GetPixel(x, y) != 0) {
                    expected->SetPixel(left + x, top + y, sprite.GetPixel(x, y));
                }
            }
        }
        return expected;
    }

    TMap map{51, 38};
};

// A sprite whose 36 x 36 pixels are all opaque and all different, added to the sprite set for
// as long as it lives, so that every corner of an obstacle's picture can be found in a frame.
class TNumberedSprite {
public:
    TNumberedSprite() : Index(static_cast<int32_t>(ObstacleSprites.size())) {
        auto sprite = MakeSurface(36, 36, 0);
        for (int32_t y = 0; y < 36; ++y) {
            for (int32_t x = 0; x < 36; ++x) {
                sprite->SetPixel(x, y, static_cast<TPixel>(0x00100000 + 256 * y + x));
            }
        }
        TCoordsArray mask;
        sprite->BuildMask(0, mask);
        ObstacleSprites.push_back(std::move(sprite));
        ObstacleMasks.push_back(std::move(mask));
    }
    ~TNumberedSprite() {
        ObstacleSprites.pop_back();
        ObstacleMasks.pop_back();
    }
    TNumberedSprite(const TNumberedSprite&) = delete;
    TNumberedSprite& operator=(const TNumberedSprite&) = delete;

    TPixel At(int32_t x, int32_t y) const { return ObstacleSprites[Index]->GetPixel(x, y); }

    const int32_t Index;
};

struct ObstaclePlace {
    float x;
    float y;
    int32_t left; // where the sprite's pixel (0, 0) lands
    int32_t top;
};

// x, y and r are each rounded half to even before x - r and y - r are formed.
const std::vector<ObstaclePlace> ObstaclePlaces = {
    {100.0f, 100.0f, 85, 85}, {100.5f, 100.5f, 85, 85}, {101.5f, 99.5f, 87, 85},
    {100.4f, 100.6f, 85, 86}, {21.0f, 21.0f, 6, 6},     {619.0f, 448.0f, 604, 433},
};

TEST_F(SceneryTest, AnObstacleCopiesTheOpaquePixelsOfItsSpriteAtPositionMinusRadius) {
    const TNumberedSprite numbered;
    for (const ObstaclePlace& place : ObstaclePlaces) {
        for (int32_t sprite = 0; sprite <= numbered.Index; ++sprite) {
            SCOPED_TRACE(::testing::Message()
                         << "sprite " << sprite << " at (" << place.x << ", " << place.y << ")");
            TMap local(51, 38);
            local.LoadBackground();
            TObstaculo obstacle;
            obstacle.SpriteIndex = sprite;
            obstacle.SetPosition(place.x, place.y);
            local.Place(obstacle, place.x, place.y);
            local.Render();
            const auto expected =
                BackgroundWithSprite(place.left, place.top, *ObstacleSprites[sprite]);
            EXPECT_EQ(FirstDifference(*local.Frame, *expected), "");
        }
    }
}

TEST_F(SceneryTest, AnObstacleAtOneHundredCoversEightyFiveToOneHundredTwenty) {
    const TNumberedSprite numbered;
    TObstaculo obstacle;
    obstacle.SpriteIndex = numbered.Index;
    obstacle.SetPosition(100.0f, 100.0f);
    obstacle.Draw(*map.Frame);
    EXPECT_EQ(map.Frame->GetPixel(85, 85), numbered.At(0, 0));
    EXPECT_EQ(map.Frame->GetPixel(120, 120), numbered.At(35, 35));
    EXPECT_EQ(map.Frame->GetPixel(84, 85), 0u);
    EXPECT_EQ(map.Frame->GetPixel(121, 120), 0u);
}

TEST_F(SceneryTest, AnObstacleAtTheFarCornerReachesTheLastColumnAndRowOnly) {
    const TNumberedSprite numbered;
    TObstaculo obstacle;
    obstacle.SpriteIndex = numbered.Index;
    obstacle.SetPosition(619.0f, 448.0f);
    obstacle.Draw(*map.Frame);
    EXPECT_EQ(map.Frame->GetPixel(639, 468), numbered.At(35, 35));
    EXPECT_EQ(map.Frame->GetPixel(604, 433), numbered.At(0, 0));
    EXPECT_EQ(map.Frame->GetPixel(0, 469), 0u) << "a run spilled into the next row";
    EXPECT_EQ(map.Frame->GetPixel(603, 468), 0u);
}

// Draws a shape onto a plain surface whose canvas colours were left red by someone else.
std::unique_ptr<TDrawing> DrawnAlone(const TScenery& object) {
    auto surface = MakeSurface(200, 200, Ground);
    surface->Canvas->Pen.Color = 0x0000FF;
    surface->Canvas->Brush.Color = 0x0000FF;
    object.Draw(*surface);
    return surface;
}

struct FoodCase {
    float radius;
    float x;
    float y;
    int32_t drawnRadius; // the disc spans x - r .. x + r - 1 around the rounded centre
    int32_t centreX;
    int32_t centreY;
};

const std::vector<FoodCase> FoodCases = {
    {5.5f, 100.0f, 100.0f, 6, 100, 100},    {6.5f, 100.0f, 100.0f, 6, 100, 100},
    {7.5f, 100.0f, 100.0f, 8, 100, 100},    {5.0f, 100.0f, 100.0f, 5, 100, 100},
    {14.99f, 100.0f, 100.0f, 15, 100, 100}, {10.0f, 100.5f, 101.5f, 10, 100, 102},
};

TEST(TComida, DrawsAWhiteDiscWithTheRadiusRoundedHalfToEven) {
    for (const FoodCase& food : FoodCases) {
        SCOPED_TRACE(::testing::Message()
                     << "radius " << food.radius << " at (" << food.x << ", " << food.y << ")");
        TComida comida;
        comida.Radius = food.radius;
        comida.SetPosition(food.x, food.y);
        const auto surface = DrawnAlone(comida);

        const TPixelBounds white = BoundsOf(*surface, White);
        const int32_t r = food.drawnRadius;
        EXPECT_EQ(white.Left, food.centreX - r);
        EXPECT_EQ(white.Right, food.centreX + r - 1);
        EXPECT_EQ(white.Top, food.centreY - r);
        EXPECT_EQ(white.Bottom, food.centreY + r - 1);
        const int64_t ground = BoundsOf(*surface, Ground).Count;
        EXPECT_EQ(white.Count + ground, 200 * 200) << "only white is drawn";
        for (int32_t x = white.Left; x <= white.Right; ++x) {
            EXPECT_EQ(surface->GetPixel(x, food.centreY), White) << "a hole at x " << x;
        }
    }
}

TEST(TCueva, DrawsAGreyRingRoundABlackHoleWithAGreyOutline) {
    for (const float offset : {0.0f, 0.5f}) {
        TCueva nest;
        nest.SetPosition(100.0f + offset, 100.0f - offset);
        const auto surface = DrawnAlone(nest);

        const TPixelBounds grey = BoundsOf(*surface, Grey);
        const TPixelBounds black = BoundsOf(*surface, Black);
        // The grey box (90, 90)-(110, 110) and the black box (93, 93)-(108, 108), right and
        // bottom edges excluded, the black one inside a 1-pixel grey outline.
        EXPECT_EQ(grey.Left, 90);
        EXPECT_EQ(grey.Top, 90);
        EXPECT_EQ(grey.Right, 109);
        EXPECT_EQ(grey.Bottom, 109);
        EXPECT_EQ(black.Left, 94);
        EXPECT_EQ(black.Top, 94);
        EXPECT_EQ(black.Right, 106);
        EXPECT_EQ(black.Bottom, 106);
        EXPECT_EQ(grey.Count + black.Count + BoundsOf(*surface, Ground).Count, 200 * 200);
        EXPECT_EQ(surface->GetPixel(91, 100), Grey);
        EXPECT_EQ(surface->GetPixel(93, 100), Grey);
        EXPECT_EQ(surface->GetPixel(107, 100), Grey);
        EXPECT_EQ(surface->GetPixel(100, 100), Black);
    }
}

const std::vector<uint32_t> Seeds = {0u, 1u, 0x9E3779B9u, 0xFFFFFFFFu};

TEST_F(SceneryTest, CreatingAnObstacleTakesOneIntegerDraw) {
    for (const uint32_t seed : Seeds) {
        SetRandSeed(seed);
        const int32_t sprite = Random(7);
        const uint32_t after = RandSeed();
        SetRandSeed(seed);
        const TObstaculo obstacle;
        EXPECT_EQ(RandSeed(), after) << "seed " << seed;
        EXPECT_EQ(obstacle.SpriteIndex, sprite) << "seed " << seed;
        EXPECT_EQ(obstacle.Radius, 15.0f);
        EXPECT_EQ(obstacle.Kind, TObjectKind::Obstacle);
        EXPECT_EQ(obstacle.CellX, -1);
        EXPECT_EQ(obstacle.Index, 0);
    }
}

TEST(TComida, CreatingTakesOneRealDraw) {
    for (const uint32_t seed : Seeds) {
        SetRandSeed(seed);
        const double u = Random();
        const uint32_t after = RandSeed();
        SetRandSeed(seed);
        const TComida food;
        EXPECT_EQ(RandSeed(), after) << "seed " << seed;
        EXPECT_EQ(food.Radius, static_cast<float>(5.0 + 10.0 * u)) << "seed " << seed;
        EXPECT_GE(food.Radius, 5.0f);
        EXPECT_LE(food.Radius, 15.0f);
        EXPECT_EQ(food.Kind, TObjectKind::Food);
    }
}

TEST(TCueva, CreatingTakesNoDraw) {
    for (const uint32_t seed : Seeds) {
        SetRandSeed(seed);
        const TCueva nest;
        EXPECT_EQ(RandSeed(), seed);
        EXPECT_EQ(nest.Radius, 10.0f);
        EXPECT_EQ(nest.Kind, TObjectKind::Nest);
    }
}

TEST_F(SceneryTest, SetPositionDoesNotFileTheObject) {
    TComida food;
    food.SetPosition(100.25f, 200.5f);
    EXPECT_EQ(food.Position.X, 100.25f);
    EXPECT_EQ(food.Position.Y, 200.5f);
    EXPECT_EQ(food.Position.Z, 0.0f);
    EXPECT_EQ(food.CellX, -1);
    EXPECT_EQ(food.CellY, -1);
    for (const TGridList& cell : map.Grid) {
        EXPECT_TRUE(cell.List.empty());
    }
}

// A nest that counts how many of its kind have been destroyed.
class TCountedNest : public TCueva {
public:
    ~TCountedNest() override { ++Destroyed; }
    static inline int Destroyed = 0;
};

TEST_F(SceneryTest, TheStoreNumbersObjectsFromZeroAndMakesTheirCreationDraws) {
    TSceneryStore store;
    const TObstaculo& obstacle = store.Create<TObstaculo>();
    const TComida& food = store.Create<TComida>();
    const TCueva& nest = store.Create<TCueva>();
    EXPECT_EQ(obstacle.Id, 0);
    EXPECT_EQ(food.Id, 1);
    EXPECT_EQ(nest.Id, 2);
    EXPECT_EQ(store.Count(), 3u);
    EXPECT_EQ(store.Created(), 3);
    EXPECT_EQ(RandSeed(), 134775814u) << "two draws from seed 0";
}

TEST(TSceneryStore, FreeInAnyOrderDestroysOnlyThatObject) {
    std::vector<size_t> order(4);
    std::iota(order.begin(), order.end(), size_t{0});
    do {
        TCountedNest::Destroyed = 0;
        TSceneryStore store;
        std::vector<TCountedNest*> nests;
        for (int k = 0; k < 4; ++k) {
            nests.push_back(&store.Create<TCountedNest>());
        }
        std::vector<bool> freed(4, false);
        for (const size_t victim : order) {
            store.Free(*nests[victim]);
            freed[victim] = true;
            for (size_t k = 0; k < nests.size(); ++k) {
                if (!freed[k]) {
                    EXPECT_EQ(nests[k]->Id, static_cast<int32_t>(k));
                    EXPECT_LT(nests[k]->StoreSlot, store.Count());
                }
            }
        }
        EXPECT_EQ(TCountedNest::Destroyed, 4);
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_EQ(store.Create<TCountedNest>().Id, 4) << "freed numbers are not reused";
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(TSceneryStore, ClearAndDestructionDestroyEveryObject) {
    TCountedNest::Destroyed = 0;
    {
        TSceneryStore store;
        store.Create<TCountedNest>();
        store.Create<TCountedNest>();
        store.Clear();
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_EQ(TCountedNest::Destroyed, 2);
        store.Create<TCountedNest>();
        EXPECT_EQ(store.Count(), 1u);
    }
    EXPECT_EQ(TCountedNest::Destroyed, 3);
}

} // namespace
