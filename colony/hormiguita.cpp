#include "colony/hormiguita.h"

#include <cassert>
#include <cmath>

#include "colony/settings.h"
#include "platform/random.h"

namespace {

const TVector3 ZAxis{0.0f, 0.0f, 1.0f};

/// Turns V about the z axis by Angle (counterclockwise on the screen for a positive angle).
void Rotate(TVector3& v, float angle) {
    v = TransformPoint(AxisRotation(ZAxis, angle), v);
}

/// Random * Width - Width / 2, formed in double and stored as a 32-bit float.
float RandomTurn(float width) {
    const double w = width;
    return static_cast<float>(Random() * w - w / 2.0);
}

} // namespace

THormiguita::THormiguita(TMap& map, TSceneryStore& scenery, TAntId id)
    : TMapObject(TObjectKind::Ant), Id(id), Map(map), Scenery(scenery) {
    const auto theta = static_cast<float>(Random() * 6.28);
    Direction = MakeVector(static_cast<float>(std::sin(static_cast<double>(theta))),
                           static_cast<float>(std::cos(static_cast<double>(theta))), 0.0f);
    State = StateResting;
    RestTicks = Random(200) + 10;
    LastPartner = NoAnt;
    Partner = NoAnt;
    Mode = ModeOutward;
    Counter = 1000000;
    BestCounter = 1000000;
    Trail.assign(static_cast<size_t>(Settings.TrailLength), MakeVector(1.0f, 1.0f, 0.0f));
    Random(55);
    Random(155);
}

void THormiguita::SetPosition(float x, float y) {
    Position = MakeVector(x, y, 0.0f);
    Map.Place(*this, x, y);
}

void THormiguita::Step() {
    switch (State) {
    case StateWalking: {
        // The settings panel keeps Speed in (0, 10] with a finite 32-bit reciprocal. Even the
        // smallest such speed, about 2.9e-39, leaves the longer component of a heading held
        // above 0.5 long non-zero (above 1e-39) and scales back to within 2^-20 of it.
        VectorScale(Direction, Settings.Speed);
        Move();
        const auto back = static_cast<float>(1.0 / static_cast<double>(Settings.Speed));
        VectorScale(Direction, back);
        KeepHeadingBounded();
        Wander();
        Perceive();
        break;
    }
    case StateResting:
        --RestTicks;
        if (RestTicks <= 0) {
            State = StateWalking;
            Partner = NoAnt;
        }
        break;
    case StateLoading:
        --LoadTicks;
        if (LoadTicks <= 0) {
            State = StateWalking;
            Mode = ModeHomeward;
            Counter = 0;
        }
        break;
    default:
        break;
    }
    Map.Place(*this, Position.X, Position.Y);
    ++Counter;
    ++BestCounter;
    if (Counter % 3 == 0) {
        SampleTrail();
    }
}

void THormiguita::KeepHeadingBounded() {
    // Scaling back by the rounded 1 / Speed leaves the heading a little longer or shorter at
    // most speeds, and nothing else renormalises an ant that meets nobody. Over hours the length
    // would grow or shrink without bound, until the edge turn in Move could no longer find a
    // point inside the field; a heading that has drifted to half or twice its length is set back
    // to unit length. Short of that, nothing changes. A step changes the length by far less than
    // a part in a thousand (see Step), so the normalisation divides by a length near 0.5 or 2.
    const double squares = static_cast<double>(Direction.X) * Direction.X +
                           static_cast<double>(Direction.Y) * Direction.Y +
                           static_cast<double>(Direction.Z) * Direction.Z;
    if (!(squares > 0.25 && squares < 4.0)) {
        VectorNormalize(Direction);
    }
}

void THormiguita::SampleTrail() {
    Trail[TrailHead] = Position;
    TrailHead = (TrailHead + 1) % Trail.size();
}

void THormiguita::Move() {
    TVector3 target = VectorAdd(Position, Direction);
    if (Map.InField(target.X, target.Y)) {
        Position = target;
        return;
    }
    float width = 0.0f;
    do {
        width = static_cast<float>(static_cast<double>(width) + 0.1);
        Rotate(Direction, RandomTurn(width));
        target = VectorAdd(Position, Direction);
    } while (!Map.InField(target.X, target.Y));
}

void THormiguita::Wander() {
    Rotate(Direction, RandomTurn(Settings.Randomness));
    if (Random(200) == 1) {
        State = StateResting;
        RestTicks = Random(50);
    }
}

void THormiguita::Draw(TDrawing& drawing) const {
    // An ant inside the field with a bounded heading always draws inside the frame; should
    // anything ever break that, the ant is not drawn rather than written over foreign memory.
    [[maybe_unused]] const bool drawn = ForEachPixel(
        drawing.Width, drawing.Height,
        [&drawing](int32_t x, int32_t y, TPixel colour) { drawing.SetPixel(x, y, colour); });
    assert(drawn && "an ant would draw outside the frame");
}
