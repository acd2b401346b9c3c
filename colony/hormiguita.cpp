#include "colony/hormiguita.h"

#include <cmath>

#include "colony/settings.h"
#include "platform/random.h"
#include "platform/rounding.h"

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
        VectorScale(Direction, Settings.Speed);
        Move();
        const auto back = static_cast<float>(1.0 / static_cast<double>(Settings.Speed));
        VectorScale(Direction, back);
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
    const double x = Position.X;
    const double y = Position.Y;
    const double dx = Direction.X;
    const double dy = Direction.Y;
    const int32_t rearX = RoundHalfEven(x);
    const int32_t rearY = RoundHalfEven(y);
    const int32_t middleX = RoundHalfEven(x + dx);
    const int32_t middleY = RoundHalfEven(y + dy);
    const int32_t headX = RoundHalfEven(2.0 * dx + x);
    const int32_t headY = RoundHalfEven(2.0 * dy + y);
    const int32_t crumbX = RoundHalfEven(4.0 * dx + x);
    const int32_t crumbY = RoundHalfEven(4.0 * dy + y);
    const bool carrying = Mode == ModeHomeward && State != StateLoading;
    const TPixel shadow = 0x808080;

    drawing.SetPixel(rearX + 1, rearY, shadow);
    drawing.SetPixel(middleX + 1, middleY, shadow);
    drawing.SetPixel(headX + 1, headY, shadow);
    if (carrying) {
        drawing.FillRect(crumbX + 1, crumbY + 1, crumbX + 2, crumbY + 2, shadow);
    }
    drawing.SetPixel(rearX, rearY, 0x000000);
    drawing.SetPixel(middleX, middleY, 0x606060);
    drawing.SetPixel(headX, headY, 0x606060);
    if (carrying) {
        drawing.FillRect(crumbX, crumbY, crumbX + 1, crumbY + 1, 0xFFFFFF);
    }
}
