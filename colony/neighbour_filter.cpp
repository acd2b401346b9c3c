#include "colony/neighbour_filter.h"

#include <cassert>
#include <limits>

#include "colony/distance_prefilter.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define WUSEL_AVX512_TARGET __attribute__((target("avx512f")))
#include "colony/avx512_filter.h"
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>

#include "colony/simd128_filter.h"
#endif

// Every path forms the float sums of squares alike and compares them with float bounds that are
// sound for the meeting's double sums (see FilterBound); only how many entries one instruction
// takes differs.

namespace {

/// The bounds decided: where the double bound of the distance prefilter lies in
/// [2^-100, 2^100].
constexpr double LeastFilteredBound = 0x1p-100;
constexpr double GreatestFilteredBound = 0x1p100;

uint64_t FilterScalar(const TGridList& cell, size_t first, size_t count,
                      const TNeighbourQuery& query) {
    const float* xs = cell.X() + first;
    const float* ys = cell.Y() + first;
    const TEntryTag* tags = cell.Tags() + first;
    const int64_t* counters = cell.Counters() + first;
    const int64_t* partners = cell.Partners() + first;
    uint64_t mask = 0;
    for (size_t j = 0; j < count; ++j) {
        if (tags[j] != query.Other) {
            continue;
        }
        const float dx = xs[j] - query.X;
        const float dy = ys[j] - query.Y;
        const float squares = (dx * dx + dy * dy) + query.ZSquares;
        if (squares >= query.MeetBound) {
            continue;
        }
        if (squares >= query.ContactBound && counters[j] >= query.BestCounter) {
            continue;
        }
        if (partners[j] != NoPartner && partners[j] != query.Id) {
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
    const int64_t* partners = cell.Partners() + first;
    const __m128 x = _mm_set1_ps(query.X);
    const __m128 y = _mm_set1_ps(query.Y);
    const __m128 zz = _mm_set1_ps(query.ZSquares);
    const __m128 meet = _mm_set1_ps(query.MeetBound);
    const __m128 contact = _mm_set1_ps(query.ContactBound);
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
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs + j), x);
        const __m128 dy = _mm_sub_ps(_mm_loadu_ps(ys + j), y);
        const __m128 squares = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), zz);
        const int near = tagged & _mm_movemask_ps(_mm_cmpnge_ps(squares, meet));
        if (near == 0) {
            continue;
        }
        const int close = _mm_movemask_ps(_mm_cmpnge_ps(squares, contact));
        // SSE2 compares no 64-bit integers; the counters and partners are compared one by one.
        int fresher = 0;
        int free = 0;
        for (size_t k = 0; k < 4; ++k) {
            const int bit = 1 << k;
            fresher |= counters[j + k] < query.BestCounter ? bit : 0;
            free |= partners[j + k] == NoPartner || partners[j + k] == query.Id ? bit : 0;
        }
        mask |= static_cast<uint64_t>(near & (close | fresher) & free) << j;
    }
    return mask & ChunkBits(count);
}

/// The sign bits of the four 64-bit lanes of a comparison.
__attribute__((target("avx2"))) int Avx2Bits(__m256i lanes) {
    return _mm256_movemask_pd(_mm256_castsi256_pd(lanes));
}

