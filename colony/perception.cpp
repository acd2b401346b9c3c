#include "colony/hormiguita.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "colony/distance_prefilter.h"
#include "colony/neighbour_filter.h"
#include "colony/settings.h"
#include "colony/step_context.h"

namespace {

/// VectorLength from its sum of squares: the square root in double, rounded to 32 bits.
float LengthOf(double squares) {
    return static_cast<float>(std::sqrt(squares));
}

double SquaredLength(const TVector3& v) {
    return ::SquaredLength(v.X, v.Y, v.Z);
}

static_assert(NoAnt == NoPartner, "the filter knows the partner of an ant that has none");

/// Entries of a crowded cell are filtered this many at a time.
constexpr size_t ChunkEntries = 64;

/// Adds what Ant's meeting with Other did to the counts, and tells the exchange observer of an
/// exchange when there is one: the only place where exchanges leave the step. Most meetings do
/// nothing, and pass with one test.
void CountMeeting(const TStepContext& context, const THormiguita& ant, const TMapObject& other,
                  TMeeting meeting) {
    if (meeting.Contact || meeting.Exchange) [[unlikely]] {
        context.Counts.Contacts += meeting.Contact ? 1 : 0;
        context.Counts.Exchanges += meeting.Exchange ? 1 : 0;
        if (meeting.Exchange && context.Exchanges != nullptr) {
            context.Exchanges->Exchanged(context.Tick, ant, static_cast<const THormiguita&>(other),
                                         meeting.Contact);
        }
    }
}

/// The arrays of a cell's entries that meetings read, looked up once for the cell.
struct TCellArrays {
    explicit TCellArrays(const TGridList& cell)
        : Objects(cell.List().data()), X(cell.X()), Y(cell.Y()), Ids(cell.Ids()),
          Counters(cell.Counters()) {}

    TMapObject* const* Objects;
    const float* X;
    const float* Y;
    const int64_t* Ids;
    const int64_t* Counters;
};

// What a meeting reads of the other ant, in two forms. Free says whether the meeting could react
// to it at all: an ant of the other mode, stopped for no other ant than this one.

/// The facts of an ant as its cell files them, read when the meeting needs them; the filter has
/// passed only free ants.
class TFiledAnt {
public:
    TFiledAnt(const TCellArrays& cell, size_t i) : cell_(cell), i_(i) {}
    bool Free(TEntryTag, TAntId) const { return true; }
    float X() const { return cell_.X[i_]; }
    float Y() const { return cell_.Y[i_]; }
    TAntId Id() const { return cell_.Ids[i_]; }
    int64_t Counter() const { return cell_.Counters[i_]; }

private:
    const TCellArrays& cell_;
    size_t i_;
};

/// The facts of any ant.
class TListedAnt {
public:
    explicit TListedAnt(const TEntryFacts& facts) : facts_(facts) {}
    bool Free(TEntryTag ownTag, TAntId id) const {
        return facts_.Tag != ownTag && (facts_.Partner == NoAnt || facts_.Partner == id);
    }
    float X() const { return facts_.X; }
    float Y() const { return facts_.Y; }
    TAntId Id() const { return facts_.Id; }
    int64_t Counter() const { return facts_.Counter; }

private:
    TEntryFacts facts_;
};

} // namespace

/// The limits of a meeting's tests from the settings, with the bounds of their distance
/// prefilter (see distance_prefilter.h) worked out once.
struct TMeetLimits {
    explicit TMeetLimits(const TColonySettings& settings)
        : MeetRange(settings.MeetRange), ContactRange(settings.ContactRange),
          MeetPause(settings.MeetPause), MeetOutside(PrefilterBound(settings.MeetRange)),
          MeetInside(PrefilterInsideBound(settings.MeetRange)),
          ContactOutside(PrefilterBound(settings.ContactRange)) {}

    float MeetRange;
    float ContactRange;
    int32_t MeetPause;
    double MeetOutside;    ///< squares at or above it are surely not below MeetRange
    double MeetInside;     ///< squares below it are surely below MeetRange
    double ContactOutside; ///< squares at or above it are surely not below ContactRange
};

/// What Perceive's walk keeps from cell to cell: the query of the neighbour filter, its other tag
/// following the ant's mode, the meeting's limits, and the heading's length, which the contact
/// test divides by, worked out when first needed and kept while the heading stays (a negative
/// value until then).
struct TPerceptionWalk {
    TNeighbourQuery Query;
    TMeetLimits Limits;
    float HeadingLength = -1.0f;
};

