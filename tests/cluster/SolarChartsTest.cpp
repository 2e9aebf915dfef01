// The solar charts and table on a real Cluster.MDB: the period the boxes
// choose, the averages (a half to the even neighbour), titles and labels, the
// refusals and the bad boxes; the grid's edits and the date range.
#include "cluster/solar/SolarCharts.h"
#include "cluster/solar/SolarTable.h"
#include "cluster/store/ClusterDatabase.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "support/TempProgramFolder.h"

#include <QLocale>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace qv;

namespace {

// One WWV row to insert; a null date is stored as a NULL DATE.
struct SolarRow {
    const char* date;
    int sfi, a, k;
    const char* remarks;
};

// Cluster.MDB seeded, its WWV table holding the rows given.
class SolarFile {
public:
    // Seeds a temporary program folder, opens its Cluster.MDB and inserts the rows with bound
    // parameters. A failed seed is reported but does not stop construction.
    explicit SolarFile(std::initializer_list<SolarRow> rows)
    {
        EXPECT_TRUE(folder_.seed());
        db = Database::open(ClusterDatabase::defaultPath());
        for (const SolarRow& r : rows)
            db->exec("INSERT INTO WWV (DATE, SFI, AIndex, KIndex, REMARKS) VALUES (?, ?, ?, ?, ?)",
                     {r.date ? QVariant(QString::fromLatin1(r.date)) : QVariant(), r.sfi, r.a, r.k,
                      QString::fromLatin1(r.remarks)});
    }
    DatabasePtr db;

private:
    test::TempProgramFolder folder_;
};

// Uses the default locale, the same one the chart labels are expected to use.
QString shortMonth(int m)
{
    return QLocale().monthName(m, QLocale::ShortFormat);
}

} // namespace

TEST(SolarCharts, MonthLengthsAndRoundingToEven)
{
    const struct { int month, year, days; } months[] = {
        {1, 0, 31}, {2, 0, 28}, {2, 2023, 28}, {2, 2024, 29}, {2, 2000, 29}, {2, 1900, 28},
        {4, 2024, 30}, {12, 0, 31}, {0, 0, 1},   {13, 2024, 1},
    };
    // February follows the leap rules (2000 leap, 1900 not), and year 0 gives 28. A month outside
    // 1 to 12 gives 1.
    for (const auto& c : months)
        EXPECT_EQ(numberdays(c.month, c.year), c.days) << c.month << "/" << c.year;
    const struct { double value; int rounded; } halves[] = {
        {2.5, 2}, {3.5, 4}, {2.49, 2}, {2.51, 3}, {0.5, 0}, {1.5, 2}, {70.0, 70}, {-0.5, 0}, {-1.5, -2},
    };
    // Halves go to the even neighbour for negatives too: -0.5 gives 0 and -1.5 gives -2.
    for (const auto& h : halves)
        EXPECT_EQ(roundHalfEven(h.value), h.rounded) << h.value;
}

