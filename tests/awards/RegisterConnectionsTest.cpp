// The registers the award updates write stay open while the operator logs.
// These tests hold that to what the operator must be able to count on: a
// register another program is writing is waited for or the operator is told,
// nothing half-written; a register restored or replaced while the program runs
// is the one written next, nothing of the old file going into it; when the
// updates pause, the files are whole on their own and nothing stays open; a
// whole run of updates commits once per register.
#include "AwardFixture.h"
#include "support/Unwritable.h"
#include "awards/RegisterConnections.h"
#include "awards/updates/SlotUpdates.h"
#include "awards/updates/WabQslUpdates.h"
#include "settings/ErrorLog.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace qv;

namespace {

const QDate kKeptDate(2024, 3, 1);

// Rows of a query on a file, read by a plain SQLite connection of the test's own.
QString keptRows(const QString& path, const char* sql)
{
    const QString name = QStringLiteral("kept_rows_%1").arg(quintptr(&path));
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QString::fromLatin1(sql)))
                while (q.next()) {
                    QStringList cells;
                    for (int i = 0; i < q.record().count(); ++i)
                        cells << q.value(i).toString();
                    out << cells.join(QLatin1Char(','));
                }
            else
                out << QStringLiteral("ERROR ") + q.lastError().text();
        } else {
            out << QStringLiteral("NOT OPEN");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out.join(QLatin1Char('|'));
}

// The main file's bytes alone, copied as a file manager copies one file.
QString rowsOfPlainCopy(const QString& path, const char* sql)
{
    const QString copy = path + QStringLiteral(".plain-copy");
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        return QStringLiteral("NOT COPIED");
    const QString out = keptRows(copy, sql);
    QFile::remove(copy);
    return out;
}

QStringList sideFiles(const QString& path)
{
    QStringList out;
    for (const char* tail : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(path + QLatin1String(tail)))
            out << QFileInfo(path).fileName() + QLatin1String(tail);
    return out;
}

using KeptFileUnwritable = test::Unwritable;

class RegisterConnectionsTest : public test::AwardFixture {
protected:
    void SetUp() override
    {
        AwardFixture::SetUp();
        robot = RobotState{};
    }
    void TearDown() override
    {
        RegisterConnections::release();
        Database::setBusyTimeout(5000);
        AwardFixture::TearDown();
    }
    // The IOTA update as Enter in Remarks runs it, the operator answering Yes.
    void iota(const char* ref, const char* call, double band = 14)
    {
        QString qslOut;
        QuickIOTAUpdate(QString::fromLatin1(ref), QString::fromLatin1(call), kKeptDate, band, QStringLiteral("CW"),
                        QString(), true, AwardEntryBoxes{kKeptDate, &qslOut}, robot);
    }
    QString iotaRows() const { return keptRows(reg("IOTA.MDB"), "SELECT REF, Callsign FROM Worked ORDER BY REF"); }

    // Another program holding the register's write lock for holdMs while it
    // adds a row; returns once the lock is held.
    std::unique_ptr<QProcess> otherProgram(const QString& path, int holdMs, const char* sql)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStandardPaths::findExecutable(QStringLiteral("python3")),
                 {QStringLiteral(QV_TEST_DATA_DIR "/hold_write_lock.py"), path, QString::number(holdMs),
                  QString::fromLatin1(sql)});
        EXPECT_TRUE(p->waitForStarted(10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return p->canReadLine() || p->state() == QProcess::NotRunning; }, 20000));
        EXPECT_EQ(p->readLine().trimmed(), QByteArray("held"));
        return p;
    }

    RobotState robot;
};

TEST_F(RegisterConnectionsTest, AnUpdateWaitsForAnotherProgramsWriteAndBothRowsLand)
{
    iota("NA-026", "W1AW");
    // Another program writes the register for a while (shorter than the wait).
    auto other = otherProgram(reg("IOTA.MDB"), 700,
                              "INSERT INTO Worked (REF, Callsign, Band, Mode) VALUES ('EU005', 'G3XYZ', 7, 'CW')");
    prompter->clear();
    iota("OC-001", "VK2AB");
    // The operator was asked and not told of any failure: the update waited.
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("OC001 IS ALL TIME NEW ONE\rADD TO THE IOTA DATABASE?")});
    ASSERT_TRUE(other->waitForFinished(20000));
    EXPECT_EQ(other->readAll().trimmed(), QByteArray("done"));
    EXPECT_EQ(iotaRows(), QStringLiteral("EU005,G3XYZ|NA026,W1AW|OC001,VK2AB"));
}

