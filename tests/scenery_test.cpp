#include "world/scenery.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <ostream>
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

// The stored picture on a 51 x 38 map, and the stored sprites with one more: a sprite whose
// 36 x 36 pixels are all opaque and all different, so that every corner of an obstacle's picture
// can be found in a frame.
class SceneryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::shared_ptr<const TSpriteSet> stored = TSpriteSet::Load();
        std::vector<std::unique_ptr<TDrawing>> pictures;
        for (size_t k = 0; k < stored->Count(); ++k) {
            pictures.push_back(CopyOf(stored->Sprite(k)));
        }
        auto numbered = MakeSurface(36, 36, 0);
        for (int32_t y = 0; y < 36; ++y) {
            for (int32_t x = 0; x < 36; ++x) {
                numbered->SetPixel(x, y, static_cast<TPixel>(0x00100000 + 256 * y + x));
            }
        }
        pictures.push_back(std::move(numbered));
        sprites_ = TSpriteSet::Of(std::move(pictures));
    }
    static void TearDownTestSuite() { sprites_.reset(); }

    void SetUp() override { map.LoadBackground(); }

    static const TSpriteSet& Sprites() { return *sprites_; }
    /// The index of the numbered sprite, and its pixel (X, Y).
    static int32_t Numbered() { return static_cast<int32_t>(sprites_->Count()) - 1; }
    static TPixel NumberedAt(int32_t x, int32_t y) {
        return sprites_->Sprite(static_cast<size_t>(Numbered())).GetPixel(x, y);
    }

    /// The background with the sprite's non-black pixels copied at (Left, Top).
    std::unique_ptr<TDrawing> BackgroundWithSprite(int32_t left, int32_t top,
                                                   const TDrawing& sprite) const {
        auto expected = CopyOf(map.Background());
        for (int32_t y = 0; y < sprite.Height(); ++y) {
            for (int32_t x = 0; x < sprite.Width(); ++x) {
                if (sprite.GetPixel(x, y) != 0) {
                    expected->SetPixel(left + x, top + y, sprite.GetPixel(x, y));
                }
            }
        }
        return expected;
    }

    TMap map{51, 38};

private:
    static inline std::shared_ptr<const TSpriteSet> sprites_;
};

struct ObstaclePlace {
    float x;
    float y;
    int32_t left; // where the sprite's pixel (0, 0) lands
    int32_t top;
};

std::ostream& operator<<(std::ostream& out, const ObstaclePlace& place) {
    return out << "(" << place.x << ", " << place.y << ")";
}

// x, y and r are each rounded half to even before x - r and y - r are formed.
const std::vector<ObstaclePlace> ObstaclePlaces = {
    {100.0f, 100.0f, 85, 85}, {100.5f, 100.5f, 85, 85}, {101.5f, 99.5f, 87, 85},
    {100.4f, 100.6f, 85, 86}, {21.0f, 21.0f, 6, 6},     {619.0f, 448.0f, 604, 433},
};

TEST_F(SceneryTest, AnObstacleCopiesTheOpaquePixelsOfItsSpriteAtPositionMinusRadius) {
    for (const ObstaclePlace& place : ObstaclePlaces) {
        for (int32_t sprite = 0; sprite <= Numbered(); ++sprite) {
            SCOPED_TRACE(::testing::Message()
                         << "sprite " << sprite << " at (" << place.x << ", " << place.y << ")");
            TMap local(51, 38);
            local.LoadBackground();
            TObstaculo obstacle(Sprites(), sprite);
            obstacle.SetPosition(place.x, place.y);
            local.Place(obstacle, place.x, place.y);
            local.Render();
            const auto expected = BackgroundWithSprite(
                place.left, place.top, Sprites().Sprite(static_cast<size_t>(sprite)));
            EXPECT_EQ(FirstDifference(local.Frame(), *expected), "");
        }
    }
}

