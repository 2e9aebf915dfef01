// The band reports' data: band columns, QSL words, mode conditions, dates,
// and the marks and totals from real log and register files.
#include "registers/band/BandReport.h"

#include "platform/db/Database.h"

#include <QLocale>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Both "1.8" and "1,8" head 160m, and ".136" reads as 0.136 for 2190m. An entry that is not a
// known band, whether 2.3, empty or "abc", gets "?" as its header.
TEST(BandReportColumns, HeadedByTheAdifBandOrAQuestionMark)
{
    const auto cols = bandReportColumns({"1.8", "1,8", "3.5", "14", "2.3", "", "abc", ".136", "144", "10368"});
    QStringList headers;
    for (const auto& c : cols)
        headers << c.header;
    EXPECT_EQ(headers, (QStringList{"160m", "160m", "80m", "20m", "?", "?", "?", "2190m", "2m", "3cm"}));
    // A known band's column has a positive low edge, while a "?" column keeps low at 0.
    EXPECT_GT(cols[3].low, 0);
    EXPECT_EQ(cols[4].low, 0);
}

// Pairs a QSLIn text with the status letter expected from it: "V", "C" or empty.
struct QslWordCase {
    const char* qslIn;
    const char* status;
};

class BandReportQslWords : public ::testing::TestWithParam<QslWordCase> {};

// Only the first blank-separated word decides, after any leading blanks. "E V" gives "" from the
// E, and "  V" gives V. Case does not matter: "bv" gives the same as "BV".
TEST_P(BandReportQslWords, ReadTheFirstWordOnly)
{
    EXPECT_EQ(bandReportQsl(QString::fromLatin1(GetParam().qslIn)), QString::fromLatin1(GetParam().status))
        << GetParam().qslIn;
}

