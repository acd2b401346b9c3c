#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "colony/neighbour_filter.h"

// The neighbour filter four entries at a time with WebAssembly's 128-bit SIMD, forming the float
// sums of squares and comparing them with the float bounds as every other path does (see
// neighbour_filter.cpp). Included where wasm_simd128.h's operations are declared: by
// neighbour_filter.cpp in a build for SIMD128, and by a test with an emulation of them, so that
// the path also runs natively. Each includer gets a copy of its own.

namespace {

/// Bits 0 to 3 for the four entries of a group at Index whose 64-bit values are Value.
inline uint32_t Simd128Equal(const int64_t* values, size_t index, v128_t value) {
    return wasm_i64x2_bitmask(wasm_i64x2_eq(wasm_v128_load(values + index), value)) |
           wasm_i64x2_bitmask(wasm_i64x2_eq(wasm_v128_load(values + index + 2), value)) << 2;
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
    assert(first % 64 == 0 && first + (count + 3) / 4 * 4 <= cell.Capacity());
    uint64_t mask = 0;
    // The last group may reach three entries past the chunk; their bits are dropped at the end.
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
        // Left alone at or beyond a bound; a NaN is neither, as in the scalar path's tests.
        const uint32_t near = tagged & ~wasm_i32x4_bitmask(wasm_f32x4_ge(squares, meet)) & 0xFu;
        if (near == 0) {
            continue;
        }
        const uint32_t close = ~wasm_i32x4_bitmask(wasm_f32x4_ge(squares, contact)) & 0xFu;
        const uint32_t fresher =
            wasm_i64x2_bitmask(wasm_i64x2_gt(best, wasm_v128_load(counters + j))) |
            wasm_i64x2_bitmask(wasm_i64x2_gt(best, wasm_v128_load(counters + j + 2))) << 2;
        const uint32_t free = Simd128Equal(partners, j, none) | Simd128Equal(partners, j, self);
        mask |= static_cast<uint64_t>(near & (close | fresher) & free) << j;
    }
    return count >= 64 ? mask : mask & ((uint64_t{1} << count) - 1);
}

} // namespace
