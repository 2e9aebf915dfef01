// What a register keeps of a slot when a stored QSO leaves the log through
// the log maintenance's delete: real log and register files, read back with SQL.
#include "entry/EntryFixture.h"

#include "awards/RegisterConnections.h"
#include "awards/SlotTakeBack.h"
#include "entry/EntryContext.h"
#include "mainwindow/maintenance/LogChecks.h"
#include "platform/db/Database.h"

using namespace qv;

namespace {

class SlotTakeBackTest : public test::EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        logPath = makeLog();
        logContext().LogFolderName = QStringLiteral("G4TST");
        setQsoRemovalListener(takeBackSlots);
    }
    void TearDown() override
    {
        setQsoRemovalListener({});
        RegisterConnections::release();
        EntryFixture::TearDown();
    }
    qint64 store(const char* call, const char* date, const char* time, double band, const char* remarks, int code)
    {
        auto db = Database::open(logPath);
        db->exec(QStringLiteral("INSERT INTO LOG (Callsign, \"Date\", STime, Band, Mode, Code, Remarks)"
                                " VALUES (?, ?, ?, ?, 'A1A', ?, ?)"),
                 {QString::fromLatin1(call), QString::fromLatin1(date), QString::fromLatin1(time), band, code,
                  QString::fromLatin1(remarks)});
        return db->scalar(QStringLiteral("SELECT max(QSONo) FROM LOG")).toLongLong();
    }
    void remove(qint64 qsoNo)
    {
        LogChecks checks(Database::open(logPath), QStringLiteral("LOG"));
        ASSERT_TRUE(checks.deleteQso(qsoNo));
    }
    DatabasePtr reg(const char* file) { return Database::open(folder.file(QStringLiteral("Logs/G4TST/")) + QLatin1String(file)); }
    QString rows(const char* file, const QString& sql)
    {
        QStringList out;
        for (const QStringList& r : readRows(folder.file(QStringLiteral("Logs/G4TST/")) + QLatin1String(file), sql))
            out << r.join(QLatin1Char(' '));
        return out.join(QLatin1Char('|'));
    }

    QString logPath;
};

// The slot showed the QSO that left; three stored QSOs of the entity back it
// still: it now shows the first of them in time, not the first stored.
TEST_F(SlotTakeBackTest, ASlotKeptNamesTheFirstStoredQsoInTime)
{
    const qint64 shown = store("DL1BBB", "2024-05-01", "1200", 14.025, "", 230);
    store("DL1CCC", "2024-03-01", "0900", 14.030, "", 230);
    store("DL1AAA", "2024-03-01", "0800", 14.010, "", 230);
    reg("DXCC.MDB")->exec(QStringLiteral("INSERT INTO Worked (Country, Callsign, \"Date\", Band, Mode, Code)"
                                         " VALUES ('Fed. Rep. of Germany', 'DL1BBB', '2024-05-01', 14, 'A1A', 230)"));
    ASSERT_NO_FATAL_FAILURE(remove(shown));
    EXPECT_EQ(rows("DXCC.MDB", QStringLiteral("SELECT Callsign, date(\"Date\"), printf('%g', Band), trim(Mode), Code"
                                              " FROM Worked")),
              QStringLiteral("DL1AAA 2024-03-01 14 A1A 230"));
}

// A row of a shipped list that only the deleted QSO backed is emptied of its
// QSO, its confirmation included: the list shows it wanted again, the row stays.
TEST_F(SlotTakeBackTest, AListRowOnlyTheDeletedQsoBackedIsWantedAgain)
{
    ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("Data/User.TPL")), folder.file(QStringLiteral("Logs/G4TST/USER.MDB"))));
    reg("USER.MDB")->exec(QStringLiteral("UPDATE Configure SET Compare_Field = 'REF', Allow_Checking = -1"
                                         " WHERE Table_Name = 'WAJA'"));
    struct Case {
        const char* file;
        const char* table;
        const char* row;
        const char* call;
        const char* remarks;
    } const cases[] = {
        {"USA.MDB", "Counties", "County = 'Kings' AND Stab = 'NY'", "W1AW", "STATE NY,Kings"},
        {"ISLANDS.MDB", "IOSA", "REF = 'CL01'", "CE3ABC", "IOSA CL-01"},
        {"USER.MDB", "WAJA", "REF = '13'", "JA1ABC", "WAJA 13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const qint64 qso = store(c.call, "2024-03-01", "1200", 14.025, c.remarks, 0);
        reg(c.file)->exec(QStringLiteral("UPDATE %1 SET Callsign = ?, \"Date\" = '2024-03-01', Band = 14, Mode = 'CW',"
                                         " Confirmed = -1 WHERE %2")
                              .arg(QLatin1String(c.table), QLatin1String(c.row)),
                          {QString::fromLatin1(c.call)});
        const QString sql = QStringLiteral("SELECT count(*), count(Callsign), count(\"Date\"), count(Band), count(Mode),"
                                           " sum(Confirmed <> 0) FROM %1 WHERE %2")
                                .arg(QLatin1String(c.table), QLatin1String(c.row));
        ASSERT_EQ(rows(c.file, sql), QStringLiteral("1 1 1 1 1 1"));
        ASSERT_NO_FATAL_FAILURE(remove(qso));
        EXPECT_EQ(rows(c.file, sql), QStringLiteral("1 0 0 0 0 0"));
    }
}

} // namespace
