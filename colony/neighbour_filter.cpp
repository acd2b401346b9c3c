#include "colony/neighbour_filter.h"

#include <cassert>

#include "colony/distance_prefilter.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define WUSEL_AVX512_TARGET __attribute__((target("avx512f")))
#include "colony/avx512_filter.h"
#endif

// Every path forms the sums of squares as the meeting of two ants does: the differences as
// VectorSub forms them, in double and then rounded to 32 bits, then the sum of their squares in
// double in VectorLength's order, each operation on its own (never fused), so each path gives
// the same bits; only how many entries one instruction takes differs.

namespace {

uint64_t FilterScalar(const TGridList& cell, size_t first, size_t count,
                      const TNeighbourQuery& query) {
    const float* xs = cell.X() + first;
    const float* ys = cell.Y() + first;
    const TEntryTag* tags = cell.Tags() + first;
    const int64_t* counters = cell.Counters() + first;
    const double dz = static_cast<float>(0.0 - query.Z);
    uint64_t mask = 0;
    for (size_t j = 0; j < count; ++j) {
        if (tags[j] != query.Other) {
            continue;
        }
        const double dx = static_cast<float>(static_cast<double>(xs[j]) - query.X);
        const double dy = static_cast<float>(static_cast<double>(ys[j]) - query.Y);
        const double squares = SquaredLength(dx, dy, dz);
        if (squares >= query.MeetBound) {
            continue;
        }
        if (squares >= query.ContactBound && counters[j] >= query.BestCounter) {
            continue;
        }
        mask |= uint64_t{1} << j;
    }
    return mask;
}

#if defined(__x86_64__)
/// The bits of the entries 0 .. Count - 1 of a chunk (Count <= 64).
uint64_t ChunkBits(size_t count) {
    return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

uint64_t FilterSse2(const TGridList& cell, size_t first, size_t count,
                    const TNeighbourQuery& query) {
    const float* xs = cell.X() + first;
    const float* ys = cell.Y() + first;
    const TEntryTag* tags = cell.Tags() + first;
    const int64_t* counters = cell.Counters() + first;
    const __m128d x = _mm_set1_pd(query.X);
    const __m128d y = _mm_set1_pd(query.Y);
    const double dz = static_cast<float>(0.0 - query.Z);
    const __m128d zz = _mm_set1_pd(dz * dz);
    const __m128d meet = _mm_set1_pd(query.MeetBound);
    const __m128d contact = _mm_set1_pd(query.ContactBound);
    assert(first % 64 == 0 && first + (count + 1) / 2 * 2 <= cell.Capacity());
    uint64_t mask = 0;
    // The last pair may reach one entry past the chunk; its bit is dropped at the end.
    for (size_t j = 0; j < count; j += 2) {
        const bool one = tags[j] == query.Other;
        const bool two = tags[j + 1] == query.Other;
        if (!one && !two) {
            continue;
        }
        const __m128d px = _mm_cvtps_pd(
            _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(xs + j))));
        const __m128d py = _mm_cvtps_pd(
            _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ys + j))));
        const __m128d dx = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_sub_pd(px, x)));
        const __m128d dy = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_sub_pd(py, y)));
        const __m128d squares = _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), zz);
        const int near = _mm_movemask_pd(_mm_cmpnge_pd(squares, meet));
        const int close = _mm_movemask_pd(_mm_cmpnge_pd(squares, contact));
        const int fresher = (counters[j] < query.BestCounter ? 1 : 0) |
                            (counters[j + 1] < query.BestCounter ? 2 : 0);
        const int tagged = (one ? 1 : 0) | (two ? 2 : 0);
        mask |= static_cast<uint64_t>(tagged & near & (close | fresher)) << j;
    }
    return mask & ChunkBits(count);
}

__attribute__((target("avx2"))) uint64_t FilterAvx2(const TGridList& cell, size_t first,
                                                    size_t count, const TNeighbourQuery& query) {
    const float* xs = cell.X() + first;
    const float* ys = cell.Y() + first;
    const TEntryTag* tags = cell.Tags() + first;
    const int64_t* counters = cell.Counters() + first;
    const __m256d x = _mm256_set1_pd(query.X);
    const __m256d y = _mm256_set1_pd(query.Y);
    const double dz = static_cast<float>(0.0 - query.Z);
    const __m256d zz = _mm256_set1_pd(dz * dz);
    const __m256d meet = _mm256_set1_pd(query.MeetBound);
    const __m256d contact = _mm256_set1_pd(query.ContactBound);
    const __m256i best = _mm256_set1_epi64x(query.BestCounter);
    const __m128i other = _mm_set1_epi8(static_cast<char>(query.Other));
    assert(first % 64 == 0 && first + (count + 3) / 4 * 4 <= cell.Capacity());
    uint64_t mask = 0;
    // The last group may reach three entries past the chunk; their bits are dropped at the end.
    for (size_t j = 0; j < count; j += 4) {
        int32_t tagBytes = 0;
        __builtin_memcpy(&tagBytes, tags + j, sizeof tagBytes);
        const int tagged =
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_cvtsi32_si128(tagBytes), other)) & 0xF;
        if (tagged == 0) {
            continue;
        }
        const __m256d dx = _mm256_cvtps_pd(
            _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(xs + j)), x)));
        const __m256d dy = _mm256_cvtps_pd(
            _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(ys + j)), y)));
        const __m256d squares =
            _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), zz);
        const int near = _mm256_movemask_pd(_mm256_cmp_pd(squares, meet, _CMP_NGE_UQ));
        const int close = _mm256_movemask_pd(_mm256_cmp_pd(squares, contact, _CMP_NGE_UQ));
        const __m256i ages = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(counters + j));
        const int fresher = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(best, ages)));
        mask |= static_cast<uint64_t>(tagged & near & (close | fresher)) << j;
    }
    return mask & ChunkBits(count);
}
#endif

} // namespace

TNeighbourFilter NeighbourFilter(TFilterPath path) {
    switch (path) {
    case TFilterPath::Scalar:
        break;
#if defined(__x86_64__)
    case TFilterPath::Sse2:
        return &FilterSse2;
    case TFilterPath::Avx2:
        return &FilterAvx2;
    case TFilterPath::Avx512:
        return &FilterAvx512;
#else
    case TFilterPath::Sse2:
    case TFilterPath::Avx2:
    case TFilterPath::Avx512:
        break;
#endif
    }
    return &FilterScalar;
}

bool FilterPathSupported(TFilterPath path) {
    switch (path) {
    case TFilterPath::Scalar:
        return true;
    case TFilterPath::Sse2:
#if defined(__x86_64__)
        return true;
#else
        return false;
#endif
    case TFilterPath::Avx2:
#if defined(__x86_64__)
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    case TFilterPath::Avx512:
#if defined(__x86_64__)
        return __builtin_cpu_supports("avx512f");
#else
        return false;
#endif
    }
    return false;
}

std::string_view FilterPathName(TFilterPath path) {
    switch (path) {
    case TFilterPath::Scalar:
        return "Scalar";
    case TFilterPath::Sse2:
        return "Sse2";
    case TFilterPath::Avx2:
        return "Avx2";
    case TFilterPath::Avx512:
        return "Avx512";
    }
    return "Unknown";
}

TFilterPath FastestFilterPath() {
    const auto paths = FilterPaths();
    for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
        if (FilterPathSupported(*path)) {
            return *path;
        }
    }
    return TFilterPath::Scalar;
}
