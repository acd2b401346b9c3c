#pragma once

#include <cstddef>
#include <cstdint>

#include "colony/neighbour_filter.h"

// The neighbour filter four entries at a time with WebAssembly's 128-bit SIMD, two doubles to an
// operation, forming the sums of squares as every other path does (see neighbour_filter.cpp).
// Included where wasm_simd128.h's operations are declared: by neighbour_filter.cpp in a build
// for SIMD128, and by a test with an emulation of them, so that the path also runs natively.
// Each includer gets a copy of its own.

namespace {

/// The two doubles of V rounded to floats and widened again. In the browser edition an empty
/// assembly statement stands between the two conversions: without it the compiler takes the pair
/// apart into a conversion per lane and puts the lanes together again, with the same results.
inline v128_t Simd128ThroughFloat(v128_t v) {
    v128_t rounded = wasm_f32x4_demote_f64x2_zero(v);
#if defined(__wasm__)
    __asm__("" : "+r"(rounded));
#endif
    return wasm_f64x2_promote_low_f32x4(rounded);
}

/// Bits 0 and 1 for the two entries at the widened positions Px, Py with the counters Ages that
/// the meeting could react to, whatever their tags.
inline uint32_t Simd128PairBits(v128_t px, v128_t py, v128_t ages, const TNeighbourQuery& query) {
    const v128_t dx = Simd128ThroughFloat(wasm_f64x2_sub(px, wasm_f64x2_splat(query.X)));
    const v128_t dy = Simd128ThroughFloat(wasm_f64x2_sub(py, wasm_f64x2_splat(query.Y)));
    const double dz = static_cast<float>(0.0 - query.Z);
    const v128_t squares = wasm_f64x2_add(
        wasm_f64x2_add(wasm_f64x2_mul(dx, dx), wasm_f64x2_mul(dy, dy)), wasm_f64x2_splat(dz * dz));
    // Left alone: at or beyond the meeting range, or at or beyond the contact range with nothing
    // fresher. A NaN is neither, as in the scalar path's tests.
    const v128_t far = wasm_f64x2_ge(squares, wasm_f64x2_splat(query.MeetBound));
    const v128_t distant = wasm_f64x2_ge(squares, wasm_f64x2_splat(query.ContactBound));
    const v128_t stale = wasm_i64x2_ge(ages, wasm_i64x2_splat(query.BestCounter));
    return ~wasm_i64x2_bitmask(wasm_v128_or(far, wasm_v128_and(distant, stale))) & 3u;
}

uint64_t FilterSimd128(const TGridList& cell, size_t first, size_t count,
                       const TNeighbourQuery& query) {
    const float* xs = cell.X() + first;
    const float* ys = cell.Y() + first;
    const TEntryTag* tags = cell.Tags() + first;
    const int64_t* counters = cell.Counters() + first;
    const v128_t other = wasm_i8x16_splat(static_cast<int8_t>(query.Other));
    uint64_t mask = 0;
    // The last group may reach three entries past the chunk, within the cell's room (First is a
    // multiple of 64 below it); their bits are dropped at the end.
    for (size_t j = 0; j < count; j += 4) {
        const uint32_t tagged =
            wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load32_zero(tags + j), other)) & 0xFu;
        if (tagged == 0) {
            continue;
        }
        const v128_t px = wasm_v128_load(xs + j);
        const v128_t py = wasm_v128_load(ys + j);
        const uint32_t low =
            Simd128PairBits(wasm_f64x2_promote_low_f32x4(px), wasm_f64x2_promote_low_f32x4(py),
                            wasm_v128_load(counters + j), query);
        const uint32_t high =
            Simd128PairBits(wasm_f64x2_promote_low_f32x4(wasm_i32x4_shuffle(px, px, 2, 3, 2, 3)),
                            wasm_f64x2_promote_low_f32x4(wasm_i32x4_shuffle(py, py, 2, 3, 2, 3)),
                            wasm_v128_load(counters + j + 2), query);
        mask |= static_cast<uint64_t>(tagged & (low | high << 2)) << j;
    }
    return count >= 64 ? mask : mask & ((uint64_t{1} << count) - 1);
}

} // namespace
