#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "world/grid_list.h"

/// What the prefilter of a walking ant's neighbours compares every entry of a cell with.
struct TNeighbourQuery {
    double X = 0.0; ///< the walking ant's position
    double Y = 0.0;
    double Z = 0.0;
    TEntryTag Other = TEntryTag::OutwardAnt; ///< the tag of the ants of the other mode
    double MeetBound = 0.0;                  ///< PrefilterBound(MeetRange)
    double ContactBound = 0.0;               ///< PrefilterBound(ContactRange)
    int64_t BestCounter = 0;                 ///< the walking ant's BestCounter
};

/// Bit J set for every entry First + J (J < Count <= 64) of the cell that the meeting of two ants
/// could react to: an ant of the other mode whose sum of squares is not surely at or beyond the
/// meeting range, and either not surely beyond the contact range or with a counter below the
/// best counter. Every other entry is one the meeting leaves as it is: of the same mode (or
/// scenery), surely too far, or too far for a contact with nothing fresher to tell. The sums of
/// squares are those the meeting itself forms, to the bit, on every path. First is a multiple of
/// 64, so that the vector paths may read the arrays a few entries past the chunk, within the
/// cell's room (see TGridList::Capacity), and drop what they found there.
using TNeighbourFilter = uint64_t (*)(const TGridList& cell, size_t first, size_t count,
                                      const TNeighbourQuery& query);

/// The ways the filter can run: one entry at a time, two with SSE2, four with AVX2, eight with
/// AVX-512F.
enum class TFilterPath { Scalar, Sse2, Avx2, Avx512 };

/// Every path, the slowest first.
constexpr std::array<TFilterPath, 4> FilterPaths() {
    return {TFilterPath::Scalar, TFilterPath::Sse2, TFilterPath::Avx2, TFilterPath::Avx512};
}
/// The path's name as the enumerator reads: "Scalar", "Sse2", "Avx2", "Avx512".
std::string_view FilterPathName(TFilterPath path);

/// The filter of a path; the path must be one the processor runs (FilterPathSupported).
TNeighbourFilter NeighbourFilter(TFilterPath path);
/// Whether this processor runs the path.
bool FilterPathSupported(TFilterPath path);
/// The fastest path this processor runs.
TFilterPath FastestFilterPath();
