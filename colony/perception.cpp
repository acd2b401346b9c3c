#include "colony/hormiguita.h"

#include <cmath>

#include "colony/settings.h"
#include "colony/world.h"

namespace {

// Every reaction starts with v, the target less the own position, and d, the square root of the
// double sum of the squares of v as a 32-bit float, and does nothing unless d is below a limit.
// Most neighbours are far away, so the sum of squares is tested first and the square root is
// taken only near the limit.

/// The double sum that VectorLength takes the square root of, in the same order.
double SquaredLength(const TVector3& v) {
    return static_cast<double>(v.X) * v.X + static_cast<double>(v.Y) * v.Y +
           static_cast<double>(v.Z) * v.Z;
}

/// VectorLength from its sum of squares: the square root in double, rounded to 32 bits.
float LengthOf(double squares) {
    return static_cast<float>(std::sqrt(squares));
}

/// Whether d, LengthOf(Squares), is surely not below Limit, so that a test d < Limit fails.
///
/// Why it never says "surely" wrongly: let L = Limit with 2^-100 <= L (smaller, negative or NaN
/// limits are never decided here). The product q = L * L * (1 + 2^-10) is formed with two double
/// roundings of relative error at most 2^-53 each, so q > L^2 * (1 + 2^-11). If Squares >= q,
/// the exact root is above L * (1 + 2^-13); the double root loses at most another 2^-53 and the
/// rounding to a 32-bit float at most 2^-24 (L >= 2^-100 keeps d far above the subnormal
/// floats), so d > L * (1 + 2^-14) > L. An infinite L gives q = inf, and Squares >= q only for
/// Squares = inf, where d = inf and d < L fails too. Everything undecided takes the exact test.
bool SurelyNotBelow(double squares, double limit) {
    constexpr double smallest = 0x1p-100;
    constexpr double margin = 1.0 + 0x1p-10;
    return limit >= smallest && squares >= limit * limit * margin;
}

} // namespace

void THormiguita::Perceive(TWorld& world) {
    // The world's neighbour list is kept from step to step, so that perceiving allocates nothing
    // once it has grown to the largest neighbourhood seen.
    TObjectList& neighbours = world.Neighbours();
    neighbours.clear();
    const TColonySettings& settings = world.Settings();
    world.Map().CollectAround(*this, settings.SearchRadius, neighbours);
    const size_t count = neighbours.size();
    TPerceptionStats& stats = world.PerceptionStats();
    ++stats.Calls;
    stats.Entries += count;
    for (size_t i = 0; i < count; ++i) {
        TMapObject* entry = neighbours[i];
        switch (entry->Kind()) {
        case TObjectKind::Ant:
            MeetAnt(settings, static_cast<const THormiguita&>(*entry));
            break;
        case TObjectKind::Obstacle:
            AvoidObstacle(static_cast<const TObstaculo&>(*entry));
            break;
        case TObjectKind::Food:
            VisitFood(world, static_cast<TComida&>(*entry));
            break;
        case TObjectKind::Nest:
            VisitNest(world, static_cast<const TCueva&>(*entry));
            break;
        }
    }
}

void THormiguita::MeetAnt(const TColonySettings& settings, const THormiguita& other) {
    // The tests that end the meeting read only fields and change nothing, so the cheap ones may
    // run first: the mode, then the distance prefilter; the exact tests follow in full.
    if (other.Mode == Mode) {
        return;
    }
    const TVector3 c = VectorSub(other.Position, Position);
    const double squares = SquaredLength(c);
    if (SurelyNotBelow(squares, settings.MeetRange)) {
        return;
    }
    const float d = LengthOf(squares);
    if (d >= settings.MeetRange || d == 0.0f || other.Id == LastPartner ||
        (other.Partner != NoAnt && other.Partner != Id)) {
        return;
    }
    // The cosine divides by the lengths of the heading, held between 0.5 and 2 by the step, and
    // of c, which is at least 2^-19: both positions lie in the field, where every float is a
    // multiple of 2^-19, and d is not 0.
    if (d < settings.ContactRange && VectorCosAngle(Direction, c) > 0.5f) {
        State = TAntState::Resting;
        RestTicks = settings.MeetPause;
        Partner = other.Id;
        LastPartner = other.Id;
    }
    if (other.Counter < BestCounter) {
        BestCounter = other.Counter;
        // Trail points are positions in the field or the start entry (1, 1): floats of at least
        // 1, multiples of 2^-23, so b is 0 or at least 2^-23 long. The guard is the zero test.
        TVector3 b = VectorSub(other.OldestTrailPoint(), OldestTrailPoint());
        if (IsNormalizable(VectorLength(b))) {
            VectorNormalize(b);
            Direction = b;
        }
    }
}

