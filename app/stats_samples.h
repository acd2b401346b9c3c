#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TWorld;

/// One sample of the statistics: the figures the charts draw and the stats row as the runner
/// writes it.
struct TStatsSample {
    uint64_t Tick = 0;
    uint64_t Bites = 0; ///< cumulative, as the counts
    uint64_t Deliveries = 0;
    float FoodLeft = 0.0f;
    int64_t Carrying = 0;
    int64_t Informed = 0;  ///< outward ants that have heard of food
    int64_t FreshNews = 0; ///< of those, with news younger than FreshNewsTicks
    std::string Row;       ///< StatsRow at the sample, with its line feed
};

/// A point of a rate: the count's growth from the sample before, per 100 ticks.
struct TRatePoint {
    uint64_t Tick = 0;
    double PerHundredTicks = 0.0;
};

// The statistics window's time series over the whole run: a sample on every Every-th tick of the
// world. Its memory stays bounded: once it holds MaxSamples samples, every second one goes and
// the samples come half as often, so that the series always covers the whole run and is the one
// the runner's "stats FILE every N" writes with N the current Every.
class TStatsSamples {
public:
    static constexpr uint64_t FirstEvery = 100;

    /// A series that halves once it holds MaxSamples samples (at least 2).
    explicit TStatsSamples(size_t maxSamples = 2048)
        : maxSamples_(std::max<size_t>(maxSamples, 2)) {}

    /// After a tick of the world: a sample if the tick is one of Every. A world whose tick is not
    /// beyond the last sample (a new or a loaded one) starts the series afresh.
    void AfterTick(const TWorld& world);
    /// Forgets every sample and returns to FirstEvery.
    void Clear();

    uint64_t Every() const { return every_; }
    const std::vector<TStatsSample>& Samples() const { return samples_; }
    /// The CSV text: StatsHeader, then the row of every sample.
    std::string Csv() const;
    /// The bites and the deliveries per 100 ticks between neighbouring samples; the first
    /// sample's counts from tick 0, where the counts started.
    std::vector<TRatePoint> BiteRates() const;
    std::vector<TRatePoint> DeliveryRates() const;

private:
    template <class TCount> std::vector<TRatePoint> Rates(TCount count) const;
    void Halve();

    size_t maxSamples_;
    uint64_t every_ = FirstEvery;
    std::vector<TStatsSample> samples_;
};