// The name generator gives each case a plain "Case<n>" name, since texts such as "" or "D
// 12/03/20" cannot serve as gtest parameter names.
INSTANTIATE_TEST_SUITE_P(Words, BandReportQslWords,
                         ::testing::Values(QslWordCase{"", ""}, QslWordCase{"BV", "V"}, QslWordCase{"bv", "V"},
                                           QslWordCase{"B", "C"}, QslWordCase{"D 12/03/20", "C"}, QslWordCase{"y", "C"},
                                           QslWordCase{"E", ""}, QslWordCase{"E V", ""}, QslWordCase{"  V", "V"},
                                           QslWordCase{"N", ""}, QslWordCase{"EY", "C"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(BandReportModes, PressedButtonsAreBoundPatterns)
{
    // With no buttons pressed the condition still binds one pattern, "*". With buttons pressed it
    // ORs one jet_like per mode. Either way the mode names, quotes and brackets included, go only
    // into binds and never into the SQL text.
    const SqlCondition none = bandReportModes({});
    EXPECT_EQ(none.text, QStringLiteral(" AND jet_like(Mode, ?)"));
    EXPECT_EQ(none.binds, (QVariantList{"*"}));
    const SqlCondition two = bandReportModes({"CW", "SS'B["});
    EXPECT_EQ(two.text, QStringLiteral(" AND (jet_like(Mode, ?) OR jet_like(Mode, ?))"));
    EXPECT_EQ(two.binds, (QVariantList{"CW", "SS'B["}));
}

struct DateCase {
    const char* text;
    QDate date;
};

class BandReportDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(BandReportDates, ReadDayFirstOrIso)
{
    // The date is read the same under a US and a German default locale. The C locale is set back
    // afterwards so that later tests are not run under German.
    for (const QLocale& l : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
        QLocale::setDefault(l);
        EXPECT_EQ(bandReportDate(QString::fromLatin1(GetParam().text)), GetParam().date) << GetParam().text;
    }
    QLocale::setDefault(QLocale::c());
}

// Day-first dates with "/", "-", "." or blank as separator read as day, month and year, and ISO
// also works. Impossible days or months, text, an empty string and a two-digit year give a null
// QDate.
INSTANTIATE_TEST_SUITE_P(Dates, BandReportDates,
                         ::testing::Values(DateCase{"05/03/2020", QDate(2020, 3, 5)}, DateCase{"5-3-2020", QDate(2020, 3, 5)},
                                           DateCase{"12.11.2020", QDate(2020, 11, 12)}, DateCase{"01 02 2021", QDate(2021, 2, 1)},
                                           DateCase{"2020-03-05", QDate(2020, 3, 5)}, DateCase{"31/02/2020", QDate()},
                                           DateCase{"abc", QDate()}, DateCase{"", QDate()}, DateCase{"13/13/2020", QDate()},
                                           DateCase{"1/1/20", QDate()}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Builds a database file through the raw sqlite3 calls, with their results unchecked, and returns
// its path for Database::open.
QString sqliteFile(const QTemporaryDir& dir, const char* name, const QByteArray& sql)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return path;
}

class DxccBandReportData : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Three current entities and one Deleted one (code 2). The order by name puts ENGLAND
        // first.
        tpl_ = sqliteFile(dir_, "DXCC.TPL",
                          "CREATE TABLE DXCC (Country TEXT, Prefix TEXT, Status TEXT, Code INTEGER);"
                          "INSERT INTO DXCC VALUES ('JAPAN', 'JA', 'DXCC', 339);"
                          "INSERT INTO DXCC VALUES ('GERMANY', 'DL', 'DXCC', 230);"
                          "INSERT INTO DXCC VALUES ('ABU AIL', '', 'Deleted', 2);"
                          "INSERT INTO DXCC VALUES ('ENGLAND', 'G', 'DXCC', 223);");
        // One table with an awkward name; 1.8 stored in single precision.
        log_ = sqliteFile(dir_, "T.LOG",
                          "CREATE TABLE \"My Log\" (Callsign TEXT, Date DATETIME, Band SINGLE, Mode TEXT, QSLIn TEXT, Code SINGLE);"
                          "INSERT INTO \"My Log\" VALUES ('JA1A', '2020-03-05', 14.2, 'CW', 'BV', 339);"
                          "INSERT INTO \"My Log\" VALUES ('JA1B', '2020-03-06', 14.0, 'SSB', 'B', 339);"
                          "INSERT INTO \"My Log\" VALUES ('JA1C', '2020-12-31 22:00:00', 7.0, 'CW', 'E', 339);"
                          "INSERT INTO \"My Log\" VALUES ('DL1A', '2021-01-01', 1.7999999523162842, 'cw', 'Y', 230);"
                          "INSERT INTO \"My Log\" VALUES ('DL1B', '2020-06-01', NULL, 'CW', '', 230);"
                          "INSERT INTO \"My Log\" VALUES ('DL1C', '', 14.0, 'CW', '', 230);"
                          "INSERT INTO \"My Log\" VALUES ('XX1A', '2020-06-01', 14.0, 'CW', '', 2);"
                          "INSERT INTO \"My Log\" VALUES ('ZZ1A', '2020-06-01', 14.0, 'CW', '', 0);");
    }

    // The rows come from the template alone, one mark slot per column. The log is then opened with
    // the template attached as schema "tpl", and the pressed modes are turned into a condition
    // before filling.
    BandReport run(const QString& status, QDate from, QDate to, const QStringList& modes)
    {
        auto tpl = Database::open(tpl_, Database::Mode::ReadOnly);
        BandReport r;
        r.rows = dxccReportRows(*tpl, status, int(columns.size()));
        auto log = Database::open(log_, Database::Mode::ReadOnly);
        log->attach(tpl_, QStringLiteral("tpl"));
        fillDxccBandReport(*log, QStringLiteral("My Log"), status, from, to, bandReportModes(modes), columns, r);
        return r;
    }
    // A key that is missing yields a shared empty row, with no marks and worked false, so an
    // expectation fails instead of the test crashing.
    const BandReportRow& row(const BandReport& r, const char* key) const
    {
        for (const auto& x : r.rows)
            if (x.key == QLatin1String(key))
                return x;
        static BandReportRow none;
        return none;
    }

    QTemporaryDir dir_;
    QString tpl_, log_;
    // Four columns: 160m, 40m, 20m, and a "?" column for 2.3.
    const std::vector<BandReportColumn> columns = bandReportColumns({"1.8", "7", "14", "2.3"});
};

// On 14 for 339, JA1A's "BV" gives V and JA1B's "B" gives C, and V wins. JA1C's "E" on 7 leaves W.
// DL1A at 1.7999999523 still lands in the 1.8 column, with "Y" giving C. DL1B with no band and
// DL1C with no date mark nothing, and codes 2 and 0 are not DXCC rows. That leaves two worked
// entities, 1 per band, and "?" for 2.3.
TEST_F(DxccBandReportData, MarksRankVOverCOverWAndTotalsCountEntities)
{
    const BandReport r = run(QStringLiteral("DXCC"), QDate(2020, 1, 1), QDate(2021, 12, 31), {});
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].name, QStringLiteral("ENGLAND"));
    EXPECT_EQ(row(r, "339").marks, (std::vector<QString>{"", "W", "V", ""}));
    EXPECT_EQ(row(r, "230").marks, (std::vector<QString>{"C", "", "", ""}));
    EXPECT_TRUE(row(r, "230").worked);
    EXPECT_FALSE(row(r, "223").worked);
    EXPECT_EQ(r.total, 2);
    EXPECT_EQ(r.bandTotals, (std::vector<QString>{"1", "1", "1", "?"}));
}

