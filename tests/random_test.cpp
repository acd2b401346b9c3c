#include "platform/random.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr double TwoTo32 = 4294967296.0;
constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();

struct SequenceStep {
    uint32_t seed;      // the seed after the draw
    int32_t of200;      // Random(200) for that draw
    int32_t ofInt32Max; // Random(2^31 - 1) for that draw
};

const std::vector<SequenceStep> FirstDrawsFromZero = {
    {1u, 0, 0},
    {134775814u, 6, 67387906},
    {3698175007u, 172, 1849087502},
    {870078620u, 40, 435039309},
};

TEST(Random, IntegerDrawsFromSeedZero) {
    SetRandSeed(0);
    for (const SequenceStep& step : FirstDrawsFromZero) {
        EXPECT_EQ(Random(200), step.of200);
        EXPECT_EQ(RandSeed(), step.seed);
    }
}

TEST(Random, IntegerDrawsWithTheLargestRange) {
    SetRandSeed(0);
    for (const SequenceStep& step : FirstDrawsFromZero) {
        EXPECT_EQ(Random(Int32Max), step.ofInt32Max);
        EXPECT_EQ(RandSeed(), step.seed);
    }
}

TEST(Random, RealDrawIsTheNewSeedOverTwoTo32) {
    SetRandSeed(0);
    for (const SequenceStep& step : FirstDrawsFromZero) {
        EXPECT_EQ(Random(), static_cast<double>(step.seed) / TwoTo32);
        EXPECT_EQ(RandSeed(), step.seed);
    }
}

TEST(Random, IntegerAndRealDrawsShareOneSequence) {
    SetRandSeed(0);
    EXPECT_EQ(Random(200), 0);
    EXPECT_EQ(Random(), 134775814.0 / TwoTo32);
    EXPECT_EQ(Random(200), 172);
    EXPECT_EQ(RandSeed(), 3698175007u);
}

TEST(Random, HighestSeedGivesTheTopOfTheRange) {
    // 1298181734 * 134775813 + 1 = 0xFFFFFFFF (mod 2^32)
    SetRandSeed(1298181734u);
    EXPECT_EQ(Random(Int32Max), Int32Max - 1);
    SetRandSeed(1298181734u);
    const double real = Random();
    EXPECT_EQ(real, 4294967295.0 / TwoTo32);
    EXPECT_LT(real, 1.0);
}

TEST(Random, LargeRangeStaysInside) {
    SetRandSeed(12345u);
    const int32_t n = 1000000007;
    for (int i = 0; i < 10000; ++i) {
        const int32_t value = Random(n);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, n);
    }
}

TEST(Random, RangeOfOneIsAlwaysZero) {
    SetRandSeed(0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Random(1), 0);
    }
}

TEST(Random, SetSeedRoundTrips) {
    for (const uint32_t seed : {0u, 1u, 0x80000000u, 0xFFFFFFFFu}) {
        SetRandSeed(seed);
        EXPECT_EQ(RandSeed(), seed);
    }
}

TEST(Random, SameSeedRepeatsTheSequence) {
    SetRandSeed(0xDEADBEEFu);
    std::vector<int32_t> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(Random(1000));
    }
    SetRandSeed(0xDEADBEEFu);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random(1000), first[static_cast<size_t>(i)]);
    }
}

} // namespace
