#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/tmVectMat.h"
#include "platform/random.h"
#include "world/Map.h"
#include "world/sprites.h"

class TSceneryStore;

// What obstacles, food sources and nest entrances share: a position and a radius, and the number
// the store gave the object when it took it in.
class TScenery : public TMapObject {
public:
    /// Sets Position to (X, Y, 0) without filing the object; TMap::Place files it.
    void SetPosition(float x, float y);

    /// The creation number among the scenery objects of its store, from 0.
    int32_t Id() const { return id_; }

    float Radius = 0.0f;
    TVector3 Position;

protected:
    using TMapObject::TMapObject;

private:
    friend class TSceneryStore;

    int32_t id_ = 0;
    size_t storeSlot_ = 0; ///< its place in the store that owns it
};

// An obstacle: one of the sprites, radius 15. Creation takes one integer draw.
class TObstaculo : public TScenery {
public:
    /// Radius 15 and a sprite drawn at random from Sprites, which must outlive the obstacle.
    TObstaculo(TRandomGenerator& generator, const TSpriteSet& sprites);
    /// Radius 15 and the sprite of that index in Sprites, without a draw: an obstacle as it was.
    TObstaculo(const TSpriteSet& sprites, int32_t spriteIndex);
    void DrawCovering(TDrawing& drawing, TFootprint& covered) const override;

    /// Which sprite of the set it shows.
    int32_t SpriteIndex() const { return spriteIndex_; }

private:
    const TSpriteSet& sprites_;
    int32_t spriteIndex_ = 0;
};

// A food source: a white disc whose radius is the amount left. Creation takes one real draw.
class TComida : public TScenery {
public:
    explicit TComida(TRandomGenerator& generator);
    /// A source with this much left, without a draw: a source as it was.
    explicit TComida(float radius);
    void DrawCovering(TDrawing& drawing, TFootprint& covered) const override;

    uint64_t Bites = 0; ///< the bites ants have taken from it, for the statistics
};

// A nest entrance: a grey ring round a black hole, radius 10. Creation draws nothing.
class TCueva : public TScenery {
public:
    TCueva();
    void DrawCovering(TDrawing& drawing, TFootprint& covered) const override;

    uint64_t Deliveries = 0; ///< the deliveries ants have made at it, for the statistics
};
