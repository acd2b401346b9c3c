#pragma once

#include <cstddef>
#include <string>

#include "colony/neighbour_filter.h"

/// How a filter compares with the scalar path on random crowds.
struct TFilterComparison {
    std::string Difference; ///< the first chunk where they differ, or empty
    size_t Chunks = 0;      ///< the chunks compared
};

/// Filters 300 random crowds round a walking ant with Filter and with the scalar path, chunk by
/// chunk as the walk filters them: up to 200 entries of all three tags, many of them right at the
/// meeting or the contact range, with counters on both sides of the ant's best counter and partners
/// of every kind, for ants of either mode.
TFilterComparison CompareWithScalar(TNeighbourFilter filter);
