#pragma once

#include <string>
#include <vector>

#include "colony/population.h"
#include "world/Map.h"
#include "world/scenery_store.h"

// The rules that the map, the colony and the scenery keep between two ticks, checked from
// outside for tests and tools. Nothing in the simulation calls them.

/// How far an ant's heading may be from unit length. A walking step scales the heading by
/// Speed and back by 1 / Speed rounded to a 32-bit float, and nothing renormalises it there, so
/// at a speed whose product with that rounded reciprocal is not exactly 1 the length drifts by
/// that product's error, at most 6e-8, on every walking tick, steadily in one direction until a
/// reaction or a scare writes a unit vector again; the rounding of the rotations adds a random
/// walk of about 2e-5 in 1e5 ticks. Measured over 1e5 ticks with nothing on the field to
/// renormalise: 2.1e-5 at speed 1, 3.9e-3 at speed 7, -5.3e-3 at speed 1.9937 (the worst
/// product). 1e-2 thus holds for more than 1.6e5 walking ticks without a renormalisation at the
/// worst speed, while a heading that was never normalised at all is still caught.
constexpr double DirectionLengthTolerance = 1e-2;

/// Every broken rule as a message naming the object (empty when all hold): each ant of the
/// array exists, stands inside the field with z 0, has a finite non-zero heading with z 0 and
/// length within DirectionLengthTolerance of 1, a non-empty trail, a known state and mode and
/// no negative counter, and is filed in the cell under its position at its Index; every grid
/// entry is a live object filed once, whose CellX, CellY and Index name its cell and place;
/// every filed object is an ant of the array or scenery inside the field with a positive,
/// finite radius (no used-up food stays); the store holds exactly the scenery that is filed,
/// each in its own slot.
std::vector<std::string> CheckInvariants(const TMap& map, const TColony& colony,
                                         const TSceneryStore& scenery);
