#include "app/stats_samples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/program_start.h"

namespace {

class StatsSamplesTest : public ProgramStartTest {};

std::vector<uint64_t> SampledTicks(const TStatsSamples& samples) {
    std::vector<uint64_t> at;
    for (const TStatsSample& sample : samples.Samples()) {
        at.push_back(sample.Tick);
    }
    return at;
}

// A long run keeps every second sample and samples half as often from then on: the series is
// the one the runner writes at the wider stride.
TEST_F(StatsSamplesTest, SamplesHalveWhenTheSeriesGrowsLong) {
    const std::unique_ptr<TWorld> world = Started();
    TStatsSamples samples(8);
    for (uint64_t tick = 1; tick <= 1500; ++tick) {
        world->SetTickCount(tick);
        world->Counts().Bites = 3 * tick;
        samples.AfterTick(*world);
        if (tick == 799) {
            EXPECT_EQ(SampledTicks(samples),
                      (std::vector<uint64_t>{100, 200, 300, 400, 500, 600, 700}));
        }
        if (tick == 800) {
            EXPECT_EQ(SampledTicks(samples), (std::vector<uint64_t>{200, 400, 600, 800}));
            EXPECT_EQ(samples.Every(), uint64_t{200});
        }
    }
    EXPECT_EQ(SampledTicks(samples), (std::vector<uint64_t>{200, 400, 600, 800, 1000, 1200, 1400}));
    for (const TRatePoint& rate : samples.BiteRates()) {
        EXPECT_EQ(rate.PerHundredTicks, 300.0);
    }
    world->SetTickCount(1600);
    samples.AfterTick(*world);
    EXPECT_EQ(SampledTicks(samples), (std::vector<uint64_t>{400, 800, 1200, 1600}));
    // Each row is the world's as it stood at its tick.
    EXPECT_NE(samples.Csv().find("\n400,1200,"), std::string::npos);
}

TEST_F(StatsSamplesTest, AWorldStartedAfreshStartsTheSeriesAfresh) {
    const std::unique_ptr<TWorld> world = Started();
    TStatsSamples samples;
    for (const uint64_t tick : {100, 200, 300}) {
        world->SetTickCount(tick);
        samples.AfterTick(*world);
    }
    world->SetTickCount(100);
    samples.AfterTick(*world);
    ASSERT_EQ(samples.Samples().size(), size_t{1});
    EXPECT_EQ(samples.Samples().front().Tick, uint64_t{100});
}

} // namespace
