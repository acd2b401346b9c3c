#pragma once

#include <cstdint>
#include <vector>

#include "colony/colony_counts.h"
#include "geometry/pxDrawing.h"
#include "geometry/tmVectMat.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "world/Map.h"
#include "world/scenery.h"

struct TAntRecord;
struct TColonySettings;
struct TStepContext;
struct TPerceptionWalk;
struct TMeetLimits;

/// An ant's identity: its creation number, 0 for the first ant ever created; -1 for none.
using TAntId = int64_t;
constexpr TAntId NoAnt = -1;

/// What an ant is doing; the values are those of the state dump.
enum class TAntState : int32_t { Walking = 0, Resting = 1, Loading = 2 };
/// Where an ant is bound: home with food, or out to find it; the values are those of the dump.
enum class TAntMode : int32_t { Homeward = 1, Outward = 2 };

// One ant: walks, rests or loads; outward bound for food or homeward bound to a nest. It holds
// only its own state; every step is given what it reaches of the world it lives in. Ants start on a
// cache line, so that what drawing reads lies in one line.
class alignas(64) THormiguita : public TMapObject {
public:
    /// A new ant at (0, 0, 0), in no cell, with a trail of TrailLength entries. Takes four draws:
    /// Random, Random(200), Random(55), Random(155).
    THormiguita(TRandomGenerator& generator, int32_t trailLength, TAntId id);
    /// An ant with every field of the record, in no cell, without a draw (colony/ant_record.h).
    explicit THormiguita(const TAntRecord& record);

    /// Position becomes (X, Y, 0), and the ant is filed in the map's cell under it.
    void SetPosition(TMap& map, float x, float y);
    /// One tick of behaviour.
    void Step(const TStepContext& context);
    /// A copy of the oldest entry of the trail (the one that goes next).
    TVector3 OldestTrailPoint() const { return Trail[TrailHead]; }
    /// Three pixels along the heading with a shadow, and a crumb when carrying.
    void DrawCovering(TDrawing& drawing, TFootprint& covered) const override;
    /// Calls Paint(x, y, colour) for every pixel that Draw writes, in the order it writes them,
    /// when all of them lie inside a surface of Width x Height; otherwise paints nothing and
    /// returns false.
    template <class TPaint> bool ForEachPixel(int32_t width, int32_t height, TPaint&& paint) const;
    /// Homeward and done loading: drawn with a crumb.
    bool Carrying() const { return Mode == TAntMode::Homeward && State != TAntState::Loading; }
    /// What the other ants read of this one while it is filed: kept in its cell by every step.
    TEntryFacts Facts() const {
        return TEntryFacts{Position.X, Position.Y, TagOf(Mode), Id, Partner, Counter};
    }
    /// The tag of an ant of this mode in the cells.
    static TEntryTag TagOf(TAntMode mode) {
        return mode == TAntMode::Homeward ? TEntryTag::HomewardAnt : TEntryTag::OutwardAnt;
    }

    /// The two movement stages and the perception of a walking step; called by Step.
    void Move(const TStepContext& context);
    void Wander(const TStepContext& context);
    void Perceive(const TStepContext& context);
    /// The reactions of Perceive to one neighbour each. MeetAnt says what the meeting did and
    /// AvoidObstacle whether the obstacle turned the ant; VisitFood says whether it took the last
    /// of the food, which is then off the map and destroyed. Food and nests count in the context.
    TMeeting MeetAnt(const TColonySettings& settings, const THormiguita& other);
    bool AvoidObstacle(const TObstaculo& obstacle);
    bool VisitFood(const TStepContext& context, TComida& food);
    void VisitNest(const TStepContext& context, TCueva& nest);

