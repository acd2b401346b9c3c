#include "app/tick_schedule.h"

#include <algorithm>

namespace {

using std::chrono::nanoseconds;

constexpr int64_t NanosecondsPerSecond = 1000000000;

} // namespace

void TTickSchedule::Start(int32_t ticksPerSecond, TClock::time_point now) {
    ticksPerSecond_ = std::max<int64_t>(ticksPerSecond, 1);
    start_ = now;
    taken_ = 0;
}

// Tick k is due k / pace seconds after the start, rounded down to a whole nanosecond: it is due
// by Now when k / pace falls short of the time since the start plus one nanosecond, which holds
// for the first (time since the start + 1 ns) * pace ticks, rounded up.
int32_t TTickSchedule::TakeDue(TClock::time_point now) {
    if (now < start_) {
        return 0;
    }
    const int64_t past = std::chrono::duration_cast<nanoseconds>(now - start_).count() + 1;
    const int64_t dueByNow =
        past / NanosecondsPerSecond * ticksPerSecond_ +
        (past % NanosecondsPerSecond * ticksPerSecond_ + NanosecondsPerSecond - 1) /
            NanosecondsPerSecond;
    const int64_t due = dueByNow - taken_;
    if (due <= 0) {
        return 0;
    }
    if (due > MaxCatchUpTicks) {
        // The ticks run now stand for the start of a new schedule: the next is due one tick
        // length from now.
        start_ = now;
        taken_ = 1;
        return MaxCatchUpTicks;
    }
    taken_ += due;
    return static_cast<int32_t>(due);
}

TTickSchedule::TClock::duration TTickSchedule::UntilNext(TClock::time_point now) const {
    const TClock::time_point next = DueTime(taken_);
    return next > now ? next - now : TClock::duration::zero();
}

// Whole seconds and the rest apart, so that the product stays far from overflowing.
TTickSchedule::TClock::time_point TTickSchedule::DueTime(int64_t tick) const {
    const int64_t seconds = tick / ticksPerSecond_;
    const int64_t rest = tick % ticksPerSecond_;
    return start_ +
           std::chrono::duration_cast<TClock::duration>(nanoseconds(
               seconds * NanosecondsPerSecond + rest * NanosecondsPerSecond / ticksPerSecond_));
}
