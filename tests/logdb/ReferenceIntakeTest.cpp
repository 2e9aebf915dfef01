// The reference lists of a log's award databases taken in from the shipped
// files: the list replaced whole in one transaction, the worked data kept,
// and an unsound shipped file changing nothing.
#include "logdb/LogDatabase.h"
#include "logdb/ReferenceIntake.h"
#include "LogDbTestSupport.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "settings/UserConfig.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// SetUp makes the G4ABC log, names it as the log in use, keeps the paths of its DXCC and IOTA
// registers and adds two worked rows, so that every test can check that worked data survives an
// intake.
class ReferenceIntakeTest : public testing::Test, public test::LogDbFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CreateLogDatabase(QStringLiteral("G4ABC"), true), CreateLogDatabaseResult::Made);
        // The updaters act on the log named here; with the name cleared they do nothing, as
        // WithoutALogOrAFileNothingIsDoneOrShown shows. TearDown clears it because userConfig is
        // shared between tests.
        userConfig().LogDatabaseName = QStringLiteral("G4ABC.LOG");
        dxcc = home.file(QStringLiteral("Logs/G4ABC/DXCC.MDB"));
        iota = home.file(QStringLiteral("Logs/G4ABC/IOTA.MDB"));
        auto db = Database::open(dxcc);
        db->exec(QStringLiteral("INSERT INTO Worked (Country, Callsign, Code) VALUES ('FED. REP. OF GERMANY', 'DL1ABC', 230)"));
        db->exec(QStringLiteral("INSERT INTO Worked (Country, Callsign, Code) VALUES ('ENGLAND', 'G3XYZ', 223)"));
    }
    void TearDown() override { userConfig().LogDatabaseName.clear(); }

    // The shipped DXCC list: the seeded one with one entity more.
    void shipDxccWithTestland()
    {
        // The extra TESTLAND row, with Code 999, shows that the register's list was really
        // replaced from the shipped file.
        auto db = Database::open(home.file(QStringLiteral("TPL/DXCC.TPL")));
        db->exec(QStringLiteral("INSERT INTO DXCC (Country, Prefix, Status, Code, CQZone) VALUES ('TESTLAND', 'T9Z', '', 999, 14)"));
    }

    static int count(const QString& path, const QString& sql)
    {
        // Opens the file read-only and returns the first column of the first row as an int, so the
        // same helper serves COUNT(*) queries and single values such as a Code.
        return Database::open(path, Database::Mode::ReadOnly)->scalar(sql).toInt();
    }
    static QStringList worked(const QString& path)
    {
        QStringList rows;
        auto db = Database::open(path, Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(
            QStringLiteral("SELECT Country, Callsign, Code FROM Worked ORDER BY Callsign"));
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') + q.value(2).toString();
        return rows;
    }

    QString dxcc;
    QString iota;
};

