/*
 * Builds a bounded time series from a ticking world and turns it into CSV text and rate curves.
 * AfterTick is the one place that adds samples: it stores the figures together with their finished
 * table row and thins the series once it is full, so the readers need no world. The samples stay
 * in strictly rising tick order, on multiples of the current stride, and the rates depend on that
 * order for their divisor.
 */
#include "app/stats_samples.h"

#include "app/stats_table.h"
#include "colony/census.h"
#include "colony/world.h"

void TStatsSamples::AfterTick(const TWorld& world) {
    const uint64_t tick = world.TickCount();
    // This comes before the stride test, so that a world set back drops the old series even on a
    // tick that is not sampled, and the test then uses the reset stride.
    if (!samples_.empty() && tick <= samples_.back().Tick) {
        Clear();
    }
    if (tick == 0 || tick % every_ != 0) {
        return;
    }
    const TCensus census = TakeCensus(world.Colony(), world.Map());
    samples_.push_back(TStatsSample{.Tick = tick,
                                    .Bites = world.Counts().Bites,
                                    .Deliveries = world.Counts().Deliveries,
                                    .FoodLeft = census.FoodLeft,
                                    .Carrying = census.Carrying,
                                    .Informed = census.Informed,
                                    .FreshNews = census.FreshNews,
                                    .Row = StatsRow(world, census)});
    if (samples_.size() >= maxSamples_) {
        Halve();
    }
}

// Keeps the samples on the ticks of twice the stride, as if it had been that from the start.
void TStatsSamples::Halve() {
    every_ *= 2;
    size_t kept = 0;
    for (TStatsSample& sample : samples_) {
        // With samples at 100, 200, 300 and 400 the stride becomes 200, and those at 200 and 400
        // stay.
        if (sample.Tick % every_ == 0) {
            samples_[kept++] = std::move(sample);
        }
    }
    samples_.resize(kept);
}

void TStatsSamples::Clear() {
    samples_.clear();
    every_ = FirstEvery;
}

std::string TStatsSamples::Csv() const {
    std::string csv = StatsHeader();
    for (const TStatsSample& sample : samples_) {
        csv += sample.Row;
    }
    return csv;
}

template <class TCount> std::vector<TRatePoint> TStatsSamples::Rates(TCount count) const {
    std::vector<TRatePoint> rates;
    rates.reserve(samples_.size());
    uint64_t tick = 0;
    uint64_t total = 0;
    for (const TStatsSample& sample : samples_) {
        const uint64_t now = count(sample);
        // Another world put in (a loaded one) may have counted less.
        const uint64_t growth = now >= total ? now - total : 0;
        // The divisor is above zero because tick 0 is not sampled and ticks rise. Counts of 30 at
        // tick 100 and 80 at tick 200 give rates of 30 and 50.
        rates.push_back(TRatePoint{sample.Tick, static_cast<double>(growth) * 100.0 /
                                                    static_cast<double>(sample.Tick - tick)});
        tick = sample.Tick;
        total = now;
    }
    return rates;
}

std::vector<TRatePoint> TStatsSamples::BiteRates() const {
    return Rates([](const TStatsSample& sample) { return sample.Bites; });
}

std::vector<TRatePoint> TStatsSamples::DeliveryRates() const {
    return Rates([](const TStatsSample& sample) { return sample.Deliveries; });
}
