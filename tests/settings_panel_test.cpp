/*
 * Applies texts to the settings of a started world through ApplyPanelTexts, then checks the texts
 * it returns, the settings themselves, the colony's ants and the ants filed in the map. One test
 * runs a table of odd inputs for the three fields; the others leave the ant count alone, raise it
 * and lower it. They compare ant addresses and the random generator's seed to show that no ant was
 * replaced and no random number drawn without need.
 */
#include "app/settings_panel.h"
#include "support/program_start.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "colony/settings.h"
#include "colony/world.h"
#include "support/map_contents.h"

namespace {

class SettingsPanelTest : public ProgramStartTest {
protected:
    /// Presses "Anwenden" with the three texts; returns the ant count in force, which its field
    /// shows afterwards. The randomness and the speed stay in force as typed.
    std::string Apply(const std::string& antCount, const std::string& randomness,
                      const std::string& speed) {
        const TPanelTexts inForce = ApplyPanelTexts(*world, {antCount, randomness, speed});
        // Checked in the helper, so each test that applies texts also checks that these two come
        // back unchanged, even where the value was clamped or refused.
        EXPECT_EQ(inForce.Randomness, randomness);
        EXPECT_EQ(inForce.Speed, speed);
        return inForce.AntCount;
    }

    /// Every ant filed in any cell of the map.
    std::vector<const TMapObject*> AntsOnMap() const {
        std::vector<const TMapObject*> ants;
        for (const TMapObject* object : FiledObjects(world->Map())) {
            if (object->Kind() == TObjectKind::Ant) {
                ants.push_back(object);
            }
        }
        return ants;
    }

    // Must stay the first of these members: the references below are bound through it.
    std::unique_ptr<TWorld> world = Started();
    TColony& colony = world->Colony();
    TMap& map = world->Map();
    TColonySettings& settings = world->Settings();
    TRandomGenerator& generator = world->Generator();
};

struct ApplyCase {
    std::string antCountText;
    std::string randomnessText;
    std::string speedText;
    size_t ants;
    std::string shownCount;
    float randomness; ///< OldRandomness when the field is not taken
    float speed;
};

// No case types this value, so finding it afterwards proves that the field was refused.
constexpr float OldRandomness = 0.7f;

TEST_F(SettingsPanelTest, AppliesTheThreeFieldsWithTheirCoercion) {
    // Hexadecimal counts work with $ or 0x, and a leading zero does not mean octal. A count that
    // does not parse, such as "12a", ends at the minimum. In the other two fields a comma ends the
    // number, so "2,5" gives 2, while a trailing space turns "0.2 " into 2. A speed of 1e-40 falls
    // back to 1 because its reciprocal, 1e40, exceeds the largest float of about 3.4e38; 1e-38
    // passes with 1e38. A huge speed becomes 10, a huge negative one 1.
    const std::vector<ApplyCase> cases = {
        // The ant count, clamped to 50..5000 and written back.
        {"", "0.2", "1", 50, "50", 0.2f, 1.0f},
        {"9999", "0.2", "1", 5000, "5000", 0.2f, 1.0f},
        {"-7", "0.2", "1", 50, "50", 0.2f, 1.0f},
        {"$FFF", "0.2", "1", 4095, "4095", 0.2f, 1.0f},
        {"12a", "0.2", "1", 50, "50", 0.2f, 1.0f},
        {" 0x1F4", "0.2", "1", 500, "500", 0.2f, 1.0f},
        {"0300", "0.2", "1", 300, "300", 0.2f, 1.0f},
        // The randomness: no bounds, but nothing too large for a 32-bit float.
        {"300", "0,5", "1", 300, "300", 0.0f, 1.0f},
        {"300", "1,5", "1", 300, "300", 1.0f, 1.0f},
        {"300", "0.2 ", "1", 300, "300", 2.0f, 1.0f},
        {"300", "-0.3", "1", 300, "300", -0.3f, 1.0f},
        {"300", "3.4028235e38", "1", 300, "300", 3.4028235e38f, 1.0f},
        {"300", "3.5e38", "1", 300, "300", OldRandomness, 1.0f},
        {"300", "1e40", "5", 300, "300", OldRandomness, 5.0f},
        {"300", "-1e5000", "5", 300, "300", OldRandomness, 5.0f},
        // The speed: above 0, at most 10, and with a reciprocal that is a finite float.
        {"300", "0.2", "0", 300, "300", 0.2f, 1.0f},
        {"300", "0.2", "-5", 300, "300", 0.2f, 1.0f},
        {"300", "0.2", "99", 300, "300", 0.2f, 10.0f},
        {"300", "0.2", ".5", 300, "300", 0.2f, 0.5f},
        {"300", "0.2", "1e-50", 300, "300", 0.2f, 1.0f},
        {"300", "0.2", "1e-40", 300, "300", 0.2f, 1.0f},
        {"300", "0.2", "1e-38", 300, "300", 0.2f, 1e-38f},
        {"300", "0.2", "1e400", 300, "300", 0.2f, 10.0f},
        {"300", "0.2", "-1e400", 300, "300", 0.2f, 1.0f},
        {"300", "0.2", "2,5", 300, "300", 0.2f, 2.0f},
    };
    // The world is kept from case to case, so the colony also grows and shrinks on the way, for
    // example from 50 to 5000 and back.
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE("fields \"" + c.antCountText + "\", \"" + c.randomnessText + "\", \"" +
                     c.speedText + "\"");
        settings.Randomness = OldRandomness;
        // No case expects 3, so a speed that was never written would be noticed; a refused speed
        // becomes 1 and does not keep the old value.
        settings.Speed = 3.0f;
        EXPECT_EQ(Apply(c.antCountText, c.randomnessText, c.speedText), c.shownCount);
        EXPECT_EQ(colony.Ants.size(), c.ants);
        EXPECT_EQ(settings.Randomness, c.randomness);
        EXPECT_EQ(settings.Speed, c.speed);
        // The map must follow the colony: new ants are filed and removed ones taken out.
        EXPECT_EQ(AntsOnMap().size(), c.ants);
    }
}