// The ant walks the cells of its block in place, row by row and column by column, each cell's
// entries in list order: the order in which collecting them into one list would give them. A
// cell holding neither scenery nor an ant of the other mode has nothing to react to (an ant of
// the same mode, this one included, never reacts) and is passed at once. Only scenery changes
// the ant's mode (food and nests), so in a cell of ants alone the mode stays as it is, and the
// filter picks the few ants whose meeting could change anything; the meeting then runs exactly
// on each of them, in list order. A block whose window holds neither is passed whole. Cells
// with scenery are walked scenery entry by scenery entry, the ants between two of them through
// the filter, with the mode as it is after the last scenery entry: a food source used up mid-walk
// leaves the cell, and the next entry moves into its place.
void THormiguita::Perceive(const TStepContext& context) {
    const TColonySettings& settings = context.Settings;
    const TMap& map = context.Map;
    const int64_t radius = settings.SearchRadius;
    TPerceptionStats& stats = context.Perception;
    ++stats.Calls;
    // The window of the block says at once when nothing in it could matter: no scenery and no ant
    // of the other mode. The walk would then only count the entries, which the window holds too.
    if (map.Windows().Cover(radius)) {
        const TCellCounts& window = map.Windows().Around(CellY(), CellX());
        if (window.Of(TEntryTag::Scenery) == 0 && window.Of(OtherTag()) == 0) {
            stats.Entries += static_cast<uint64_t>(window.All());
            return;
        }
    }
    // The rows cy - r .. cy + r and columns cx - r .. cx + r, cut to those above 0 and inside the
    // grid (row 0 and column 0 are never scanned); none for a negative radius.
    const int64_t top = std::max<int64_t>(int64_t{CellY()} - radius, 1);
    const int64_t bottom = std::min<int64_t>(int64_t{CellY()} + radius, int64_t{map.Rows()} - 1);
    const int64_t left = std::max<int64_t>(int64_t{CellX()} - radius, 1);
    const int64_t right = std::min<int64_t>(int64_t{CellX()} + radius, int64_t{map.Cols()} - 1);
    TPerceptionWalk walk{NeighbourQuery(Position.X, Position.Y, Position.Z, OtherTag(),
                                        settings.MeetRange, settings.ContactRange, BestCounter, Id),
                         TMeetLimits(settings)};
    uint64_t entries = 0;
    for (int64_t row = top; row <= bottom; ++row) {
        // The cells of a row, and their counts, lie side by side.
        const TCellCounts* counts = &map.Counts(static_cast<int32_t>(row), 0);
        const TGridList* cells = &map.Cell(static_cast<int32_t>(row), 0);
        for (int64_t column = left; column <= right; ++column) {
            const TCellCounts& cellCounts = counts[column];
            entries += static_cast<uint64_t>(cellCounts.All());
            if (cellCounts.Of(TEntryTag::Scenery) > 0) {
                PerceiveEntries(context, cells[column], walk);
            } else if (cellCounts.Of(walk.Query.Other) > 0) {
                PerceiveAnts(context, cells[column], 0, cells[column].Size(), walk);
            }
        }
    }
    stats.Entries += entries;
}

TEntryTag THormiguita::OtherTag() const {
    return Mode == TAntMode::Homeward ? TEntryTag::OutwardAnt : TEntryTag::HomewardAnt;
}

void THormiguita::PerceiveAnts(const TStepContext& context, const TGridList& cell, size_t from,
                               size_t to, TPerceptionWalk& walk) {
    TNeighbourQuery& query = walk.Query;
    const TCellArrays arrays(cell);
    // The filter takes chunks that start at a multiple of ChunkEntries; the entries of the first
    // chunk before From are dropped from its answer.
    for (size_t first = from / ChunkEntries * ChunkEntries; first < to; first += ChunkEntries) {
        const size_t chunk = std::min(to - first, ChunkEntries);
        // A best counter lowered by an earlier meeting only lets the filter pass more entries
        // than needed; the meeting itself then decides.
        query.BestCounter = BestCounter;
        uint64_t wanted = context.Filter(cell, first, chunk, query);
        if (first < from) {
            wanted &= ~uint64_t{0} << (from - first);
        }
        while (wanted != 0) {
            const auto j = static_cast<size_t>(__builtin_ctzll(wanted));
            wanted &= wanted - 1;
            // The ant's own entry carries the other tag once food or a nest has changed its mode.
            const TMapObject* met = arrays.Objects[first + j];
            if (met != this) {
                CountMeeting(context, *this, *met,
                             Meet(walk.Limits, TFiledAnt(arrays, first + j),
                                  static_cast<const THormiguita&>(*met), walk.HeadingLength));
            }
        }
    }
}