TEST_F(RegisterConnectionsTest, ALockHeldTooLongIsToldAndTheSameQsoLandsOnceItIsFreed)
{
    Database::setBusyTimeout(400);
    iota("NA-026", "W1AW");
    auto other = otherProgram(reg("IOTA.MDB"), 4000,
                              "INSERT INTO Worked (REF, Callsign, Band, Mode) VALUES ('EU005', 'G3XYZ', 7, 'CW')");
    prompter->clear();
    iota("OC-001", "VK2AB");
    // Asked, said Yes, then told that the register was not written, and why.
    const QStringList shown = prompts();
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shown.at(0), QStringLiteral("OC001 IS ALL TIME NEW ONE\rADD TO THE IOTA DATABASE?"));
    EXPECT_TRUE(shown.at(1).startsWith(QStringLiteral("IOTA Database NOT UPDATED: OC001 14 MHz/CW\r\n")))
        << shown.at(1).toStdString();
    EXPECT_TRUE(shown.at(1).contains(QStringLiteral("locked"), Qt::CaseInsensitive)) << shown.at(1).toStdString();
    // Nothing of it is in the file, and the other program's row is not lost.
    ASSERT_TRUE(other->waitForFinished(20000));
    EXPECT_EQ(iotaRows(), QStringLiteral("EU005,G3XYZ|NA026,W1AW"));
    // The operator enters the QSO again: it lands.
    prompter->clear();
    iota("OC-001", "VK2AB");
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("OC001 IS ALL TIME NEW ONE\rADD TO THE IOTA DATABASE?")});
    EXPECT_EQ(iotaRows(), QStringLiteral("EU005,G3XYZ|NA026,W1AW|OC001,VK2AB"));
}

// The register is restored from a copy while the program runs, in each of the
// ways a file comes to stand at the register's name.
TEST_F(RegisterConnectionsTest, ARegisterRestoredWhileTheProgramRunsIsTheOneWrittenNext)
{
    struct Way {
        const char* name;
        void (*restore)(const QString& copy, const QString& live);
    } const ways[] = {
        // Renamed into place by another program: the old file's log stays beside the name.
        {"renamed into place", [](const QString& copy, const QString& live) {
             ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(live).constData()), 0);
         }},
        // Removed, then copied in by the program's own copier.
        {"removed and copied by the program", [](const QString& copy, const QString& live) {
             ASSERT_TRUE(QFile::remove(live));
             Database::removeSideFiles(live);
             ASSERT_TRUE(Database::copyFile(copy, live));
         }},
        // Removed, then copied in byte for byte by a file manager.
        {"removed and copied byte for byte", [](const QString& copy, const QString& live) {
             ASSERT_TRUE(QFile::remove(live));
             ASSERT_TRUE(QFile::copy(copy, live));
         }},
    };
    int round = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const QString live = reg("IOTA.MDB");
        const QString copy = home.file(QStringLiteral("IOTA-backup-%1.MDB").arg(++round));
        // A fresh register for each way.
        RegisterConnections::release();
        ASSERT_TRUE(QFile::remove(live));
        Database::removeSideFiles(live);
        ASSERT_TRUE(QFile::copy(home.file(QStringLiteral("TPL/IOTA.TPL")), live));
        QFile::setPermissions(live, QFile::ReadOwner | QFile::WriteOwner);

        iota("NA-026", "W1AW");
        iota("EU-005", "G3ABC");
        ASSERT_EQ(RegisterConnections::keptCount(), 1);
        // The back-up the program makes holds both, commits still in the log included.
        ASSERT_TRUE(Database::copyFile(live, copy));
        iota("OC-001", "VK2AB");
        ASSERT_EQ(iotaRows(), QStringLiteral("EU005,G3ABC|NA026,W1AW|OC001,VK2AB"));

        way.restore(copy, live);
        prompter->clear();
        iota("AS-007", "JA1XYZ");
        EXPECT_EQ(prompts(), QStringList{QStringLiteral("AS007 IS ALL TIME NEW ONE\rADD TO THE IOTA DATABASE?")});
        // The restored file, the QSO after the restore, nothing of the old file.
        EXPECT_EQ(iotaRows(), QStringLiteral("AS007,JA1XYZ|EU005,G3ABC|NA026,W1AW"));
        EXPECT_EQ(keptRows(live, "PRAGMA integrity_check"), QStringLiteral("ok"));
        // Once let go, the file alone holds it all.
        RegisterConnections::release();
        EXPECT_EQ(rowsOfPlainCopy(live, "SELECT REF FROM Worked ORDER BY REF"), QStringLiteral("AS007|EU005|NA026"));
        EXPECT_EQ(sideFiles(live), QStringList());
    }
}

