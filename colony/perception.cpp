#include "colony/hormiguita.h"
#include "colony/settings.h"
#include "platform/random.h"

namespace {

/// The neighbour list, kept from step to step so that perceiving allocates nothing once it has
/// grown to the largest neighbourhood seen.
TObjectList Neighbours;

} // namespace

void THormiguita::Perceive() {
    Neighbours.clear();
    Map.CollectAround(*this, Settings.SearchRadius, Neighbours);
    const size_t count = Neighbours.size();
    for (size_t i = 0; i < count; ++i) {
        TMapObject* entry = Neighbours[i];
        switch (entry->Kind) {
        case TObjectKind::Ant:
            MeetAnt(static_cast<const THormiguita&>(*entry));
            break;
        case TObjectKind::Obstacle:
            AvoidObstacle(static_cast<const TObstaculo&>(*entry));
            break;
        case TObjectKind::Food:
            VisitFood(static_cast<TComida&>(*entry));
            break;
        case TObjectKind::Nest:
            VisitNest(static_cast<const TCueva&>(*entry));
            break;
        }
    }
}

void THormiguita::MeetAnt(const THormiguita& other) {
    const TVector3 c = VectorSub(other.Position, Position);
    const float d = VectorLength(c);
    if (d >= Settings.MeetRange || d == 0.0f || other.Mode == Mode || other.Id == LastPartner ||
        (other.Partner != NoAnt && other.Partner != Id)) {
        return;
    }
    if (d < Settings.ContactRange && VectorCosAngle(Direction, c) > 0.5f) {
        State = StateResting;
        RestTicks = Settings.MeetPause;
        Partner = other.Id;
        LastPartner = other.Id;
    }
    if (other.Counter < BestCounter) {
        BestCounter = other.Counter;
        TVector3 b = VectorSub(other.OldestTrailPoint(), OldestTrailPoint());
        if (VectorLength(b) != 0.0f) {
            VectorNormalize(b);
            Direction = b;
        }
    }
}

void THormiguita::AvoidObstacle(const TObstaculo& obstacle) {
    const TVector3 v = VectorSub(obstacle.Position, Position);
    const float d = VectorLength(v);
    if (!(d < static_cast<double>(obstacle.Radius) + 3.0) || d == 0.0f ||
        !(VectorCosAngle(Direction, v) > 0.0f)) {
        return;
    }
    const TVector3 tangent = VectorCross(v, MakeVector(0.0f, 0.0f, 1.0f));
    Direction = VectorProject(Direction, tangent);
    if (VectorLength(Direction) == 0.0f) {
        Direction = tangent;
    }
    VectorNormalize(Direction);
}

void THormiguita::VisitFood(TComida& food) {
    const TVector3 v = VectorSub(food.Position, Position);
    const float d = VectorLength(v);
    if (Mode == ModeHomeward) {
        if (d < food.Radius) {
            Counter = 0;
        }
        return;
    }
    if (!(d < 1.2 * static_cast<double>(food.Radius)) || !(d > 0.0f)) {
        return;
    }
    Direction = v;
    VectorScale(Direction, static_cast<float>(1.0 / static_cast<double>(d)));
    if (d >= food.Radius) {
        return;
    }
    food.Radius = static_cast<float>(static_cast<double>(food.Radius) - 0.001);
    if (!(food.Radius > 0.0f)) {
        // Used up: nothing else refers to it, since this step's list holds it only here.
        Map.Remove(food);
        Scenery.Free(food);
    }
    TVector3 back = VectorSub(OldestTrailPoint(), Position);
    if (VectorLength(back) != 0.0f) {
        VectorNormalize(back);
        Direction = back;
    } else {
        VectorNegate(Direction);
    }
    State = StateLoading;
    LoadTicks = Random(20) + 50;
    Mode = ModeHomeward;
    Counter = 0;
    BestCounter = 1000000;
}

void THormiguita::VisitNest(const TCueva& nest) {
    TVector3 v = VectorSub(nest.Position, Position);
    const float d = VectorLength(v);
    if (Mode == ModeOutward) {
        if (d < nest.Radius) {
            Counter = 0;
        }
        return;
    }
    if (!(d < 2.0 * static_cast<double>(nest.Radius)) || !(d > 0.0f)) {
        return;
    }
    VectorNormalize(v);
    Direction = v;
    if (d >= nest.Radius) {
        return;
    }
    VectorNegate(Direction);
    State = StateResting;
    RestTicks = Random(20) + 50;
    Mode = ModeOutward;
    Counter = 0;
    BestCounter = 1000000;
}
