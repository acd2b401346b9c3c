#include "colony/hormiguita.h"

#include <cassert>
#include <cmath>

#include "colony/settings.h"
#include "colony/step_context.h"

namespace {

/// Turns V about the z axis by Angle (counterclockwise on the screen for a positive angle).
void Rotate(TVector3& v, float angle) {
    v = RotateAboutZ(v, angle);
}

/// A real draw times Width, less Width / 2, formed in double and stored as a 32-bit float.
float RandomTurn(TRandomGenerator& generator, float width) {
    const double w = width;
    return static_cast<float>(generator.Random() * w - w / 2.0);
}

} // namespace

THormiguita::THormiguita(TRandomGenerator& generator, int32_t trailLength, TAntId id)
    : TMapObject(TObjectKind::Ant), Id(id) {
    const auto theta = static_cast<float>(generator.Random() * 6.28);
    Direction = MakeVector(static_cast<float>(std::sin(static_cast<double>(theta))),
                           static_cast<float>(std::cos(static_cast<double>(theta))), 0.0f);
    State = TAntState::Resting;
    RestTicks = generator.Random(200) + 10;
    LastPartner = NoAnt;
    Partner = NoAnt;
    Mode = TAntMode::Outward;
    Counter = 1000000;
    BestCounter = 1000000;
    Trail.assign(static_cast<size_t>(trailLength), MakeVector(1.0f, 1.0f, 0.0f));
    // The colony has always made every ant with four draws; these two are unused, and dropping
    // them would change every ant made after the first.
    generator.Random(55);
    generator.Random(155);
}

void THormiguita::SetPosition(TMap& map, float x, float y) {
    Position = MakeVector(x, y, 0.0f);
    map.Place(*this, x, y, Facts());
}

void THormiguita::Step(const TStepContext& context) {
    const TColonySettings& settings = context.Settings;
    switch (State) {
    case TAntState::Walking: {
        // The settings panel keeps Speed in (0, 10] with a finite 32-bit reciprocal. Even the
        // smallest such speed, about 2.9e-39, leaves the longer component of a heading held
        // above 0.5 long non-zero (above 1e-39) and scales back to within 2^-20 of it.
        VectorScale(Direction, settings.Speed);
        Move(context);
        const auto back = static_cast<float>(1.0 / static_cast<double>(settings.Speed));
        VectorScale(Direction, back);
        KeepHeadingBounded();
        Wander(context);
        Perceive(context);
        break;
    }
    case TAntState::Resting:
        --RestTicks;
        if (RestTicks <= 0) {
            State = TAntState::Walking;
            Partner = NoAnt;
        }
        break;
    case TAntState::Loading:
        --LoadTicks;
        if (LoadTicks <= 0) {
            State = TAntState::Walking;
            Mode = TAntMode::Homeward;
            Counter = 0;
        }
        break;
    }
    ++Counter;
    ++BestCounter;
    if (Counter % 3 == 0) {
        SampleTrail();
    }
    // Filed under the new position with the facts the step ends with; nothing above reads or
    // writes the grid.
    context.Map.Place(*this, Position.X, Position.Y, Facts());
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

// Small enough to be inlined into Step, which then keeps the scaled heading in registers instead
// of reading back what it has just stored; the rare turn at the edge stays out of line.
void THormiguita::Move(const TStepContext& context) {
    const TVector3 target = VectorAdd(Position, Direction);
    if (context.Map.InField(target.X, target.Y)) [[likely]] {
        Position = target;
        return;
    }
    TurnAtEdge(context);
}

void THormiguita::TurnAtEdge(const TStepContext& context) {
    const TMap& map = context.Map;
    ++context.Counts.EdgeTurns;
    TRandomGenerator& generator = context.Generator;
    float width = 0.0f;
    TVector3 target;
    do {
        width = static_cast<float>(static_cast<double>(width) + 0.1);
        Rotate(Direction, RandomTurn(generator, width));
        target = VectorAdd(Position, Direction);
    } while (!map.InField(target.X, target.Y));
}

void THormiguita::Wander(const TStepContext& context) {
    TRandomGenerator& generator = context.Generator;
    Rotate(Direction, RandomTurn(generator, context.Settings.Randomness));
    if (generator.Random(200) == 1) {
        ++context.Counts.RandomStops;
        State = TAntState::Resting;
        RestTicks = generator.Random(50);
    }
}

void THormiguita::DrawCovering(TDrawing& drawing, TFootprint& covered) const {
    // An ant inside the field with a bounded heading always draws inside the frame; should
    // anything ever break that, the ant is not drawn rather than written over foreign memory.
    // Each body point lies left of its shadow, and each row of the crumb's square left of its
    // shadow's or of the square's other pixel, so the footprint takes them as pairs.
    const int32_t width = drawing.Width();
    const int32_t height = drawing.Height();
    const auto paint = [&drawing](int32_t x, int32_t y, TPixel colour) {
        drawing.SetPixel(x, y, colour);
    };
    const TBodyPoints body = BodyPoints();
    if (Carrying()) {
        const TIntPoint crumb = CrumbPoint();
        [[maybe_unused]] const bool drawn = PaintCarrying(body, crumb, width, height, paint);
        assert(drawn && "an ant would draw outside the frame");
        if (!drawn) {
            return;
        }
        covered.Pair(crumb.X, crumb.Y, width);
        covered.Pair(crumb.X, crumb.Y + 1, width);
        covered.Pair(crumb.X + 1, crumb.Y + 1, width);
        covered.Pair(crumb.X + 1, crumb.Y + 2, width);
    } else {
        if (!BodyInside(body, width, height)) [[unlikely]] {
            assert(false && "an ant would draw outside the frame");
            return;
        }
        PaintShadow(body, paint);
        PaintBody(body, paint);
    }
    covered.Pair(body.Rear.X, body.Rear.Y, width);
    covered.Pair(body.Middle.X, body.Middle.Y, width);
    covered.Pair(body.Head.X, body.Head.Y, width);
}
