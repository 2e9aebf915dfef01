/*
 * Tests RepairDatabase on logs built with CreateLogDatabase and CreateLogTable and then damaged on
 * disk by writing straight over whole pages. Each test builds a log through the fixture and
 * fingerprints the file with SHA-256. It then runs the repair and checks the RepairOutcome kind,
 * the file left at the path, and any damaged or recovered copies left in the Logs folder. A sound
 * file must stay byte for byte as it was, and so must a file that is not a database or is locked
 * by another connection. A damaged log must be rebuilt with every row that can still be read, plus
 * its index.
 */
#include "logdb/DatabaseRepair.h"
#include "logdb/LogDatabase.h"
#include "LogDbTestSupport.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class DatabaseRepairTest : public testing::Test, public test::LogDbFixture {
protected:
    void SetUp() override
    {
        // QStandardPaths::findExecutable searches the PATH; with no sqlite3 found, every test in
        // this fixture is skipped instead of failing.
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            GTEST_SKIP() << "the sqlite3 shell (Debian sqlite3) is not installed";
    }

    // A log of 2000 QSOs with an index over the callsigns.
    QString makeLog()
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; a failure here lets the later steps run and fail on their own.
        EXPECT_EQ(CreateLogDatabase(QStringLiteral("G4ABC"), true), CreateLogDatabaseResult::Made);
        const QString path = home.file(QStringLiteral("Logs/G4ABC.LOG"));
        EXPECT_TRUE(CreateLogTable(path, QStringLiteral("LOG")));
        auto db = Database::open(path);
        // One transaction around all 2000 inserts and the index means a single commit. The
        // callsigns run DL0ABC to DL1999ABC, so DL1999ABC is the last row written.
        Database::Transaction t(*db);
        for (int i = 0; i < 2000; ++i)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Band, Mode) VALUES (?, 14, 'CW')"),
                     {QStringLiteral("DL%1ABC").arg(i)});
        // The index gives damageIndexPage a page to ruin whose loss leaves the table's own rows
        // readable.
        db->exec(QStringLiteral("CREATE INDEX LogCalls ON LOG (Callsign)"));
        t.commit();
        return path;
    }

    // Overwrites one page of the index with rubbish, as a write cut off by a power failure leaves it.
    void damageIndexPage(const QString& path)
    {
        int page = 0, size = 0;
        {
            // The read-only connection lives only inside this block, so it is closed before the
            // file is opened for raw writing.
            auto db = Database::open(path, Database::Mode::ReadOnly);
            page = db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'LogCalls'")).toInt();
            size = db->scalar(QStringLiteral("PRAGMA page_size")).toInt();
        }
        // Page 1 holds the database header and schema. A root page of 0 (the index not found, and
        // toInt of a null value gives 0) or 1 stops the test here instead of writing over the
        // header.
        ASSERT_GT(page, 1);
        Database::removeSideFiles(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite numbers pages from 1, so page p starts at byte (p-1)*size. For example, root page
        // 5 with 4096-byte pages starts at byte 16384.
        ASSERT_TRUE(f.seek(qint64(page - 1) * size));
        // The whole page is filled with one repeated non-zero byte, so nothing of the old page
        // header is left.
        f.write(QByteArray(size, char(0x5A)));
    }

    // An unreadable file gives an empty array, which never equals a 32-byte SHA-256 digest, so a
    // missing file cannot match a recorded one.
    QByteArray digest(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }

    QStringList keptFiles() const
    {
        // These are the name patterns of copies left beside the log, such as G4ABC.LOG.damaged-…;
        // an empty list means the repair left nothing behind.
        return QDir(home.file(QStringLiteral("Logs"))).entryList({QStringLiteral("*.damaged-*"), QStringLiteral("*.recovered-*")},
                                                                 QDir::Files);
    }
};

TEST_F(DatabaseRepairTest, ASoundFileIsLeftExactlyAsItWas)
{
    const QString path = makeLog();
    const QByteArray before = digest(path);
    const RepairOutcome r = RepairDatabase(path);
    EXPECT_EQ(r.kind, RepairOutcome::Kind::Sound);
    // An equal digest shows the repair did not rewrite a sound file at all, not even with the same
    // content.
    EXPECT_EQ(digest(path), before);
    EXPECT_TRUE(keptFiles().isEmpty());
}

