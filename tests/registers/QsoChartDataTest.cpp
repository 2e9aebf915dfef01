// The QSO charts' counting: the band buckets, the QSL marks, the mode patterns,
// the year restriction, read from a real log file.
#include "registers/charts/QsoChartData.h"

#include "platform/db/Database.h"

#include <QLocale>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Builds one QSO for the chart functions; the defaults are a CW contact on 2020-05-01 with no QSL
// marks. The date is parsed as ISO, so text that is not an ISO date gives an invalid QDate.
ChartQso qso(double band, const char* mode = "CW", const char* date = "2020-05-01", const char* in = "",
             const char* out = "")
{
    ChartQso q;
    q.band = band;
    q.mode = QString::fromLatin1(mode);
    q.date = QDate::fromString(QString::fromLatin1(date), Qt::ISODate);
    q.qslIn = QString::fromLatin1(in);
    q.qslOut = QString::fromLatin1(out);
    return q;
}

// Returns the count in the first row carrying that label, or -1 when no row has it. A missing row
// therefore fails an expected 0 or 1 instead of indexing values out of range.
qint64 valueOf(const ChartFigures& f, const QString& label)
{
    const int i = int(f.labels.indexOf(label));
    return i < 0 ? -1 : f.values[i];
}

// One frequency in MHz, with the row label it must land in on the fixed band chart and on the
// band-list chart. A nullptr listRow, like fixedRow, means the QSO counts in no row.
struct BandCase {
    double mhz;
    const char* fixedRow;  // nullptr: in no row
    const char* listRow;
};

class ChartBandBuckets : public ::testing::TestWithParam<BandCase> {};

TEST_P(ChartBandBuckets, FallsInItsRowOfBothBandCharts)
{
    const BandCase& c = GetParam();
    // The log keeps bands in single precision.
    const std::vector<ChartQso> qsos = {qso(double(float(c.mhz)))};
    // The per-row counts are summed so the test also proves that the one QSO counts in no other
    // row, for example a neighbouring band as well.
    const ChartFigures fixed = fixedBandChart(qsos, QStringLiteral("NONE"));
    qint64 total = 0;
    for (qint64 v : fixed.values)
        total += v;
    if (c.fixedRow) {
        EXPECT_EQ(valueOf(fixed, QString::fromLatin1(c.fixedRow)), 1) << c.mhz;
        EXPECT_EQ(total, 1);
    } else {
        EXPECT_EQ(total, 0) << c.mhz;
    }
    // This is the operator's own band list in MHz. It includes .136, .475, 40, 60 and 220, which
    // the cases show have no row on the fixed chart.
    const QStringList list = {".136", ".475", "1.8", "3.5", "5", "7", "10", "14", "18", "21", "24", "28", "40",
                              "50", "60", "70", "144", "220", "432", "1296"};
    // An empty year text gives no restriction, so the 2020-05-01 default date plays no part here.
    const ChartFigures mine = bandListChart(qsos, list, QString());
    qint64 listTotal = 0;
    for (qint64 v : mine.values)
        listTotal += v;
    if (c.listRow) {
        EXPECT_EQ(valueOf(mine, QString::fromLatin1(c.listRow)), 1) << c.mhz;
        EXPECT_EQ(listTotal, 1);
    } else {
        EXPECT_EQ(listTotal, 0) << c.mhz;
    }
}

