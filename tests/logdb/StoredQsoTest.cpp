/*
 * Tests the rule applied to a QSO as the log stores it. CheckStoredQso gives the first part that
 * breaks the rule, StoredQsoBreaks lists every part that breaks it, and StoredQsoDate turns the
 * date forms the driver returns into a QDate. Stored values are QVariants that may be null, and a
 * call in lower case is refused rather than upper-cased. The shared ModeTable holds only CW while
 * these tests run and is cleared afterwards.
 */
#include "logdb/StoredQso.h"

#include "convert/ModeTable.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace qv;

namespace {

// A stored row that passes every check; each case changes one value of a fresh copy.
StoredQsoValues storedWhole()
{
    StoredQsoValues r;
    r.call = QStringLiteral("F5ABC");
    r.date = QStringLiteral("2026-12-17");
    r.sTime = QStringLiteral("1234");
    r.band = 14.199999809265137; // 14.2 as the log's single-precision column gives it back
    r.mode = QStringLiteral("CW");
    return r;
}

TEST(StoredQso, ARowAsTheLogHoldsItInTheRulesWords)
{
    ModeTable& t = ModeTable::instance();
    t.clear();
    t.setRow(0, QStringLiteral("CW"), QString());
    // A date passes as a QDate or as ISO text, even with a time after it. A band of 14.35 passes
    // after a round trip through float. A null call, date or band gets its own "no ..." words.
    const struct {
        const char* name;
        void (*change)(StoredQsoValues&);
        QsoRuleField field;
        const char* words;
    } cases[] = {
        {"whole", [](StoredQsoValues&) {}, QsoRuleField::None, ""},
        {"date as a date", [](StoredQsoValues& r) { r.date = QDate(2026, 12, 17); }, QsoRuleField::None, ""},
        {"date with a time after it", [](StoredQsoValues& r) { r.date = QStringLiteral("2026-12-17 00:00:00"); },
         QsoRuleField::None, ""},
        {"band at the edge, as a float", [](StoredQsoValues& r) { r.band = double(float(14.35)); }, QsoRuleField::None,
         ""},
        {"lower-case call", [](StoredQsoValues& r) { r.call = QStringLiteral("f5abc"); }, QsoRuleField::Callsign,
         "\"f5abc\" is not in upper case"},
        {"no call", [](StoredQsoValues& r) { r.call = QVariant(); }, QsoRuleField::Callsign, "no callsign"},
        {"date NULL", [](StoredQsoValues& r) { r.date = QVariant(); }, QsoRuleField::Date, "no date"},
        {"date no date", [](StoredQsoValues& r) { r.date = QStringLiteral("17/12/2026"); }, QsoRuleField::Date,
         "\"17/12/2026\" is not a date"},
        {"STime empty", [](StoredQsoValues& r) { r.sTime = QString(); }, QsoRuleField::STime, "no start time"},
        {"STime 2460", [](StoredQsoValues& r) { r.sTime = QStringLiteral("2460"); }, QsoRuleField::STime,
         "start time \"2460\" is not a time (HHMM or HHMMSS)"},
        {"ETime 9999", [](StoredQsoValues& r) { r.eTime = QStringLiteral("9999"); }, QsoRuleField::ETime,
         "end time \"9999\" is not a time (HHMM or HHMMSS)"},
        {"band 20", [](StoredQsoValues& r) { r.band = 20.0; }, QsoRuleField::Band, "20 MHz is in no band"},
        {"band NULL", [](StoredQsoValues& r) { r.band = QVariant(); }, QsoRuleField::Band, "no band"},
        {"mode ZZ", [](StoredQsoValues& r) { r.mode = QStringLiteral("ZZ"); }, QsoRuleField::Mode,
         "ZZ is not in the mode table"},
    };
    for (const auto& c : cases) {
        StoredQsoValues r = storedWhole();
        c.change(r);
        const QsoRuleVerdict v = CheckStoredQso(r);
        EXPECT_EQ(v.field, c.field) << c.name;
        EXPECT_EQ(v.words, QString::fromUtf8(c.words)) << c.name;
    }
    // EXPECT failures do not abort the test, so this clear always runs and the shared table is
    // left empty.
    t.clear();
}

// The one reader of a stored row's date, for the rule, the exports and the
// registers' take-back alike.
TEST(StoredQsoDate, EveryFormTheDriverGivesReadsAsItsDay)
{
    // 2024-02-29 is a leap day, so the same text with the year 2023 is no day at all and reads as
    // a null QDate.
    const QDate day(2024, 2, 29);
    const struct {
        const char* name;
        QVariant stored;
        QDate read;
    } cases[] = {
        {"a date", day, day},
        {"a date-time", QDateTime(day, QTime(13, 5)), day},
        {"ISO text", QStringLiteral("2024-02-29"), day},
        {"ISO text with a time", QStringLiteral("2024-02-29 00:00:00"), day},
        {"ISO date-time text", QStringLiteral("2024-02-29T13:05:00"), day},
        {"no value", QVariant(), QDate()},
        {"empty text", QString(), QDate()},
        {"a day the calendar lacks", QStringLiteral("2023-02-29"), QDate()},
        {"another form", QStringLiteral("29/02/2024"), QDate()},
        {"short", QStringLiteral("2024-2-9"), QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredQsoDate(c.stored), c.read) << c.name;
}

// Log Maintenance lists a row under each part the rule refuses, not only the first.
TEST(StoredQso, EveryPartOfARowTheRuleRefusesIsNamed)
{
    ModeTable& t = ModeTable::instance();
    t.clear();
    t.setRow(0, QStringLiteral("CW"), QString());
    StoredQsoValues r = storedWhole();
    // An empty list means the row passes every check.
    EXPECT_TRUE(StoredQsoBreaks(r).isEmpty());
    r.call = QStringLiteral("f5abc");
    r.sTime = QStringLiteral("2460");
    r.mode = QStringLiteral("ZZ");
    // Three bad parts give three verdicts in check order: callsign, start time, then mode.
    const QList<QsoRuleVerdict> breaks = StoredQsoBreaks(r);
    ASSERT_EQ(breaks.size(), 3);
    EXPECT_EQ(breaks.at(0).field, QsoRuleField::Callsign);
    EXPECT_EQ(breaks.at(0).words, QStringLiteral("\"f5abc\" is not in upper case"));
    EXPECT_EQ(breaks.at(1).field, QsoRuleField::STime);
    EXPECT_EQ(breaks.at(2).words, QStringLiteral("ZZ is not in the mode table"));
    r.call = QStringLiteral("f5 abc");
    // A call that has both a blank and lower case gives a single callsign verdict with the "not a
    // callsign" words, so there is one verdict per part and the count stays at 3.
    EXPECT_EQ(StoredQsoBreaks(r).front().words, QStringLiteral("\"f5 abc\" is not a callsign"));
    EXPECT_EQ(StoredQsoBreaks(r).size(), 3);
    t.clear();
}

} // namespace