TEST_F(SettingsPanelTest, UnchangedFieldsCreateFreeAndDrawNothing) {
    std::vector<const THormiguita*> before;
    for (const auto& ant : colony.Ants) {
        before.push_back(ant.get());
    }
    // A single draw would change the seed, so comparing it later shows that nothing was drawn.
    const uint32_t seed = generator.RandSeed();
    // Both differ from the texts applied below, so the test also sees that they take effect
    // although the ant count stays.
    settings.Randomness = 0.5f;
    settings.Speed = 4.0f;

    EXPECT_EQ(Apply("2000", "0.2", "1"), "2000");

    EXPECT_EQ(generator.RandSeed(), seed);
    // The start gives the ids 0 to 1999. A higher next id would betray ants that were made and
    // thrown away, even if the number of ants were right.
    EXPECT_EQ(colony.NextId, 2000);
    ASSERT_EQ(colony.Ants.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(colony.Ants[i].get(), before[i]);
    }
    EXPECT_EQ(settings.Randomness, 0.2f);
    EXPECT_EQ(settings.Speed, 1.0f);
}

TEST_F(SettingsPanelTest, GrowingKeepsTheOlderAnts) {
    std::vector<const THormiguita*> before;
    for (const auto& ant : colony.Ants) {
        before.push_back(ant.get());
    }

    EXPECT_EQ(Apply("2100", "0.2", "1"), "2100");

    ASSERT_EQ(colony.Ants.size(), 2100u);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(colony.Ants[i].get(), before[i]);
        EXPECT_EQ(colony.Ants[i]->Id, static_cast<TAntId>(i));
    }
    // The 100 new ants go on with the ids 2000 to 2099. Each must stand inside the field, and its
    // stored cell must be the one its position falls in.
    for (size_t i = before.size(); i < colony.Ants.size(); ++i) {
        const THormiguita& ant = *colony.Ants[i];
        EXPECT_EQ(ant.Id, static_cast<TAntId>(i));
        EXPECT_TRUE(map.InField(ant.Position.X, ant.Position.Y));
        EXPECT_EQ(ant.CellX(), map.ColumnOf(ant.Position.X));
        EXPECT_EQ(ant.CellY(), map.RowOf(ant.Position.Y));
    }
    EXPECT_EQ(AntsOnMap().size(), 2100u);
}

TEST_F(SettingsPanelTest, ShrinkingTakesTheSurplusAntsOffTheMap) {
    std::vector<const THormiguita*> kept;
    // The first 50 ants are the ones that stay; the 1950 behind them are the surplus.
    for (size_t i = 0; i < 50; ++i) {
        kept.push_back(colony.Ants[i].get());
    }
    const uint32_t seed = generator.RandSeed();

    EXPECT_EQ(Apply("50", "0.2", "1"), "50");

    EXPECT_EQ(generator.RandSeed(), seed);
    ASSERT_EQ(colony.Ants.size(), 50u);
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(colony.Ants[i].get(), kept[i]);
    }
    // Holds the kept ants as TMapObject pointers, the type the map hands out, so that the two can
    // be compared by address.
    const std::set<const TMapObject*> survivors(kept.begin(), kept.end());
    const std::vector<const TMapObject*> onMap = AntsOnMap();
    // The count and the membership test belong together: one finds missing ants, the other a
    // removed ant still filed in a cell.
    EXPECT_EQ(onMap.size(), 50u);
    for (const TMapObject* ant : onMap) {
        EXPECT_EQ(survivors.count(ant), 1u);
    }
}

} // namespace