    // Drawing and meeting read these on every tick: they come first, in the object's first
    // cache line beside the kind and the table of its functions.
    TVector3 Position;
    TVector3 Direction;
    TAntState State = TAntState::Resting;
    TAntMode Mode = TAntMode::Outward;
    const TAntId Id;
    std::vector<TVector3> Trail; ///< a ring of fixed length; Trail[TrailHead] is the oldest
    size_t TrailHead = 0;
    int32_t RestTicks = 0;
    int32_t LoadTicks = 0;
    TAntId LastPartner = NoAnt;
    TAntId Partner = NoAnt;
    int64_t Counter = 1000000;     ///< 64-bit: grows by one per tick and must never overflow
    int64_t BestCounter = 1000000; ///< 64-bit for the same reason

private:
    static constexpr TPixel ShadowColour = 0x808080;
    /// The pixel positions of the rear, middle and head: the position and one and two headings
    /// ahead.
    struct TBodyPoints {
        TIntPoint Rear;
        TIntPoint Middle;
        TIntPoint Head;
    };
    TBodyPoints BodyPoints() const;
    /// The top-left pixel of the crumb a carrying ant draws: four headings ahead of the rear.
    TIntPoint CrumbPoint() const {
        return RoundHalfEvenInRange(4.0 * Direction.X + Position.X, 4.0 * Direction.Y + Position.Y);
    }
    /// Whether 0 <= P.X < Width and 0 <= P.Y < Height; the result of rounding NaN or a value
    /// beyond the 32-bit range, the 32-bit minimum, is outside.
    static bool Inside(TIntPoint p, int32_t width, int32_t height) {
        return static_cast<uint32_t>(p.X) < static_cast<uint32_t>(width) &&
               static_cast<uint32_t>(p.Y) < static_cast<uint32_t>(height);
    }
    /// Whether the body and its shadow lie inside: the shadow is one pixel right of the body,
    /// and the middle lies between the rear and the head, since it is rounded from a sum between
    /// theirs.
    static bool BodyInside(const TBodyPoints& body, int32_t width, int32_t height) {
        return Inside(body.Rear, width - 1, height) && Inside(body.Head, width - 1, height);
    }
    /// The grey shadow one pixel right of each body point, and the body itself.
    template <class TPaint> static void PaintShadow(const TBodyPoints& body, TPaint& paint);
    template <class TPaint> static void PaintBody(const TBodyPoints& body, TPaint& paint);
    /// ForEachPixel for an ant carrying a crumb, from its body and crumb points; out of line, so
    /// that the plain ant's drawing keeps all it needs in registers.
    template <class TPaint>
    [[gnu::noinline]] static bool PaintCarrying(const TBodyPoints& body, TIntPoint crumb,
                                                int32_t width, int32_t height, TPaint& paint);
    /// The edge turn of Move: turns by ever wider random angles until the step ahead lies in the
    /// field.
    [[gnu::noinline, gnu::cold]] void TurnAtEdge(const TStepContext& context);
    void KeepHeadingBounded();
    void SampleTrail();
    /// The tag of the ants of the other mode.
    TEntryTag OtherTag() const;
    /// Perceive's walk over one cell: over its entries From .. To - 1, all of them ants, through
    /// the context's neighbour filter; over a cell with scenery, scenery entry by scenery entry and
    /// the ants between them through the filter. Walk holds what the walk keeps from cell to cell.
    void PerceiveAnts(const TStepContext& context, const TGridList& cell, size_t from, size_t to,
                      TPerceptionWalk& walk);
    void PerceiveEntries(const TStepContext& context, const TGridList& cell, TPerceptionWalk& walk);
    /// MeetAnt with the limits worked out and the other ant's facts as TOther gives them (see
    /// perception.cpp).
    template <class TOther>
    TMeeting Meet(const TMeetLimits& limits, const TOther& other, const THormiguita& otherAnt,
                  float& headingLength);
};

template <class TPaint>
bool THormiguita::ForEachPixel(int32_t width, int32_t height, TPaint&& paint) const {
    const TBodyPoints body = BodyPoints();
    if (Carrying()) {
        return PaintCarrying(body, CrumbPoint(), width, height, paint);
    }
    if (!BodyInside(body, width, height)) [[unlikely]] {
        return false;
    }
    PaintShadow(body, paint);
    PaintBody(body, paint);
    return true;
}

inline THormiguita::TBodyPoints THormiguita::BodyPoints() const {
    // The unrounded double sums are rounded half to even. An ant stands inside the field with a
    // heading held near unit length, so every sum lies within a few pixels of the field, well
    // inside the 32-bit range; the callers still check the points against the surface.
    const double x = Position.X;
    const double y = Position.Y;
    const double dx = Direction.X;
    const double dy = Direction.Y;
    return TBodyPoints{RoundHalfEvenInRange(x, y), RoundHalfEvenInRange(x + dx, y + dy),
                       RoundHalfEvenInRange(2.0 * dx + x, 2.0 * dy + y)};
}

template <class TPaint> void THormiguita::PaintShadow(const TBodyPoints& body, TPaint& paint) {
    paint(body.Rear.X + 1, body.Rear.Y, ShadowColour);
    paint(body.Middle.X + 1, body.Middle.Y, ShadowColour);
    paint(body.Head.X + 1, body.Head.Y, ShadowColour);
}

template <class TPaint> void THormiguita::PaintBody(const TBodyPoints& body, TPaint& paint) {
    paint(body.Rear.X, body.Rear.Y, TPixel{0x000000});
    paint(body.Middle.X, body.Middle.Y, TPixel{0x606060});
    paint(body.Head.X, body.Head.Y, TPixel{0x606060});
}

template <class TPaint>
bool THormiguita::PaintCarrying(const TBodyPoints& body, TIntPoint crumb, int32_t width,
                                int32_t height, TPaint& paint) {
    // The crumb lies four headings ahead of the rear, over its own shadow; both are 2 x 2
    // squares, painted row by row.
    if (!BodyInside(body, width, height) || !Inside(crumb, width - 2, height - 2)) {
        return false;
    }
    auto square = [&paint](int32_t left, int32_t top, TPixel colour) {
        paint(left, top, colour);
        paint(left + 1, top, colour);
        paint(left, top + 1, colour);
        paint(left + 1, top + 1, colour);
    };
    PaintShadow(body, paint);
    square(crumb.X + 1, crumb.Y + 1, ShadowColour);
    PaintBody(body, paint);
    square(crumb.X, crumb.Y, TPixel{0xFFFFFF});
    return true;
}
