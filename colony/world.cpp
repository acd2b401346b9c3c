#include "colony/world.h"

TWorld::TWorld(const TWorldStart& start)
    : sprites_(start.Sprites != nullptr ? start.Sprites : TSpriteSet::Load()),
      generator_(start.Seed) {
    if (start.Background) {
        map_.LoadBackground(*start.Background);
    } else {
        map_.LoadBackground();
    }
}

void TWorld::Tick(TTickObserver* observer) {
    // The ants' walks pass blocks of cells with nothing in them to react to.
    map_.KeepWindows(settings_.SearchRadius);
    const size_t count = colony_.Ants.size();
    const TAntArray& ants = colony_.Ants;
    for (size_t i = 0; i < count; ++i) {
        // The ants lie anywhere in memory, so the one four steps ahead is fetched early.
        if (i + 4 < count) {
            __builtin_prefetch(ants[i + 4].get());
        }
        ants[i]->Step(*this);
    }
    if (observer != nullptr) {
        observer->AntsStepped();
    }
    map_.Render();
    if (observer != nullptr) {
        observer->FrameComposed();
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