void THormiguita::PerceiveEntries(const TStepContext& context, const TGridList& cell,
                                  TPerceptionWalk& walk) {
    size_t i = 0;
    while (i < cell.Size()) {
        // The ants up to the next scenery entry: none of them changes the ant's mode or the cell.
        const TEntryTag* tags = cell.Tags();
        const void* scenery =
            std::memchr(tags + i, static_cast<int>(TEntryTag::Scenery), cell.Size() - i);
        const size_t ants = scenery != nullptr
                                ? static_cast<size_t>(static_cast<const TEntryTag*>(scenery) - tags)
                                : cell.Size();
        if (ants > i) {
            PerceiveAnts(context, cell, i, ants, walk);
            i = ants;
            continue;
        }
        TMapObject* entry = cell.List()[i];
        bool usedUp = false;
        switch (entry->Kind()) {
        case TObjectKind::Ant: {
            const auto& ant = static_cast<const THormiguita&>(*entry);
            CountMeeting(context, *this, ant,
                         Meet(walk.Limits, TListedAnt(ant.Facts()), ant, walk.HeadingLength));
            break;
        }
        case TObjectKind::Obstacle:
            context.Counts.ObstacleTurns +=
                AvoidObstacle(static_cast<const TObstaculo&>(*entry)) ? 1 : 0;
            break;
        case TObjectKind::Food:
            usedUp = VisitFood(context, static_cast<TComida&>(*entry));
            break;
        case TObjectKind::Nest:
            VisitNest(context, static_cast<TCueva&>(*entry));
            break;
        }
        // Scenery may have turned the ant, and food or a nest changed its mode.
        walk.HeadingLength = -1.0f;
        walk.Query.Other = OtherTag();
        if (!usedUp) {
            ++i; // a used-up food source is gone, and the next entry has moved into its place
        }
    }
}

TMeeting THormiguita::MeetAnt(const TColonySettings& settings, const THormiguita& other) {
    float headingLength = -1.0f;
    return Meet(TMeetLimits(settings), TListedAnt(other.Facts()), other, headingLength);
}

template <class TOther>
TMeeting THormiguita::Meet(const TMeetLimits& limits, const TOther& other,
                           const THormiguita& otherAnt, float& headingLength) {
    TMeeting meeting;
    // The tests that end the meeting read only fields and change nothing, so the cheap ones may
    // run first: the mode and the partner, then the distance prefilter; the exact tests follow in
    // full. An ant stands in the plane, so the other's position is (X, Y, 0).
    if (!other.Free(TagOf(Mode), Id)) {
        return meeting;
    }
    const TVector3 c = VectorSub(MakeVector(other.X(), other.Y(), 0.0f), Position);
    const double squares = SquaredLength(c);
    // d, the distance, is taken (with its square root) only where the sum of its squares does not
    // decide a test: it is surely at or beyond a limit, or surely below it (see the prefilter),
    // and it is 0 exactly when the sum is (a non-zero sum of squares of floats is at least
    // 2^-298, whose root is no zero 32-bit float).
    float d = -1.0f;
    const auto distance = [&d, squares] {
        if (d < 0.0f) {
            d = LengthOf(squares);
        }
        return d;
    };
    if (squares >= limits.MeetOutside) {
        return meeting;
    }
    if (!(squares < limits.MeetInside) && distance() >= limits.MeetRange) {
        return meeting;
    }
    const TAntId otherId = other.Id();
    if (squares == 0.0 || otherId == LastPartner) {
        return meeting;
    }
    // The contact test is d < ContactRange and VectorCosAngle(Direction, c) > 0.5, the cosine
    // formed with the two lengths it divides by known: c's is d, the heading's is kept. They are
    // the heading's, held between 0.5 and 2 by the step, and c's, at least 2^-19: both positions
    // lie in the field, where every float is a multiple of 2^-19, and d is not 0. A dot product
    // of 0 or less gives a cosine of 0 or less, so the test fails without d.
    if (!(squares >= limits.ContactOutside)) {
        const double dot = VectorDot(Direction, c);
        if (dot > 0.0 && distance() < limits.ContactRange) {
            if (headingLength < 0.0f) {
                headingLength = VectorLength(Direction);
            }
            const auto cosine = static_cast<float>(
                dot / (static_cast<double>(d) * static_cast<double>(headingLength)));
            if (cosine > 0.5f) {
                State = TAntState::Resting;
                RestTicks = limits.MeetPause;
                Partner = otherId;
                LastPartner = otherId;
                meeting.Contact = true;
            }
        }
    }
    const int64_t counter = other.Counter();
    if (counter < BestCounter) {
        BestCounter = counter;
        meeting.Exchange = true;
        // Trail points are positions in the field or the start entry (1, 1): floats of at least
        // 1, multiples of 2^-23, so b is 0 or at least 2^-23 long. The guard is the zero test.
        TVector3 b = VectorSub(otherAnt.OldestTrailPoint(), OldestTrailPoint());
        if (IsNormalizable(VectorLength(b))) {
            VectorNormalize(b);
            Direction = b;
            headingLength = -1.0f;
        }
    }
    return meeting;
}