__attribute__((target("avx2"))) uint64_t FilterAvx2(const TGridList& cell, size_t first,
                                                    size_t count, const TNeighbourQuery& query) {
    const float* xs = cell.X() + first;
    const float* ys = cell.Y() + first;
    const TEntryTag* tags = cell.Tags() + first;
    const int64_t* counters = cell.Counters() + first;
    const int64_t* partners = cell.Partners() + first;
    const __m256 x = _mm256_set1_ps(query.X);
    const __m256 y = _mm256_set1_ps(query.Y);
    const __m256 zz = _mm256_set1_ps(query.ZSquares);
    const __m256 meet = _mm256_set1_ps(query.MeetBound);
    const __m256 contact = _mm256_set1_ps(query.ContactBound);
    const __m256i best = _mm256_set1_epi64x(query.BestCounter);
    const __m256i none = _mm256_set1_epi64x(NoPartner);
    const __m256i self = _mm256_set1_epi64x(query.Id);
    const __m128i other = _mm_set1_epi8(static_cast<char>(query.Other));
    assert(first % 64 == 0 && first + (count + 7) / 8 * 8 <= cell.Capacity());
    uint64_t mask = 0;
    // The last group may reach seven entries past the chunk; their bits are dropped at the end.
    for (size_t j = 0; j < count; j += 8) {
        long long tagBytes = 0;
        __builtin_memcpy(&tagBytes, tags + j, sizeof tagBytes);
        const int tagged =
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_cvtsi64_si128(tagBytes), other)) & 0xFF;
        if (tagged == 0) {
            continue;
        }
        const __m256 dx = _mm256_sub_ps(_mm256_loadu_ps(xs + j), x);
        const __m256 dy = _mm256_sub_ps(_mm256_loadu_ps(ys + j), y);
        const __m256 squares =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)), zz);
        const int near = tagged & _mm256_movemask_ps(_mm256_cmp_ps(squares, meet, _CMP_NGE_UQ));
        if (near == 0) {
            continue;
        }
        const int close = _mm256_movemask_ps(_mm256_cmp_ps(squares, contact, _CMP_NGE_UQ));
        const auto* ages = reinterpret_cast<const __m256i*>(counters + j);
        const int fresher = Avx2Bits(_mm256_cmpgt_epi64(best, _mm256_loadu_si256(ages))) |
                            Avx2Bits(_mm256_cmpgt_epi64(best, _mm256_loadu_si256(ages + 1))) << 4;
        const auto* stopped = reinterpret_cast<const __m256i*>(partners + j);
        const __m256i low = _mm256_loadu_si256(stopped);
        const __m256i high = _mm256_loadu_si256(stopped + 1);
        const int free = Avx2Bits(_mm256_or_si256(_mm256_cmpeq_epi64(low, none),
                                                  _mm256_cmpeq_epi64(low, self))) |
                         Avx2Bits(_mm256_or_si256(_mm256_cmpeq_epi64(high, none),
                                                  _mm256_cmpeq_epi64(high, self)))
                             << 4;
        mask |= static_cast<uint64_t>(near & (close | fresher) & free) << j;
    }
    return mask & ChunkBits(count);
}
#endif

} // namespace

// The filter's float sum of squares of an entry is s = (dx * dx + dy * dy) + zz, zz = dz * dz,
// each operation rounded to float; the meeting's is the double sum S' = (dx * dx + dy * dy) +
// dz * dz of the same differences: the float difference x - X is the meeting's, the double
// difference rounded to float, since double carries more than twice float's digits and two more,
// so that rounding first to double and then to float gives what rounding to float at once gives.
// FilterBound(L) is F = float(B * (1 + 2^-18)) for B = PrefilterBound(L) in [2^-100, 2^100].
//
// Why s >= F says that the meeting's distance is surely at or beyond L: F is B * (1 + 2^-18)
// rounded to double and then to a normal float, so F > B * (1 + 2^-19). Let E be the exact sum
// of the squares. An operation of the float sum on values of one sign rounds up by at most a
// factor of 1 + 2^-24, or by at most 2^-150 absolutely where it rounds below 2^-126, so a finite
// s <= E * (1 + 2^-24)^3 + 2^-148, and 2^-148 <= 2^-48 * B < 2^-48 * F. From s >= F, then,
// E >= B * (1 + 2^-19) * (1 - 2^-48) * (1 - 3 * 2^-24) > B * (1 + 2^-20); the double products of
// floats are exact, and its two sums round down by at most a factor of 1 - 2^-53 each, so
// S' > B, and (see SurelyNotBelow) the distance is not below L. An infinite s comes only from an
// exact sum above 2^127 > B. Outside the range, or for a NaN, F is NaN and decides nothing.
float FilterBound(double limit) {
    const double bound = PrefilterBound(limit);
    if (!(bound >= LeastFilteredBound && bound <= GreatestFilteredBound)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return static_cast<float>(bound * (1.0 + 0x1p-18));
}

TNeighbourQuery NeighbourQuery(float x, float y, float z, TEntryTag other, double meetRange,
                               double contactRange, int64_t bestCounter, int64_t id) {
    // The meeting's third difference: the other ant's 0 less Z, in double and rounded to float.
    const auto dz = static_cast<float>(0.0 - static_cast<double>(z));
    return TNeighbourQuery{.X = x,
                           .Y = y,
                           .ZSquares = dz * dz,
                           .Other = other,
                           .MeetBound = FilterBound(meetRange),
                           .ContactBound = FilterBound(contactRange),
                           .BestCounter = bestCounter,
                           .Id = id};
}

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
    case TFilterPath::Simd128:
#if defined(__wasm_simd128__)
        return &FilterSimd128;
#else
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
    case TFilterPath::Simd128:
#if defined(__wasm_simd128__)
        return true;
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
    case TFilterPath::Simd128:
        return "Simd128";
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
