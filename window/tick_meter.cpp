#include "window/tick_meter.h"

#include <cstdio>

void TTickMeter::Count() {
    last_ = TClock::now();
    if (ticks_ == 0) {
        first_ = last_;
    }
    ++ticks_;
}

// The rate over the ticks after the first, which only starts the clock.
TTickMeter::~TTickMeter() {
    const double seconds = std::chrono::duration<double>(last_ - first_).count();
    const double rate = seconds > 0.0 ? static_cast<double>(ticks_ - 1) / seconds : 0.0;
    std::printf("window_ticks_per_second %.0f\n", rate);
    std::fflush(stdout);
}
