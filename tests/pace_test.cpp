#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/pace_ladder.h"
#include "app/tick_schedule.h"

namespace {

using TClock = TTickSchedule::TClock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// A fixed moment to count from; the schedule only ever compares and subtracts times.
const TClock::time_point Origin = TClock::time_point(std::chrono::hours(1000));

TClock::time_point At(int64_t nanosecondsAfterOrigin) {
    return Origin + nanoseconds(nanosecondsAfterOrigin);
}

constexpr int64_t Ms = 1000000;

TEST(PaceLadder, WalksItsRungsAndStopsAtItsEnds) {
    TPaceLadder ladder;
    EXPECT_EQ(ladder.TicksPerSecond(), std::nullopt);
    EXPECT_FALSE(ladder.Faster());
    EXPECT_EQ(ladder.TicksPerSecond(), std::nullopt);
    const std::vector<int32_t> down = {480, 240, 120, 60, 30, 15};
    for (const int32_t pace : down) {
        EXPECT_TRUE(ladder.Slower());
        EXPECT_EQ(ladder.TicksPerSecond(), std::optional<int32_t>(pace));
    }
    EXPECT_FALSE(ladder.Slower());
    EXPECT_EQ(ladder.TicksPerSecond(), std::optional<int32_t>(15));
    for (size_t i = down.size() - 1; i-- > 0;) {
        EXPECT_TRUE(ladder.Faster());
        EXPECT_EQ(ladder.TicksPerSecond(), std::optional<int32_t>(down[i]));
    }
    EXPECT_TRUE(ladder.Faster());
    EXPECT_EQ(ladder.TicksPerSecond(), std::nullopt);
}

// Each row asks the schedule at the given times, in nanoseconds after its start, and expects
// the given numbers of ticks.
TEST(TickSchedule, RunsTheTicksThatAreDue) {
    const struct {
        const char* Name;
        int32_t Pace;
        std::vector<int64_t> Times;
        std::vector<int> Ticks;
    } cases[] = {
        {"on time at 60", 60, {0, 16 * Ms, 16666666, 33333332, 33333333}, {1, 0, 1, 0, 1}},
        {"asked twice at once", 100, {0, 0, 10 * Ms, 10 * Ms}, {1, 0, 1, 0}},
        {"late ticks caught up", 100, {0, 35 * Ms, 40 * Ms, 49 * Ms}, {1, 3, 1, 0}},
        {"as many as may be caught up", 100, {0, 40 * Ms, 50 * Ms}, {1, 4, 1}},
        {"a stall drops the backlog",
         100,
         {0, 1000 * Ms, 1005 * Ms, 1010 * Ms, 1020 * Ms},
         {1, 4, 0, 1, 1}},
        {"one more than may be caught up", 100, {0, 50 * Ms, 59 * Ms, 60 * Ms}, {1, 4, 0, 1}},
        {"asked before the start", 15, {-5 * Ms, 0}, {0, 1}},
        {"480 in whole milliseconds",
         480,
         {0, 2 * Ms, 3 * Ms, 5 * Ms, 6 * Ms, 7 * Ms},
         {1, 0, 1, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        TTickSchedule schedule;
        schedule.Start(c.Pace, Origin);
        for (size_t i = 0; i < c.Times.size(); ++i) {
            EXPECT_EQ(schedule.TakeDue(At(c.Times[i])), c.Ticks[i]) << c.Name << ", ask " << i;
        }
    }
}

TEST(TickSchedule, WaitsUntilTheNextTick) {
    TTickSchedule schedule;
    schedule.Start(60, Origin);
    EXPECT_EQ(schedule.UntilNext(Origin), TClock::duration::zero());
    EXPECT_EQ(schedule.TakeDue(Origin), 1);
    EXPECT_EQ(schedule.UntilNext(Origin), TClock::duration(nanoseconds(16666666)));
    EXPECT_EQ(schedule.UntilNext(At(10 * Ms)), TClock::duration(nanoseconds(6666666)));
    EXPECT_EQ(schedule.UntilNext(At(20 * Ms)), TClock::duration::zero());
    EXPECT_EQ(schedule.TakeDue(At(20 * Ms)), 1);
    EXPECT_EQ(schedule.UntilNext(At(20 * Ms)), TClock::duration(nanoseconds(13333333)));
}

// A loop as the window runs it: it waits for the next tick rounded up to a whole millisecond
// and wakes up to 1.5 ms later still, then runs what is due. Over a minute it runs the pace's
// ticks, give or take the ones of a single wait.
TEST(TickSchedule, KeepsTheLongRunRateWithLateWakeUps) {
    for (const int32_t pace : FixedPaces()) {
        TTickSchedule schedule;
        schedule.Start(pace, Origin);
        TClock::time_point now = Origin;
        const TClock::time_point end = Origin + std::chrono::seconds(60);
        int64_t ticks = 0;
        uint32_t late = 1;
        while (now < end) {
            ticks += schedule.TakeDue(now);
            late = late * 1103515245u + 12345u;
            now += std::chrono::ceil<milliseconds>(schedule.UntilNext(now)) +
                   nanoseconds((late >> 8) % 1500000);
        }
        ticks += schedule.TakeDue(end);
        EXPECT_LE(std::llabs(ticks - 60LL * pace), 1) << "pace " << pace << ": " << ticks;
    }
}

} // namespace
