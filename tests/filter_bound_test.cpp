#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "colony/neighbour_filter.h"
#include "geometry/tmVectMat.h"
#include "support/filter_path_name.h"
#include "support/test_objects.h"
#include "world/cell_block_pool.h"
#include "world/grid_list.h"

namespace {

// The filter compares float sums of squares with float bounds; whatever the ranges and the
// positions, it must pass every entry whose meeting could react, as the meeting itself decides:
// an ant of the other mode that has stopped for no other ant, at a distance below the meeting
// range, and below the contact range or with a fresher counter. With the usual ranges it must also
// drop what lies clearly beyond them.

/// The meeting's distance between (X, Y, 0) and the walking ant at (AX, AY, AZ).
float MeetingDistance(float x, float y, float ax, float ay, float az) {
    const TVector3 c = VectorSub(MakeVector(x, y, 0.0f), MakeVector(ax, ay, az));
    const double squares = static_cast<double>(c.X) * c.X + static_cast<double>(c.Y) * c.Y +
                           static_cast<double>(c.Z) * c.Z;
    return static_cast<float>(std::sqrt(squares));
}

struct TRanges {
    float Meet;
    float Contact;
    float Spread; ///< how far from the walking ant the entries lie, most of them near the ranges
    float Place;  ///< how far from 0 the walking ant stands, at most
};

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

const TRanges Ranges[] = {
    {30.0f, 5.0f, 45.0f, 800.0f},         // the defaults
    {30.0f, 30.0f, 45.0f, 800.0f},        // one range for both
    {0x1p-49f, 0x1p-52f, 4e-15f, 1e-13f}, // just within what the bounds decide
    {0x1p-51f, 0x1p-53f, 1e-15f, 1e-13f}, // below it: only the tag decides
    {1e15f, 5.0f, 2e15f, 1e16f},          // just within it, far apart
    {1e20f, 1e19f, 3e20f, 1e21f},         // beyond it
    {0.0f, 0.0f, 1.0f, 800.0f},           // nothing is near
    {Infinity, Infinity, 1e30f, 1e30f},   // everything is near, the float squares overflowing
    {NaN, 5.0f, 45.0f, 800.0f},           // a range that is no number
};

class FilterBoundTest : public ::testing::TestWithParam<TFilterPath> {};

TEST_P(FilterBoundTest, PassesEveryEntryWhoseMeetingCouldReact) {
    if (!FilterPathSupported(GetParam())) {
        GTEST_SKIP() << "this processor does not run the path";
    }
    const TNeighbourFilter filter = NeighbourFilter(GetParam());
    std::mt19937 random(26);
    const auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const TEntryTag tags[] = {TEntryTag::HomewardAnt, TEntryTag::OutwardAnt, TEntryTag::Scenery};
    // None, the walking ant (7) or another ant.
    const int64_t partners[] = {NoPartner, 7, 3};
    TCellBlockPool pool(TGridList::EntryBytes);
    for (const TRanges& ranges : Ranges) {
        size_t reacting = 0;
        for (int round = 0; round < 40; ++round) {
            const float ax = uniform(-ranges.Place, ranges.Place);
            const float ay = uniform(-ranges.Place, ranges.Place);
            const float az = round % 4 == 0 ? uniform(-2.0f, 2.0f) : 0.0f;
            const TEntryTag other = tags[random() % 2];
            const auto best = static_cast<int64_t>(random() % 1000);
            const TNeighbourQuery query =
                NeighbourQuery(ax, ay, az, other, ranges.Meet, ranges.Contact, best, 7);
            std::vector<std::unique_ptr<TMarker>> objects;
            TGridList cell;
            const size_t size = random() % 150;
            for (size_t i = 0; i < size; ++i) {
                // On a range's edge, a little inside or outside it, or anywhere within the spread.
                const float edges[] = {ranges.Meet, ranges.Contact};
                const float edge = edges[random() % 2];
                const float distance = random() % 2 == 0 ? edge * uniform(0.999f, 1.001f)
                                                         : uniform(0.0f, ranges.Spread);
                const float angle = uniform(0.0f, 6.2831853f);
                const auto x = static_cast<float>(ax + distance * std::cos(angle));
                const auto y = static_cast<float>(ay + distance * std::sin(angle));
                objects.push_back(std::make_unique<TMarker>());
                cell.Add(*objects.back(),
                         TEntryFacts{x, y, tags[random() % 3], static_cast<int64_t>(i),
                                     partners[random() % 3], static_cast<int64_t>(random() % 2000)},
                         pool);
            }
            for (size_t first = 0; first < cell.Size(); first += 64) {
                const size_t count = std::min<size_t>(cell.Size() - first, 64);
                const uint64_t bits = filter(cell, first, count, query);
                for (size_t j = 0; j < count; ++j) {
                    const TEntryFacts facts = cell.Facts(first + j);
                    const float d = MeetingDistance(facts.X, facts.Y, ax, ay, az);
                    const bool free = facts.Partner == NoPartner || facts.Partner == 7;
                    const bool reacts = facts.Tag == other && free && d < ranges.Meet &&
                                        (d < ranges.Contact || facts.Counter < best);
                    const bool passed = (bits >> j & 1) != 0;
                    reacting += reacts ? 1 : 0;
                    ASSERT_TRUE(passed || !reacts) << "meeting range " << ranges.Meet << ", entry "
                                                   << first + j << " at distance " << d;
                    // With the defaults, what lies a thousandth beyond the ranges, or is taken, is
                    // dropped.
                    const bool beyond = facts.Tag != other || !free || d > 1.001f * ranges.Meet ||
                                        (d > 1.001f * ranges.Contact && facts.Counter >= best);
                    if (ranges.Meet == 30.0f && beyond) {
                        ASSERT_FALSE(passed) << "entry " << first + j << " at distance " << d;
                    }
                }
            }
        }
        EXPECT_TRUE(reacting > 0 || !(ranges.Meet > 0.0f))
            << "some entries react with a meeting range of " << ranges.Meet;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, FilterBoundTest, ::testing::ValuesIn(FilterPaths()),
                         ::testing::PrintToStringParamName());

} // namespace
