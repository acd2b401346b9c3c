/*
 * Checks the ladder of paces and the schedule that turns time into due ticks. The schedule is
 * handed each moment by the test, so made-up times stand in for a clock and the tests neither
 * sleep nor depend on the machine. The schedule keeps its state between calls, so the times are
 * given in the order in which they would pass. Exact tables cover single questions; a simulated
 * minute covers the rate in the long run.
 */
#include <QList>
#include <QTest>
#include <chrono>
#include <optional>

#include "app/pace_ladder.h"
#include "app/tick_schedule.h"
#include "window_fixture.h"

namespace {

using TClock = TTickSchedule::TClock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// A fixed moment to count from; the schedule only ever compares and subtracts times.
const TClock::time_point Origin = TClock::time_point(std::chrono::hours(1000));

// A negative number gives a moment before the start, which one row of the table uses.
TClock::time_point At(qlonglong nanosecondsAfterOrigin) {
    return Origin + nanoseconds(nanosecondsAfterOrigin);
}

constexpr qlonglong Ms = 1000000;

} // namespace

class TPaceTest : public QObject {
    Q_OBJECT

private slots:
    void ladderWalksItsRungsAndStopsAtItsEnds();
    void scheduleRunsTheTicksThatAreDue_data();
    void scheduleRunsTheTicksThatAreDue();
    void scheduleWaitsUntilTheNextTick();
    void scheduleKeepsTheLongRunRateWithLateWakeUps_data();
    void scheduleKeepsTheLongRunRateWithLateWakeUps();
};

// The ladder starts without a limit, shown as nullopt, and goes down from 480 to 15. A step beyond
// either end returns false and changes nothing. The way back starts at index 4, pace 30, because
// the ladder already stands on 15; one more step from 480 lifts the limit again.
void TPaceTest::ladderWalksItsRungsAndStopsAtItsEnds() {
    TPaceLadder ladder;
    QCOMPARE(ladder.TicksPerSecond(), std::nullopt);
    QVERIFY(!ladder.Faster());
    QCOMPARE(ladder.TicksPerSecond(), std::nullopt);
    const QList<int32_t> down = {480, 240, 120, 60, 30, 15};
    for (const int32_t pace : down) {
        QVERIFY(ladder.Slower());
        QCOMPARE(ladder.TicksPerSecond(), std::optional<int32_t>(pace));
    }
    QVERIFY(!ladder.Slower());
    QCOMPARE(ladder.TicksPerSecond(), std::optional<int32_t>(15));
    for (qsizetype i = down.size() - 2; i >= 0; --i) {
        QVERIFY(ladder.Faster());
        QCOMPARE(ladder.TicksPerSecond(), std::optional<int32_t>(down[i]));
    }
    QVERIFY(ladder.Faster());
    QCOMPARE(ladder.TicksPerSecond(), std::nullopt);
}

// Each row asks the schedule at the given times, in nanoseconds after its start, and expects
// the given numbers of ticks.
void TPaceTest::scheduleRunsTheTicksThatAreDue_data() {
    QTest::addColumn<int>("pace");
    QTest::addColumn<QList<qlonglong>>("times");
    QTest::addColumn<QList<int>>("ticks");
    // Due times are counted from the start and not added up from a rounded period: the third tick
    // is due at 33333333, so 33333332, which is twice 16666666, is still too early.
    QTest::newRow("on time at 60")
        << 60 << QList<qlonglong>{0, 16 * Ms, 16666666, 33333332, 33333333}
        << QList<int>{1, 0, 1, 0, 1};
    QTest::newRow("asked twice at once")
        << 100 << QList<qlonglong>{0, 0, 10 * Ms, 10 * Ms} << QList<int>{1, 0, 1, 0};
    // At 35 ms the ticks of 10, 20 and 30 ms are due together; the one of 40 ms comes on time.
    QTest::newRow("late ticks caught up")
        << 100 << QList<qlonglong>{0, 35 * Ms, 40 * Ms, 49 * Ms} << QList<int>{1, 3, 1, 0};
    QTest::newRow("as many as may be caught up")
        << 100 << QList<qlonglong>{0, 40 * Ms, 50 * Ms} << QList<int>{1, 4, 1};
    // After a second 100 ticks are due, but 4 run and the others are dropped. The beat goes on
    // from there, with the next at 1010 ms.
    QTest::newRow("a stall drops the backlog")
        << 100 << QList<qlonglong>{0, 1000 * Ms, 1005 * Ms, 1010 * Ms, 1020 * Ms}
        << QList<int>{1, 4, 0, 1, 1};
    // Five are due at 50 ms and 4 run; the fifth is not made up for at 59 ms.
    QTest::newRow("one more than may be caught up")
        << 100 << QList<qlonglong>{0, 50 * Ms, 59 * Ms, 60 * Ms} << QList<int>{1, 4, 0, 1};
    QTest::newRow("asked before the start")
        << 15 << QList<qlonglong>{-5 * Ms, 0} << QList<int>{0, 1};
    // The ticks fall at about 2.08, 4.17 and 6.25 ms, so 3, 5 and 7 ms find one each.
    QTest::newRow("480 in whole milliseconds")
        << 480 << QList<qlonglong>{0, 2 * Ms, 3 * Ms, 5 * Ms, 6 * Ms, 7 * Ms}
        << QList<int>{1, 0, 1, 1, 0, 1};
}