// When the operator stops logging the files are whole on their own: a file
// manager's copy of the one file holds every slot, no log lies beside it and
// the program holds nothing of the folder open; then even a copy written over
// the file in place is the one the next QSO goes to.
TEST_F(RegisterConnectionsTest, WhenTheUpdatesPauseTheFilesAreWholeAndClosed)
{
    iota("NA-026", "W1AW");
    QuickWABUpdate(QStringLiteral("W1AW"), QStringLiteral("SU12"), QString(), kKeptDate, 14.025, robot);
    EXPECT_EQ(RegisterConnections::keptCount(), 2);
    // The event loop runs while the operator does nothing.
    EXPECT_TRUE(QTest::qWaitFor([] { return RegisterConnections::keptCount() == 0; },
                                RegisterConnections::IdleReleaseMs + 15000));
    const QString live = reg("IOTA.MDB");
    EXPECT_EQ(rowsOfPlainCopy(live, "SELECT REF, Callsign FROM Worked"), QStringLiteral("NA026,W1AW"));
    EXPECT_EQ(rowsOfPlainCopy(reg("WAB.MDB"), "SELECT Area, Callsign FROM WAB"), QStringLiteral("SU12,W1AW"));
    EXPECT_EQ(sideFiles(live), QStringList());
    EXPECT_EQ(sideFiles(reg("WAB.MDB")), QStringList());
    QStringList open;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget().contains(QStringLiteral("/Logs/K1ABC/")))
            open << QFileInfo(fds.filePath(fd)).symLinkTarget();
    EXPECT_EQ(open, QStringList());

    // A copy of the empty template written over the register in place.
    const QByteArray empty = home.read(QStringLiteral("TPL/IOTA.TPL"));
    {
        QFile f(live);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(empty), empty.size());
    }
    iota("OC-001", "VK2AB");
    EXPECT_EQ(iotaRows(), QStringLiteral("OC001,VK2AB"));
    EXPECT_EQ(keptRows(live, "PRAGMA integrity_check"), QStringLiteral("ok"));
}

// A kept register the operator makes read-only: the next update is logged and
// told, and the file is left as it was.
TEST_F(RegisterConnectionsTest, AKeptRegisterMadeReadOnlyIsToldAndLeftAlone)
{
    iota("NA-026", "W1AW");
    const QString live = reg("IOTA.MDB");
    {
        KeptFileUnwritable readOnly(live);
        if (!readOnly.held())
            GTEST_SKIP() << "this file system lets the file be written";
        setErrorLoggingOn(true);
        prompter->clear();
        iota("OC-001", "VK2AB");
        setErrorLoggingOn(false);
        const QStringList shown = prompts();
        ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(shown.at(1).startsWith(QStringLiteral("IOTA Database NOT UPDATED: OC001 14 MHz/CW")));
        EXPECT_EQ(iotaRows(), QStringLiteral("NA026,W1AW"));
    }
    EXPECT_TRUE(home.read(QStringLiteral("Errorlog.txt")).contains("Sub_QuickIOTAUpdate"));
    // Writable again: the next QSO lands.
    iota("OC-001", "VK2AB");
    EXPECT_EQ(iotaRows(), QStringLiteral("NA026,W1AW|OC001,VK2AB"));
}

