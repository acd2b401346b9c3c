// The WebAssembly SIMD128 path of the neighbour filter, compiled here over an emulation of its
// operations (SIMDe's portable SIMD128), so that native builds check it against the scalar path
// too; the browser edition's unit tests run it for real.
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/wasm/simd128.h>

#include "colony/simd128_filter.h"

#include <gtest/gtest.h>

#include "support/filter_crowds.h"

namespace {

TEST(Simd128FilterTest, GivesTheScalarPathsBitsOnAnEmulation) {
    const TFilterComparison comparison = CompareWithScalar(&FilterSimd128);
    EXPECT_EQ(comparison.Difference, "");
    EXPECT_GT(comparison.Chunks, 400u) << "the crowds give chunks of every size";
}

} // namespace
