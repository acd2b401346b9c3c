#include <stdexcept>

#include "colony/population.h"
#include "support/colony_fixture.h"

namespace {

class PopulationTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        mask = BuildStartMask(map);
    }

    void TearDown() override {
        for (auto& ant : colony.Ants) {
            map.Remove(*ant);
        }
    }

    size_t FiledAnts() const {
        size_t count = 0;
        for (const TGridList& cell : map.Grid) {
            for (const TMapObject* object : cell.List) {
                count += object->Kind == TObjectKind::Ant ? 1 : 0;
            }
        }
        return count;
    }

    std::unique_ptr<TDrawing> mask;
    TColony colony;
};

TEST_F(PopulationTest, StartMaskIsTheWordInBlackOnWhite) {
    ASSERT_EQ(mask->Width, 64);
    ASSERT_EQ(mask->Height, 47);
    int black = 0;
    int minX = 64, maxX = -1, minY = 47, maxY = -1;
    for (int32_t y = 0; y < mask->Height; ++y) {
        for (int32_t x = 0; x < mask->Width; ++x) {
            const TPixel pixel = mask->GetPixel(x, y);
            ASSERT_TRUE(pixel == 0 || pixel == 0x00FFFFFF || pixel == 0xFFFFFFFF) << pixel;
            if (pixel == 0) {
                ++black;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    EXPECT_GT(black, 100);
    // "Ameisen" is 56 x 16 in the raster font, drawn at (32 - 28, 23 - 8).
    EXPECT_GE(minX, 4);
    EXPECT_LE(maxX, 59);
    EXPECT_GE(minY, 15);
    EXPECT_LE(maxY, 30);
    EXPECT_EQ(mask->GetPixel(0, 0), 0xFFFFFFFFu) << "outside the text box the fill stays";
    EXPECT_EQ(mask->GetPixel(4, 15), 0x00FFFFFFu) << "the text box is opaque white";
}

TEST_F(PopulationTest, SpawnPutsTwoThousandAntsOnTheWordInsideTheField) {
    SpawnAnts(colony, map, scenery, *mask);
    ASSERT_EQ(colony.Ants.size(), 2000u);
    for (size_t i = 0; i < colony.Ants.size(); ++i) {
        const THormiguita& ant = *colony.Ants[i];
        const auto x = static_cast<int32_t>(ant.Position.X);
        const auto y = static_cast<int32_t>(ant.Position.Y);
        EXPECT_EQ(ant.Position.X, static_cast<float>(x)) << "start points are whole pixels";
        EXPECT_EQ(mask->GetPixel(x / 10, y / 10), 0u);
        EXPECT_TRUE(map.InField(ant.Position.X, ant.Position.Y));
        EXPECT_EQ(ant.Id, static_cast<TAntId>(i));
        EXPECT_EQ(ant.State, StateResting);
    }
    EXPECT_EQ(FiledAnts(), 2000u);
}

TEST_F(PopulationTest, SpawnIsTheSameOnEveryRun) {
    SpawnAnts(colony, map, scenery, *mask);
    const TVector3 first = colony.Ants.front()->Position;
    const TVector3 last = colony.Ants.back()->Position;
    const uint32_t seed = RandSeed();
    TearDown();
    colony.Ants.clear();
    SetRandSeed(0);
    SpawnAnts(colony, map, scenery, *mask);
    EXPECT_EQ(colony.Ants.front()->Position, first);
    EXPECT_EQ(colony.Ants.back()->Position, last);
    EXPECT_EQ(RandSeed(), seed);
}

TEST_F(PopulationTest, ApplyingTheSameCountDoesNothing) {
    SpawnAnts(colony, map, scenery, *mask);
    const uint32_t seed = RandSeed();
    const THormiguita* first = colony.Ants.front().get();
    ChangeAntCount(colony, map, scenery, *mask, 2000);
    EXPECT_EQ(RandSeed(), seed);
    EXPECT_EQ(colony.Ants.size(), 2000u);
    EXPECT_EQ(colony.Ants.front().get(), first);
}

TEST_F(PopulationTest, ShrinkFreesFromTheEndAndGrowKeepsTheOlderAnts) {
    SpawnAnts(colony, map, scenery, *mask);
    std::vector<const THormiguita*> older;
    for (size_t i = 0; i < 50; ++i) {
        older.push_back(colony.Ants[i].get());
    }
    const uint32_t seed = RandSeed();
    ChangeAntCount(colony, map, scenery, *mask, 50);
    EXPECT_EQ(RandSeed(), seed) << "shrinking draws nothing";
    ASSERT_EQ(colony.Ants.size(), 50u);
    EXPECT_EQ(FiledAnts(), 50u) << "the freed ants are off the map";

    ChangeAntCount(colony, map, scenery, *mask, 5000);
    ASSERT_EQ(colony.Ants.size(), 5000u);
    EXPECT_EQ(FiledAnts(), 5000u);
    for (size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(colony.Ants[i].get(), older[i]);
    }
    EXPECT_EQ(colony.Ants[50]->Id, 2000) << "identities are never reused";
    EXPECT_EQ(colony.Ants.back()->Id, 6949);
    for (size_t i = 50; i < colony.Ants.size(); ++i) {
        const THormiguita& ant = *colony.Ants[i];
        EXPECT_EQ(mask->GetPixel(static_cast<int32_t>(ant.Position.X) / 10,
                                 static_cast<int32_t>(ant.Position.Y) / 10),
                  0u);
    }
}

TEST_F(PopulationTest, PictureTooSmallForTheWordIsAClearError) {
    TMap narrow(51, 38);
    narrow.Background = TDrawing::CreateOwned();
    narrow.Background->Bitmap->SetSize(40, 479);
    narrow.Background->UpdateRows();
    EXPECT_THROW(BuildStartMask(narrow), std::runtime_error);
}

} // namespace
