#pragma once

#include <cstdint>

#include "geometry/tmVectMat.h"
#include "world/Map.h"

// What obstacles, food sources and nest entrances share: a position and a radius.
class TScenery : public TMapObject {
public:
    /// Sets Position to (X, Y, 0) without filing the object; TMap::Place files it.
    void SetPosition(float x, float y);

    float Radius = 0.0f;
    TVector3 Position;
    int32_t Id = 0;       ///< creation number among scenery objects, from 0
    size_t StoreSlot = 0; ///< its place in the store that owns it

protected:
    using TMapObject::TMapObject;
};

// An obstacle: one of the sprites, radius 15. Creation takes one integer draw.
class TObstaculo : public TScenery {
public:
    TObstaculo();
    void Draw(TDrawing& drawing) const override;

    int32_t SpriteIndex = 0;
};

// A food source: a white disc whose radius is the amount left. Creation takes one real draw.
class TComida : public TScenery {
public:
    TComida();
    void Draw(TDrawing& drawing) const override;
};

// A nest entrance: a grey ring round a black hole, radius 10. Creation draws nothing.
class TCueva : public TScenery {
public:
    TCueva();
    void Draw(TDrawing& drawing) const override;
};
