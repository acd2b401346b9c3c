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
    int32_t of200;      // generator.Random(200) for that draw
    int32_t ofInt32Max; // generator.Random(2^31 - 1) for that draw
};

const std::vector<SequenceStep> FirstDrawsFromZero = {
    {1u, 0, 0},
    {134775814u, 6, 67387906},
    {3698175007u, 172, 1849087502},
    {870078620u, 40, 435039309},
};

TEST(RandomGenerator, IntegerDrawsFromSeedZero) {
    TRandomGenerator generator;
    generator.SetRandSeed(0);
    for (const SequenceStep& step : FirstDrawsFromZero) {
        EXPECT_EQ(generator.Random(200), step.of200);
        EXPECT_EQ(generator.RandSeed(), step.seed);
    }
}

TEST(RandomGenerator, IntegerDrawsWithTheLargestRange) {
    TRandomGenerator generator;
    generator.SetRandSeed(0);
    for (const SequenceStep& step : FirstDrawsFromZero) {
        EXPECT_EQ(generator.Random(Int32Max), step.ofInt32Max);
        EXPECT_EQ(generator.RandSeed(), step.seed);
    }
}

TEST(RandomGenerator, RealDrawIsTheNewSeedOverTwoTo32) {
    TRandomGenerator generator;
    generator.SetRandSeed(0);
    for (const SequenceStep& step : FirstDrawsFromZero) {
        EXPECT_EQ(generator.Random(), static_cast<double>(step.seed) / TwoTo32);
        EXPECT_EQ(generator.RandSeed(), step.seed);
    }
}

TEST(RandomGenerator, IntegerAndRealDrawsShareOneSequence) {
    TRandomGenerator generator;
    generator.SetRandSeed(0);
    EXPECT_EQ(generator.Random(200), 0);
    EXPECT_EQ(generator.Random(), 134775814.0 / TwoTo32);
    EXPECT_EQ(generator.Random(200), 172);
    EXPECT_EQ(generator.RandSeed(), 3698175007u);
}

TEST(RandomGenerator, HighestSeedGivesTheTopOfTheRange) {
    TRandomGenerator generator;
    // 1298181734 * 134775813 + 1 = 0xFFFFFFFF (mod 2^32)
    generator.SetRandSeed(1298181734u);
    EXPECT_EQ(generator.Random(Int32Max), Int32Max - 1);
    generator.SetRandSeed(1298181734u);
    const double real = generator.Random();
    EXPECT_EQ(real, 4294967295.0 / TwoTo32);
    EXPECT_LT(real, 1.0);
}

TEST(RandomGenerator, LargeRangeStaysInside) {
    TRandomGenerator generator;
    generator.SetRandSeed(12345u);
    const int32_t n = 1000000007;
    for (int i = 0; i < 10000; ++i) {
        const int32_t value = generator.Random(n);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, n);
    }
}

TEST(RandomGenerator, RangeOfOneIsAlwaysZero) {
    TRandomGenerator generator;
    generator.SetRandSeed(0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(generator.Random(1), 0);
    }
}

TEST(RandomGenerator, SetSeedRoundTrips) {
    TRandomGenerator generator;
    for (const uint32_t seed : {0u, 1u, 0x80000000u, 0xFFFFFFFFu}) {
        generator.SetRandSeed(seed);
        EXPECT_EQ(generator.RandSeed(), seed);
    }
}

TEST(RandomGenerator, SameSeedRepeatsTheSequence) {
    TRandomGenerator generator;
    generator.SetRandSeed(0xDEADBEEFu);
    std::vector<int32_t> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(generator.Random(1000));
    }
    generator.SetRandSeed(0xDEADBEEFu);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(generator.Random(1000), first[static_cast<size_t>(i)]);
    }
}

TEST(RandomGenerator, StartsAtItsSeedAndDrawsOnItsOwn) {
    TRandomGenerator first;
    TRandomGenerator second(134775814u);
    EXPECT_EQ(first.RandSeed(), 0u);
    EXPECT_EQ(first.Random(200), 0);
    EXPECT_EQ(second.Random(200), 172) << "starting at a seed continues the sequence from there";
    EXPECT_EQ(first.Random(200), 6) << "another generator's draw does not advance this one";
}

} // namespace