bool THormiguita::AvoidObstacle(const TObstaculo& obstacle) {
    const TVector3 v = VectorSub(obstacle.Position, Position);
    const double squares = SquaredLength(v);
    if (SurelyNotBelow(squares, static_cast<double>(obstacle.Radius) + 3.0)) {
        return false;
    }
    const float d = LengthOf(squares);
    if (!(d < static_cast<double>(obstacle.Radius) + 3.0) || d == 0.0f ||
        !(VectorCosAngle(Direction, v) > 0.0f)) {
        return false;
    }
    // The tangent is as long as v, at least 2^-19 (see Meet). The part of the heading along
    // it can be much shorter: a heading that lies a subnormal angle off the centre (an ant turned
    // along an axis, then by a subnormal randomness) leaves a subnormal projection, whose
    // reciprocal is no finite float. Such a projection counts as none: the ant takes the tangent.
    const TVector3 tangent = VectorCross(v, MakeVector(0.0f, 0.0f, 1.0f));
    Direction = VectorProject(Direction, tangent);
    if (!IsNormalizable(VectorLength(Direction))) {
        Direction = tangent;
    }
    VectorNormalize(Direction);
    return true;
}

bool THormiguita::VisitFood(const TStepContext& context, TComida& food) {
    const TVector3 v = VectorSub(food.Position, Position);
    const double squares = SquaredLength(v);
    // A homeward ant reacts only when d < Radius, an outward one only when d < 1.2 * Radius.
    const double reach = Mode == TAntMode::Homeward ? static_cast<double>(food.Radius)
                                                    : 1.2 * static_cast<double>(food.Radius);
    if (SurelyNotBelow(squares, reach)) {
        return false;
    }
    const float d = LengthOf(squares);
    if (Mode == TAntMode::Homeward) {
        if (d < food.Radius) {
            Counter = 0;
        }
        return false;
    }
    if (!(d < 1.2 * static_cast<double>(food.Radius)) || !(d > 0.0f)) {
        return false;
    }
    // d > 0 is at least 2^-19 (see Meet), so 1 / d is at most 2^19.
    Direction = v;
    VectorScale(Direction, static_cast<float>(1.0 / static_cast<double>(d)));
    if (d >= food.Radius) {
        return false;
    }
    food.Radius = static_cast<float>(static_cast<double>(food.Radius) - 0.001);
    ++food.Bites;
    ++context.Counts.Bites;
    // Used up, it goes at once: nothing refers to it any more, since the walk of this step
    // meets it only here, and later walks no longer find it.
    const bool usedUp = !(food.Radius > 0.0f);
    if (usedUp) {
        ++context.Counts.FoodsUsedUp;
        context.Scenery.RemoveForGood(context.Map, food);
    }
    // Both points are floats of at least 1, so back is 0 or at least 2^-23 long (see Meet).
    TVector3 back = VectorSub(OldestTrailPoint(), Position);
    if (IsNormalizable(VectorLength(back))) {
        VectorNormalize(back);
        Direction = back;
    } else {
        VectorNegate(Direction);
    }
    State = TAntState::Loading;
    LoadTicks = context.Generator.Random(20) + 50;
    Mode = TAntMode::Homeward;
    Counter = 0;
    BestCounter = 1000000;
    return usedUp;
}

void THormiguita::VisitNest(const TStepContext& context, TCueva& nest) {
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
    // d > 0 is at least 2^-19 (see Meet).
    VectorNormalize(v);
    Direction = v;
    if (d >= nest.Radius) {
        return;
    }
    VectorNegate(Direction);
    ++nest.Deliveries;
    ++context.Counts.Deliveries;
    State = TAntState::Resting;
    RestTicks = context.Generator.Random(20) + 50;
    Mode = TAntMode::Outward;
    Counter = 0;
    BestCounter = 1000000;
}