// Only JA1A and JA1B fall between 5 and 6 March, so 339 keeps just its V on 14. The 31 December
// range still takes JA1C at 22:00, so the end day counts in full. An empty range gives "0" totals,
// not blanks.
TEST_F(DxccBandReportData, TheRangeIncludesBothDaysAndATypedRangeIsReadDayFirst)
{
    // 05/03 to 06/03 2020: March, not May or June.
    const BandReport r = run(QStringLiteral("DXCC"), bandReportDate(QStringLiteral("05/03/2020")),
                             bandReportDate(QStringLiteral("06/03/2020")), {});
    EXPECT_EQ(row(r, "339").marks, (std::vector<QString>{"", "", "V", ""}));
    EXPECT_FALSE(row(r, "230").worked);
    EXPECT_EQ(r.total, 1);
    const BandReport last = run(QStringLiteral("DXCC"), QDate(2020, 12, 31), QDate(2020, 12, 31), {});
    EXPECT_EQ(row(last, "339").marks, (std::vector<QString>{"", "W", "", ""}));
    const BandReport none = run(QStringLiteral("DXCC"), QDate(1990, 1, 1), QDate(1999, 12, 31), {});
    EXPECT_EQ(none.total, 0);
    EXPECT_EQ(none.bandTotals, (std::vector<QString>{"0", "0", "0", "?"}));
}

// "CW" also matches DL1A's "cw", and it drops JA1B's SSB, so V on 14 rests on JA1A alone. "SSB"
// leaves only JA1B's C. "C'W" and "[" match nothing, so the total of 2 comes from "*".
TEST_F(DxccBandReportData, ModeButtonsMatchWholeNamesInAnyCase)
{
    const BandReport cw = run(QStringLiteral("DXCC"), QDate(2020, 1, 1), QDate(2021, 12, 31), {"CW"});
    EXPECT_EQ(row(cw, "339").marks, (std::vector<QString>{"", "W", "V", ""}));
    EXPECT_EQ(row(cw, "230").marks, (std::vector<QString>{"C", "", "", ""}));
    const BandReport ssb = run(QStringLiteral("DXCC"), QDate(2020, 1, 1), QDate(2021, 12, 31), {"SSB"});
    EXPECT_EQ(row(ssb, "339").marks, (std::vector<QString>{"", "", "C", ""}));
    EXPECT_FALSE(row(ssb, "230").worked);
    const BandReport quote = run(QStringLiteral("DXCC"), QDate(2020, 1, 1), QDate(2021, 12, 31), {"C'W", "[", "*"});
    EXPECT_EQ(quote.total, 2);   // "*" pressed as a mode name matches every mode
}

