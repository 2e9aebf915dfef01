/*
 * Checks utcBiasMinutes, the minutes added to local time to reach UTC, such as 300 for New York in
 * winter and -60 for Berlin. The bias follows each zone's own daylight rules and is empty for an
 * invalid zone. systemUtcBiasMinutes is checked as well; it takes the zone from TZ and the moment
 * from Clock's source.
 */
#include "platform/Clock.h"
#include "platform/TimeZoneBias.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace qv;

namespace {

// Builds a UTC moment at the given hour, noon by default.
QDateTime utc(int y, int m, int d, int h = 12)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC);
}

} // namespace

TEST(TimeZoneBias, FollowsTheZonesOwnDaylightShift)
{
    struct Case {
        const char* zone;
        QDateTime at;
        int bias;
    };
    const Case cases[] = {
        {"Europe/Berlin", utc(2026, 1, 15), -60},
        {"Europe/Berlin", utc(2026, 7, 15), -120},
        {"America/New_York", utc(2026, 1, 15), 300},
        {"America/New_York", utc(2026, 7, 15), 240},
        // Half-hour daylight shift: a fixed hour would be wrong here.
        {"Australia/Lord_Howe", utc(2026, 1, 15), -660},
        {"Australia/Lord_Howe", utc(2026, 7, 15), -630},
        {"Asia/Kolkata", utc(2026, 7, 15), -330},
        {"UTC", utc(2026, 7, 15), 0},
    };
    for (const auto& c : cases) {
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid()) << c.zone;
        EXPECT_EQ(utcBiasMinutes(zone, c.at).value_or(99999), c.bias) << c.zone;
    }
    // Europe/Berlin switches to summer time at 01:00 UTC on the last Sunday of March.
    EXPECT_EQ(*utcBiasMinutes(QTimeZone("Europe/Berlin"), utc(2026, 3, 29, 0)), -60);
    // At 02:00 UTC the switch has happened, so Berlin is two hours ahead.
    EXPECT_EQ(*utcBiasMinutes(QTimeZone("Europe/Berlin"), utc(2026, 3, 29, 2)), -120);
}

TEST(TimeZoneBias, AnInvalidZoneHasNoBias)
{
    // A default-constructed zone and an unknown zone name both give no value.
    EXPECT_FALSE(utcBiasMinutes(QTimeZone(), utc(2026, 7, 15)).has_value());
    EXPECT_FALSE(utcBiasMinutes(QTimeZone("Nowhere/Atlantis"), utc(2026, 7, 15)).has_value());
}

TEST(TimeZoneBias, SystemBiasUnderATzWithDaylightSaving)
{
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "America/New_York");
    ::tzset();
    // The clock source fixes "now" so the July and January biases can be checked in turn; clearing
    // it afterwards restores the real clock.
    Clock::setSource([] { return utc(2026, 7, 15); });
    EXPECT_EQ(systemUtcBiasMinutes(), 240);
    Clock::setSource([] { return utc(2026, 1, 15); });
    EXPECT_EQ(systemUtcBiasMinutes(), 300);
    Clock::setSource({});
    if (oldTz.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    ::tzset();
}