// Drawn alone, the numbered sprite's corners land at the position less the radius and 35 pixels
// on, and nothing next to them is written: not beside the first and last columns, not below the
// last row and not at the start of the next row, where a run running over would land.
class ObstacleCornersTest : public SceneryTest,
                            public ::testing::WithParamInterface<ObstaclePlace> {};

TEST_P(ObstacleCornersTest, TheSpriteSpansThirtySixPixelsAndNoMore) {
    const ObstaclePlace place = GetParam();
    TObstaculo obstacle(Sprites(), Numbered());
    obstacle.SetPosition(place.x, place.y);
    TDrawing& frame = map.FrameForWriting();
    obstacle.Draw(frame);
    const int32_t right = place.left + 35;
    const int32_t bottom = place.top + 35;
    EXPECT_EQ(frame.GetPixel(place.left, place.top), NumberedAt(0, 0));
    EXPECT_EQ(frame.GetPixel(right, place.top), NumberedAt(35, 0));
    EXPECT_EQ(frame.GetPixel(place.left, bottom), NumberedAt(0, 35));
    EXPECT_EQ(frame.GetPixel(right, bottom), NumberedAt(35, 35));
    const auto outside = [&](int32_t x, int32_t y) {
        if (x >= 0 && x < frame.Width() && y >= 0 && y < frame.Height()) {
            EXPECT_EQ(frame.GetPixel(x, y), 0u) << x << ", " << y;
        }
    };
    for (const int32_t y : {place.top, bottom}) {
        outside(place.left - 1, y);
        outside(right + 1, y);
    }
    outside(place.left, bottom + 1);
    outside(right, bottom + 1);
    outside(0, bottom + 1);
}

INSTANTIATE_TEST_SUITE_P(Places, ObstacleCornersTest, ::testing::ValuesIn(ObstaclePlaces));