TEST(SolarCharts, TheBoxesChooseYearsMonthsOrDays)
{
    SolarFile f({{"2019-06-01", 70, 5, 1, ""},
                 {"2020-03-02", 100, 4, 2, "x"},
                 {"2020-03-02", 101, 4, 2, "y"},     // 100.5 -> 100
                 {"2020-03-15", 90, 8, 3, ""},
                 {"2020-07-01 12:00:00", 80, 2, 1, "a time after the date"},
                 {"2021-01-01", 60, 1, 0, ""}});

    // The boxes are low year, high year, low month and high month. A span of several years gives
    // one row per year and a single empty column label.
    SolarChart years = solarChart(*f.db, SolarChartKind::Sfi, {"2019", "2021", "01", "12"});
    ASSERT_FALSE(years.failed) << years.failure.toStdString();
    EXPECT_EQ(years.period, SolarPeriod::Year);
    EXPECT_EQ(years.rowLabels, QStringList({"2019", "2020", "2021"}));
    EXPECT_EQ(years.title, "SFI Index for 2019 - 2021");
    EXPECT_EQ(years.columnLabels, QStringList({""}));
    // 2020: (100 + 101 + 90 + 80) / 4 = 92.75
    EXPECT_EQ(years.values[0][0], 70);
    // 92.75 rounds to 93.
    EXPECT_EQ(years.values[1][0], 93);
    EXPECT_EQ(years.values[2][0], 60);

    // One year with months 01 to 12 gives twelve month rows; a month with no readings shows 0.
    SolarChart months = solarChart(*f.db, SolarChartKind::Sfi, {"2020", "2020", "01", "12"});
    ASSERT_FALSE(months.failed);
    EXPECT_EQ(months.period, SolarPeriod::Month);
    ASSERT_EQ(months.rowLabels.size(), 12);
    EXPECT_EQ(months.rowLabels.first(), shortMonth(1));
    EXPECT_EQ(months.rowLabels.last(), shortMonth(12));
    EXPECT_EQ(months.title, "SFI for 2020");
    EXPECT_EQ(months.columnLabels, QStringList({"SFI"}));
    EXPECT_EQ(months.values[2][0], 97) << "March: (100 + 101 + 90) / 3";
    EXPECT_EQ(months.values[6][0], 80) << "a date with a time counts for its day";
    EXPECT_EQ(months.values[0][0], 0);

    // One year and one month give one row per day of that month, labelled with two digits.
    SolarChart days = solarChart(*f.db, SolarChartKind::Sfi, {"2020", "2020", "03", "03"});
    ASSERT_FALSE(days.failed);
    EXPECT_EQ(days.period, SolarPeriod::Day);
    ASSERT_EQ(days.rowLabels.size(), 31);
    EXPECT_EQ(days.rowLabels.first(), "01");
    EXPECT_EQ(days.title, "SFI Index for " + QLocale().monthName(3, QLocale::LongFormat) + ", 2020");
    // Row index 1 is 2 March, where the two readings average 100.5.
    EXPECT_EQ(days.values[1][0], 100) << "100.5 goes to the even 100";
    EXPECT_EQ(days.values[14][0], 90);

    // The All kind gives three columns, each averaged on its own, under the same title as the
    // single-kind day chart.
    SolarChart all = solarChart(*f.db, SolarChartKind::All, {"2020", "2020", "03", "03"});
    EXPECT_EQ(all.columnLabels, QStringList({"SFI", "A Index", "K Index"}));
    EXPECT_EQ(all.values[1][0], 100);
    EXPECT_EQ(all.values[1][1], 4);
    EXPECT_EQ(all.values[1][2], 2);
    EXPECT_EQ(all.title, days.title);

    SolarChart a = solarChart(*f.db, SolarChartKind::AIndex, {"2020", "2020", "01", "12"});
    EXPECT_EQ(a.title, "A Index for 2020");
    EXPECT_EQ(a.values[2][0], 5) << "March A: (4 + 4 + 8) / 3 = 5.33";
    SolarChart k = solarChart(*f.db, SolarChartKind::KIndex, {"2019", "2020", "01", "12"});
    EXPECT_EQ(k.title, "K Index for 2019 - 2020");
    EXPECT_EQ(k.values[1][0], 2) << "2020 K: (2 + 2 + 3 + 1) / 4";
}

TEST(SolarCharts, FebruaryHasItsRealLengthAndEmptyPeriodsSayNoData)
{
    SolarFile f({{"2024-02-29", 150, 6, 2, "leap day"}});
    // In 2024 February has 29 rows, so index 28 is the 29th.
    SolarChart leap = solarChart(*f.db, SolarChartKind::Sfi, {"2024", "2024", "02", "02"});
    ASSERT_EQ(leap.rowLabels.size(), 29);
    EXPECT_EQ(leap.values[28][0], 150) << "the leap day has its row";
    // An empty month still gets its day rows; only the title reports that there is no data, with
    // the exact text asserted for each kind.
    SolarChart plain = solarChart(*f.db, SolarChartKind::Sfi, {"2023", "2023", "02", "02"});
    EXPECT_EQ(plain.rowLabels.size(), 28);
    EXPECT_EQ(plain.title, "No Data Fouund in Solar Database");
    EXPECT_EQ(solarChart(*f.db, SolarChartKind::AIndex, {"2023", "2023", "02", "02"}).title,
              "No Data Found in Solar Database");
    EXPECT_EQ(solarChart(*f.db, SolarChartKind::KIndex, {"2023", "2023", "02", "02"}).title,
              "No Data Fouund in Solar Database");
    EXPECT_EQ(solarChart(*f.db, SolarChartKind::All, {"2023", "2023", "02", "02"}).title,
              "No Data Fouund in Solar Database");
}

