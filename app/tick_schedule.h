#pragma once

#include <chrono>
#include <cstdint>

/// The most ticks a fixed pace runs at once to catch up.
constexpr int32_t MaxCatchUpTicks = 4;

// When the ticks of a fixed pace are due: the k-th tick after the start at k / pace seconds, so
// that the long-run rate is the pace however late each single tick comes. Ticks that are due
// run at once, up to MaxCatchUpTicks; after a longer stall the rest of the backlog is dropped and
// the schedule starts anew, rather than racing through it.
class TTickSchedule {
public:
    using TClock = std::chrono::steady_clock;

    /// Starts at TicksPerSecond (above 0) with the first tick due at Now.
    void Start(int32_t ticksPerSecond, TClock::time_point now);
    /// How many ticks to run at Now, 0 to MaxCatchUpTicks; they count as run from here on.
    int32_t TakeDue(TClock::time_point now);
    /// The time from Now until the next tick is due; zero when it is due already.
    TClock::duration UntilNext(TClock::time_point now) const;

private:
    /// When the tick of the given number after the start is due.
    TClock::time_point DueTime(int64_t tick) const;

    int64_t ticksPerSecond_ = 1;
    TClock::time_point start_;
    int64_t taken_ = 0; ///< the ticks after the start that have run
};
