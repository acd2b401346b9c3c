/*
 * Pins down how a palette is chosen from weighted colours: the fixed colours come first and
 * unchanged, and the remaining room goes to means of the input's clusters. The result must not
 * depend on the order of the input or on how a colour's weight is divided among entries. Where the
 * order of the free colours is not part of the promise, the tests sort before comparing.
 */
#include "platform/median_cut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

std::vector<uint32_t> Sorted(std::vector<uint32_t> colours) {
    std::sort(colours.begin(), colours.end());
    return colours;
}

std::vector<TWeightedColour> RandomColours(size_t count, uint32_t seed) {
    // The standard defines this generator exactly, so a seed gives the same colours on every
    // platform. The mask clears the top byte, and the weights run from 1 to 9, so no entry is
    // weightless.
    std::minstd_rand generator(seed);
    std::vector<TWeightedColour> colours;
    for (size_t i = 0; i < count; ++i) {
        colours.push_back({static_cast<uint32_t>(generator()) & 0x00FFFFFF, 1 + generator() % 9});
    }
    return colours;
}

TEST(ChooseColours, FewerColoursThanRoomAreKeptAsTheyAre) {
    // Five entries make four colours: the top byte of 0xFF112233 is ignored and the two entries of
    // 0x405060 merge. With the two fixed ones that gives 6, below the limit of 10.
    const std::vector<TWeightedColour> colours = {
        {0x102030, 5}, {0x405060, 1}, {0xA0B0C0, 7}, {0xFF000000 | 0x112233, 2}, {0x405060, 3}};
    const std::vector<uint32_t> fixed = {0xFFFFFF, 0x000000};
    const std::vector<uint32_t> chosen = ChooseColours(colours, fixed, 10);
    ASSERT_EQ(chosen.size(), 6u);
    EXPECT_EQ(chosen[0], 0xFFFFFFu);
    EXPECT_EQ(chosen[1], 0x000000u);
    EXPECT_EQ(Sorted({chosen.begin() + 2, chosen.end()}),
              (std::vector<uint32_t>{0x102030, 0x112233, 0x405060, 0xA0B0C0}));
}

TEST(ChooseColours, FillsTheRoomWithDistinctColoursAfterTheFixedOnes) {
    const std::vector<uint32_t> fixed = {0x000000, 0x606060, 0x808080, 0xFFFFFF};
    // A count of 4 leaves no room beside the four fixed colours, and 5 leaves room for a single
    // free one.
    for (size_t count : {size_t{4}, size_t{5}, size_t{20}, size_t{255}}) {
        const std::vector<uint32_t> chosen = ChooseColours(RandomColours(3000, 5), fixed, count);
        ASSERT_EQ(chosen.size(), count);
        EXPECT_TRUE(std::equal(fixed.begin(), fixed.end(), chosen.begin()));
        EXPECT_EQ(std::set<uint32_t>(chosen.begin(), chosen.end()).size(), count);
    }
}

TEST(ChooseColours, TheOrderAndSplittingOfTheInputDoNotMatter) {
    std::vector<TWeightedColour> colours = RandomColours(2000, 9);
    const std::vector<uint32_t> fixed = {0x000000};
    const std::vector<uint32_t> chosen = ChooseColours(colours, fixed, 40);
    std::vector<TWeightedColour> split;
    for (const TWeightedColour& entry : colours) {
        // A weight of 7 becomes 3 and 4, and a weight of 1 becomes 0 and 1, so the halves add up
        // to the original and some entries weigh nothing.
        split.push_back({entry.Colour, entry.Weight / 2});
        split.push_back({entry.Colour, entry.Weight - entry.Weight / 2});
    }
    std::shuffle(split.begin(), split.end(), std::minstd_rand(3));
    EXPECT_EQ(ChooseColours(split, fixed, 40), chosen);
}

TEST(ChooseColours, EachClusterGetsItsWeightedMean) {
    // The dark pair averages to (0x10 + 3 * 0x14) / 4 = 0x13 per channel and the light pair to
    // 0xC2. The entry of weight 0 adds nothing.
    const std::vector<TWeightedColour> colours = {
        {0x101010, 1}, {0x141414, 3}, {0xC0C0C0, 1}, {0xC4C4C4, 1}, {0xC2C2C2, 0}};
    EXPECT_EQ(Sorted(ChooseColours(colours, {}, 2)), (std::vector<uint32_t>{0x131313, 0xC2C2C2}));
}

TEST(ChooseColours, FixedColoursTakeTheirShareWithoutMoving) {
    // The pixels near black belong to the fixed black, so the one free colour serves the greys.
    const std::vector<TWeightedColour> colours = {{0x020202, 50}, {0x808080, 5}, {0x848484, 5}};
    // If the near-black weight of 50 counted for the free colour, its mean would drop to about
    // 0x17 instead of 0x82.
    const std::vector<uint32_t> fixed = {0x000000};
    EXPECT_EQ(ChooseColours(colours, fixed, 2), (std::vector<uint32_t>{0x000000, 0x828282}));
}

TEST(ChooseColours, NoColoursGiveTheFixedOnesAlone) {
    const std::vector<uint32_t> fixed = {0x000000, 0xFFFFFF, 0x000000};
    // A repeated fixed colour is kept once, and unused room stays empty. In the next check the
    // limit is below the number of fixed colours, so only the first of them survives.
    EXPECT_EQ(ChooseColours({}, fixed, 8), (std::vector<uint32_t>{0x000000, 0xFFFFFF}));
    EXPECT_EQ(ChooseColours(RandomColours(10, 1), fixed, 1), (std::vector<uint32_t>{0x000000}));
}

} // namespace