TEST(SolarCharts, BadBoxesAreRefusedOrTitledAsAnInputError)
{
    const struct {
        SolarBoxes boxes;
        const char* refusal;
    } refusals[] = {
        {{"", "2020", "01", "12"}, "Enter Year YYYY"},
        {{"2020", "", "01", "12"}, "Enter Year YYYY"},
        {{"2021", "2019", "01", "12"}, "Incorrect year range"},
        {{"2019", "2021", "01", "12"}, ""},
        {{"abc", "2021", "01", "12"}, ""},   // left to the drawing, which fails
    };
    // solarYearsRefusal looks only at the year boxes, refusing an empty one or a reversed range; a
    // non-numeric year passes here and fails later in solarChart.
    for (const auto& r : refusals)
        EXPECT_EQ(solarYearsRefusal(r.boxes), QString::fromLatin1(r.refusal)) << r.boxes.lowYear.toStdString();

    // The remark holds SQL text; the row count at the end checks that the table is untouched.
    SolarFile f({{"2020-05-05", 70, 5, 1, "x'); DROP TABLE WWV; --"}});
    // Each set is rejected: a non-numeric year, month 13 at either end, non-numeric months, months
    // in reverse order, and the low years 1 and 0.
    const SolarBoxes bad[] = {
        {"abc", "2021", "01", "12"}, {"2020", "2020", "13", "12"}, {"2020", "2020", "01", "13"},
        {"2020", "2020", "x", "x"},  {"2020", "2020", "12", "01"}, {"1", "9999", "01", "12"},
        {"0", "2020", "01", "12"},
    };
    for (const SolarBoxes& b : bad) {
        const SolarChart c = solarChart(*f.db, SolarChartKind::Sfi, b);
        EXPECT_TRUE(c.failed) << b.lowYear.toStdString() << " " << b.lowMonth.toStdString();
        EXPECT_EQ(c.title, "Error in INPUT Data");
        // A rejected chart carries no row labels.
        EXPECT_TRUE(c.rowLabels.isEmpty());
    }
    EXPECT_EQ(f.db->scalar("SELECT COUNT(*) FROM WWV").toInt(), 1);
}

TEST(SolarCharts, ChartTypeStepsThroughNineKindsAndBack)
{
    // Starting from 3, nine steps come back to 3, so the types cycle through 1 to 9; 9 and any
    // larger value lead to 1.
    int type = 3;
    for (int i = 0; i < 9; ++i)
        type = nextSolarChartType(type);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(nextSolarChartType(9), 1);
    EXPECT_EQ(nextSolarChartType(42), 1);
    EXPECT_EQ(solarChartTypeName(3), "2-D line");
    EXPECT_EQ(solarChartTypeName(8), "3-D combination");
}

TEST(SolarTable, TheDateRangeStartsInTheNewestYear)
{
    // A fixed today, shown as the low date when the oldest date is missing or unreadable.
    const QDate today(2026, 12, 15);
    const struct {
        int rows;
        QVariant oldest, newest;
        const char *lowYear, *highYear, *lowDate, *highDate;
        int lowMonth, highMonth;
    } cases[] = {
        {0, {}, {}, "", "", "", "", 1, 12},
        {3, "2020-03-02", "2020-11-20", "2020", "2020", "02/03/2020", "20/11/2020", 3, 11},
        // March of one year to February of the next: both years the newer, both months March.
        {9, "2023-03-05", "2024-02-10", "2024", "2024", "05/03/2023", "10/02/2024", 3, 3},
        {2, QVariant(), "2024-05-01", "2024", "2024", "15/12/2026", "01/05/2024", 1, 5},
        {2, "not a date", "2024-05-01 10:00:00", "2024", "2024", "15/12/2026", "01/05/2024", 1, 5},
    };
    for (const auto& c : cases) {
        // With no rows, every box is empty and the months span 1 to 12. Both years come from the
        // newest date, and a time after a date is ignored. A missing or unreadable oldest date
        // gives today as the low date and 1 as the low month. A range crossing into a new year
        // sets both months to the oldest month.
        const SolarDateRange r = solarDateRange(c.rows, c.oldest, c.newest, today);
        SCOPED_TRACE(c.oldest.toString().toStdString());
        EXPECT_EQ(r.any, c.rows > 0);
        EXPECT_EQ(r.lowYear, c.lowYear);
        EXPECT_EQ(r.highYear, c.highYear);
        EXPECT_EQ(r.lowDate, c.lowDate);
        EXPECT_EQ(r.highDate, c.highDate);
        EXPECT_EQ(r.lowMonth, c.lowMonth);
        EXPECT_EQ(r.highMonth, c.highMonth);
    }
}