void THormiguita::AvoidObstacle(const TObstaculo& obstacle) {
    const TVector3 v = VectorSub(obstacle.Position, Position);
    const double squares = SquaredLength(v);
    if (SurelyNotBelow(squares, static_cast<double>(obstacle.Radius) + 3.0)) {
        return;
    }
    const float d = LengthOf(squares);
    if (!(d < static_cast<double>(obstacle.Radius) + 3.0) || d == 0.0f ||
        !(VectorCosAngle(Direction, v) > 0.0f)) {
        return;
    }
    // The tangent is as long as v, at least 2^-19 (see MeetAnt). The part of the heading along
    // it can be much shorter: a heading that lies a subnormal angle off the centre (an ant turned
    // along an axis, then by a subnormal randomness) leaves a subnormal projection, whose
    // reciprocal is no finite float. Such a projection counts as none: the ant takes the tangent.
    const TVector3 tangent = VectorCross(v, MakeVector(0.0f, 0.0f, 1.0f));
    Direction = VectorProject(Direction, tangent);
    if (!IsNormalizable(VectorLength(Direction))) {
        Direction = tangent;
    }
    VectorNormalize(Direction);
}

void THormiguita::VisitFood(TWorld& world, TComida& food) {
    const TVector3 v = VectorSub(food.Position, Position);
    const double squares = SquaredLength(v);
    // A homeward ant reacts only when d < Radius, an outward one only when d < 1.2 * Radius.
    const double reach = Mode == TAntMode::Homeward ? static_cast<double>(food.Radius)
                                                    : 1.2 * static_cast<double>(food.Radius);
    if (SurelyNotBelow(squares, reach)) {
        return;
    }
    const float d = LengthOf(squares);
    if (Mode == TAntMode::Homeward) {
        if (d < food.Radius) {
            Counter = 0;
        }
        return;
    }
    if (!(d < 1.2 * static_cast<double>(food.Radius)) || !(d > 0.0f)) {
        return;
    }
    // d > 0 is at least 2^-19 (see MeetAnt), so 1 / d is at most 2^19.
    Direction = v;
    VectorScale(Direction, static_cast<float>(1.0 / static_cast<double>(d)));
    if (d >= food.Radius) {
        return;
    }
    food.Radius = static_cast<float>(static_cast<double>(food.Radius) - 0.001);
    if (!(food.Radius > 0.0f)) {
        // Used up: nothing else refers to it, since this step's list holds it only here.
        world.Scenery().RemoveForGood(world.Map(), food);
    }
    // Both points are floats of at least 1, so back is 0 or at least 2^-23 long (see MeetAnt).
    TVector3 back = VectorSub(OldestTrailPoint(), Position);
    if (IsNormalizable(VectorLength(back))) {
        VectorNormalize(back);
        Direction = back;
    } else {
        VectorNegate(Direction);
    }
    State = TAntState::Loading;
    LoadTicks = world.Generator().Random(20) + 50;
    Mode = TAntMode::Homeward;
    Counter = 0;
    BestCounter = 1000000;
}

void THormiguita::VisitNest(TWorld& world, const TCueva& nest) {
    TVector3 v = VectorSub(nest.Position, Position);
    const double squares = SquaredLength(v);
    // An outward ant reacts only when d < Radius, a homeward one only when d < 2.0 * Radius.
    const double reach = Mode == TAntMode::Outward ? static_cast<double>(nest.Radius)
                                                   : 2.0 * static_cast<double>(nest.Radius);
    if (SurelyNotBelow(squares, reach)) {
        return;
    }
    const float d = LengthOf(squares);
    if (Mode == TAntMode::Outward) {
        if (d < nest.Radius) {
            Counter = 0;
        }
        return;
    }
    if (!(d < 2.0 * static_cast<double>(nest.Radius)) || !(d > 0.0f)) {
        return;
    }
    // d > 0 is at least 2^-19 (see MeetAnt).
    VectorNormalize(v);
    Direction = v;
    if (d >= nest.Radius) {
        return;
    }
    VectorNegate(Direction);
    State = TAntState::Resting;
    RestTicks = world.Generator().Random(20) + 50;
    Mode = TAntMode::Outward;
    Counter = 0;
    BestCounter = 1000000;
}
