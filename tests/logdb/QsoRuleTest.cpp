/*
 * Tests the rule for a QSO as it is entered: CheckWholeQso names the first part that breaks the
 * rule together with the words that explain it, and ModeAsListed gives a mode in the spelling of
 * the operator's list. Each case starts from a QSO that passes every check and changes one part,
 * so the verdict points at that part alone. The fixture fills the shared ModeTable with a few
 * modes, some of which have a second column, and clears it again so that other tests start empty.
 */
#include "logdb/QsoRule.h"

#include "convert/ModeTable.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A QSO that passes every check. The date and the band are each given both as a value and as the
// text typed, and the messages quote the text when the value is missing.
QsoRuleInput whole()
{
    QsoRuleInput q;
    q.call = QStringLiteral("F5ABC");
    q.date = QDate(2026, 12, 17);
    q.dateText = QStringLiteral("17/12/2026");
    q.sTime = QStringLiteral("1234");
    q.bandMHz = 14;
    q.bandText = QStringLiteral("14");
    q.mode = QStringLiteral("CW");
    return q;
}

class QsoRule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table is a single shared instance, so it is cleared before it is filled and cleared
        // again in TearDown.
        ModeTable& t = ModeTable::instance();
        t.clear();
        t.setRow(0, QStringLiteral("CW"), QString());
        t.setRow(1, QStringLiteral("SSB"), QString());
        t.setRow(2, QStringLiteral("USB"), QStringLiteral("SSB"));
        t.setRow(3, QStringLiteral("FT8"), QString());
        t.setRow(4, QStringLiteral("FT4"), QStringLiteral("MFSK"));
    }
    void TearDown() override { ModeTable::instance().clear(); }
};

