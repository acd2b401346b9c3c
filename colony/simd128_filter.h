#pragma once

#include <cstddef>
#include <cstdint>

#include "colony/neighbour_filter.h"

// The neighbour filter four entries at a time with WebAssembly's 128-bit SIMD, forming the float
// sums of squares as every other path does (see neighbour_filter.cpp). Included where
// wasm_simd128.h's operations are declared: by neighbour_filter.cpp in a build for SIMD128, and
// by a test with an emulation of them, so that the path also runs natively. Each includer gets a
// copy of its own.

namespace {

/// Bits 0 and 1 for the two 64-bit lanes of a comparison that hold.
inline uint32_t Simd128PairBits(v128_t lanes) {
    return wasm_i64x2_bitmask(lanes);
}

uint64_t FilterSimd128(const TGridList& cell, size_t first, size_t count,
                       const TNeighbourQuery& query) {
    const float* xs = cell.X() + first;
    const float* ys = cell.Y() + first;
    const TEntryTag* tags = cell.Tags() + first;
    const int64_t* counters = cell.Counters() + first;
    const int64_t* partners = cell.Partners() + first;
    const v128_t x = wasm_f32x4_splat(query.X);
    const v128_t y = wasm_f32x4_splat(query.Y);
    const v128_t zz = wasm_f32x4_splat(query.ZSquares);
    const v128_t meet = wasm_f32x4_splat(query.MeetBound);
    const v128_t contact = wasm_f32x4_splat(query.ContactBound);
    const v128_t best = wasm_i64x2_splat(query.BestCounter);
    const v128_t none = wasm_i64x2_splat(NoPartner);
    const v128_t self = wasm_i64x2_splat(query.Id);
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
        const v128_t dx = wasm_f32x4_sub(wasm_v128_load(xs + j), x);
        const v128_t dy = wasm_f32x4_sub(wasm_v128_load(ys + j), y);
        const v128_t squares =
            wasm_f32x4_add(wasm_f32x4_add(wasm_f32x4_mul(dx, dx), wasm_f32x4_mul(dy, dy)), zz);
        // Not at or above a bound: a NaN passes, as in the scalar path's tests.
        const uint32_t near = tagged & ~wasm_i32x4_bitmask(wasm_f32x4_ge(squares, meet));
        if (near == 0) {
            continue;
        }
        const uint32_t close = ~wasm_i32x4_bitmask(wasm_f32x4_ge(squares, contact));
        const uint32_t fresher =
            Simd128PairBits(wasm_i64x2_gt(best, wasm_v128_load(counters + j))) |
            Simd128PairBits(wasm_i64x2_gt(best, wasm_v128_load(counters + j + 2))) << 2;
        const v128_t low = wasm_v128_load(partners + j);
        const v128_t high = wasm_v128_load(partners + j + 2);
        const uint32_t free =
            Simd128PairBits(wasm_v128_or(wasm_i64x2_eq(low, none), wasm_i64x2_eq(low, self))) |
            Simd128PairBits(wasm_v128_or(wasm_i64x2_eq(high, none), wasm_i64x2_eq(high, self)))
                << 2;
        mask |= static_cast<uint64_t>(near & (close | fresher) & free) << j;
    }
    return count >= 64 ? mask : mask & ((uint64_t{1} << count) - 1);
}

} // namespace
