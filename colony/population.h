#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "colony/hormiguita.h"
#include "geometry/pxDrawing.h"
#include "platform/random.h"
#include "world/Map.h"

/// Every ant, in step order; the array owns its ants.
using TAntArray = std::vector<std::unique_ptr<THormiguita>>;

// The ants and what makes them: the array in step order and the next identity to hand out.
struct TColony {
    TAntArray Ants;
    TAntId NextId = 0;
};

struct TStartPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

/// "Ameisen" in the font "system" at size 16, black on white, centred in a mask of the field's
/// size divided by 10. Throws std::runtime_error when the word leaves no black pixel inside the
/// range that start points are drawn from in a field of that size.
std::unique_ptr<TDrawing> BuildStartMask(int32_t fieldWidth, int32_t fieldHeight);
/// Whether the mask has a black pixel where PickStartPoint looks in a field of that size, so
/// that it finds one.
bool HasStartPixel(const TDrawing& mask, int32_t fieldWidth, int32_t fieldHeight);
/// Draws points until one lies on a black pixel of the mask (two draws per try).
TStartPoint PickStartPoint(const TDrawing& startMask, const TMap& map, TRandomGenerator& generator);
/// Creates ants on the start word, filed on the map, until the colony has Count of them; each
/// new ant has a trail of TrailLength entries.
void GrowColony(TColony& colony, TMap& map, TRandomGenerator& generator, const TDrawing& startMask,
                int32_t trailLength, size_t count);
/// Frees the ants from Keep on, taking each off the map first.
void ShrinkColony(TColony& colony, TMap& map, size_t keep);