TEST(SolarTable, GridEditsAreCheckedAndWrittenByKey)
{
    SolarFile f({{"2020-03-02", 100, 4, 2, "first"}, {"2020-03-03", 101, 5, 3, "second"}, {nullptr, 90, 1, 1, "no date"}});
    // The clock is pinned, so an unreadable date typed on an undated row becomes 15/12/2026; it is
    // reset at the end.
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC); });
    SolarTableModel m(f.db);
    m.reload();
    ASSERT_EQ(m.rowCount(), 3);
    // The NULL date sorts first, so grid row 0 is the undated row and rows 1 and 2 are the dated
    // ones.
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "") << "a row without a date sorts first";
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), "02/03/2020");
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "100");

    std::vector<QString> told;
    // Refused values are not reported; only failed writes are, so the list stays empty in this
    // test.
    m.setWriteFailed([&](const QString& why) { told.push_back(why); });
    const struct {
        int row, column;
        const char* typed;
        bool taken;
        const char* shown;
    } edits[] = {
        {1, 3, "abc", false, "2"},           // a K index typed as text keeps the old value
        {1, 3, "4", true, "4"},
        {1, 1, "7005,0", true, "7005"},
        {1, 2, "", false, "4"},
        {1, 0, "31/02/2024", false, "02/03/2020"},
        {1, 0, "29/02/2024", true, "29/02/2024"},
        {2, 0, "2021-01-05", true, "05/01/2021"},
        {0, 0, "x", true, "15/12/2026"},     // no date before either: today's
        {2, 4, "3B8CF'-- \"; DROP TABLE WWV; more than thirty characters", true,
         "3B8CF'-- \"; DROP TABLE WWV; mo"},
    };
    // Text in a number column is refused and the old value stays, as are an empty A index and the
    // impossible 31/02/2024. An ISO date is taken and shown as dd/MM/yyyy, and remarks are cut to
    // thirty characters.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.typed);
        EXPECT_EQ(m.setData(m.index(e.row, e.column), QString::fromLatin1(e.typed)), e.taken);
        EXPECT_EQ(m.data(m.index(e.row, e.column)).toString(), e.shown);
    }
    EXPECT_TRUE(told.empty());
    // Read back by rowid, which is insertion order, not grid order. Grid row 1 is the first
    // inserted row, grid row 2 the second, and grid row 0 the third.
    QSqlQuery q = f.db->exec("SELECT DATE, SFI, KIndex, REMARKS FROM WWV ORDER BY rowid");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "2024-02-29");
    EXPECT_EQ(q.value(1).toInt(), 7005);
    EXPECT_EQ(q.value(2).toInt(), 4);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "2021-01-05");
    EXPECT_EQ(q.value(3).toString(), "3B8CF'-- \"; DROP TABLE WWV; mo");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "2026-12-15");
    Clock::setSource({});
}

TEST(SolarTable, AnEditOnALockedFileIsToldAndNotShownAsStored)
{
    // A busy timeout of 0 makes the write fail at once while another connection holds the lock,
    // instead of waiting; the old timeout is restored at the end.
    const int busy = Database::busyTimeout();
    Database::setBusyTimeout(0);
    SolarFile f({{"2020-03-02", 100, 4, 2, "first"}});
    SolarTableModel m(f.db);
    m.reload();
    std::vector<QString> told;
    m.setWriteFailed([&](const QString& why) { told.push_back(why); });

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(f.db->path().toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE on a second connection takes the write lock on the same file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The failed write returns false and is reported once, and the grid keeps showing the stored
    // 100.
    EXPECT_FALSE(m.setData(m.index(0, 1), "120"));
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), "100");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Once the lock is released, the same edit goes through and reaches the table.
    EXPECT_TRUE(m.setData(m.index(0, 1), "120"));
    EXPECT_EQ(f.db->scalar("SELECT SFI FROM WWV").toInt(), 120);
    Database::setBusyTimeout(busy);
}

TEST(SolarTable, ExportLinesQuoteEveryCellAndEndWithAComma)
{
    // Each cell is quoted with its inner quotes doubled, and every cell, the last included, is
    // followed by a comma.
    EXPECT_EQ(solarExportLine({"02/03/2020", "100", "4", "2", "say \"hi\""}),
              "\"02/03/2020\",\"100\",\"4\",\"2\",\"say \"\"hi\"\"\",");
    EXPECT_EQ(solarExportLine({"", "", "", "", ""}), "\"\",\"\",\"\",\"\",\"\",");
}
