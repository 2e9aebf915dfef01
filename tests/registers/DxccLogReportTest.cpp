// The DXCC log report's queries on a real DXCC.MDB with the log attached.
#include "registers/reports/DxccLogReport.h"

#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Each test gets two fresh SQLite files in its own temporary folder: a DXCC.MDB with four entities
// and a log whose table name holds a quote. run() opens the first read-only and attaches the
// second as "log", so a report's SQL can read both files in one query.
class DxccLogReportQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        dxcc_ = make("DXCC.MDB", "CREATE TABLE DXCC (Prefix TEXT, Country TEXT, Code INTEGER, Status TEXT);"
                                 "INSERT INTO DXCC VALUES ('JA', 'JAPAN', 339, 'DXCC');"
                                 "INSERT INTO DXCC VALUES ('DL', 'GERMANY', 230, 'DXCC');"
                                 "INSERT INTO DXCC VALUES ('G', 'ENGLAND', 223, 'DXCC');"
                                 "INSERT INTO DXCC VALUES ('', 'ABU AIL', 2, 'Deleted');");
        // There are two JAPAN QSOs (14.2 CW unconfirmed, 21.0 SSB with QSLIN 'E') and one GERMANY
        // QSO (14.0 SSB, 'B'). XX1A has a NULL Code, so it must match no entity and must not
        // disturb the Not Worked list.
        log_ = make("T.LOG", "CREATE TABLE \"Log's\" (Callsign TEXT, Date DATETIME, Band SINGLE, Mode TEXT, QSLIN TEXT, Code SINGLE);"
                             "INSERT INTO \"Log's\" VALUES ('JA1A', '2020-03-05', 14.2, 'CW', '', 339);"
                             "INSERT INTO \"Log's\" VALUES ('JA1B', '2020-03-06', 21.0, 'SSB', 'E', 339);"
                             "INSERT INTO \"Log's\" VALUES ('DL1A', '2020-05-03', 14.0, 'SSB', 'B', 230);"
                             "INSERT INTO \"Log's\" VALUES ('XX1A', '2020-05-03', 14.0, 'CW', '', NULL);");
    }
    // Each call makes a new file and runs the whole semicolon-separated script in one
    // sqlite3_exec. The handle is closed before the report code opens the same file.
    QString make(const char* name, const char* sql)
    {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        sqlite3* raw = nullptr;
        sqlite3_open(path.toUtf8().constData(), &raw);
        sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        return path;
    }
    QStringList run(const QString& kind, const QString& status, const QList<BandRange>& bands, const QStringList& modes,
                    QDate from = QDate(2020, 1, 1), QDate to = QDate(2020, 12, 31), const QString& sort = QStringLiteral("Country"))
    {
        auto db = Database::open(dxcc_, Database::Mode::ReadOnly);
        db->attach(log_, QStringLiteral("log"));
        const auto r = dxccLogReport(kind, status, sort, QStringLiteral("Log's"), from, to, bands, modes);
        if (!r)
            return {QStringLiteral("<none>")};
        QSqlQuery q = db->exec(r->sql, r->binds);
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    QTemporaryDir dir_;
    QString dxcc_, log_;
};

TEST_F(DxccLogReportQueries, WorkedOnChosenBandsAndModes)
{
    const BandRange m20 = GetBandRangeFromText(QStringLiteral("14"));
    const BandRange m15 = GetBandRangeFromText(QStringLiteral("21"));
    // Band 14 with mode CW keeps only JA1A. DL1A is on 14.0 but is SSB, and XX1A has no entity.
    EXPECT_EQ(run(QStringLiteral("Worked"), QStringLiteral("DXCC"), {m20}, {"CW"}), (QStringList{"JA"}));
    // Bands 14 and 21 with no modes take in JA1A, JA1B and DL1A. Sorted by Country, GERMANY comes
    // before JAPAN.
    EXPECT_EQ(run(QStringLiteral("Worked"), QStringLiteral("DXCC"), {m20, m15}, {}), (QStringList{"DL", "JA"}));
    // Lower-case "ssb" still matches the logged SSB, so the mode compare ignores case.
    EXPECT_EQ(run(QStringLiteral("Worked"), QStringLiteral("DXCC"), {}, {"ssb"}), (QStringList{"DL", "JA"}));
    // A mode holding a quote and a bracket must give an empty result, not a broken query.
    EXPECT_EQ(run(QStringLiteral("Worked"), QStringLiteral("DXCC"), {}, {"S'SB["}), QStringList());
    // A one-day range, from 6 March to 6 March, finds only JA1B.
    EXPECT_EQ(run(QStringLiteral("Worked"), QStringLiteral("DXCC"), {}, {}, QDate(2020, 3, 6), QDate(2020, 3, 6)),
              (QStringList{"JA"}));
}

TEST_F(DxccLogReportQueries, ConfirmedIsAnyQslInAndNotWorkedIgnoresQsosWithoutCode)
{
    // Confirmed means any non-empty QSLIN. 'E' on JA1B confirms JAPAN even though JA1A is blank.
    EXPECT_EQ(run(QStringLiteral("Confirmed"), QStringLiteral("DXCC"), {}, {}), (QStringList{"DL", "JA"}));
    EXPECT_EQ(run(QStringLiteral("Not Worked"), QStringLiteral("DXCC"), {}, {}), (QStringList{"G"}));
    // With "*" the deleted entity is listed too. Its empty prefix comes first because ABU AIL
    // sorts before ENGLAND.
    EXPECT_EQ(run(QStringLiteral("Not Worked"), QStringLiteral("*"), {}, {}), (QStringList{"", "G"}));
    EXPECT_EQ(run(QStringLiteral("Worked"), QStringLiteral("DXCC"), {}, {}, QDate(2020, 1, 1), QDate(2020, 12, 31),
                  QStringLiteral("Prefix")),
              (QStringList{"DL", "JA"}));
    // An unknown kind produces no report at all.
    EXPECT_EQ(run(QStringLiteral("Other"), QStringLiteral("DXCC"), {}, {}), (QStringList{"<none>"}));
}

// A sort name is matched to a grid column regardless of case and comes back in the column's own
// spelling. Text that names no column falls back to Country.
TEST(DxccLogReportSort, OnlyTheGridsColumns)
{
    EXPECT_EQ(dxccReportSortField(QStringLiteral("prefix")), QStringLiteral("Prefix"));
    EXPECT_EQ(dxccReportSortField(QStringLiteral("Code")), QStringLiteral("Code"));
    EXPECT_EQ(dxccReportSortField(QStringLiteral("Country; DROP TABLE DXCC")), QStringLiteral("Country"));
}

} // namespace
} // namespace qv
