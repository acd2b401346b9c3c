#pragma once

#include <chrono>
#include <cstdint>

// Counts the window's ticks and, when destroyed, prints their rate on stdout as
// "window_ticks_per_second N": the benchmark build's measure of the loop.
class TTickMeter {
public:
    TTickMeter() = default;
    ~TTickMeter();
    TTickMeter(const TTickMeter&) = delete;
    TTickMeter& operator=(const TTickMeter&) = delete;

    /// One tick has run; the first one starts the clock.
    void Count();

private:
    using TClock = std::chrono::steady_clock;
    uint64_t ticks_ = 0;
    TClock::time_point first_;
    TClock::time_point last_;
};