// The edges are traced here: 21.5 lands in row 21 but 21.7 in none, and 29.7 still lands in 28.
// 1296.2 and 10368 go to ">1296" on the fixed chart but to "1296" on the list. 0.136, 40.68, 56
// and 222 appear only on the list chart. Test names come from the index because a frequency would
// not make a valid test name.
INSTANTIATE_TEST_SUITE_P(Bands, ChartBandBuckets,
                         ::testing::Values(BandCase{0.136, nullptr, ".136"}, BandCase{0.475, nullptr, ".475"},
                                           BandCase{1.8, "1.8", "1.8"}, BandCase{1.84, "1.8", "1.8"},
                                           BandCase{3.5, "3.5", "3.5"}, BandCase{10.125, "10", "10"},
                                           BandCase{21.3, "21", "21"}, BandCase{21.5, "21", "21"},
                                           BandCase{21.7, nullptr, nullptr}, BandCase{29.7, "28", "28"},
                                           BandCase{40.68, nullptr, "40"}, BandCase{56, nullptr, "60"},
                                           BandCase{70.2, "70", "70"}, BandCase{144.3, "144", "144"},
                                           BandCase{222, nullptr, "220"}, BandCase{432.2, "432", "432"},
                                           BandCase{1296.2, ">1296", "1296"}, BandCase{10368, ">1296", "1296"},
                                           BandCase{0, nullptr, nullptr}, BandCase{2.3, nullptr, nullptr}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// "1,8" is shown and matched as 1.8, so 1.8 and 1.83 give 2. "2.3" and "abc" match no QSO and stay
// 0. "14" listed twice counts 14.2 and 14.0 in each row, giving 2 and 2. The year text "2020" only
// shows up in the title here.
TEST(ChartBandList, CommaEntriesReadAsPointsAndUnknownEntriesStayZero)
{
    const std::vector<ChartQso> qsos = {qso(1.8), qso(1.83), qso(14.2), qso(14.0)};
    const ChartFigures f = bandListChart(qsos, {"1,8", "2.3", "14", "14", "abc"}, QStringLiteral("2020"));
    EXPECT_EQ(f.labels, (QStringList{"1.8", "2.3", "14", "14", "abc"}));
    EXPECT_EQ(f.values, (QList<qint64>{2, 0, 2, 2, 0}));
    EXPECT_EQ(f.title, QStringLiteral("MY SELECTED BAND USE in YEAR 2020"));
}

TEST(ChartMonths, CountsValidDatesOnly)
{
    // With "NONE" the 2021-01-01 QSO counts too, so Jan is 2 (2020-01-31 plus 2021-01-01) and Dec
    // is 1. The undated QSO counts in no month.
    std::vector<ChartQso> qsos = {qso(14, "CW", "2020-01-31"), qso(14, "CW", "2021-01-01"), qso(14, "CW", "2020-12-31")};
    ChartQso undated = qso(14);
    undated.date = QDate();
    qsos.push_back(undated);
    const ChartFigures f = monthChart(qsos, QStringLiteral("NONE"));
    EXPECT_EQ(f.title, QStringLiteral("QSO's per MONTH - ALL TIME"));
    EXPECT_EQ(f.labels.size(), 12);
    EXPECT_EQ(valueOf(f, QStringLiteral("Jan")), 2);
    EXPECT_EQ(valueOf(f, QStringLiteral("Dec")), 1);
    EXPECT_EQ(valueOf(f, QStringLiteral("Jun")), 0);
    // An empty list still yields a chart, and a year text changes the title to "in YEAR".
    EXPECT_EQ(monthChart({}, QStringLiteral("2019")).title, QStringLiteral("QSO's per MONTH in YEAR 2019"));
}

// The QSLIn and QSLOut texts of one QSO, with the expected card-in, card-out and LoTW counts.
struct QslCase {
    const char* in;
    const char* out;
    int cardIn, cardOut, lotw;
};

class ChartQslMarks : public ::testing::TestWithParam<QslCase> {};

TEST_P(ChartQslMarks, CountsCardsAndLoTW)
{
    const QslCase& c = GetParam();
    const ChartFigures f = qslChart({qso(14, "CW", "2020-01-01", c.in, c.out)}, QString());
    // The values come in the order out, in, LoTW, which differs from the order of the case fields.
    EXPECT_EQ(f.values, (QList<qint64>{c.cardOut, c.cardIn, c.lotw})) << c.in << " / " << c.out;
}

// B, D and Y count as a card in either case ("bv", "d"), even with a date after the letter or a
// leading space. V counts as LoTW, also after another letter ("BV", "EV"). E, N and Q count
// nothing.
INSTANTIATE_TEST_SUITE_P(Marks, ChartQslMarks,
                         ::testing::Values(QslCase{"", "", 0, 0, 0}, QslCase{"V", "", 0, 0, 1},
                                           QslCase{"B 12/03/20", "B", 1, 1, 0}, QslCase{"bv", "d", 1, 1, 1},
                                           QslCase{"Y", "Y", 1, 1, 0}, QslCase{"E", "N", 0, 0, 0},
                                           QslCase{" D", "", 1, 0, 0}, QslCase{"EV", "Q", 0, 0, 1}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ChartQsl, LabelsCarryTheCountsAndTheFootnoteTheReturnRate)
{
    // All three QSOs are sent, so OUT is 3. Only "B" counts as a card in, and "V" counts as LoTW.
    // The return rate is 1 of 3, which shows as 33 %.
    const std::vector<ChartQso> qsos = {qso(14, "CW", "2020-01-01", "B", "B"), qso(14, "CW", "2020-01-01", "", "B"),
                                        qso(14, "CW", "2020-01-01", "V", "D")};
    const ChartFigures f = qslChart(qsos, QStringLiteral("NONE"));
    EXPECT_EQ(f.labels, (QStringList{"QSL OUT: 3", "QSL IN: 1", "Verified (LoTW): 1"}));
    EXPECT_EQ(f.footnote, QStringLiteral("Percentage QSL return Rate : 33 %"));
    EXPECT_EQ(f.title, QStringLiteral("QSL OUT / QSL IN CHART ALL TIME"));
    // Nothing sent, or nothing back: no footnote.
    EXPECT_EQ(qslChart({}, QString()).footnote, QString());
    // A card sent but none returned gives an empty footnote, not "0 %".
    EXPECT_EQ(qslChart({qso(14, "CW", "2020-01-01", "", "B")}, QString()).footnote, QString());
}

TEST(ChartModes, EveryEntryCountsAsAPatternAlsoBeyondTheTwentyFirst)
{
    QStringList modes;
    // There are 25 plain entries M0 to M24, then a wildcard, a lower-case name and a malformed
    // pattern, so some patterns sit well past the twenty-first entry.
    for (int i = 0; i < 25; ++i)
        modes << QStringLiteral("M%1").arg(i);
    modes << QStringLiteral("PSK*") << QStringLiteral("cw") << QStringLiteral("[");
    const std::vector<ChartQso> qsos = {qso(14, "M24"), qso(14, "PSK31"), qso(14, "PSK63"), qso(14, "CW"), qso(14, "CW")};
    const ChartFigures f = modeChart(qsos, modes, QString());
    // M24 is the 25th entry and still counts. M2 counts 0, so a pattern must match the whole mode,
    // not a prefix. "PSK*" takes PSK31 and PSK63, "cw" matches CW without regard to case, and "["
    // matches nothing without failing.
    EXPECT_EQ(valueOf(f, QStringLiteral("M24")), 1);
    EXPECT_EQ(valueOf(f, QStringLiteral("M2")), 0);
    EXPECT_EQ(valueOf(f, QStringLiteral("PSK*")), 2);
    EXPECT_EQ(valueOf(f, QStringLiteral("cw")), 2);
    EXPECT_EQ(valueOf(f, QStringLiteral("[")), 0);
    EXPECT_EQ(f.title, QStringLiteral("MODE USE ALL TIME"));
}

struct YearCase {
    const char* text;
    int year;
};

class ChartYearText : public ::testing::TestWithParam<YearCase> {};

TEST_P(ChartYearText, IsAYearOnlyStrictlyBetween1900And2100)
{
    EXPECT_EQ(chartYear(QString::fromLatin1(GetParam().text)), GetParam().year) << GetParam().text;
}

// Both bounds are excluded: 1900 and 2100 give 0 while 1901 and 2099 pass. Surrounding spaces are
// ignored, and any non-digit, including a decimal point, gives 0.
INSTANTIATE_TEST_SUITE_P(Years, ChartYearText,
                         ::testing::Values(YearCase{"NONE", 0}, YearCase{"", 0}, YearCase{"1899", 0},
                                           YearCase{"1900", 0}, YearCase{"1901", 1901}, YearCase{"2020", 2020},
                                           YearCase{" 2020 ", 2020}, YearCase{"2099", 2099}, YearCase{"2100", 0},
                                           YearCase{"20x5", 0}, YearCase{"2020.5", 0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

class ChartLogFile : public ::testing::Test {
protected:
    // A log file written by another program: any text may stand in Date.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const QString path = dir_.filePath(QStringLiteral("t.LOG"));
        // The file is built with raw sqlite so the Date column can hold text such as "abc" or an
        // empty string, and the table can have any name.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
        QByteArray sql = "CREATE TABLE \"My Log\" (Date DATETIME, Band SINGLE, Mode VARCHAR(10), "
                         "QSLIn VARCHAR(20), QSLOut VARCHAR(20));";
        // The boundary rows are 2019-12-31 23:59:00, just before 2020, and 2020-12-31 23:59:59 at
        // its last second. The empty and "abc" rows carry no usable date.
        for (const char* d : {"2019-12-31 23:59:00", "2020-01-01", "2020-06-15", "2020-12-31 23:59:59", "2021-01-01",
                              "", "abc"})
            sql += QByteArray("INSERT INTO \"My Log\" VALUES ('") + d + "', 14, 'CW', 'V', 'B');";
        ASSERT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        // Opened read-only, because the charts only read the log.
        db_ = Database::open(path, Database::Mode::ReadOnly);
    }
    QTemporaryDir dir_;
    std::shared_ptr<Database> db_;
};

TEST_F(ChartLogFile, AYearTakesItsWholeCalendarYearWhateverTheTableIsCalled)
{
    // A table name that needs quoting, and dates with and without a time.
    EXPECT_EQ(readChartQsos(*db_, QStringLiteral("My Log"), 2020).size(), 3u);
    const auto all = readChartQsos(*db_, QStringLiteral("My Log"), 0);
    // Year 0 reads every row, including the two whose Date is not a date.
    ASSERT_EQ(all.size(), 7u);
    // Index 11 is December: 2019-12-31 and 2020-12-31 give 2, each counted by its month whatever
    // the year.
    EXPECT_EQ(monthChart(all, QStringLiteral("NONE")).values[11], 2);
    // The year filter must give the same 3 rows under a German or an English default locale.
    for (const QLocale& l : {QLocale(QLocale::German), QLocale(QLocale::English)}) {
        QLocale::setDefault(l);
        EXPECT_EQ(readChartQsos(*db_, QStringLiteral("My Log"), 2020).size(), 3u);
    }
    // The default locale is reset so later tests do not run under the last one set.
    QLocale::setDefault(QLocale::c());
}

} // namespace
} // namespace qv
