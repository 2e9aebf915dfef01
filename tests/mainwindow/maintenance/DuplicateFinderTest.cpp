#include "logdb/LogLayout.h"
#include "mainwindow/maintenance/DuplicateFinder.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "support/TempProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qv {
namespace {

struct Qso {
    const char* call;
    const char* date;
    const char* time;
    const char* mode;
};

class DuplicateFinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.seed());
        path_ = folder_.file(QStringLiteral("Logs/TEST.LOG"));
        ASSERT_TRUE(QFile::copy(folder_.file(QStringLiteral("TPL/LOG.TPL")), path_));
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        // A held lock is told after a short wait.
        Database::setBusyTimeout(300);
        db_ = Database::open(path_);
        db_->exec(logTableSql(QStringLiteral("LOG"), 20));
    }
    void TearDown() override { Database::setBusyTimeout(5000); }
    void add(const QList<Qso>& qsos)
    {
        Database::Transaction t(*db_);
        for (const Qso& q : qsos)
            db_->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, Band, Mode) VALUES (?, ?, ?, 14, ?)"),
                      {QString::fromLatin1(q.call), QString::fromLatin1(q.date), QString::fromLatin1(q.time),
                       QString::fromLatin1(q.mode)});
        t.commit();
    }
    QList<qint64> qsoNos() const
    {
        QList<qint64> out;
        auto db = Database::open(path_, Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(QStringLiteral("SELECT QSONo FROM LOG ORDER BY QSONo"));
        while (q.next())
            out << q.value(0).toLongLong();
        return out;
    }
    test::TempProgramFolder folder_;
    QString path_;
    std::shared_ptr<Database> db_;
};

const QList<Qso> kLog = {
    {"G3ABC", "2024-01-01", "1200", "CW"},    // 1  three equal QSOs
    {"DL1XX", "2024-01-01", "1300", "SSB"},   // 2  a pair
    {"G3ABC", "2024-01-01", "1200", "CW"},    // 3
    {"dl1xx", "2024-01-01", "1300", "ssb"},   // 4  (case differs only)
    {"G3ABC", "2024-01-01", "1200", "CW"},    // 5
    {"K1AA", "2024-01-01", "1400", "CW"},     // 6  same call, date, time,
    {"K1AA", "2024-01-01", "1400", "SSB"},    // 7  other mode: no duplicate
    {"K1AA", "2024-01-02", "1400", "CW"},     // 8  other day: no duplicate
};

TEST_F(DuplicateFinderTest, GroupsCountListAndKeepTheFirstOfEach)
{
    add(kLog);
    DuplicateFinder finder(db_, QStringLiteral("log"));
    EXPECT_EQ(finder.countGroups(), 2);
    const DuplicateFinder::Listing listing = finder.listDuplicates();
    ASSERT_GE(listing.qsoNoColumn, 0);
    QList<qint64> listed;
    for (const QVariantList& row : listing.rows)
        listed << row.at(listing.qsoNoColumn).toLongLong();
    EXPECT_EQ(listed, (QList<qint64>{2, 4, 1, 3, 5})) << "equal QSOs stand together";
    EXPECT_EQ(listing.columns.size(), 16);
    EXPECT_EQ(finder.surplusQsos(), (QList<qint64>{3, 4, 5}));
    EXPECT_EQ(finder.removeSurplus(finder.surplusQsos()), 3);
    EXPECT_EQ(qsoNos(), (QList<qint64>{1, 2, 6, 7, 8}));
    EXPECT_EQ(finder.countGroups(), 0);
    EXPECT_TRUE(finder.listDuplicates().rows.isEmpty());
}

TEST_F(DuplicateFinderTest, ALogWithoutDuplicatesListsNothing)
{
    add({kLog[0], kLog[1], kLog[5], kLog[6]});
    DuplicateFinder finder(db_, QStringLiteral("LOG"));
    EXPECT_EQ(finder.countGroups(), 0);
    EXPECT_TRUE(finder.listDuplicates().rows.isEmpty());
    EXPECT_TRUE(finder.surplusQsos().isEmpty());
}

TEST_F(DuplicateFinderTest, ALockHeldByAnotherProgramDeletesNothingAndSaysSo)
{
    add(kLog);
    DuplicateFinder finder(db_, QStringLiteral("LOG"));
    const QList<qint64> surplus = finder.surplusQsos();
    auto other = Database::open(path_);
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        finder.removeSurplus(surplus);
        ADD_FAILURE() << "the delete passed a lock";
    } catch (const QvError& e) {
        EXPECT_TRUE(e.number() == JetError::RecordLocked || e.number() == JetError::CouldNotOpen) << e.number();
    }
    other->exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(qsoNos().size(), kLog.size()) << "nothing half-deleted";
    EXPECT_EQ(finder.removeSurplus(surplus), 3) << "the next try works once the lock is gone";
}

TEST_F(DuplicateFinderTest, AStopBetweenBatchesKeepsWhatWasDeleted)
{
    QList<Qso> many;
    for (int i = 0; i < 600; ++i)
        many << Qso{"W1AW", "2024-02-02", "0000", "FT8"};
    add(many);
    DuplicateFinder finder(db_, QStringLiteral("LOG"));
    int asked = 0;
    const int deleted = finder.removeSurplus(finder.surplusQsos(), [&](int done) {
        ++asked;
        return done < 250;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(deleted, 250);
    EXPECT_EQ(qsoNos().size(), 350);
    EXPECT_EQ(qsoNos().first(), 1) << "the first QSO of the group stays";
}

TEST_F(DuplicateFinderTest, AnUnknownTableIsRefused)
{
    EXPECT_THROW(DuplicateFinder(db_, QStringLiteral("LOG; DROP TABLE LOG")), QvError);
    EXPECT_TRUE(db_->tableExists(QStringLiteral("LOG")));
}

} // namespace
} // namespace qv
