#pragma once

#include <cstddef>
#include <cstdint>

#include "colony/neighbour_filter.h"

// The neighbour filter sixteen entries at a time with AVX-512F, forming the float sums of squares
// as every other path does (see neighbour_filter.cpp). Included where the AVX-512 intrinsics are
// declared, with WUSEL_AVX512_TARGET defined: by neighbour_filter.cpp with the processor's own and
// the target attribute that enables them, and by a test with an emulation of them, so that the
// path also runs where the processor has no AVX-512. Each includer gets a copy of its own.

namespace {

WUSEL_AVX512_TARGET uint64_t FilterAvx512(const TGridList& cell, size_t first, size_t count,
                                          const TNeighbourQuery& query) {
    const float* xs = cell.X() + first;
    const float* ys = cell.Y() + first;
    const TEntryTag* tags = cell.Tags() + first;
    const int64_t* counters = cell.Counters() + first;
    const int64_t* partners = cell.Partners() + first;
    const __m512 x = _mm512_set1_ps(query.X);
    const __m512 y = _mm512_set1_ps(query.Y);
    const __m512 zz = _mm512_set1_ps(query.ZSquares);
    const __m512 meet = _mm512_set1_ps(query.MeetBound);
    const __m512 contact = _mm512_set1_ps(query.ContactBound);
    const __m512i best = _mm512_set1_epi64(query.BestCounter);
    const __m512i none = _mm512_set1_epi64(NoPartner);
    const __m512i self = _mm512_set1_epi64(query.Id);
    const __m128i other = _mm_set1_epi8(static_cast<char>(query.Other));
    uint64_t mask = 0;
    // The last group may reach fifteen entries past the chunk, within the cell's room (First is a
    // multiple of 64 below it); their bits are dropped at the end.
    for (size_t j = 0; j < count; j += 16) {
        const auto tagged = static_cast<uint32_t>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tags + j)), other)));
        if (tagged == 0) {
            continue;
        }
        const __m512 dx = _mm512_sub_ps(_mm512_loadu_ps(xs + j), x);
        const __m512 dy = _mm512_sub_ps(_mm512_loadu_ps(ys + j), y);
        const __m512 squares =
            _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(dx, dx), _mm512_mul_ps(dy, dy)), zz);
        const auto near =
            tagged & static_cast<uint32_t>(_mm512_cmp_ps_mask(squares, meet, _CMP_NGE_UQ));
        if (near == 0) {
            continue;
        }
        const auto close = static_cast<uint32_t>(_mm512_cmp_ps_mask(squares, contact, _CMP_NGE_UQ));
        const auto fresher =
            static_cast<uint32_t>(_mm512_cmpgt_epi64_mask(best, _mm512_loadu_si512(counters + j))) |
            static_cast<uint32_t>(
                _mm512_cmpgt_epi64_mask(best, _mm512_loadu_si512(counters + j + 8)))
                << 8;
        const __m512i low = _mm512_loadu_si512(partners + j);
        const __m512i high = _mm512_loadu_si512(partners + j + 8);
        const auto free = static_cast<uint32_t>(_mm512_cmpeq_epi64_mask(low, none) |
                                                _mm512_cmpeq_epi64_mask(low, self)) |
                          static_cast<uint32_t>(_mm512_cmpeq_epi64_mask(high, none) |
                                                _mm512_cmpeq_epi64_mask(high, self))
                              << 8;
        mask |= static_cast<uint64_t>(near & (close | fresher) & free) << j;
    }
    return count >= 64 ? mask : mask & ((uint64_t{1} << count) - 1);
}

} // namespace
