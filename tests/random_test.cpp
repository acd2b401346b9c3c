/*
 * Tests a generator that steps a 32-bit seed by seed * 134775813 + 1 (mod 2^32) and scales the new
 * seed to the range asked for. A table checks integer and real draws from known seeds, and the
 * other tests check the bounds, the repeatability and that each generator keeps its own seed.
 */
#include "platform/random.h"

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();

// The result comes from the seed after the step. From seed 1 the step gives 134775814; times 200
// and divided by 2^32 that is 6.27, cut to 6, and the real draw is 134775814 / 2^32 = 0.03138.
struct DrawCase {
    uint32_t before;    // the seed before the draw
    uint32_t after;     // the seed after it
    int32_t of200;      // Random(200) from Before
    int32_t ofInt32Max; // Random(2^31 - 1) from Before
    double real;        // Random() from Before
};

// Lets GoogleTest name a failing row by its seed.
std::ostream& operator<<(std::ostream& out, const DrawCase& c) {
    return out << "seed " << c.before;
}

// The first four rows follow the sequence from seed 0.
const std::vector<DrawCase> DrawCases = {
    {0u, 1u, 0, 0, 0x1p-32},
    {1u, 134775814u, 6, 67387906, 0.031379939522594213},
    {134775814u, 3698175007u, 172, 1849087502, 0.8610484672244638},
    {3698175007u, 870078620u, 40, 435039309, 0.20258096512407064},
    // 1298181734 * 134775813 + 1 = 0xFFFFFFFF (mod 2^32): the top of every range, still below 1.
    {1298181734u, 0xFFFFFFFFu, 199, Int32Max - 1, 0.9999999997671694},
};

class RandomDrawTable : public ::testing::TestWithParam<DrawCase> {};

TEST_P(RandomDrawTable, EveryKindOfDrawStepsTheSeedOnce) {
    const DrawCase c = GetParam();
    TRandomGenerator generator(c.before);
    EXPECT_EQ(generator.Random(200), c.of200);
    EXPECT_EQ(generator.RandSeed(), c.after);
    // Rewinds to the same start, so each kind of draw is seen to take exactly one step.
    generator.SetRandSeed(c.before);
    EXPECT_EQ(generator.Random(Int32Max), c.ofInt32Max);
    EXPECT_EQ(generator.RandSeed(), c.after);
    generator.SetRandSeed(c.before);
    // Exact comparison is sound here: a 32-bit seed divided by 2^32 fits a double without
    // rounding.
    EXPECT_EQ(generator.Random(), c.real);
    EXPECT_EQ(generator.RandSeed(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomDrawTable, ::testing::ValuesIn(DrawCases));

TEST(RandomGenerator, IntegerAndRealDrawsShareOneSequence) {
    TRandomGenerator generator;
    generator.SetRandSeed(0);
    EXPECT_EQ(generator.Random(200), 0);
    // The value for seed 1, where the integer draw left off; the 172 that follows belongs to seed
    // 134775814.
    EXPECT_EQ(generator.Random(), 0.031379939522594213);
    EXPECT_EQ(generator.Random(200), 172);
    EXPECT_EQ(generator.RandSeed(), 3698175007u);
}

TEST(RandomGenerator, LargeRangeStaysInside) {
    TRandomGenerator generator;
    generator.SetRandSeed(12345u);
    // The seed times this range needs up to 62 bits, so a product kept in 32 bits would not scale
    // correctly.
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
        // The scaled value lies below 1 for any seed, and cutting the fraction leaves 0.
        ASSERT_EQ(generator.Random(1), 0);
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
    // Without an argument a generator starts at seed 0.
    EXPECT_EQ(first.RandSeed(), 0u);
    EXPECT_EQ(first.Random(200), 0);
    EXPECT_EQ(second.Random(200), 172) << "starting at a seed continues the sequence from there";
    EXPECT_EQ(first.Random(200), 6) << "another generator's draw does not advance this one";
}

} // namespace
