#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "colony/hormiguita.h"
#include "colony/neighbour_filter.h"
#include "colony/world.h"
#include "support/filter_path_name.h"
#include "support/program_start.h"

namespace {

// Perceive walks the cells in place, passes cells with nothing to react to and filters crowded
// ones; the reactions must be those of the plain walk: collect the block's entries into one list
// first, then react to each in list order (ant, obstacle, food, nest by class). Two identical
// worlds are built, one ant perceives in each, once with Perceive and once with the plain walk,
// and everything it may change must come out the same, to the bit.

/// The plain walk, as the colony first perceived.
void PerceiveByList(THormiguita& ant, TWorld& world) {
    TObjectList list;
    world.Map().CollectAround(ant, world.Settings().SearchRadius, list);
    for (TMapObject* entry : list) {
        switch (entry->Kind()) {
        case TObjectKind::Ant:
            ant.MeetAnt(world.Settings(), static_cast<const THormiguita&>(*entry));
            break;
        case TObjectKind::Obstacle:
            ant.AvoidObstacle(static_cast<const TObstaculo&>(*entry));
            break;
        case TObjectKind::Food:
            ant.VisitFood(world.StepContext(), static_cast<TComida&>(*entry));
            break;
        case TObjectKind::Nest:
            ant.VisitNest(world.StepContext(), static_cast<TCueva&>(*entry));
            break;
        }
    }
}

/// What a reaction may change: the perceiving ant's fields, the food and the generator.
struct TOutcome {
    TVector3 Direction;
    TAntState State;
    int32_t RestTicks;
    int32_t LoadTicks;
    TAntId Partner;
    TAntId LastPartner;
    TAntMode Mode;
    int64_t Counter;
    int64_t BestCounter;
    uint32_t Seed;
    std::vector<float> FoodLeft;
};

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Differences(const TOutcome& a, const TOutcome& b) {
    std::string out;
    const auto note = [&out](bool same, const char* what) {
        if (!same) {
            out += std::string(" ") + what;
        }
    };
    note(SameBits(a.Direction.X, b.Direction.X) && SameBits(a.Direction.Y, b.Direction.Y) &&
             SameBits(a.Direction.Z, b.Direction.Z),
         "heading");
    note(a.State == b.State, "state");
    note(a.RestTicks == b.RestTicks, "rest");
    note(a.LoadTicks == b.LoadTicks, "load");
    note(a.Partner == b.Partner, "partner");
    note(a.LastPartner == b.LastPartner, "last partner");
    note(a.Mode == b.Mode, "mode");
    note(a.Counter == b.Counter, "counter");
    note(a.BestCounter == b.BestCounter, "best counter");
    note(a.Seed == b.Seed, "draws");
    note(a.FoodLeft == b.FoodLeft, "food");
    return out;
}

// A world with a crowd in and around the block of one ant: ants of both modes at chosen
// distances (inside and just outside the contact and meeting ranges, on the same point), with
// counters near the perceiving ant's best counter and partners that do and do not name it;
// obstacles, food (some nearly used up) and nests among them. Built from a seed, the same twice.
// A crowd of one mode holds only ants of the perceiving ant's mode and no scenery: nothing it
// could react to. A heap is a nest's crowd: well over a filter chunk of ants round the perceiving
// ant, most of them in its cell, with scenery filed between them.
enum class TCrowdKind { Mixed, OneMode, Heap };

class TCrowd {
public:
    TCrowd(const std::shared_ptr<const TSpriteSet>& sprites, uint32_t seed,
           TCrowdKind kind = TCrowdKind::Mixed)
        : world_(TWorldStart{.Sprites = sprites}), random_(seed) {
        TColony& colony = world_.Colony();
        const float cx = 200.0f + Uniform(0.0f, 12.0f);
        const float cy = 200.0f + Uniform(0.0f, 12.0f);
        const bool heap = kind == TCrowdKind::Heap;
        const int32_t ants = heap ? Pick(65, 200) : Pick(0, 60);
        // The perceiving ant comes first; the others after it, some filed before it in its
        // own cell.
        perceiving_ =
            &Add(colony, cx, cy, Pick(0, 1) == 0 ? TAntMode::Outward : TAntMode::Homeward);
        perceiving_->BestCounter = Pick(0, 40);
        perceiving_->LastPartner = Pick(0, 3) == 0 ? 5 : NoAnt;
        for (int32_t i = 0; i < ants; ++i) {
            const float distance = heap ? Uniform(0.0f, 6.0f) : Distance();
            const double angle = Uniform(0.0f, 6.2831853f);
            const float x = static_cast<float>(cx + distance * std::cos(angle));
            const float y = static_cast<float>(cy + distance * std::sin(angle));
            const TAntMode mode = Pick(0, 1) == 0 ? TAntMode::Outward : TAntMode::Homeward;
            Add(colony, x, y, kind == TCrowdKind::OneMode ? perceiving_->Mode : mode);
            if (heap && Pick(0, 19) == 0) {
                AddScenery(cx, cy, x, y);
            }
        }
        for (int32_t i = 0, scenery = kind == TCrowdKind::Mixed ? Pick(0, 6) : 0; i < scenery;
             ++i) {
            const float x = cx + Uniform(-30.0f, 30.0f);
            const float y = cy + Uniform(-30.0f, 30.0f);
            AddScenery(cx, cy, x, y);
        }
    }

    THormiguita& Perceiving() { return *perceiving_; }
    TWorld& World() { return world_; }