TEST_F(DatabaseRepairTest, APageDamagedLogIsRebuiltAndTheDamagedFileKept)
{
    const QString path = makeLog();
    ASSERT_NO_FATAL_FAILURE(damageIndexPage(path));
    // This precondition proves the damage took effect before the repair is judged; without it a
    // no-op repair could pass.
    ASSERT_NE(Database::open(path, Database::Mode::ReadOnly)->scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
              QStringLiteral("ok"));
    const QByteArray damaged = digest(path);

    const RepairOutcome r = RepairDatabase(path);
    ASSERT_EQ(r.kind, RepairOutcome::Kind::Repaired) << r.description.toStdString();
    // The copy kept aside must be byte-identical to the damaged file, so nothing is lost if the
    // rebuild is wrong.
    EXPECT_EQ(digest(r.keptAs), damaged);
    EXPECT_TRUE(QFileInfo(r.keptAs).fileName().startsWith(QStringLiteral("G4ABC.LOG.damaged-")));
    auto db = Database::open(path, Database::Mode::ReadOnly);
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM LOG")).toInt(), 2000);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Callsign FROM LOG WHERE Callsign = 'DL1999ABC'")).toString(),
              QStringLiteral("DL1999ABC"));
    // The log's layout came back with it: widths and the counter.
    EXPECT_EQ(db->columnWidth(QStringLiteral("LOG"), QStringLiteral("Callsign")), 15);
    EXPECT_TRUE(db->tableExists(QStringLiteral("LOG")));
}

TEST_F(DatabaseRepairTest, WhatCannotBeRecoveredChangesNothing)
{
    // One file is not a database at all and one is empty; neither can be recovered.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"TEXT.LOG", QByteArray("This is a text file named like a log.\r\n").repeated(100)},
        {"EMPTY.LOG", QByteArray()},
    };
    for (const auto& c : cases) {
        home.write(QStringLiteral("Logs/") + QString::fromLatin1(c.name), c.bytes);
        const QString path = home.file(QStringLiteral("Logs/") + QString::fromLatin1(c.name));
        const RepairOutcome r = RepairDatabase(path);
        EXPECT_EQ(r.kind, RepairOutcome::Kind::Failed) << c.name;
        EXPECT_NE(r.errorNumber, 0) << c.name;
        // The file's bytes must be unchanged after a failed repair.
        EXPECT_EQ(home.read(QStringLiteral("Logs/") + QString::fromLatin1(c.name)), c.bytes) << c.name;
    }
    EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_F(DatabaseRepairTest, ADamagedFileInUseByAnotherProgramIsNotTouched)
{
    const QString path = makeLog();
    ASSERT_NO_FATAL_FAILURE(damageIndexPage(path));
    const QByteArray damaged = digest(path);
    // The busy timeout is saved and cut to 200 ms so the repair gives up quickly on the locked
    // file; it is restored afterwards for the tests that follow.
    const int wait = Database::busyTimeout();
    Database::setBusyTimeout(200);
    RepairOutcome r;
    {
        auto other = Database::open(path);
        // BEGIN IMMEDIATE takes SQLite's write lock and holds it until the ROLLBACK, so the repair
        // runs while another connection owns the file.
        other->exec(QStringLiteral("BEGIN IMMEDIATE"));
        r = RepairDatabase(path);
        other->exec(QStringLiteral("ROLLBACK"));
    }
    Database::setBusyTimeout(wait);
    EXPECT_EQ(r.kind, RepairOutcome::Kind::Failed);
    EXPECT_TRUE(r.description.contains(QStringLiteral("in use by another program"))) << r.description.toStdString();
    EXPECT_EQ(digest(path), damaged);
    EXPECT_TRUE(keptFiles().isEmpty());
}

