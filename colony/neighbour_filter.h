#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "world/grid_list.h"

/// The partner in the entry of an ant that has stopped for no other.
constexpr int64_t NoPartner = -1;

/// What the prefilter of a walking ant's neighbours compares every entry of a cell with.
struct TNeighbourQuery {
    float X = 0.0f; ///< the walking ant's position
    float Y = 0.0f;
    float ZSquares = 0.0f; ///< the square of the meeting's third difference, 0 - Z, as floats
    TEntryTag Other = TEntryTag::OutwardAnt; ///< the tag of the ants of the other mode
    float MeetBound = 0.0f;                  ///< FilterBound(MeetRange)
    float ContactBound = 0.0f;               ///< FilterBound(ContactRange)
    int64_t BestCounter = 0;                 ///< the walking ant's BestCounter
    int64_t Id = 0;                          ///< the walking ant's identity
};

/// The query of the ant Id at (X, Y, Z) whose meetings react within the two ranges.
TNeighbourQuery NeighbourQuery(float x, float y, float z, TEntryTag other, double meetRange,
                               double contactRange, int64_t bestCounter, int64_t id);

/// The bound that a float sum of squares at or above says the meeting's distance is surely at
/// or beyond the limit; NaN, so that no comparison holds and nothing is decided, for a limit
/// beyond what it decides.
float FilterBound(double limit);

/// Bit J set for every entry First + J (J < Count <= 64) of the cell that the meeting of two ants
/// could react to: an ant of the other mode that has stopped for no other ant than the walking
/// one (its partner is NoPartner or Id), whose float sum of squares is below the meeting bound,
/// and either below the contact bound or with a counter below the best counter. Every other entry
/// is one the meeting leaves as it is: of the same mode (or scenery), taken, surely too far, or
/// too far for a contact with nothing fresher to tell. Each path forms the float sums of
/// squares alike, dx * dx + dy * dy, then + ZSquares, with dx = x - X and dy = y - Y, every
/// operation a float one of its own, and compares them as not at or above the bounds (a NaN
/// passes), so that each gives the same bits. First is a multiple of 64, so that the vector
/// paths may read the arrays up to 15 entries past the chunk, within the cell's room (see
/// TGridList::Capacity), and drop what they found there.
using TNeighbourFilter = uint64_t (*)(const TGridList& cell, size_t first, size_t count,
                                      const TNeighbourQuery& query);

/// The ways the filter can run: one entry at a time, four with SSE2, eight with AVX2, sixteen
/// with AVX-512F (x86-64), four with WebAssembly's SIMD128.
enum class TFilterPath { Scalar, Sse2, Avx2, Avx512, Simd128 };

/// Every path, the slowest of those a processor runs first.
constexpr std::array<TFilterPath, 5> FilterPaths() {
    return {TFilterPath::Scalar, TFilterPath::Sse2, TFilterPath::Avx2, TFilterPath::Avx512,
            TFilterPath::Simd128};
}
/// The path's name as the enumerator reads: "Scalar", "Sse2", "Avx2", "Avx512", "Simd128".
std::string_view FilterPathName(TFilterPath path);

/// The filter of a path; the path must be one the processor runs (FilterPathSupported).
TNeighbourFilter NeighbourFilter(TFilterPath path);
/// Whether this processor runs the path.
bool FilterPathSupported(TFilterPath path);
/// The fastest path this processor runs.
TFilterPath FastestFilterPath();
