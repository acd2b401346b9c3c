#pragma once

#include <cstddef>
#include <cstdint>

#include "colony/neighbour_filter.h"

// The neighbour filter eight entries at a time with AVX-512F, forming the sums of squares as every
// other path does (see neighbour_filter.cpp). Included where the AVX-512 intrinsics are declared,
// with WUSEL_AVX512_TARGET defined: by neighbour_filter.cpp with the processor's own and the
// target attribute that enables them, and by a test with an emulation of them, so that the path
// also runs where the processor has no AVX-512. Each includer gets a copy of its own.

namespace {

WUSEL_AVX512_TARGET uint64_t FilterAvx512(const TGridList& cell, size_t first, size_t count,
                                          const TNeighbourQuery& query) {
    const float* xs = cell.X() + first;
    const float* ys = cell.Y() + first;
    const TEntryTag* tags = cell.Tags() + first;
    const int64_t* counters = cell.Counters() + first;
    const __m512d x = _mm512_set1_pd(query.X);
    const __m512d y = _mm512_set1_pd(query.Y);
    const double dz = static_cast<float>(0.0 - query.Z);
    const __m512d zz = _mm512_set1_pd(dz * dz);
    const __m512d meet = _mm512_set1_pd(query.MeetBound);
    const __m512d contact = _mm512_set1_pd(query.ContactBound);
    const __m512i best = _mm512_set1_epi64(query.BestCounter);
    const __m128i other = _mm_set1_epi8(static_cast<char>(query.Other));
    // The conversions keep every lane (mask 0xFF), zeroing none: GCC 12 warns of the undefined
    // lanes that the plain conversions pass to the instruction, the zeroing forms pass none.
    uint64_t mask = 0;
    // The last group may reach seven entries past the chunk, within the cell's room (First is a
    // multiple of 64 below it); their bits are dropped at the end.
    for (size_t j = 0; j < count; j += 8) {
        long long tagBytes = 0;
        __builtin_memcpy(&tagBytes, tags + j, sizeof tagBytes);
        const auto tagged = static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_cvtsi64_si128(tagBytes), other)) & 0xFF);
        if (tagged == 0) {
            continue;
        }
        const __m512d px = _mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(xs + j));
        const __m512d py = _mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(ys + j));
        const __m512d dx =
            _mm512_maskz_cvtps_pd(0xFF, _mm512_maskz_cvtpd_ps(0xFF, _mm512_sub_pd(px, x)));
        const __m512d dy =
            _mm512_maskz_cvtps_pd(0xFF, _mm512_maskz_cvtpd_ps(0xFF, _mm512_sub_pd(py, y)));
        const __m512d squares =
            _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy)), zz);
        const auto near = static_cast<uint32_t>(_mm512_cmp_pd_mask(squares, meet, _CMP_NGE_UQ));
        const auto close = static_cast<uint32_t>(_mm512_cmp_pd_mask(squares, contact, _CMP_NGE_UQ));
        const auto fresher =
            static_cast<uint32_t>(_mm512_cmpgt_epi64_mask(best, _mm512_loadu_si512(counters + j)));
        mask |= static_cast<uint64_t>(tagged & near & (close | fresher)) << j;
    }
    return count >= 64 ? mask : mask & ((uint64_t{1} << count) - 1);
}

} // namespace
