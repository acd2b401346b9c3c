#pragma once

#include <string>
#include <vector>

#include "colony/world.h"

// The rules that the map, the colony and the scenery keep between two ticks, checked from
// outside for tests and tools. Nothing in the simulation calls them.

/// The bounds of an ant's heading length between two ticks. A walking step scales the heading by
/// Speed and back by 1 / Speed rounded to a 32-bit float, and nothing else renormalises an ant
/// that meets nobody, so the length drifts; the step sets it back to unit length once it has left
/// (0.5, 2). Only the random turn after that, whose rounding changes the length by far less than
/// a part in a million, comes between the bound and the end of the step.
constexpr double ShortestHeading = 0.5 * (1.0 - 1e-6);
constexpr double LongestHeading = 2.0 * (1.0 + 1e-6);

/// Every broken rule as a message naming the object (empty when all hold): each ant of the
/// array exists, stands inside the field with z 0, has a finite heading with z 0 and a length
/// between ShortestHeading and LongestHeading, a non-empty trail, a known state and mode and no
/// negative counter, and is filed in the cell under its position at its Index; every grid entry
/// is a live object filed once, whose CellX, CellY and Index name its cell and place, with the
/// object's own facts beside it (and every cell's counts by tag agree with its entries); every
/// filed object is an ant of the array or scenery inside the field with a positive, finite radius
/// (no used-up food stays); the store holds exactly the scenery that is filed.
std::vector<std::string> CheckInvariants(const TWorld& world);
