/*
 * Builds a world, runs its ticks and changes its number of ants. StartWorld loads the background
 * first, as the start mask takes its size, and sets the mask before SpawnAnts needs it. Each tick
 * steps the ants, then composes the frame if asked, telling the observer after each part.
 */
#include "colony/world.h"

namespace {

constexpr int32_t StartPopulation = 2000;

} // namespace

TWorld::TWorld(const TWorldStart& start)
    : sprites_(start.Sprites != nullptr ? start.Sprites : TSpriteSet::Load()),
      generator_(start.Seed) {
    if (start.Background) {
        map_.LoadBackground(*start.Background);
    } else {
        map_.LoadBackground();
    }
}

void TWorld::Tick(TFrameUse frame, TTickObserver* observer) {
    StepAnts();
    if (observer != nullptr) {
        observer->AntsStepped();
    }
    if (frame == TFrameUse::Compose) {
        ComposeFrame();
    }
    if (observer != nullptr) {
        observer->TickEnded();
    }
}

void TWorld::StepAnts() {
    // The ants' walks pass blocks of cells with nothing in them to react to.
    map_.KeepWindows(settings_.SearchRadius);
    // The tick number is copied here and raised after the loop, so every ant of a tick sees the
    // same one, 0 in a new world's first.
    const TStepContext context = StepContext();
    const size_t count = colony_.Ants.size();
    const TAntArray& ants = colony_.Ants;
    for (size_t i = 0; i < count; ++i) {
        // The ants lie anywhere in memory, so the one four steps ahead is fetched early.
        if (i + 4 < count) {
            __builtin_prefetch(ants[i + 4].get());
        }
        ants[i]->Step(context);
    }
    ++tickCount_;
}

std::unique_ptr<TWorld> StartWorld(const TWorldStart& start) {
    auto world = std::make_unique<TWorld>(start);
    const TDrawing& background = world->Map().Background();
    world->SetStartMask(BuildStartMask(background.Width(), background.Height()));
    SpawnAnts(*world);
    return world;
}

void SpawnAnts(TWorld& world) {
    ChangeAntCount(world, StartPopulation);
}

// Count must not be negative, as the cast would make it huge. An equal count changes nothing; only
// growing needs the start mask.
void ChangeAntCount(TWorld& world, int32_t count) {
    const auto wanted = static_cast<size_t>(count);
    if (wanted <= world.Colony().Ants.size()) {
        ShrinkColony(world.Colony(), world.Map(), wanted);
        return;
    }
    GrowColony(world.Colony(), world.Map(), world.Generator(), world.StartMask(),
               world.Settings().TrailLength, wanted);
}
