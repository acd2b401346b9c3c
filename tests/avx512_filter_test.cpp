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

#include "support/filter_crowds.h"

namespace {

TEST(Avx512FilterTest, GivesTheScalarPathsBitsOnAnEmulation) {
    const TFilterComparison comparison = CompareWithScalar(&FilterAvx512);
    EXPECT_EQ(comparison.Difference, "");
    EXPECT_GT(comparison.Chunks, 400u) << "the crowds give chunks of every size";
}

} // namespace
