#pragma once

#include <cstdint>
#include <vector>

#include "geometry/tmVectMat.h"
#include "world/Map.h"
#include "world/scenery.h"
#include "world/scenery_store.h"

/// An ant's identity: its creation number, 0 for the first ant ever created; -1 for none.
using TAntId = int64_t;
constexpr TAntId NoAnt = -1;

/// Ant states and modes.
enum : int32_t { StateWalking = 0, StateResting = 1, StateLoading = 2 };
enum : int32_t { ModeHomeward = 1, ModeOutward = 2 };

// One ant: walks, rests or loads; outward bound for food or homeward bound to a nest. It
// refers to the map it lives on and to the store that owns the food it may use up.
class THormiguita : public TMapObject {
public:
    /// A new ant at (0, 0, 0), in no cell. Takes four draws: Random, Random(200), Random(55),
    /// Random(155).
    THormiguita(TMap& map, TSceneryStore& scenery, TAntId id);

    /// Position := (X, Y, 0), then files the ant in the cell under it.
    void SetPosition(float x, float y);
    /// One tick of behaviour.
    void Step();
    /// A copy of the oldest entry of the trail (the one that goes next).
    TVector3 OldestTrailPoint() const { return Trail[TrailHead]; }
    /// Three pixels along the heading with a shadow, and a crumb when carrying.
    void Draw(TDrawing& drawing) const override;

    /// The two movement stages and the perception of a walking step; called by Step.
    void Move();
    void Wander();
    void Perceive();
    /// The reactions of Perceive to one neighbour each.
    void MeetAnt(const THormiguita& other);
    void AvoidObstacle(const TObstaculo& obstacle);
    void VisitFood(TComida& food);
    void VisitNest(const TCueva& nest);

    const TAntId Id;
    TMap& Map;
    TSceneryStore& Scenery;
    TVector3 Position;
    std::vector<TVector3> Trail; ///< a ring of fixed length; Trail[TrailHead] is the oldest
    size_t TrailHead = 0;
    TVector3 Direction;
    int32_t State = StateResting;
    int32_t RestTicks = 0;
    int32_t LoadTicks = 0;
    TAntId LastPartner = NoAnt;
    TAntId Partner = NoAnt;
    int32_t Mode = ModeOutward;
    int64_t Counter = 1000000;     ///< 64-bit: grows by one per tick and must never overflow
    int64_t BestCounter = 1000000; ///< 64-bit for the same reason

private:
    void SampleTrail();
};
