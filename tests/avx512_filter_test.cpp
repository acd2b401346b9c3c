// The AVX-512 path of the neighbour filter, compiled here over an emulation of its instructions
// (SIMDe's portable AVX-512), so that it is checked against the scalar path on any processor;
// where the processor has AVX-512, the determinism and walk tests also run it for real.
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512.h>

#define WUSEL_AVX512_TARGET
#include "colony/avx512_filter.h"

#include <gtest/gtest.h>

#include "support/filter_crowds.h"

namespace {

TEST(Avx512FilterTest, GivesTheScalarPathsBitsOnAnEmulation) {
    const TFilterComparison comparison = CompareWithScalar(&FilterAvx512);
    EXPECT_EQ(comparison.Difference, "");
    EXPECT_GT(comparison.Chunks, 400u) << "the crowds give chunks of every size";
}

} // namespace
