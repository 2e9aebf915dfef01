/*
 * Checks ClusterDatabase, which holds cluster spots and solar reports. addSpot and addSolar queue
 * rows, and storeWaiting writes the queued rows to the file, answering Written or Locked.
 * spotCount counts queued and stored spots together. When another connection holds the write lock,
 * the rows stay queued for a later storeWaiting. open refuses a missing file or one that is not a
 * database, and gives a reason.
 */
#include "cluster/store/ClusterDatabase.h"

#include "support/TempProgramFolder.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace qv;

// Stored spots keep the info text exactly as given, quote and SQL characters included, and the
// date is stored as the text 2026-03-04.
TEST(ClusterDatabase, SpotsAreStoredWithIsoDatesAndNetworkTextBound)
{
    qv::test::TempProgramFolder folder;
    ASSERT_TRUE(folder.seed());
    auto db = ClusterDatabase::open(ClusterDatabase::defaultPath());
    ASSERT_TRUE(db);
    ParsedSpot s;
    s.kHz = 7005;
    s.call = "Q9XYZ";
    s.info = "x'); DROP TABLE Cluster; --";
    s.time = "1234";
    s.spotter = "Q1ABC";
    db->addSpot(s, QDate(2026, 3, 4));
    s.call = QString(40, u'W');   // longer than the column: cut, not lost
    db->addSpot(s, QDate(2026, 3, 4));
    EXPECT_EQ(db->spotCount(), 2) << "waiting spots count too";
    // Rows reach the file only through storeWaiting. Afterwards the queue is empty and the count
    // stays at 2.
    ASSERT_EQ(db->storeWaiting(), ClusterDatabase::Store::Written);
    EXPECT_EQ(db->waitingRows(), 0);
    EXPECT_EQ(db->spotCount(), 2);
    QSqlQuery q = db->database().exec("SELECT Freq, Call, Info, Time, Date, Spotter FROM Cluster ORDER BY rowid");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7005);
    EXPECT_EQ(q.value(2).toString(), "x'); DROP TABLE Cluster; --");
    EXPECT_EQ(q.value(4).toString(), "2026-03-04");
    ASSERT_TRUE(q.next());
    // The 40-character call is stored as its first 20 characters.
    EXPECT_EQ(q.value(1).toString(), QString(20, u'W'));
    db->deleteAllSpots();
    EXPECT_EQ(db->spotCount(), 0);
}

TEST(ClusterDatabase, SolarReportOncePerDayFluxAndRemarks)
{
    qv::test::TempProgramFolder folder;
    ASSERT_TRUE(folder.seed());
    auto db = ClusterDatabase::open(ClusterDatabase::defaultPath());
    ASSERT_TRUE(db);
    SolarReport r{"SFI=70", 70, 5, 1, "No Storms"};
    EXPECT_TRUE(db->addSolar(r, QDate(2026, 12, 14)));
    // A second report for a date already taken is refused, even when its remarks differ only in
    // letter case. The next date is accepted.
    EXPECT_FALSE(db->addSolar(r, QDate(2026, 12, 14)));
    r.remarks = "no storms";
    EXPECT_FALSE(db->addSolar(r, QDate(2026, 12, 14))) << "remarks compare without regard to case";
    EXPECT_TRUE(db->addSolar(r, QDate(2026, 12, 15)));
    ASSERT_EQ(db->storeWaiting(), ClusterDatabase::Store::Written);
    EXPECT_EQ(db->database().scalar("SELECT COUNT(*) FROM WWV").toInt(), 2);
    EXPECT_FALSE(db->addSolar(r, QDate(2026, 12, 15))) << "a stored report is not taken again";
}

TEST(ClusterDatabase, ALockHeldElsewhereKeepsTheRowsWaitingWithoutWaiting)
{
    qv::test::TempProgramFolder folder;
    ASSERT_TRUE(folder.seed());
    auto db = ClusterDatabase::open(ClusterDatabase::defaultPath());
    ASSERT_TRUE(db);
    // Another program holds the write lock of the same file.
    sqlite3* other = nullptr;
    // A raw SQLite connection outside ClusterDatabase. BEGIN IMMEDIATE gives it the write lock, so
    // the store cannot write until the COMMIT.
    ASSERT_EQ(sqlite3_open(folder.file("Data/Cluster.MDB").toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ParsedSpot s;
    s.call = "Q9XYZ";
    for (int n = 0; n < 3; ++n) {
        s.kHz = 14000 + n;
        db->addSpot(s, QDate(2026, 12, 14));
    }
    db->addSolar(SolarReport{"SFI=70", 70, 5, 1, "No Storms"}, QDate(2026, 12, 14));
    QElapsedTimer t;
    t.start();
    QString why;
    // storeWaiting returns Locked with a reason, well inside the busy timeout. All four queued
    // rows (three spots and one report) stay waiting.
    EXPECT_EQ(db->storeWaiting(&why), ClusterDatabase::Store::Locked);
    EXPECT_LT(t.elapsed(), Database::busyTimeout()) << "answered without waiting out the busy time";
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(db->waitingRows(), 4);
    EXPECT_EQ(db->spotCount(), 3) << "the file's rows are still read";
    // The lock goes: everything waiting is written once.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    ASSERT_EQ(db->storeWaiting(), ClusterDatabase::Store::Written);
    EXPECT_EQ(db->waitingRows(), 0);
    EXPECT_EQ(db->database().scalar("SELECT COUNT(*) FROM Cluster").toInt(), 3);
    // The frequencies 14000, 14001 and 14002 sum to 42003, so each spot was written exactly once.
    EXPECT_EQ(db->database().scalar("SELECT SUM(Freq) FROM Cluster").toInt(), 42003);
    EXPECT_EQ(db->database().scalar("SELECT COUNT(*) FROM WWV").toInt(), 1);
    EXPECT_EQ(db->storeWaiting(), ClusterDatabase::Store::Written);
    EXPECT_EQ(db->database().scalar("SELECT COUNT(*) FROM Cluster").toInt(), 3) << "written once";
}

TEST(ClusterDatabase, MissingOrForeignFileIsRefusedWithAReason)
{
    // The folder is not seeded, so the file is missing at first. It is then filled with plain
    // text, and both opens fail with a reason.
    qv::test::TempProgramFolder folder;
    QString why;
    EXPECT_FALSE(ClusterDatabase::open(folder.file("Data/Cluster.MDB"), &why));
    EXPECT_FALSE(why.isEmpty());
    folder.write("Data/Cluster.MDB", "not a database");
    why.clear();
    EXPECT_FALSE(ClusterDatabase::open(folder.file("Data/Cluster.MDB"), &why));
    EXPECT_FALSE(why.isEmpty());
}