TEST_F(QsoRule, EachPartOfTheQsoInTheRulesOwnWords)
{
    // The call is trimmed and then checked, so " f5abc/p " passes, while a blank inside the call
    // or a call made only of slashes fails. Dates from 1900 through 2100 pass, and 1899 and 2101
    // fail. A time is HHMM or HHMMSS with the hour below 24 and the minutes below 60, so 2400 and
    // 2460 fail and 235959 passes.
    const struct {
        const char* name;
        // A capture-free lambda that turns into a plain function pointer and changes a fresh copy
        // of whole().
        void (*change)(QsoRuleInput&);
        // None means the QSO passes; in that case the words must be empty.
        QsoRuleField field;
        // The end time may be blank. Bands 14 and 14.2 pass, while 20 and 27.5 fail. A mode
        // matches the table in any case, and the designator A1A passes even though the table lacks
        // it. When two parts are wrong, the earlier check (start time before mode) is the one
        // reported.
        const char* words;
    } cases[] = {
        {"whole", [](QsoRuleInput&) {}, QsoRuleField::None, ""},
        {"lower-case call is stored upper", [](QsoRuleInput& q) { q.call = QStringLiteral(" f5abc/p "); },
         QsoRuleField::None, ""},
        {"empty call", [](QsoRuleInput& q) { q.call = QStringLiteral("  "); }, QsoRuleField::Callsign,
         "no callsign"},
        {"call with a blank", [](QsoRuleInput& q) { q.call = QStringLiteral("K1 BAD"); }, QsoRuleField::Callsign,
         "\"K1 BAD\" is not a callsign"},
        {"call of slashes", [](QsoRuleInput& q) { q.call = QStringLiteral("//"); }, QsoRuleField::Callsign,
         "\"//\" is not a callsign"},
        {"no date", [](QsoRuleInput& q) { q.date = {}; q.dateText.clear(); }, QsoRuleField::Date, "no date"},
        {"date no date", [](QsoRuleInput& q) { q.date = {}; q.dateText = QStringLiteral("31-Foo-2024"); },
         QsoRuleField::Date, "\"31-Foo-2024\" is not a date"},
        {"year 1899", [](QsoRuleInput& q) { q.date = QDate(1899, 12, 31); }, QsoRuleField::Date,
         "the date 1899-12-31 is outside the years 1900 to 2100"},
        {"year 1900", [](QsoRuleInput& q) { q.date = QDate(1900, 1, 1); }, QsoRuleField::None, ""},
        {"year 2101", [](QsoRuleInput& q) { q.date = QDate(2101, 1, 1); }, QsoRuleField::Date,
         "the date 2101-01-01 is outside the years 1900 to 2100"},
        {"empty start", [](QsoRuleInput& q) { q.sTime.clear(); }, QsoRuleField::STime, "no start time"},
        {"start 2460", [](QsoRuleInput& q) { q.sTime = QStringLiteral("2460"); }, QsoRuleField::STime,
         "start time \"2460\" is not a time (HHMM or HHMMSS)"},
        {"start 2400", [](QsoRuleInput& q) { q.sTime = QStringLiteral("2400"); }, QsoRuleField::STime,
         "start time \"2400\" is not a time (HHMM or HHMMSS)"},
        {"start 123", [](QsoRuleInput& q) { q.sTime = QStringLiteral("123"); }, QsoRuleField::STime,
         "start time \"123\" is not a time (HHMM or HHMMSS)"},
        {"start HHMMSS", [](QsoRuleInput& q) { q.sTime = QStringLiteral("235959"); }, QsoRuleField::None, ""},
        {"start 12:30", [](QsoRuleInput& q) { q.sTime = QStringLiteral("12:30"); }, QsoRuleField::STime,
         "start time \"12:30\" is not a time (HHMM or HHMMSS)"},
        {"end may be empty", [](QsoRuleInput& q) { q.eTime = QStringLiteral(" "); }, QsoRuleField::None, ""},
        {"end 1299", [](QsoRuleInput& q) { q.eTime = QStringLiteral("1299"); }, QsoRuleField::ETime,
         "end time \"1299\" is not a time (HHMM or HHMMSS)"},
        {"band 20 MHz", [](QsoRuleInput& q) { q.bandMHz = 20; q.bandText = QStringLiteral("20"); },
         QsoRuleField::Band, "20 MHz is in no band"},
        {"band 14.2 MHz", [](QsoRuleInput& q) { q.bandMHz = 14.2; }, QsoRuleField::None, ""},
        {"band 27.5 MHz (CB)", [](QsoRuleInput& q) { q.bandMHz = 27.5; }, QsoRuleField::Band,
         "27.5 MHz is in no band"},
        {"no band", [](QsoRuleInput& q) { q.bandMHz = 0; q.bandText.clear(); }, QsoRuleField::Band, "no band"},
        {"band text no number", [](QsoRuleInput& q) { q.bandMHz = 0; q.bandText = QStringLiteral("twenty"); },
         QsoRuleField::Band, "\"twenty\" is no band"},
        {"mode wibble", [](QsoRuleInput& q) { q.mode = QStringLiteral("wibble"); }, QsoRuleField::Mode,
         "WIBBLE is not in the mode table"},
        {"mode ZZ", [](QsoRuleInput& q) { q.mode = QStringLiteral("ZZ"); }, QsoRuleField::Mode,
         "ZZ is not in the mode table"},
        {"no mode", [](QsoRuleInput& q) { q.mode.clear(); }, QsoRuleField::Mode, "no mode"},
        {"mode of the table, any case", [](QsoRuleInput& q) { q.mode = QStringLiteral("ft4"); },
         QsoRuleField::None, ""},
        {"emission designator", [](QsoRuleInput& q) { q.mode = QStringLiteral("A1A"); }, QsoRuleField::None, ""},
        {"first fault wins", [](QsoRuleInput& q) { q.sTime.clear(); q.mode = QStringLiteral("ZZ"); },
         QsoRuleField::STime, "no start time"},
    };
    for (const auto& c : cases) {
        QsoRuleInput q = whole();
        c.change(q);
        const QsoRuleVerdict v = CheckWholeQso(q);
        EXPECT_EQ(v.field, c.field) << c.name;
        EXPECT_EQ(v.words, QString::fromUtf8(c.words)) << c.name;
        // whole() must agree with the field: true exactly when no part is named.
        EXPECT_EQ(v.whole(), c.field == QsoRuleField::None) << c.name;
    }
}

TEST_F(QsoRule, ModeTakesTheSpellingOfTheOperatorsList)
{
    // Both lists contain FT8; the uk list spells CW and SSB as the designators A1A and J3E.
    const QStringList uk{QStringLiteral("A1A"), QStringLiteral("J3E"), QStringLiteral("FT8")};
    const QStringList plain{QStringLiteral("CW"), QStringLiteral("SSB"), QStringLiteral("FT8")};
    const struct {
        const char* mode;
        const QStringList* list;
        const char* stored;
    } cases[] = {
        {"cw", &uk, "A1A"},   {"CW", &plain, "CW"},   {"a1a", &plain, "CW"}, {"ssb", &uk, "J3E"},
        {"usb", &uk, "J3E"},  {"J3E", &plain, "SSB"}, {"ft8", &uk, "FT8"},   {"rtty", &uk, "RTTY"},
        {"", &uk, ""},
    };
    // cw becomes A1A for the uk list, and a1a becomes CW for the plain one. usb, which the table
    // files under SSB, is stored as J3E. rtty, found in neither list, is only upper-cased, and an
    // empty mode stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(ModeAsListed(QString::fromLatin1(c.mode), *c.list), QString::fromLatin1(c.stored)) << c.mode;
}

} // namespace