// DELETED lists only code 2, where XX1A on 14 with no QSL word gives W. "*" lists all four
// entities, and three of them (339, 230 and 2) were worked.
TEST_F(DxccBandReportData, StatusFilterListsDeletedOrAllEntities)
{
    const BandReport deleted = run(QStringLiteral("DELETED"), QDate(2020, 1, 1), QDate(2021, 12, 31), {});
    ASSERT_EQ(deleted.rows.size(), 1u);
    EXPECT_EQ(deleted.rows[0].marks, (std::vector<QString>{"", "", "W", ""}));
    EXPECT_EQ(deleted.total, 1);
    const BandReport all = run(QStringLiteral("*"), QDate(2020, 1, 1), QDate(2021, 12, 31), {});
    EXPECT_EQ(all.rows.size(), 4u);
    EXPECT_EQ(all.total, 3);
}

// Zone 1 on 14 has a Confirmed CW row, an eConfirmed SSB row and a plain FT8 row, and the marks
// end at V. With only CW pressed it shows C, the plain row never lowering it. Zone 2's band 0 row
// has no column, so its confirmation is ignored and 7 stays W. Zone 3 was never worked, so the
// total is 2.
TEST(WazBandReportData, LaterSlotsBringTheirConfirmationAndWNeverReplaces)
{
    QTemporaryDir dir;
    const QString path = sqliteFile(dir, "WAZ.MDB",
                                    "CREATE TABLE WAZ (Zone INTEGER, Description TEXT);"
                                    "INSERT INTO WAZ VALUES (1, 'One');INSERT INTO WAZ VALUES (2, 'Two');"
                                    "INSERT INTO WAZ VALUES (3, 'Three');"
                                    "CREATE TABLE WAZWorked (Zone INTEGER, Band DOUBLE, Mode TEXT, Confirmed INTEGER, eConfirmed INTEGER);"
                                    "INSERT INTO WAZWorked VALUES (1, 14.0, 'CW', -1, 0);"
                                    "INSERT INTO WAZWorked VALUES (1, 14.1, 'SSB', 0, -1);"
                                    "INSERT INTO WAZWorked VALUES (1, 14.2, 'FT8', 0, 0);"
                                    "INSERT INTO WAZWorked VALUES (2, 7.0, 'CW', 0, 0);"
                                    "INSERT INTO WAZWorked VALUES (2, 0, 'CW', -1, 0);");
    auto db = Database::open(path, Database::Mode::ReadOnly);
    const auto cols = bandReportColumns({"7", "14", "28"});
    BandReport r;
    r.rows = wazReportRows(*db, int(cols.size()));
    ASSERT_EQ(r.rows.size(), 3u);
    fillWazBandReport(*db, bandReportModes({}), cols, r);
    EXPECT_EQ(r.rows[0].marks, (std::vector<QString>{"", "V", ""}));
    EXPECT_EQ(r.rows[1].marks, (std::vector<QString>{"W", "", ""}));
    EXPECT_EQ(r.total, 2);
    EXPECT_EQ(r.bandTotals, (std::vector<QString>{"1", "1", ""}));
    BandReport cw;
    cw.rows = wazReportRows(*db, int(cols.size()));
    fillWazBandReport(*db, bandReportModes({"CW"}), cols, cw);
    EXPECT_EQ(cw.rows[0].marks, (std::vector<QString>{"", "C", ""}));
}

} // namespace
} // namespace qv