    TOutcome Outcome() {
        TOutcome outcome{perceiving_->Direction,
                         perceiving_->State,
                         perceiving_->RestTicks,
                         perceiving_->LoadTicks,
                         perceiving_->Partner,
                         perceiving_->LastPartner,
                         perceiving_->Mode,
                         perceiving_->Counter,
                         perceiving_->BestCounter,
                         world_.Generator().RandSeed(),
                         {}};
        for (int32_t row = 0; row < world_.Map().Rows(); ++row) {
            for (int32_t column = 0; column < world_.Map().Cols(); ++column) {
                for (const TMapObject* object : world_.Map().Cell(row, column).List()) {
                    if (object->Kind() == TObjectKind::Food) {
                        outcome.FoodLeft.push_back(static_cast<const TComida*>(object)->Radius);
                    }
                }
            }
        }
        return outcome;
    }

private:
    THormiguita& Add(TColony& colony, float x, float y, TAntMode mode) {
        colony.Ants.push_back(
            std::make_unique<THormiguita>(world_.Generator(), 5, colony.NextId++));
        THormiguita& ant = *colony.Ants.back();
        const double turn = Uniform(0.0f, 6.2831853f);
        ant.Direction = MakeVector(static_cast<float>(std::cos(turn)),
                                   static_cast<float>(std::sin(turn)), 0.0f);
        ant.Mode = mode;
        ant.State = TAntState::Walking;
        ant.Counter = Pick(0, 50);
        ant.Partner = Pick(0, 4) == 0 ? static_cast<TAntId>(Pick(0, 3)) : NoAnt;
        for (TVector3& point : ant.Trail) {
            point = MakeVector(x + Uniform(-20.0f, 20.0f), y + Uniform(-20.0f, 20.0f), 0.0f);
        }
        ant.SetPosition(world_.Map(), x, y);
        return ant;
    }

    /// A distance from the perceiving ant: often on the contact and meeting ranges' edges.
    float Distance() {
        switch (Pick(0, 5)) {
        case 0:
            return 0.0f;
        case 1:
            return 5.0f + Uniform(-0.001f, 0.001f);
        case 2:
            return 30.0f + Uniform(-0.001f, 0.001f);
        case 3:
            return Uniform(0.0f, 5.0f);
        default:
            return Uniform(0.0f, 45.0f);
        }
    }

    /// An obstacle, food (some nearly used up) or a nest at (X, Y), or on the perceiving ant's
    /// point (CX, CY) or right by it.
    void AddScenery(float cx, float cy, float x, float y) {
        TScenery* object = nullptr;
        switch (Pick(0, 2)) {
        case 0:
            object = &world_.Scenery().Create<TObstaculo>(world_.Generator(), world_.Sprites());
            break;
        case 1: {
            auto& food = world_.Scenery().Create<TComida>(world_.Generator());
            food.Radius = Pick(0, 2) == 0 ? 0.0005f : Uniform(1.0f, 15.0f);
            object = &food;
            break;
        }
        default:
            object = &world_.Scenery().Create<TCueva>();
            break;
        }
        const bool onTop = Pick(0, 3) == 0;
        object->SetPosition(onTop ? cx + 0.0001f : x, onTop ? cy : y);
        world_.Map().Place(*object, object->Position.X, object->Position.Y);
    }

    int32_t Pick(int32_t low, int32_t high) {
        return low + static_cast<int32_t>(random_() % static_cast<uint32_t>(high - low + 1));
    }
    float Uniform(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random_);
    }

    TWorld world_;
    std::mt19937 random_;
    THormiguita* perceiving_ = nullptr;
};

class PerceptionWalkTest : public ProgramStartTest,
                           public ::testing::WithParamInterface<TFilterPath> {};

// Each crowd is perceived twice: walking every cell, and with the map's windows, which pass a
// block with nothing to react to at once. Both count the entries of the block. The last crowds
// look round with the other radii, up to one beyond the largest the windows are kept for.
TEST_P(PerceptionWalkTest, ReactsAsThePlainWalkToEveryCrowd) {
    if (!FilterPathSupported(GetParam())) {
        GTEST_SKIP() << "this processor does not run the path";
    }
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        const TCrowdKind kind = seed % 5 == 0   ? TCrowdKind::OneMode
                                : seed % 5 == 1 ? TCrowdKind::Heap
                                                : TCrowdKind::Mixed;
        const int32_t radius =
            seed <= 250 ? 2 : static_cast<int32_t>(seed % (TCellWindows::MaxRadius + 2));
        TCrowd listed(Sprites(), seed, kind);
        listed.World().Settings().SearchRadius = radius;
        TObjectList block;
        listed.World().Map().CollectAround(listed.Perceiving(), radius, block);
        PerceiveByList(listed.Perceiving(), listed.World());
        for (const bool windows : {false, true}) {
            TCrowd walked(Sprites(), seed, kind);
            walked.World().Settings().SearchRadius = radius;
            walked.World().SetFilterPath(GetParam());
            if (windows) {
                walked.World().Map().KeepWindows(radius);
            }
            walked.Perceiving().Perceive(walked.World().StepContext());
            const std::string differences = Differences(walked.Outcome(), listed.Outcome());
            ASSERT_EQ(differences, "") << "seed " << seed << (windows ? ", windows" : "");
            EXPECT_EQ(walked.World().PerceptionStats().Entries, block.size())
                << "seed " << seed << (windows ? ", windows" : "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, PerceptionWalkTest, ::testing::ValuesIn(FilterPaths()),
                         ::testing::PrintToStringParamName());

} // namespace