void TPaceTest::scheduleRunsTheTicksThatAreDue() {
    QFETCH(int, pace);
    QFETCH(QList<qlonglong>, times);
    QFETCH(QList<int>, ticks);
    TTickSchedule schedule;
    schedule.Start(pace, Origin);
    for (qsizetype i = 0; i < times.size(); ++i) {
        QVERIFY2(schedule.TakeDue(At(times[i])) == ticks[i], qPrintable(QString::number(i)));
    }
}

void TPaceTest::scheduleWaitsUntilTheNextTick() {
    TTickSchedule schedule;
    schedule.Start(60, Origin);
    QCOMPARE(schedule.UntilNext(Origin), TClock::duration::zero());
    QCOMPARE(schedule.TakeDue(Origin), 1);
    QCOMPARE(schedule.UntilNext(Origin), TClock::duration(nanoseconds(16666666)));
    // What is left of 16666666 after 10 ms; an overdue tick gives zero, never a negative wait.
    QCOMPARE(schedule.UntilNext(At(10 * Ms)), TClock::duration(nanoseconds(6666666)));
    QCOMPARE(schedule.UntilNext(At(20 * Ms)), TClock::duration::zero());
    QCOMPARE(schedule.TakeDue(At(20 * Ms)), 1);
    // The tick ran late at 20 ms, yet the next stays due at 33333333: lateness does not shift the
    // beat.
    QCOMPARE(schedule.UntilNext(At(20 * Ms)), TClock::duration(nanoseconds(13333333)));
}

void TPaceTest::scheduleKeepsTheLongRunRateWithLateWakeUps_data() {
    QTest::addColumn<int>("pace");
    for (const int32_t pace : FixedPaces()) {
        QTest::addRow("%d", pace) << pace;
    }
}

// A loop as the window runs it: it waits for the next tick rounded up to a whole millisecond
// and wakes up to 1.5 ms later still, then runs what is due. Over a minute it runs the pace's
// ticks, give or take the ones of a single wait.
void TPaceTest::scheduleKeepsTheLongRunRateWithLateWakeUps() {
    QFETCH(int, pace);
    TTickSchedule schedule;
    schedule.Start(pace, Origin);
    TClock::time_point now = Origin;
    const TClock::time_point end = Origin + std::chrono::seconds(60);
    qlonglong ticks = 0;
    // A fixed starting number makes the delays look random but repeat in each run. The product
    // wraps at 32 bits, and the remainder gives 0 to 1499999 ns.
    uint32_t late = 1;
    while (now < end) {
        ticks += schedule.TakeDue(now);
        late = late * 1103515245u + 12345u;
        now += std::chrono::ceil<milliseconds>(schedule.UntilNext(now)) +
               nanoseconds((late >> 8) % 1500000);
    }
    // The loop ends with the time at or past the minute, so the ticks due since its last question
    // are still to be taken, counted exactly to the end.
    ticks += schedule.TakeDue(end);
    // One more is normal: at 60, the ticks at 0 and at exactly 60 s both count, which makes 3601
    // and not 3600.
    QVERIFY2(qAbs(ticks - 60LL * pace) <= 1, qPrintable(QString::number(ticks)));
}

WINDOW_TEST(TPaceTest);

#include "pace_test.moc"