// Draws a shape onto a plain surface whose canvas colours were left red by someone else.
std::unique_ptr<TDrawing> DrawnAlone(const TScenery& object) {
    auto surface = MakeSurface(200, 200, Ground);
    surface->Canvas().Pen.Color = 0x0000FF;
    surface->Canvas().Brush.Color = 0x0000FF;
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
        TRandomGenerator generator;
        TComida comida(generator);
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

struct CreationDraw {
    uint32_t seed;  // the seed before the creation
    uint32_t after; // the seed after one draw
    int32_t sprite; // an obstacle's sprite of eight: the seed after the draw times 8 over 2^32
    float radius;   // a food source's radius: 5 plus 10 times the seed after the draw over 2^32
};

std::ostream& operator<<(std::ostream& out, const CreationDraw& c) {
    return out << "seed " << c.seed;
}

const std::vector<CreationDraw> CreationDraws = {
    {0u, 1u, 0, 5.0f}, // 5 + 2.3e-9 is 5 as a float
    {1u, 134775814u, 0, 5.31379938f},
    {0x9E3779B9u, 1201718430u, 2, 7.79796886f},
    {0xFFFFFFFFu, 4160191484u, 7, 14.6862001f},
    {1298181734u, 0xFFFFFFFFu, 7, 15.0f}, // the largest draw makes the largest source
};

class SceneryCreationTest : public SceneryTest,
                            public ::testing::WithParamInterface<CreationDraw> {};

TEST_P(SceneryCreationTest, AnObstacleTakesOneIntegerDraw) {
    const CreationDraw c = GetParam();
    ASSERT_EQ(Sprites().Count(), 8u);
    TRandomGenerator generator(c.seed);
    const TObstaculo obstacle(generator, Sprites());
    EXPECT_EQ(generator.RandSeed(), c.after);
    EXPECT_EQ(obstacle.SpriteIndex(), c.sprite);
    EXPECT_EQ(obstacle.Radius, 15.0f);
    EXPECT_EQ(obstacle.Kind(), TObjectKind::Obstacle);
    EXPECT_EQ(obstacle.CellX(), -1);
    EXPECT_EQ(obstacle.Index(), 0);
}

TEST_P(SceneryCreationTest, AFoodSourceTakesOneRealDraw) {
    const CreationDraw c = GetParam();
    TRandomGenerator generator(c.seed);
    const TComida food(generator);
    EXPECT_EQ(generator.RandSeed(), c.after);
    EXPECT_EQ(food.Radius, c.radius);
    EXPECT_EQ(food.Kind(), TObjectKind::Food);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SceneryCreationTest, ::testing::ValuesIn(CreationDraws));

TEST(TCueva, CreatingTakesNoDraw) {
    const TCueva nest;
    EXPECT_EQ(nest.Radius, 10.0f);
    EXPECT_EQ(nest.Kind(), TObjectKind::Nest);
}

TEST_F(SceneryTest, SetPositionDoesNotFileTheObject) {
    TCueva nest;
    nest.SetPosition(100.25f, 200.5f);
    EXPECT_EQ(nest.Position.X, 100.25f);
    EXPECT_EQ(nest.Position.Y, 200.5f);
    EXPECT_EQ(nest.Position.Z, 0.0f);
    EXPECT_EQ(nest.CellX(), -1);
    EXPECT_EQ(nest.CellY(), -1);
    for (int32_t row = 0; row < map.Rows(); ++row) {
        for (int32_t column = 0; column < map.Cols(); ++column) {
            EXPECT_TRUE(map.Cell(row, column).List().empty());
        }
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
    TRandomGenerator generator;
    const TObstaculo& obstacle = store.Create<TObstaculo>(generator, Sprites());
    const TComida& food = store.Create<TComida>(generator);
    const TCueva& nest = store.Create<TCueva>();
    EXPECT_EQ(obstacle.Id(), 0);
    EXPECT_EQ(food.Id(), 1);
    EXPECT_EQ(nest.Id(), 2);
    EXPECT_EQ(store.Count(), 3u);
    EXPECT_EQ(store.Created(), 3);
    EXPECT_EQ(generator.RandSeed(), 134775814u) << "two draws from seed 0";
}

TEST_F(SceneryTest, RemovingForGoodInAnyOrderTakesOffAndDestroysOnlyThatObject) {
    std::vector<size_t> order(4);
    std::iota(order.begin(), order.end(), size_t{0});
    do {
        TCountedNest::Destroyed = 0;
        TSceneryStore store;
        std::vector<TCountedNest*> nests;
        for (int k = 0; k < 4; ++k) {
            nests.push_back(&store.Create<TCountedNest>());
            nests.back()->SetPosition(100.0f, 100.0f);
            map.Place(*nests.back(), 100.0f, 100.0f);
        }
        const TGridList& cell = map.Cell(nests[0]->CellY(), nests[0]->CellX());
        std::vector<bool> freed(4, false);
        for (const size_t victim : order) {
            store.RemoveForGood(map, *nests[victim]);
            freed[victim] = true;
            size_t left = 0;
            for (size_t k = 0; k < nests.size(); ++k) {
                if (!freed[k]) {
                    EXPECT_EQ(nests[k]->Id(), static_cast<int32_t>(k));
                    EXPECT_TRUE(store.Holds(*nests[k]));
                    ASSERT_LT(left, cell.List().size());
                    EXPECT_EQ(cell.List()[left++], nests[k]) << "the others keep their order";
                }
            }
            EXPECT_EQ(cell.List().size(), left);
        }
        EXPECT_EQ(TCountedNest::Destroyed, 4);
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_EQ(store.Create<TCountedNest>().Id(), 4) << "freed numbers are not reused";
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(TSceneryStore, DestructionDestroysEveryObject) {
    TCountedNest::Destroyed = 0;
    {
        TSceneryStore store;
        store.Create<TCountedNest>();
        store.Create<TCountedNest>();
        EXPECT_EQ(store.Count(), 2u);
    }
    EXPECT_EQ(TCountedNest::Destroyed, 2);
}

} // namespace
