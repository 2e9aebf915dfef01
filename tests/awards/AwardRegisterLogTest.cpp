// The award updates' kept register connections commit through a write-ahead
// log. These tests hold the program to what that must not cost: a copy of the
// award folder made through the program's copy holds every slot, the log is
// folded back when the connections are released or the updates pause, and a
// register replaced in place never gets another file's log replayed into it.
#include "AwardFixture.h"
#include "awards/AwardRegister.h"
#include "awards/AwardUpdate.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <sqlite3.h>

using namespace qv;

namespace {

// Rows of Worked in a file, read by a connection of its own (no program code).
int slotsIn(const QString& path)
{
    const QString name = QStringLiteral("slots_%1").arg(quintptr(&path));
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM Worked")) && q.next())
                n = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return n;
}

// The main file's bytes alone, as a file manager copies the one file.
int slotsInPlainCopy(const QString& path, const QString& folder)
{
    const QString copy = QDir(folder).filePath(QStringLiteral("plain-%1.MDB").arg(QDateTime::currentMSecsSinceEpoch()));
    if (!QFile::copy(path, copy))
        return -1;
    return slotsIn(copy);
}

bool exists(const QString& path) { return QFileInfo::exists(path); }

class AwardRegisterLogTest : public test::AwardFixture {
protected:
    void TearDown() override
    {
        releaseAwardRegisters();
        test::AwardFixture::TearDown();
    }
    // n updates, each a new entity from firstCode on, so each writes a new slot.
    void newSlots(int n, int firstCode = 1)
    {
        if (codes_.isEmpty()) {
            auto db = open("DXCC.MDB");
            QSqlQuery q = db->exec(QStringLiteral("SELECT Code FROM DXCC ORDER BY Code"));
            while (q.next())
                codes_ << q.value(0).toInt();
        }
        QList<int> codes;
        for (int c : codes_)
            if (c >= firstCode)
                codes << c;
        ASSERT_GE(codes.size(), n);
        RobotState closed;
        for (int i = 0; i < n; ++i) {
            double code = codes.at(i);
            QuickDXCCUpdate(QStringLiteral("X"), QStringLiteral("K%1AA").arg(i), QDate(2024, 1, 1), 14,
                            QStringLiteral("CW"), QString(), false, false, code, {}, closed);
        }
    }
    QList<int> codes_;
    QString scratch(const QString& name) const
    {
        const QString p = home.file(name);
        QDir().mkpath(p);
        return p;
    }
};

TEST_F(AwardRegisterLogTest, ACopyOfTheAwardFolderMadeWhileSlotsAreInTheLogHoldsThem)
{
    newSlots(40);
    const QString dxcc = reg("DXCC.MDB");
    EXPECT_EQ(open("DXCC.MDB")->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    ASSERT_GT(QFileInfo(dxcc + QStringLiteral("-wal")).size(), 0);
    // The slots are only in the log so far: the file's bytes alone miss them.
    ASSERT_EQ(slotsInPlainCopy(dxcc, scratch(QStringLiteral("plain"))), 0);

    // The program's copy of every file of the award folder, while the
    // connection is still kept.
    const QDir folder(home.file(QStringLiteral("Logs/K1ABC")));
    const QString backup = scratch(QStringLiteral("Backup/K1ABC"));
    for (const QString& f : folder.entryList({QStringLiteral("*.MDB")}, QDir::Files)) {
        QString why;
        EXPECT_TRUE(Database::copyFile(folder.filePath(f), QDir(backup).filePath(f), &why)) << f.toStdString() << why.toStdString();
    }
    EXPECT_EQ(slotsIn(QDir(backup).filePath(QStringLiteral("DXCC.MDB"))), 40);
    // The copies stand alone: no log beside them, rollback journal mode.
    EXPECT_TRUE(QDir(backup).entryList({QStringLiteral("*-wal"), QStringLiteral("*-shm")}, QDir::Files).isEmpty());
    EXPECT_EQ(Database::open(QDir(backup).filePath(QStringLiteral("DXCC.MDB")), Database::Mode::ReadOnly)
                  ->scalar(QStringLiteral("PRAGMA journal_mode"))
                  .toString(),
              QStringLiteral("delete"));
}

TEST_F(AwardRegisterLogTest, ReleasingTheKeptConnectionsFoldsTheLogBack)
{
    newSlots(25);
    const QString dxcc = reg("DXCC.MDB");
    ASSERT_TRUE(exists(dxcc + QStringLiteral("-wal")));
    releaseAwardRegisters();
    // The last connection closed: the log and its index are gone, the file whole.
    EXPECT_FALSE(exists(dxcc + QStringLiteral("-wal")));
    EXPECT_FALSE(exists(dxcc + QStringLiteral("-shm")));
    EXPECT_EQ(slotsInPlainCopy(dxcc, scratch(QStringLiteral("plain"))), 25);

    // With another connection still open (an award window), the release
    // cannot remove the log but folds and empties it.
    newSlots(10, 300);
    auto window = open("DXCC.MDB");
    releaseAwardRegisters();
    EXPECT_EQ(QFileInfo(dxcc + QStringLiteral("-wal")).size(), 0);
    EXPECT_EQ(slotsInPlainCopy(dxcc, scratch(QStringLiteral("plain"))), 35);
    window.reset();
    EXPECT_FALSE(exists(dxcc + QStringLiteral("-wal")));
}

TEST_F(AwardRegisterLogTest, APauseInTheUpdatesLeavesWholeFiles)
{
    newSlots(15);
    const QString dxcc = reg("DXCC.MDB");
    ASSERT_TRUE(exists(dxcc + QStringLiteral("-wal")));
    // The operator stops logging; the kept connections are let go on their own.
    for (int waited = 0; waited < 10000 && exists(dxcc + QStringLiteral("-wal")); waited += 50)
        QTest::qWait(50);
    EXPECT_FALSE(exists(dxcc + QStringLiteral("-wal")));
    EXPECT_EQ(slotsInPlainCopy(dxcc, scratch(QStringLiteral("plain"))), 15);
    // The next update opens the register again and writes through the log.
    newSlots(1, 400);
    EXPECT_EQ(slotsIn(dxcc), 16);
}

// The operator puts an old-layout register in place of the one the updates
// hold, with that one's log still beside it: the next update replaces it by
// the template and none of the old file's pages come back.
TEST_F(AwardRegisterLogTest, ARegisterReplacedInPlaceGetsNoOtherFilesLog)
{
    newSlots(30);
    // WAE is kept too; replacing a file releases every kept connection.
    double wae = 230;
    RobotState closed;
    QuickWAEUpdate(QStringLiteral("Germany"), QString(), QStringLiteral("DL1AA"), 14, QStringLiteral("CW"), QString(),
                   wae, {}, closed);
    const QString dxcc = reg("DXCC.MDB");
    ASSERT_GT(QFileInfo(dxcc + QStringLiteral("-wal")).size(), 0);
    ASSERT_TRUE(exists(reg("WAE.MDB") + QStringLiteral("-wal")));

    // An empty register of an older layout (Worked in another column order).
    const QString old = home.file(QStringLiteral("old.MDB"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(old).constData(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "CREATE TABLE DXCC (Country VARCHAR(30), Prefix VARCHAR(5), Status VARCHAR(10), Code INTEGER);"
                     "CREATE TABLE Worked (Callsign VARCHAR(15), Country VARCHAR(30), Band SINGLE, Mode VARCHAR(10));",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ASSERT_EQ(std::rename(QFile::encodeName(old).constData(), QFile::encodeName(dxcc).constData()), 0);

    newSlots(1, 500);
    auto db = open("DXCC.MDB");
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_TRUE(hasLayout(*db, dxccLayout()));
    // The template's entity list and only the slot written after the swap.
    EXPECT_GT(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DXCC")).toInt(), 300);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Worked")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Callsign FROM Worked")).toString(), QStringLiteral("K0AA"));
    db.reset();
    // The WAE register was let go and folded as well.
    EXPECT_FALSE(exists(reg("WAE.MDB") + QStringLiteral("-wal")));
    EXPECT_EQ(slotsIn(reg("WAE.MDB")), 1);
}

} // namespace
