/*
 * Tests DuplicateFinder on a real log table. Two QSOs count as equal when their call, date, start
 * time and mode match, whatever the case of the letters. The fixture inserts QSOs and reads back
 * the QSONo values left in the table. Each test checks some of the finder's group count, its
 * listing, its list of surplus QSOs and its batched removal. The tests also show that a lock held
 * by another connection makes removal throw and delete nothing, that a progress callback returning
 * false stops the run, and that a table name that is not a table is refused when the finder is
 * built.
 */
#include "TestLog.h"

#include "mainwindow/maintenance/DuplicateFinder.h"
#include "platform/QvError.h"
#include "platform/db/JetErrors.h"

namespace qv {
namespace {

// One QSO as text. There is no band here, because add() gives every row band 14, so band never
// tells two rows apart.
struct Qso {
    const char* call;
    const char* date;
    const char* time;
    const char* mode;
};

class DuplicateFinderTest : public test::TestLog {
protected:
    // Builds one value list per QSO in the same order as the column names passed to insert, so the
    // values and columns must stay in step.
    void add(const QList<Qso>& qsos)
    {
        QList<QVariantList> data;
        for (const Qso& q : qsos)
            data << QVariantList{QString::fromLatin1(q.call), QString::fromLatin1(q.date), QString::fromLatin1(q.time), 14,
                                 QString::fromLatin1(q.mode)};
        insert({QStringLiteral("Callsign"), QStringLiteral("Date"), QStringLiteral("STime"), QStringLiteral("Band"),
                QStringLiteral("Mode")},
               data);
    }
    // Every QSONo still in LOG, ascending, for comparing with what a removal should have left.
    QList<qint64> qsoNos() const
    {
        QList<qint64> out;
        for (const QStringList& r : rows(QStringLiteral("SELECT QSONo FROM LOG ORDER BY QSONo")))
            out << r.at(0).toLongLong();
        return out;
    }
};

// Two groups: QSOs 1, 3 and 5, and the pair 2 and 4. QSOs 6 to 8 share a call but differ in mode
// or day, so none of them is a duplicate.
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
    // Each group is listed in one block, and its QSOs stand in QSONo order within it.
    EXPECT_EQ(listed, (QList<qint64>{2, 4, 1, 3, 5})) << "equal QSOs stand together";
    EXPECT_EQ(listing.columns.size(), 16);
    // The lowest QSONo of each group is kept, so the surplus is 3 and 5 from the first group and 4
    // from the pair. removeSurplus returns how many rows it deleted.
    EXPECT_EQ(finder.surplusQsos(), (QList<qint64>{3, 4, 5}));
    EXPECT_EQ(finder.removeSurplus(finder.surplusQsos()), 3);
    EXPECT_EQ(qsoNos(), (QList<qint64>{1, 2, 6, 7, 8}));
    EXPECT_EQ(finder.countGroups(), 0);
    EXPECT_TRUE(finder.listDuplicates().rows.isEmpty());
}

TEST_F(DuplicateFinderTest, ALogWithoutDuplicatesListsNothing)
{
    // QSOs 1, 2, 6 and 7: no two of them match on every compared field.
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
    // A second connection to the same file. BEGIN IMMEDIATE takes the write lock, so the finder's
    // delete cannot go through, and either of the two Jet errors is accepted.
    auto other = Database::open(path_);
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        finder.removeSurplus(surplus);
        ADD_FAILURE() << "the delete passed a lock";
    } catch (const QvError& e) {
        EXPECT_TRUE(e.number() == JetError::RecordLocked || e.number() == JetError::CouldNotOpen) << e.number();
    }
    other->exec(QStringLiteral("ROLLBACK"));
    // All 8 rows are still there after the failure.
    EXPECT_EQ(qsoNos().size(), kLog.size()) << "nothing half-deleted";
    // After ROLLBACK releases the lock, the same surplus list deletes all three.
    EXPECT_EQ(finder.removeSurplus(surplus), 3) << "the next try works once the lock is gone";
}

TEST_F(DuplicateFinderTest, AStopBetweenBatchesKeepsWhatWasDeleted)
{
    QList<Qso> many;
    // 600 equal rows make one group with 599 surplus. A stop after the first batch must leave
    // between 1 and 598 deleted, so removing them takes more than one batch.
    for (int i = 0; i < 600; ++i)
        many << Qso{"W1AW", "2024-02-02", "0000", "FT8"};
    add(many);
    DuplicateFinder finder(db_, QStringLiteral("LOG"));
    int asked = 0;
    const int deleted = finder.removeSurplus(finder.surplusQsos(), [&](int) {
        ++asked;
        return false;   // ABORT after the first batch
    });
    EXPECT_EQ(asked, 1);
    EXPECT_GT(deleted, 0);
    EXPECT_LT(deleted, 599);
    EXPECT_EQ(qsoNos().size(), 600 - deleted) << "what was deleted before the stop stays deleted";
    EXPECT_EQ(qsoNos().first(), 1) << "the first QSO of the group stays";
}

TEST_F(DuplicateFinderTest, AnUnknownTableIsRefused)
{
    // A name carrying SQL throws QvError when the finder is built, and LOG is still there
    // afterwards.
    EXPECT_THROW(DuplicateFinder(db_, QStringLiteral("LOG; DROP TABLE LOG")), QvError);
    EXPECT_TRUE(db_->tableExists(QStringLiteral("LOG")));
}

} // namespace
} // namespace qv
