#include "convert/ModeTable.h"
#include "TestLog.h"


#include "logdb/QsoRemoval.h"
#include "logdb/StoredSpelling.h"
#include "mainwindow/maintenance/LogChecks.h"
#include "platform/QvError.h"

#include <QSqlRecord>

namespace qv {
namespace {

class LogChecksTest : public test::TestLog {
protected:
    // The QSONo of each QSO a check finds.
    QList<qint64> found(const QString& field)
    {
        LogChecks checks(db_, QStringLiteral("LOG"));
        return checks.check(field).qsos;
    }
};

// The checks of the parts the log's rule judges list what the rule refuses of
// the row as the log holds it, and nothing it takes.
TEST_F(LogChecksTest, TheBandCheckFindsWhatLiesOutsideEveryBandAsTheLogStoresIt)
{
    // Band is a Single: stored as the float32 value, as the entry window writes it.
    const double bands[] = {0.475, 0, 69.95, 1.8, 7.3, 29.7, 50.1, 70.2, 14.35, 18.17, 432.1, 3, 20, 12, 2.5};
    QList<QVariantList> rows;
    for (double b : bands)
        rows << QVariantList{QStringLiteral("G3ABC"), double(float(b))};
    insert({QStringLiteral("Callsign"), QStringLiteral("Band")}, rows);
    insert({QStringLiteral("Callsign")}, {{QStringLiteral("K1AA")}});   // no band at all
    // 0, 20, 12, 2.5 and the empty band: in no band of the plan the ADIF BAND comes from.
    EXPECT_EQ(found(QStringLiteral("Band")), (QList<qint64>{2, 13, 14, 15, 16}));
}

TEST_F(LogChecksTest, EachCheckFindsItsFaults)
{
    ASSERT_TRUE(LoadModeTable());
    setStoredModeListSource([] { return QStringList{QStringLiteral("CW"), QStringLiteral("SSB")}; });
    const QStringList cols = {QStringLiteral("Callsign"), QStringLiteral("Date"),      QStringLiteral("STime"),
                              QStringLiteral("ETime"),    QStringLiteral("Mode"),      QStringLiteral("Pwr"),
                              QStringLiteral("ReportOut"), QStringLiteral("ReportIn"), QStringLiteral("Code"),
                              QStringLiteral("QSLIn"),    QStringLiteral("Band")};
    insert(cols, {
        {"G3ABC", "2024-01-01", "1200", "1210", "CW", "100", "599", "579", 223, "B 12/03/05", 14},   // 1 sound
        {"CQ", "2024-01-01", "1201", "", "CW", "", "", "", 0, "", 14},                               // 2 a CQ call
        {"0E1ABC", "2024-01-01", "2360", "abc", "", "5", "59", "59", 600, "12/03/2005", 14},         // 3
        {"G3 AB", "31/02/2024", "123", "2359", "SSB", "", "", "59", 223, "D 01/02/1999", 20},        // 4
        {"K", "", "", "", "", "", "59", "", 1, "Y", QVariant()},                                     // 5
    });
    struct Case {
        const char* field;
        QList<qint64> qsos;
    } cases[] = {
        // Found QSOs stand by date (an empty one first), start time, number.
        {"Callsign", {4}}, {"callsign", {4}}, {"Date", {5, 4}}, {"STime", {5, 3, 4}},
        {"ETime", {5, 2, 3}}, {"Band", {5, 4}}, {"Mode", {5, 3}}, {"Pwr", {5, 2, 4}}, {"ReportOut", {4}},
        {"ReportIn", {5}}, {"Code", {2, 3}}, {"QSLIn", {3, 4}}, {"QSLOut", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(QString::fromLatin1(c.field)), c.qsos) << c.field;
    LogChecks checks(db_, QStringLiteral("LOG"));
    for (const char* f : {"Remarks", "User", "Prop", "QSONo"})
        EXPECT_FALSE(checks.check(QString::fromLatin1(f)).available) << f;
    setStoredModeListSource({});
}

// What the rule takes is not listed (a start time of HHMMSS), what it refuses
// is (a mode the mode table does not know), and so is a mode stored in a
// spelling other than the one every door stores (CW where the operator's list
// says A1A, a small letter), each with why.
TEST_F(LogChecksTest, TheRuleChecksListWhatTheRuleRefusesAndModesToRespell)
{
    ASSERT_TRUE(LoadModeTable());
    setStoredModeListSource([] { return QStringList{QStringLiteral("A1A"), QStringLiteral("J3E"), QStringLiteral("FT8")}; });
    const QStringList columns{QStringLiteral("Callsign"), QStringLiteral("Date"), QStringLiteral("STime"),
                              QStringLiteral("Band"), QStringLiteral("Mode")};
    insert(columns, {{"G4AAA", "2024-03-01", "123456", 14, "A1A"},
                     {"G4AAB", "2024-03-01", "1300", 14, "ZZ"},
                     {"G4AAC", "2024-03-01", "1400", 14, "CW"},
                     {"G4AAD", "2024-03-01", "1500", 14, "ft8"},
                     {"g4aae", "2024-03-01", "2400", 14, "J3E"}});
    LogChecks checks(db_, QStringLiteral("LOG"));
    const struct {
        const char* field;
        QList<qint64> qsos;
        QStringList reasons;
    } cases[] = {
        {"STime", {5}, {QStringLiteral("start time \"2400\" is not a time (HHMM or HHMMSS)")}},
        {"Mode", {2, 3, 4},
         {QStringLiteral("ZZ is not in the mode table"), QStringLiteral("\"CW\" is stored as A1A"),
          QStringLiteral("\"ft8\" is stored as FT8")}},
        {"Callsign", {5}, {QStringLiteral("\"g4aae\" is not in upper case")}},
        {"Date", {}, {}},
        {"Band", {}, {}},
    };
    for (const auto& c : cases) {
        const LogChecks::Result r = checks.check(QString::fromLatin1(c.field));
        EXPECT_EQ(r.qsos, c.qsos) << c.field;
        EXPECT_EQ(r.reasons, c.reasons) << c.field;
    }
    setStoredModeListSource({});
}

// The grid reads the rows of the QSOs found as it shows them: whole rows in
// the order asked for, across the blocks of bound values, an empty row for a
// QSO deleted since the check.
TEST_F(LogChecksTest, TheRowsOfTheQsosFoundAreReadInTheOrderAsked)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 1200; ++i)
        rows << QVariantList{QStringLiteral("K%1AA").arg(i), QStringLiteral("2024-01-01"), QString()};
    insert({QStringLiteral("Callsign"), QStringLiteral("Date"), QStringLiteral("ETime")}, rows);
    LogChecks checks(db_, QStringLiteral("LOG"));
    const LogChecks::Result r = checks.check(QStringLiteral("ETime"));
    ASSERT_EQ(r.qsos.size(), 1200);
    QList<qint64> asked(r.qsos.rbegin(), r.qsos.rend());
    asked.insert(600, 99999);   // no such QSO
    const QList<QVariantList> read = checks.rowsOf(asked);
    ASSERT_EQ(read.size(), asked.size());
    const int call = int(r.columns.indexOf(QStringLiteral("Callsign")));
    ASSERT_GE(call, 0);
    ASSERT_GE(r.qsoNoColumn, 0);
    for (qsizetype i = 0; i < asked.size(); ++i) {
        if (asked.at(i) == 99999) {
            EXPECT_TRUE(read.at(i).isEmpty());
            continue;
        }
        ASSERT_EQ(read.at(i).size(), r.columns.size()) << i;
        EXPECT_EQ(read.at(i).at(r.qsoNoColumn).toLongLong(), asked.at(i)) << i;
        EXPECT_EQ(read.at(i).at(call).toString(), QStringLiteral("K%1AA").arg(asked.at(i))) << i;
    }
}

TEST_F(LogChecksTest, BulkButtonsAreOfferedFromElevenModesAndSixPowers)
{
    for (int n : {10, 11}) {
        db_->exec(QStringLiteral("DELETE FROM LOG"));
        QList<QVariantList> rows;
        for (int i = 0; i < n; ++i)
            rows << QVariantList{QStringLiteral("G3ABC"), QString()};
        insert({QStringLiteral("Callsign"), QStringLiteral("Mode")}, rows);
        EXPECT_EQ(LogChecks(db_, QStringLiteral("LOG")).check(QStringLiteral("Mode")).offerMode, n == 11) << n;
    }
    for (int n : {5, 6}) {
        db_->exec(QStringLiteral("DELETE FROM LOG"));
        QList<QVariantList> rows;
        for (int i = 0; i < n; ++i)
            rows << QVariantList{QStringLiteral("G3ABC"), QString()};
        insert({QStringLiteral("Callsign"), QStringLiteral("Pwr")}, rows);
        EXPECT_EQ(LogChecks(db_, QStringLiteral("LOG")).check(QStringLiteral("Pwr")).offerPwr, n == 6) << n;
    }
}

TEST_F(LogChecksTest, ALogWithoutETimeIsToldItDoesNotMatter)
{
    insert({QStringLiteral("Callsign"), QStringLiteral("STime")}, {{"G3ABC", "1200"}, {"K1AA", "2359"}});
    const LogChecks::Result r = LogChecks(db_, QStringLiteral("LOG")).check(QStringLiteral("ETime"));
    EXPECT_EQ(r.error, QStringLiteral("No ETime entered in Log - NOT IMPORTANT - this is NOT a required value"));
    EXPECT_TRUE(r.offerETime);
}

TEST_F(LogChecksTest, AnEmptyLogOrNoLogIsNoQsos)
{
    EXPECT_TRUE(LogChecks(db_, QStringLiteral("LOG")).check(QStringLiteral("Band")).emptyLog);
    EXPECT_TRUE(LogChecks(db_, QString()).check(QStringLiteral("Band")).emptyLog);
    EXPECT_THROW(LogChecks(db_, QStringLiteral("NOSUCH")), QvError);
}

TEST_F(LogChecksTest, ETimeIsFilledFromSTimeAndWrapsPastMidnight)
{
    ASSERT_TRUE(LoadModeTable());
    const QStringList columns{QStringLiteral("Callsign"), QStringLiteral("STime"), QStringLiteral("ETime"),
                              QStringLiteral("Date"),     QStringLiteral("Band"),  QStringLiteral("Mode")};
    insert(columns, {{"A1", "1200", "", "2024-03-01", 14, "CW"},
                     {"A2", "2359", QVariant(), "2024-03-01", 14, "CW"},
                     {"A3", "2350", "2355", "2024-03-01", 14, "CW"},
                     {"A4", "12x0", "", "2024-03-01", 14, "CW"},
                     {"A5", "0000", "", "2024-03-01", 14, "CW"},
                     // A row the log's rule does not hold whole is not changed, and named.
                     {"A6", "1200", "", "2024-03-01", 20, "CW"}});
    LogChecks checks(db_, QStringLiteral("LOG"));
    QStringList refused;
    EXPECT_EQ(checks.fillETime(10, &refused), 3);
    EXPECT_EQ(refused, QStringList{QStringLiteral("QSO 6 A6: 20 MHz is in no band")});
    EXPECT_EQ(rows(QStringLiteral("SELECT ETime FROM LOG ORDER BY QSONo")),
              (QList<QStringList>{{"1210"}, {"0009"}, {"2355"}, {""}, {"0010"}, {""}}));
    struct Case {
        const char* start;
        int minutes;
        const char* end;
    } cases[] = {{"2359", 1, "0000"}, {"1200", 0, "1200"}, {"0930", 60, "1030"}, {"2360", 1, ""}, {"abc", 1, ""}, {"123", 1, ""},
                  {"123456", 10, "1244"}};
    for (const Case& c : cases)
        EXPECT_EQ(LogChecks::endTime(QString::fromLatin1(c.start), c.minutes), QString::fromLatin1(c.end)) << c.start;
}

TEST_F(LogChecksTest, BulkModeAndPowerFillOnlyEmptyFieldsAndRefuseTooLongValues)
{
    ASSERT_TRUE(LoadModeTable());
    const QStringList columns{QStringLiteral("Callsign"), QStringLiteral("Mode"), QStringLiteral("Pwr"),
                              QStringLiteral("Date"),     QStringLiteral("STime"), QStringLiteral("Band")};
    insert(columns, {{"A1", "", "", "2024-03-01", "1200", 14},
                     {"A2", "SSB", "100", "2024-03-01", "1201", 14},
                     {"A3", QVariant(), QVariant(), "2024-03-01", "1202", 14},
                     {"A4", "", "", "2024-03-01", "", 14}});
    LogChecks checks(db_, QStringLiteral("LOG"));
    // Each row as it would be written is asked the log's rule: a mode the
    // mode table does not know changes nothing; a row without its start time
    // is left as it is, whatever the value.
    QStringList refused;
    EXPECT_EQ(checks.fillEmpty(QStringLiteral("Mode"), QStringLiteral("ZZ"), &refused), 0);
    EXPECT_EQ(refused, (QStringList{QStringLiteral("QSO 1 A1: ZZ is not in the mode table"),
                                    QStringLiteral("QSO 3 A3: ZZ is not in the mode table"),
                                    QStringLiteral("QSO 4 A4: no start time")}));
    refused.clear();
    EXPECT_EQ(checks.fillEmpty(QStringLiteral("Mode"), QStringLiteral("CW"), &refused), 2);
    EXPECT_EQ(refused, QStringList{QStringLiteral("QSO 4 A4: no start time")});
    EXPECT_EQ(checks.fillEmpty(QStringLiteral("Pwr"), QStringLiteral("400")), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT Mode, Pwr FROM LOG ORDER BY QSONo")),
              (QList<QStringList>{{"CW", "400"}, {"SSB", "100"}, {"CW", "400"}, {"", ""}}));
    db_->exec(QStringLiteral("UPDATE LOG SET Pwr = '' WHERE QSONo = 1"));
    EXPECT_THROW(checks.fillEmpty(QStringLiteral("Pwr"), QStringLiteral("12345")), QvError);
    EXPECT_EQ(rows(QStringLiteral("SELECT Pwr FROM LOG WHERE QSONo = 1")), (QList<QStringList>{{""}}));
}

// A bulk fill of Mode changes what the registers read of each QSO it fills:
// those QSOs are told as removed (as they were) and counted as they stand now;
// a fill of Pwr, which no register reads, tells nothing.
TEST_F(LogChecksTest, ABulkModeFillIsFollowedByTheRegisters)
{
    ASSERT_TRUE(LoadModeTable());
    insert({QStringLiteral("Callsign"), QStringLiteral("Mode"), QStringLiteral("Date"), QStringLiteral("STime"),
            QStringLiteral("Band")},
           {{"A1", "", "2024-03-01", "1200", 14}, {"A2", "SSB", "2024-03-01", "1201", 14}, {"A3", "", "2024-03-01", "", 14}});
    QStringList told;
    setQsoRemovalListener([&told](Database&, const QList<RemovedQso>& removed) {
        for (const RemovedQso& q : removed)
            told << QStringLiteral("removed %1 %2 [%3]").arg(q.rowid).arg(q.callsign, q.mode);
    });
    setQsoEditListener([&told](Database&, const QString& table, const QList<qint64>& rowids) {
        for (const qint64 r : rowids)
            told << QStringLiteral("counted %1 %2").arg(table).arg(r);
    });
    LogChecks checks(db_, QStringLiteral("LOG"));
    struct Case {
        const char* field;
        const char* value;
        const char* told;
    } const cases[] = {
        {"Mode", "CW", "removed 1 A1 []|counted LOG 1"},   // A3 is refused: no start time
        {"Pwr", "100", ""},
    };
    for (const Case& c : cases) {
        told.clear();
        checks.fillEmpty(QString::fromLatin1(c.field), QString::fromLatin1(c.value));
        EXPECT_EQ(told.join(QLatin1Char('|')), QString::fromLatin1(c.told)) << c.field;
    }
    setQsoRemovalListener({});
    setQsoEditListener({});
}

TEST_F(LogChecksTest, QslRepairsShortenLongDatesAndMarkBareOnes)
{
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"B 12/03/2005", "B 12/03/05"}, {"12/03/2005", "Y 12/03/05"}, {"12/03/05", "Y 12/03/05"},
        {"D 01/02/1999", "D 01/02/99"}, {"B 12/03/05", "B 12/03/05"}, {"V", "V"},
        {"  DV 05/06/2020 ", "DV 05/06/20"},
    };
    QList<QVariantList> data;
    for (const Case& c : cases)
        data << QVariantList{QStringLiteral("G3ABC"), QString::fromLatin1(c.before)};
    insert({QStringLiteral("Callsign"), QStringLiteral("QSLOut")}, data);
    LogChecks checks(db_, QStringLiteral("LOG"));
    checks.repairQsl(QStringLiteral("QSLOut"));
    const QList<QStringList> after = rows(QStringLiteral("SELECT QSLOut FROM LOG ORDER BY QSONo"));
    ASSERT_EQ(after.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(after.at(qsizetype(i)).at(0), QString::fromLatin1(cases[i].after)) << cases[i].before;
    EXPECT_TRUE(checks.check(QStringLiteral("QSLOut")).qsos.isEmpty()) << "a repaired field is no longer found";
}

TEST_F(LogChecksTest, ARepairUnderAnotherProgramsLockChangesNothing)
{
    insert({QStringLiteral("Callsign"), QStringLiteral("STime"), QStringLiteral("ETime")},
           {{"A1", "1200", ""}, {"A2", "1300", ""}});
    auto other = Database::open(path_);
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    LogChecks checks(db_, QStringLiteral("LOG"));
    EXPECT_THROW(checks.fillETime(5), QvError);
    other->exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ETime FROM LOG ORDER BY QSONo")), (QList<QStringList>{{""}, {""}}));
}

} // namespace
} // namespace qv