TEST_F(ReferenceIntakeTest, ADxccListUpdateReplacesTheListAndKeepsWorkedAndItsIndex)
{
    shipDxccWithTestland();
    const QStringList before = worked(dxcc);
    // The count is taken from the shipped file, because a list replaced whole must end with
    // exactly that many entities.
    const int entities = count(home.file(QStringLiteral("TPL/DXCC.TPL")), QStringLiteral("SELECT COUNT(*) FROM DXCC"));
    ASSERT_TRUE(DXCCUpdater2());
    EXPECT_EQ(texts().join(QLatin1Char('\n')), QStringLiteral("DXCC Update Complete"));
    EXPECT_EQ(count(dxcc, QStringLiteral("SELECT COUNT(*) FROM DXCC")), entities);
    EXPECT_EQ(count(dxcc, QStringLiteral("SELECT Code FROM DXCC WHERE Country = 'TESTLAND'")), 999);
    EXPECT_EQ(worked(dxcc), before);
    // The Worked_Code index must still exist after the intake.
    EXPECT_EQ(count(dxcc, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'Worked_Code'")), 1);
    // The list keeps its declared widths: a name too long is still refused.
    auto db = Database::open(dxcc);
    EXPECT_EQ(db->columnWidth(QStringLiteral("DXCC"), QStringLiteral("Country")), 50);
    // Sorted by country.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Country FROM DXCC ORDER BY rowid LIMIT 1")).toString(),
              db->scalar(QStringLiteral("SELECT Country FROM DXCC ORDER BY Country LIMIT 1")).toString());
}

TEST_F(ReferenceIntakeTest, WithoutALogOrAFileNothingIsDoneOrShown)
{
    userConfig().LogDatabaseName.clear();
    // With no log named, the update refuses. Below, a missing shipped file also refuses, but
    // leaves the failure text empty and shows nothing, so it is not reported as a fault.
    EXPECT_FALSE(DXCCUpdater2());
    userConfig().LogDatabaseName = QStringLiteral("G4ABC.LOG");
    ASSERT_TRUE(QFile::remove(home.file(QStringLiteral("TPL/DXCC.TPL"))));
    QString failure;
    EXPECT_FALSE(DXCCUpdater2(&failure));
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_TRUE(texts().isEmpty());
}

// Each shipped file is refused before anything changes; the list and the
// worked data stay exactly as they were.
TEST_F(ReferenceIntakeTest, AnUnsoundShippedFileChangesNothing)
{
    const QString shipped = home.file(QStringLiteral("TPL/DXCC.TPL"));
    QFile seeded(shipped);
    ASSERT_TRUE(seeded.open(QIODevice::ReadOnly));
    const QByteArray good = seeded.readAll();
    seeded.close();
    // The three cases are 2 MiB of 'x', the first half of the good file, and the good file with
    // the first 12 bytes at each multiple of 4096 from 4096 on overwritten.
    const struct {
        const char* name;
        QByteArray bytes;
        // An empty reason means that only some fault is required and its text is not checked.
        const char* reason;
    } cases[] = {
        {"2 MB that is no database", QByteArray(2 * 1024 * 1024, 'x'), "not a database file"},
        {"a torn database", good.left(good.size() / 2), ""},
        {"the page headers overwritten", [&] {
             QByteArray b = good;
             // For an 8192-byte file this overwrites bytes 4096 to 4107; the i < b.size() test
             // stops a short last step from running past the end.
             for (int page = 4096; page < b.size(); page += 4096)
                 for (int i = page; i < page + 12 && i < b.size(); ++i)
                     b[i] = char(0x5a);
             return b;
         }(),
         ""},
    };
    const QStringList before = worked(dxcc);
    const int entities = count(dxcc, QStringLiteral("SELECT COUNT(*) FROM DXCC"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(shipped);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_FALSE(referenceFileFault(shipped, {QStringLiteral("DXCC")}).isEmpty());
        // The empty C string reads as false here, so only the first case checks the exact words.
        if (*c.reason) {
            EXPECT_EQ(referenceFileFault(shipped, {QStringLiteral("DXCC")}), QString::fromLatin1(c.reason));
        }
        QString failure;
        // Each bad file must make the update refuse and fill in the failure text, while the
        // register's list and worked rows stay as counted before the loop.
        EXPECT_FALSE(DXCCUpdater2(&failure));
        EXPECT_FALSE(failure.isEmpty());
        EXPECT_EQ(count(dxcc, QStringLiteral("SELECT COUNT(*) FROM DXCC")), entities);
        EXPECT_EQ(worked(dxcc), before);
    }
    // No case may show anything; on failure the texts that were shown are printed.
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReferenceIntakeTest, AShippedFileWithoutTheListIsRefused)
{
    const QString shipped = home.file(QStringLiteral("TPL/DXCC.TPL"));
    Database::open(shipped)->exec(QStringLiteral("DROP TABLE DXCC"));
    // Even with a second table in the list, the fault names DXCC, the table that was dropped.
    EXPECT_EQ(referenceFileFault(shipped, {QStringLiteral("DXCC"), QStringLiteral("Worked")}),
              QStringLiteral("the file has no table DXCC"));
    const int entities = count(dxcc, QStringLiteral("SELECT COUNT(*) FROM DXCC"));
    EXPECT_FALSE(DXCCUpdater2());
    EXPECT_EQ(count(dxcc, QStringLiteral("SELECT COUNT(*) FROM DXCC")), entities);
}

// A statement that fails after the old list was dropped rolls the whole
// intake back: the old list is still there.
TEST_F(ReferenceIntakeTest, AFailureHalfWayKeepsTheOldList)
{
    const QString shipped = home.file(QStringLiteral("TPL/IOTA.TPL"));
    {
        auto db = Database::open(shipped);
        db->exec(QStringLiteral("DROP TABLE IOTA"));
        // The new IOTA table has only an Island column, so copying it into the register fails
        // after the old list has been dropped.
        db->exec(QStringLiteral("CREATE TABLE IOTA (Island VARCHAR(100))"));
        db->exec(QStringLiteral("INSERT INTO IOTA VALUES ('No reference column')"));
    }
    const int refs = count(iota, QStringLiteral("SELECT COUNT(*) FROM IOTA"));
    // The register must hold a sizeable list at the start, so that keeping it proves the rollback.
    ASSERT_GT(refs, 1000);
    QString failure;
    EXPECT_FALSE(IOTAUpdater2(true, &failure));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(count(iota, QStringLiteral("SELECT COUNT(*) FROM IOTA")), refs);
    // EU005 is a reference from the original list that must still be there.
    EXPECT_EQ(count(iota, QStringLiteral("SELECT COUNT(*) FROM IOTA WHERE REF = 'EU005'")), 1);
}

TEST_F(ReferenceIntakeTest, TheIotaListIsTakenOnlyWhenNewerUnlessForced)
{
    const QString shipped = home.file(QStringLiteral("TPL/IOTA.TPL"));
    {
        auto db = Database::open(shipped);
        db->exec(QStringLiteral("INSERT INTO IOTA (REF, Island, PFX) VALUES ('EU999', 'Test Island', 'XX')"));
        // The shipped list gains EU999 and a version of 2, so both the rows and the VERSION table
        // show whether the file was taken.
        db->exec(QStringLiteral("UPDATE VERSION SET DatabaseVersion = '2', LastUpdated = '2026-12-01'"));
    }
    // The register is younger than the shipped list.
    QFile reg(iota);
    ASSERT_TRUE(reg.open(QIODevice::ReadWrite));
    // The register's modification time is set an hour ahead, so an unforced intake sees the
    // shipped file as older and declines.
    ASSERT_TRUE(reg.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    reg.close();
    EXPECT_FALSE(IOTAUpdater2(false));
    EXPECT_EQ(count(iota, QStringLiteral("SELECT COUNT(*) FROM IOTA WHERE REF = 'EU999'")), 0);
    EXPECT_TRUE(IOTAUpdater2(true));
    EXPECT_EQ(count(iota, QStringLiteral("SELECT COUNT(*) FROM IOTA WHERE REF = 'EU999'")), 1);
    EXPECT_EQ(Database::open(iota, Database::Mode::ReadOnly)->scalar(QStringLiteral("SELECT DatabaseVersion FROM VERSION")).toString(),
              QStringLiteral("2"));
    // After the forced intake the REF index exists, and nothing is shown to the operator.
    EXPECT_EQ(count(iota, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'REF'")), 1);
    EXPECT_TRUE(texts().isEmpty());
}

} // namespace
