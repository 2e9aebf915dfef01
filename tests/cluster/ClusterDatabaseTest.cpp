#include "cluster/store/ClusterDatabase.h"

#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace qv;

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
    ASSERT_TRUE(db->addSpot(s, QDate(2026, 3, 4)));
    s.call = QString(40, u'W');   // longer than the column: cut, not lost
    ASSERT_TRUE(db->addSpot(s, QDate(2026, 3, 4)));
    EXPECT_EQ(db->spotCount(), 2);
    QSqlQuery q = db->database().exec("SELECT Freq, Call, Info, Time, Date, Spotter FROM Cluster ORDER BY rowid");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7005);
    EXPECT_EQ(q.value(2).toString(), "x'); DROP TABLE Cluster; --");
    EXPECT_EQ(q.value(4).toString(), "2026-03-04");
    ASSERT_TRUE(q.next());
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
    EXPECT_FALSE(db->addSolar(r, QDate(2026, 12, 14)));
    r.remarks = "no storms";
    EXPECT_FALSE(db->addSolar(r, QDate(2026, 12, 14))) << "remarks compare without regard to case";
    EXPECT_TRUE(db->addSolar(r, QDate(2026, 12, 15)));
    EXPECT_EQ(db->database().scalar("SELECT COUNT(*) FROM WWV").toInt(), 2);
}

TEST(ClusterDatabase, MissingOrForeignFileIsRefusedWithAReason)
{
    qv::test::TempProgramFolder folder;
    QString why;
    EXPECT_FALSE(ClusterDatabase::open(folder.file("Data/Cluster.MDB"), &why));
    EXPECT_FALSE(why.isEmpty());
    folder.write("Data/Cluster.MDB", "not a database");
    why.clear();
    EXPECT_FALSE(ClusterDatabase::open(folder.file("Data/Cluster.MDB"), &why));
    EXPECT_FALSE(why.isEmpty());
}