// A whole run of updates (a log checked again) writes each register in one
// transaction: until the batch commits another program sees none of it, and
// then all of it.
TEST_F(RegisterConnectionsTest, ABatchCommitsEachRegisterInOneTransaction)
{
    robot.autoRobot = true;
    robot.page1Visible = true; // the robot writes without asking
    {
        RegisterBatch batch;
        static const char* refs[] = {"NA-026", "EU-005", "OC-001", "AS-007", "SA-001"};
        for (const char* ref : refs)
            iota(ref, "W1AW");
        QuickWABUpdate(QStringLiteral("W1AW"), QStringLiteral("SU12"), QString(), kKeptDate, 14.025, robot);
        EXPECT_EQ(iotaRows(), QString());
        EXPECT_EQ(keptRows(reg("WAB.MDB"), "SELECT COUNT(*) FROM WAB"), QStringLiteral("0"));
        QString error;
        EXPECT_TRUE(batch.commit(&error)) << error.toStdString();
        EXPECT_EQ(keptRows(reg("IOTA.MDB"), "SELECT COUNT(*) FROM Worked"), QStringLiteral("5"));
        EXPECT_EQ(keptRows(reg("WAB.MDB"), "SELECT COUNT(*) FROM WAB"), QStringLiteral("1"));
        // More after a commit land at the batch's end.
        iota("AF-001", "W1AW");
    }
    EXPECT_EQ(keptRows(reg("IOTA.MDB"), "SELECT COUNT(*) FROM Worked"), QStringLiteral("6"));
    EXPECT_TRUE(prompts().isEmpty());
}

} // namespace

// A rehearsal's writes are seen by the updates inside it (a slot counted once
// asks nothing the second time) and by nobody else, and none of them stays:
// not at its end, not when the kept connections are let go in the middle (the
// pause of a question, another log), not when a batch commits. Writes before
// and after it stay.
TEST_F(RegisterConnectionsTest, ARehearsalsWritesAreSeenInsideItAndNeverStay)
{
    iota("NA-026", "W1AW");
    {
        RegisterRehearsal rehearsal;
        iota("OC-001", "VK2AB");
        EXPECT_EQ(RegisterConnections::forUpdate(reg("IOTA.MDB"))
                      ->scalar(QStringLiteral("SELECT COUNT(*) FROM Worked WHERE REF = 'OC001'"))
                      .toInt(),
                  1);
        prompter->clear();
        iota("OC-001", "VK2AB");
        EXPECT_TRUE(prompts().isEmpty());
        // Another connection sees nothing of it.
        EXPECT_EQ(keptRows(reg("IOTA.MDB"), "SELECT REF FROM Worked ORDER BY REF"), QStringLiteral("NA026"));
        RegisterConnections::release();
        iota("EU-005", "G3XYZ");
        {
            RegisterBatch batch;
            EXPECT_TRUE(batch.commit());
        }
    }
    iota("AF-001", "ZS1AA");
    RegisterConnections::release();
    EXPECT_EQ(RegisterConnections::keptCount(), 0);
    EXPECT_EQ(sideFiles(reg("IOTA.MDB")), QStringList{});
    EXPECT_EQ(rowsOfPlainCopy(reg("IOTA.MDB"), "SELECT REF, Callsign FROM Worked ORDER BY REF"),
              QStringLiteral("AF001,ZS1AA|NA026,W1AW"));
}

// A rehearsal inside a batch whose transaction already stands (the robot
// rehearses each QSO of a walk in the walk's batch): the batch's writes before
// and after it land at the batch's commit, none of the rehearsal's ever does,
// while the updates inside it still see them.
TEST_F(RegisterConnectionsTest, ARehearsalInsideABatchLeavesNothingOfItsOwn)
{
    robot.autoRobot = true;
    robot.page1Visible = true; // the robot writes without asking
    {
        RegisterBatch batch;
        iota("NA-026", "W1AW");
        {
            RegisterRehearsal rehearsal;
            iota("OC-001", "VK2AB");
            EXPECT_EQ(RegisterConnections::forUpdate(reg("IOTA.MDB"))
                          ->scalar(QStringLiteral("SELECT COUNT(*) FROM Worked"))
                          .toInt(),
                      2);
        }
        iota("EU-005", "G3XYZ");
        QString error;
        EXPECT_TRUE(batch.commit(&error)) << error.toStdString();
        EXPECT_EQ(iotaRows(), QStringLiteral("EU005,G3XYZ|NA026,W1AW"));
        // A rehearsal after a commit, the batch's next transaction begun first.
        iota("AF-001", "ZS1AA");
        {
            RegisterRehearsal rehearsal;
            iota("AS-007", "JA1AA");
        }
    }
    EXPECT_EQ(iotaRows(), QStringLiteral("AF001,ZS1AA|EU005,G3XYZ|NA026,W1AW"));
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
}
