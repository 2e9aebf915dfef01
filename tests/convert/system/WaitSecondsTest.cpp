/*
 * Checks WaitSeconds, which keeps the event loop running while it waits and takes its argument by
 * reference. Zero becomes 0.5 and is written back, negative or NaN values only let pending events
 * run, and a wait started inside another wait lets both finish.
 */
#include "convert/SystemWait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qv;

TEST(WaitSeconds, LetsQueuedEventsRunAndReturnsAfterAboutTheTime)
{
    bool queuedRan = false;
    bool timerRan = false;
    QTimer::singleShot(0, [&] { queuedRan = true; });
    QTimer::singleShot(50, [&] { timerRan = true; });
    QElapsedTimer clock;
    clock.start();
    double seconds = 0.3;
    WaitSeconds(seconds);
    const qint64 took = clock.elapsed();
    EXPECT_TRUE(queuedRan);
    EXPECT_TRUE(timerRan);
    // The bounds are loose: most of the 300 ms must have passed, with room for a slow machine.
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 5000);
    // A positive value is left as given.
    EXPECT_DOUBLE_EQ(seconds, 0.3);
}

TEST(WaitSeconds, ZeroWaitsHalfASecondAndSaysSo)
{
    QElapsedTimer clock;
    clock.start();
    double seconds = 0;
    WaitSeconds(seconds);
    EXPECT_DOUBLE_EQ(seconds, 0.5);
    EXPECT_GE(clock.elapsed(), 400);
}

TEST(WaitSeconds, NegativeOrBrokenValuesOnlyLetEventsRun)
{
    for (double s : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        QElapsedTimer clock;
        clock.start();
        WaitSeconds(s);
        EXPECT_TRUE(ran);
        EXPECT_LT(clock.elapsed(), 2000);
    }
}

TEST(WaitSeconds, AWaitInsideAWaitEndsBoth)
{
    // A timer that fires during the wait may wait itself (a serial handler
    // pausing between commands): both must end.
    bool innerDone = false;
    QTimer::singleShot(20, [&] {
        double inner = 0.1;
        WaitSeconds(inner);
        innerDone = true;
    });
    double outer = 0.2;
    WaitSeconds(outer);
    EXPECT_TRUE(innerDone);
}
