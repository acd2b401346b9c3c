// The AVX-512 path of the neighbour filter, compiled here over an emulation of its instructions
// (SIMDe's portable AVX-512), so that it is checked against the scalar path on any processor;
// where the processor has AVX-512, the determinism and walk tests also run it for real.
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512.h>

namespace {

// SIMDe 0.7.4 has no AVX-512 conversion between float and double; these two do per lane what
// the instructions do: widen each float exactly, round each double to the nearest float, and
// zero the lanes left out of the mask. They take and give SIMDe's plain lane arrays, which pass
// to and from a function alike with AVX-512 or without.
simde__m512d_private WidenLanes(simde__mmask8 keep, const simde__m256_private& v) {
    simde__m512d_private widened;
    for (int lane = 0; lane < 8; ++lane) {
        widened.f64[lane] = (keep >> lane & 1) != 0 ? static_cast<double>(v.f32[lane]) : 0.0;
    }
    return widened;
}

simde__m256_private NarrowLanes(simde__mmask8 keep, const simde__m512d_private& v) {
    simde__m256_private narrowed;
    for (int lane = 0; lane < 8; ++lane) {
        narrowed.f32[lane] = (keep >> lane & 1) != 0 ? static_cast<float>(v.f64[lane]) : 0.0f;
    }
    return narrowed;
}

} // namespace

#define _mm512_maskz_cvtps_pd(keep, v)                                                             \
    simde__m512d_from_private(WidenLanes(keep, simde__m256_to_private(v)))
#define _mm512_maskz_cvtpd_ps(keep, v)                                                             \
    simde__m256_from_private(NarrowLanes(keep, simde__m512d_to_private(v)))
#define WUSEL_AVX512_TARGET
#include "colony/avx512_filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "colony/distance_prefilter.h"
#include "support/test_objects.h"
#include "world/cell_block_pool.h"
#include "world/grid_list.h"

namespace {

// Crowds of up to 200 entries of all three tags round the walking ant, many of them right at the
// meeting or the contact range, with counters on both sides of its best counter, filtered chunk
// by chunk as the walk filters them, for ants of either mode.
TEST(Avx512FilterTest, GivesTheScalarPathsBitsOnAnEmulation) {
    std::mt19937 random(26);
    TCellBlockPool pool(TGridList::EntryBytes);
    const TNeighbourFilter scalar = NeighbourFilter(TFilterPath::Scalar);
    const TEntryTag tags[] = {TEntryTag::HomewardAnt, TEntryTag::OutwardAnt, TEntryTag::Scenery};
    const float ranges[] = {30.0f, 5.0f};
    size_t chunks = 0;
    for (int round = 0; round < 300; ++round) {
        TNeighbourQuery query;
        query.X = 200.0f + static_cast<float>(random() % 1000) / 7.0f;
        query.Y = 150.0f + static_cast<float>(random() % 1000) / 9.0f;
        query.Other = tags[random() % 2];
        query.MeetBound = PrefilterBound(30.0);
        query.ContactBound = PrefilterBound(5.0);
        query.BestCounter = static_cast<int64_t>(random() % 1000);
        std::vector<std::unique_ptr<TMarker>> objects;
        TGridList cell;
        const size_t size = random() % 200;
        for (size_t i = 0; i < size; ++i) {
            const float range = ranges[random() % 2];
            const bool atRange = random() % 3 == 0;
            const float dx = atRange ? range : static_cast<float>(random() % 8000) / 100.0f - 40.0f;
            const float dy = atRange ? 0.0f : static_cast<float>(random() % 8000) / 100.0f - 40.0f;
            const auto x = static_cast<float>(query.X + (random() % 2 == 0 ? dx : -dx));
            const auto y = static_cast<float>(query.Y + dy);
            objects.push_back(std::make_unique<TMarker>());
            cell.Add(*objects.back(),
                     TEntryFacts{x, y, tags[random() % 3], static_cast<int64_t>(i), -1,
                                 static_cast<int64_t>(random() % 2000)},
                     pool);
        }
        for (size_t first = 0; first < cell.Size(); first += 64) {
            const size_t count = std::min<size_t>(cell.Size() - first, 64);
            ASSERT_EQ(FilterAvx512(cell, first, count, query), scalar(cell, first, count, query))
                << "round " << round << ", first " << first;
            ++chunks;
        }
    }
    EXPECT_GT(chunks, 400u) << "the crowds give chunks of every size";
}

} // namespace
