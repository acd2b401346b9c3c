#include "colony/neighbour_filter.h"

#include <gtest/gtest.h>

#include "support/filter_crowds.h"
#include "support/filter_path_name.h"

namespace {

// Each path the processor runs gives the scalar path's bits, chunk by chunk, on crowds full of
// entries right at the ranges.
class NeighbourFilterTest : public ::testing::TestWithParam<TFilterPath> {};

TEST_P(NeighbourFilterTest, GivesTheScalarPathsBitsOnRandomCrowds) {
    if (!FilterPathSupported(GetParam())) {
        GTEST_SKIP() << "this processor does not run the path";
    }
    const TFilterComparison comparison = CompareWithScalar(NeighbourFilter(GetParam()));
    EXPECT_EQ(comparison.Difference, "");
    EXPECT_GT(comparison.Chunks, 400u) << "the crowds give chunks of every size";
}

INSTANTIATE_TEST_SUITE_P(Paths, NeighbourFilterTest, ::testing::ValuesIn(FilterPaths()),
                         ::testing::PrintToStringParamName());

} // namespace
