/*
 * Checks how the colony is filled and resized, and the small picture of a word that decides where
 * ants start. The fixture gives its world a start mask, and the tests then call SpawnAnts and
 * ChangeAntCount and look at the colony's list, the map and the generator's seed. The seed serves
 * as a record of random draws: if it is unchanged, nothing was drawn.
 */
#include <stdexcept>

#include "colony/population.h"
#include "support/colony_fixture.h"
#include "support/map_contents.h"

namespace {

class PopulationTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        world->SetStartMask(BuildStartMask(640, 479));
        // The pointer leads into the world's own mask, so it is taken only after the mask has been
        // set.
        mask = &world->StartMask();
    }

    // Counts the ants by what is filed on the map and not by the colony's list, so an ant freed
    // but left on the map, or listed but never placed, shows up.
    size_t FiledAnts() const {
        size_t count = 0;
        for (const TMapObject* object : FiledObjects(map)) {
            count += object->Kind() == TObjectKind::Ant ? 1 : 0;
        }
        return count;
    }

    const TDrawing* mask = nullptr;
    // Bound while the fixture is constructed, before SetUp runs, so the base fixture must already
    // have its world by then.
    TColony& colony = world->Colony();
};

TEST_F(PopulationTest, StartMaskIsTheWordInBlackOnWhite) {
    // The mask is a tenth of the 640 by 479 picture, rounded down.
    ASSERT_EQ(mask->Width(), 64);
    ASSERT_EQ(mask->Height(), 47);
    int black = 0;
    // The limits start outside the picture on the wrong side, so the first black pixel sets all
    // four.
    int minX = 64, maxX = -1, minY = 47, maxY = -1;
    for (int32_t y = 0; y < mask->Height(); ++y) {
        for (int32_t x = 0; x < mask->Width(); ++x) {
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
    // "Ameisen" is 56 x 16 in the raster font, drawn at (32 - 28, 23 - 8); its 214 stroke
    // pixels span columns 0 to 54 and rows 2 to 11 of the text box (see the canvas test's
    // picture of the word).
    EXPECT_EQ(black, 214);
    // The text box starts at (4, 15), so the strokes span columns 4 + 0 to 4 + 54 and rows 15 + 2
    // to 15 + 11.
    EXPECT_EQ(minX, 4);
    EXPECT_EQ(maxX, 58);
    EXPECT_EQ(minY, 17);
    EXPECT_EQ(maxY, 26);
    EXPECT_EQ(mask->GetPixel(0, 0), 0xFFFFFFFFu) << "outside the text box the fill stays";
    EXPECT_EQ(mask->GetPixel(4, 15), 0x00FFFFFFu) << "the text box is opaque white";
}

TEST_F(PopulationTest, SpawnPutsTwoThousandAntsOnTheWordInsideTheField) {
    SpawnAnts(*world);
    ASSERT_EQ(colony.Ants.size(), 2000u);
    for (size_t i = 0; i < colony.Ants.size(); ++i) {
        const THormiguita& ant = *colony.Ants[i];
        const auto x = static_cast<int32_t>(ant.Position.X);
        const auto y = static_cast<int32_t>(ant.Position.Y);
        EXPECT_EQ(ant.Position.X, static_cast<float>(x)) << "start points are whole pixels";
        // One mask pixel stands for 10 by 10 field points: an ant at x = 47 is looked up in column
        // 4.
        EXPECT_EQ(mask->GetPixel(x / 10, y / 10), 0u);
        EXPECT_TRUE(map.InField(ant.Position.X, ant.Position.Y));
        EXPECT_EQ(ant.Id, static_cast<TAntId>(i));
        EXPECT_EQ(ant.State, TAntState::Resting);
    }
    EXPECT_EQ(FiledAnts(), 2000u);
}

TEST_F(PopulationTest, SpawnIsTheSameOnEveryRun) {
    SpawnAnts(*world);
    const TVector3 first = colony.Ants.front()->Position;
    const TVector3 last = colony.Ants.back()->Position;
    const uint32_t seed = generator.RandSeed();
    ChangeAntCount(*world, 0);
    // The ants are removed first and the seed reset last, so the second spawn starts from seed 0;
    // its result matches only if the first one began in the same state.
    generator.SetRandSeed(0);
    SpawnAnts(*world);
    EXPECT_EQ(colony.Ants.front()->Position, first);
    EXPECT_EQ(colony.Ants.back()->Position, last);
    EXPECT_EQ(generator.RandSeed(), seed);
}

TEST_F(PopulationTest, ApplyingTheSameCountDoesNothing) {
    SpawnAnts(*world);
    const uint32_t seed = generator.RandSeed();
    const THormiguita* first = colony.Ants.front().get();
    ChangeAntCount(*world, 2000);
    EXPECT_EQ(generator.RandSeed(), seed);
    EXPECT_EQ(colony.Ants.size(), 2000u);
    // The same address shows that the ants were kept and not replaced by equal ones.
    EXPECT_EQ(colony.Ants.front().get(), first);
}

TEST_F(PopulationTest, ShrinkFreesFromTheEndAndGrowKeepsTheOlderAnts) {
    SpawnAnts(*world);
    // Plain pointers are enough, as the first 50 ants must outlive both changes; they are compared
    // by address.
    std::vector<const THormiguita*> older;
    for (size_t i = 0; i < 50; ++i) {
        older.push_back(colony.Ants[i].get());
    }
    const uint32_t seed = generator.RandSeed();
    ChangeAntCount(*world, 50);
    EXPECT_EQ(generator.RandSeed(), seed) << "shrinking draws nothing";
    ASSERT_EQ(colony.Ants.size(), 50u);
    EXPECT_EQ(FiledAnts(), 50u) << "the freed ants are off the map";

    ChangeAntCount(*world, 5000);
    ASSERT_EQ(colony.Ants.size(), 5000u);
    EXPECT_EQ(FiledAnts(), 5000u);
    for (size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(colony.Ants[i].get(), older[i]);
    }
    EXPECT_EQ(colony.Ants[50]->Id, 2000) << "identities are never reused";
    // The first spawn used identities 0 to 1999. Growing from 50 to 5000 adds 4950 ants, numbered
    // 2000 to 2000 + 4949.
    EXPECT_EQ(colony.Ants.back()->Id, 6949);
    // Ants added later must start on the word as well.
    for (size_t i = 50; i < colony.Ants.size(); ++i) {
        const THormiguita& ant = *colony.Ants[i];
        EXPECT_EQ(mask->GetPixel(static_cast<int32_t>(ant.Position.X) / 10,
                                 static_cast<int32_t>(ant.Position.Y) / 10),
                  0u);
    }
}

TEST_F(PopulationTest, PictureTooSmallForTheWordIsAClearError) {
    // At a tenth, a width of 40 leaves 4 columns, far fewer than the 56 the word needs.
    EXPECT_THROW(BuildStartMask(40, 479), std::runtime_error);
}

} // namespace
