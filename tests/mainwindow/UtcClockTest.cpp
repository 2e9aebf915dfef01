/*
 * Tests UtcClock's tick labels under a clock source fixed at 13:47:10 UTC: UTC time and date, the
 * local banner and the DX station's local time. It also covers how a user offset setting interacts
 * with the system bias that is read again on a full hour. FixedClock installs the source for one
 * test and clears it when destroyed.
 */
#include "mainwindow/UtcClock.h"
#include "platform/Clock.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace qv;

namespace {
struct FixedClock {
    explicit FixedClock(const QDateTime& utc) { Clock::setSource([utc] { return utc; }); }
    ~FixedClock() { Clock::setSource({}); }
};
const QDateTime kUtc(QDate(2031, 6, 15), QTime(13, 47, 10), Qt::UTC);
} // namespace

TEST(UtcClock, SystemBiasGivesTheRealUtc)
{
    FixedClock fixed(kUtc);
    UtcClock clock;
    // With the system's own bias as offset, tick gives the real UTC, 13:47. The date uses the
    // system locale's short format, while DateLabel uses the C locale.
    clock.setUTCOffsetMinutes(UtcClock::systemBiasMinutes());
    const UtcClock::Labels l = clock.tick();
    EXPECT_EQ(l.UTCTime, QStringLiteral("13:47"));
    EXPECT_EQ(l.UTCDate, QLocale::system().toString(QDate(2031, 6, 15), QLocale::ShortFormat));
    const QDateTime local = kUtc.toLocalTime();
    EXPECT_EQ(l.DateLabel, QLocale::c().toString(local.time(), QStringLiteral("h:mm AP")) + QStringLiteral("   ")
                               + QLocale::c().toString(local.date(), QStringLiteral("dddd, dd MMMM, yyyy")));
    EXPECT_TRUE(l.localtime.isEmpty());   // hidden until a look-up writes it
}

TEST(UtcClock, UserOffsetWinsOverTheHourlyReread)
{
    FixedClock fixed(kUtc);
    UtcClock clock;
    // The setting "-2" is read as hours, so UTCOffsetMinutes becomes -120. The expected time is
    // the local wall-clock time moved back two hours, not UTC moved back.
    clock.setUserUTCOffsetSetting(QStringLiteral("-2"));
    const QDateTime local = kUtc.toLocalTime();
    const QString expected = QDateTime(local.date(), local.time(), Qt::UTC).addSecs(-2 * 3600).toString(QStringLiteral("HH:mm"));
    EXPECT_EQ(clock.tick().UTCTime, expected);
    EXPECT_EQ(clock.UTCOffsetMinutes(), -120);
    // Reaching a full hour makes the clock read the system bias again, replacing -120. The next
    // tick applies the user's setting once more, so the shown time does not change.
    clock.utcTimeChanged(QStringLiteral("14:00"));   // full hour: the system's bias is read again
    EXPECT_EQ(clock.UTCOffsetMinutes(), UtcClock::systemBiasMinutes());
    EXPECT_EQ(clock.tick().UTCTime, expected);      // and the user's offset takes over at the next tick
}

TEST(UtcClock, DxLocalTimeFollowsTheClock)
{
    FixedClock fixed(kUtc);
    UtcClock clock;
    clock.setUTCOffsetMinutes(UtcClock::systemBiasMinutes());
    clock.setLocalTimeVisible(true);
    // The DX offset in minutes is added to UTC: 13:47 plus 540 is 22:47, shown as "10:47 PM", and
    // 13:47 less 330 is 08:17.
    clock.setDXTimeOffset(9 * 60);
    EXPECT_EQ(clock.tick().localtime, QStringLiteral("10:47 PM"));
    clock.setDXTimeOffset(-330);
    EXPECT_EQ(clock.tick().localtime, QStringLiteral("8:17 AM"));
}

TEST(UtcClock, OffsetTexts)
{
    // offsetHours trims spaces and takes a comma as decimal sign, giving 0 for empty or
    // non-numeric text.
    EXPECT_EQ(UtcClock::offsetHours(QStringLiteral("-2")), -2.0);
    EXPECT_EQ(UtcClock::offsetHours(QStringLiteral(" 5,5 ")), 5.5);
    EXPECT_EQ(UtcClock::offsetHours(QStringLiteral("")), 0.0);
    EXPECT_EQ(UtcClock::offsetHours(QStringLiteral("abc")), 0.0);
}