// A log of 3,006 QSOs with leaf pages of its table zeroed, as a write cut off
// by a power failure leaves them: the repair keeps every row that can still
// be read by its row number, and tells the numbers it found.
TEST_F(DatabaseRepairTest, ARepairKeepsEveryRowThatCanStillBeRead)
{
    struct Case {
        const char* name;
        // Leaves are counted in dbstat's path order, left to right through the table's tree: 0 is
        // the first leaf and -1 the last.
        QList<int> leaves;   // which leaf pages of the table, by order (-1: the last)
        bool indexesToo;     // the root page of each index zeroed as well
    };
    const Case cases[] = {
        {"two leaves in the middle", {10, 20}, false},
        {"the first and the last leaf", {0, -1}, false},
        {"two leaves and every index", {10, 20}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty Logs folder, so files from the previous case cannot be
        // picked up.
        QDir(home.file(QStringLiteral("Logs"))).removeRecursively();
        QDir().mkpath(home.file(QStringLiteral("Logs")));
        ASSERT_EQ(CreateLogDatabase(QStringLiteral("G4ABC"), true), CreateLogDatabaseResult::Made);
        const QString path = home.file(QStringLiteral("Logs/G4ABC.LOG"));
        ASSERT_TRUE(CreateLogTable(path, QStringLiteral("LOG")));
        QList<int> pages;
        int pageSize = 0;
        {
            auto db = Database::open(path);
            Database::Transaction t(*db);
            for (int i = 0; i < 3006; ++i)
                db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, Band, Mode) VALUES (?, '2024-05-01', '1200', 14, 'CW')"),
                         {QStringLiteral("DL%1XY").arg(i)});
            db->exec(QStringLiteral("CREATE INDEX LogCalls ON LOG (Callsign)"));
            t.commit();
            pageSize = db->scalar(QStringLiteral("PRAGMA page_size")).toInt();
            QList<int> leaves;
            try {
                // dbstat exists only when SQLite is built with it. Without it the query throws,
                // and the empty catch leaves the list empty.
                QSqlQuery q = db->exec(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'LOG' AND pagetype = 'leaf' ORDER BY path"));
                while (q.next())
                    leaves << q.value(0).toInt();
            } catch (const QvError&) {
            }
            // Fewer than 30 leaves covers both a missing dbstat and a table too small for leaf
            // positions 10 and 20.
            if (leaves.size() < 30)
                GTEST_SKIP() << "the SQLite library has no dbstat table to find the leaves of the log";
            for (const int at : c.leaves)
                pages << leaves.at(at < 0 ? leaves.size() + at : at);
            if (c.indexesToo) {
                QSqlQuery q = db->exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'LOG'"));
                while (q.next())
                    pages << q.value(0).toInt();
            }
        }
        Database::removeSideFiles(path);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            for (const int page : pages) {
                // Zeroing page 1 would destroy the header and schema, which would be a different
                // kind of damage than this test means.
                ASSERT_GT(page, 1);
                ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize));
                f.write(QByteArray(pageSize, '\0'));
            }
        }
        // What the damaged file gives when each row is asked for by its number.
        int readable = 0;
        {
            auto db = Database::open(path, Database::Mode::ReadOnly);
            // Each row is asked for alone. A lookup that reaches a zeroed page throws and is not
            // counted, and a missing row gives an invalid value, so readable is the exact number
            // the repair must keep.
            for (int id = 1; id <= 3006; ++id)
                try {
                    if (db->scalar(QStringLiteral("SELECT Callsign FROM LOG WHERE rowid = ?"), {id}).isValid())
                        ++readable;
                } catch (const QvError&) {
                }
        }
        // The damage must lose some rows but no more than 505, so the test has something to find
        // yet most of the log survives.
        ASSERT_LT(readable, 3006);
        ASSERT_GT(readable, 2500);

        const RepairOutcome r = RepairDatabase(path);
        ASSERT_EQ(r.kind, RepairOutcome::Kind::Repaired) << r.description.toStdString();
        auto db = Database::open(path, Database::Mode::ReadOnly);
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        const int kept = db->scalar(QStringLiteral("SELECT count(*) FROM LOG")).toInt();
        // The repair must keep exactly the rows that could be read by number, no more and no
        // fewer.
        EXPECT_EQ(kept, readable);
        // Every row kept is a QSO of the log, whole, under its own number.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM LOG WHERE Callsign = 'DL' || (rowid - 1) || 'XY' "
                                            "AND Date = '2024-05-01' AND STime = '1200' AND Band = 14 AND Mode = 'CW'")).toInt(),
                  kept);
        // The index came back, and the counter gives no lost row's number again.
        EXPECT_TRUE(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'LogCalls'")).toInt() == 1);
        // Rowids start at 1 while i starts at 0, so row n has callsign DL(n-1)XY. A counter of at
        // least 3006 means new QSOs never reuse a lost row's number.
        EXPECT_GE(db->scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'LOG'")).toInt(), 3006);
        const QString line = RepairRowLines(r).join(QLatin1Char('|'));
        // Two wordings are accepted. With 2950 rows kept, the counted line reads "LOG: 2950 of
        // 3006 rows kept, 56 lost". When the index roots are zeroed too, only the estimated
        // wording is expected.
        const QString counted = QStringLiteral("LOG: %1 of 3006 rows kept, %2 lost").arg(kept).arg(3006 - kept);
        const QString estimated = QStringLiteral("LOG: %1 kept, up to %2 lost (the damaged table could not be counted; "
                                                 "%2 of its row numbers up to 3006 could not be read)")
                                      .arg(kept)
                                      .arg(3006 - kept);
        EXPECT_TRUE(line == counted || line == estimated) << line.toStdString();
        if (c.indexesToo)
            EXPECT_EQ(line, estimated);
    }
}

} // namespace
