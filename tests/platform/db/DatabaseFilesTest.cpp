// Copying, folding and placing database files the program may hold open.
#include "platform/db/Database.h"
#include "DbTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <vector>

using qv::Database;

namespace {

const char* kSchema = "CREATE TABLE Stations (ID INTEGER PRIMARY KEY AUTOINCREMENT, Callsign VARCHAR(12));";

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

int stationsIn(const QString& path)
{
    return Database::open(path, Database::Mode::ReadOnly)->scalar(QStringLiteral("SELECT COUNT(*) FROM Stations")).toInt();
}

class DatabaseFilesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // A database whose newest rows are still in its write-ahead log, held open.
    std::shared_ptr<Database> withRowsInItsLog(const QString& name, int rows)
    {
        auto db = Database::open(qv::test::makeSqliteFile(dir, name, kSchema));
        EXPECT_TRUE(db->useWriteAheadLog());
        for (int i = 0; i < rows; ++i)
            db->exec(QStringLiteral("INSERT INTO Stations (Callsign) VALUES (?)"), {QStringLiteral("K%1AA").arg(i)});
        return db;
    }
    QString in(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// A database is known by its header, not its name; anything else, and a file
// that only looks like a database, is copied byte for byte.
TEST_F(DatabaseFilesTest, CopyFileGoesThroughTheDatabaseWhenTheFileIsOne)
{
    auto held = withRowsInItsLog(QStringLiteral("DXCC.MDB"), 3);
    auto slf = withRowsInItsLog(QStringLiteral("G4ABC_LOG.slf"), 2);
    writeBytes(in(QStringLiteral("NOTES.LOG")), "not a database\r\n");
    writeBytes(in(QStringLiteral("broken.MDB")), QByteArray("SQLite format 3\0", 16) + QByteArray(500, 'x'));
    QDir().mkpath(in(QStringLiteral("copy")));

    struct Case {
        const char* name;
        bool database;
        int rows;
    };
    for (const Case& c : {Case{"DXCC.MDB", true, 3}, Case{"G4ABC_LOG.slf", true, 2}, Case{"NOTES.LOG", false, 0},
                          Case{"broken.MDB", true, 0}}) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Database::isDatabaseFile(in(name)), c.database);
        const QString target = in(QStringLiteral("copy/") + name);
        QString why;
        ASSERT_TRUE(Database::copyFile(in(name), target, &why)) << why.toStdString();
        if (c.rows > 0) {
            EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-wal")));
            EXPECT_EQ(stationsIn(target), c.rows);
        } else {
            EXPECT_EQ(bytesOf(target), bytesOf(in(name)));
        }
        // An existing target is never overwritten.
        const QByteArray before = bytesOf(target);
        EXPECT_FALSE(Database::copyFile(in(name), target, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(bytesOf(target), before);
    }
}

// Asking whether a file the program holds open is a database leaves the
// program's locks on it: another program that opens and closes the file (the
// sqlite3 shell here) then finds it still in use and leaves its write-ahead
// log, and the rows written after stay readable to everyone.
TEST_F(DatabaseFilesTest, AskingWhetherAnOpenLogIsADatabaseKeepsItsLocks)
{
    auto held = withRowsInItsLog(QStringLiteral("G4ABC.LOG"), 3);
    const QString path = in(QStringLiteral("G4ABC.LOG"));
    ASSERT_TRUE(Database::isDatabaseFile(path));
    ASSERT_TRUE(Database::isDatabaseFile(dir.path() + QStringLiteral("/./G4ABC.LOG")));

    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {path, QStringLiteral("SELECT COUNT(*) FROM Stations;")});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.readAllStandardOutput().trimmed(), QByteArray("3"));
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")))
        << "the other program took the file for unused and folded away its log";

    for (int i = 0; i < 4; ++i)
        held->exec(QStringLiteral("INSERT INTO Stations (Callsign) VALUES (?)"), {QStringLiteral("G%1ZZ").arg(i)});
    shell.start(QStringLiteral("sqlite3"), {path, QStringLiteral("SELECT COUNT(*) FROM Stations;")});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.readAllStandardOutput().trimmed(), QByteArray("7"));
    EXPECT_EQ(held->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A log left by a file that is gone (its connection never closed cleanly) must not
// be replayed into a new file made at the same name.
TEST_F(DatabaseFilesTest, ANewFileAtANameGetsNoLogLeftThere)
{
    const QString gone = in(QStringLiteral("gone.MDB"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(gone).constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE Other (x); INSERT INTO Other VALUES (1);", nullptr,
                     nullptr, nullptr);
        // Closed as a crash would leave it: the log still holds the commits.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
    }
    ASSERT_GT(QFileInfo(gone + QStringLiteral("-wal")).size(), 0);
    const QString target = in(QStringLiteral("DXCC.MDB"));
    ASSERT_TRUE(QFile::rename(gone + QStringLiteral("-wal"), target + QStringLiteral("-wal")));
    QFile::remove(gone);

    const QString tpl = qv::test::makeSqliteFile(dir, QStringLiteral("DXCC.TPL"), kSchema);
    auto db = Database::createFromTemplate(tpl, target);
    EXPECT_EQ(db->tableNames(), QStringList{QStringLiteral("Stations")});
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

} // namespace

// Once the program has let a file go, the file alone holds every commit,
// whichever of its connections closed last: the log, copied without the files
// SQLite keeps beside it, is the whole log.
TEST_F(DatabaseFilesTest, TheFileAloneHoldsEveryCommitOnceItsConnectionsClose)
{
    struct Case {
        const char* name;
        int readers;          // read-only connections open beside the writer
        bool readersLast;     // they close after the writer
        int rows = 5;         // rows the writer left in its write-ahead log
    };
    const Case cases[] = {
        {"the writer alone", 0, false},
        {"a reader closed before the writer", 1, false},
        {"a reader closed after the writer", 1, true},
        {"two readers closed after the writer", 2, true},
        // The log opened and read (the search page's look-up of a call) but no
        // QSO stored: the write-ahead log beside it is empty, and goes too.
        {"a reader closed after a writer that wrote nothing", 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("LOG%1.LOG").arg(&c - cases);
        auto writer = withRowsInItsLog(name, c.rows);
        std::vector<std::shared_ptr<Database>> readers;
        for (int i = 0; i < c.readers; ++i) {
            readers.push_back(Database::open(in(name), Database::Mode::ReadOnly));
            EXPECT_EQ(readers.back()->scalar(QStringLiteral("SELECT COUNT(*) FROM Stations")).toInt(), c.rows);
        }
        ASSERT_TRUE(QFileInfo::exists(in(name) + QStringLiteral("-wal")));
        if (c.rows > 0)
            ASSERT_GT(QFileInfo(in(name) + QStringLiteral("-wal")).size(), 0);
        if (!c.readersLast)
            readers.clear();
        writer.reset();
        readers.clear();
        for (const char* side : {"-wal", "-shm"})
            EXPECT_FALSE(QFileInfo::exists(in(name) + QLatin1String(side))) << side;
        const QString alone = in(QStringLiteral("alone-") + name);
        ASSERT_TRUE(QFile::copy(in(name), alone));
        EXPECT_EQ(stationsIn(alone), c.rows);
    }
}

// A register left in write-ahead mode by an earlier run and only read in this
// one: the empty log and index its readers made go with the last of them.
TEST_F(DatabaseFilesTest, AFileOnlyReadLeavesNoSideFilesItsReadersMade)
{
    withRowsInItsLog(QStringLiteral("IOTA.MDB"), 3).reset();
    for (const char* side : {"-wal", "-shm"})
        ASSERT_FALSE(QFileInfo::exists(in(QStringLiteral("IOTA.MDB")) + QLatin1String(side))) << side;
    const QByteArray file = bytesOf(in(QStringLiteral("IOTA.MDB")));
    {
        auto first = Database::open(in(QStringLiteral("IOTA.MDB")), Database::Mode::ReadOnly);
        auto second = Database::open(in(QStringLiteral("IOTA.MDB")), Database::Mode::ReadOnly);
        EXPECT_EQ(second->scalar(QStringLiteral("SELECT COUNT(*) FROM Stations")).toInt(), 3);
        first.reset();
        EXPECT_EQ(second->scalar(QStringLiteral("SELECT COUNT(*) FROM Stations")).toInt(), 3);
    }
    for (const char* side : {"-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(in(QStringLiteral("IOTA.MDB")) + QLatin1String(side))) << side;
    EXPECT_EQ(bytesOf(in(QStringLiteral("IOTA.MDB"))), file);
}

// A file the program only reads (a damaged log, one on another installation's
// disk) is never written to, its write-ahead log included, however its
// connections close.
TEST_F(DatabaseFilesTest, AFileOnlyReadKeepsItsWriteAheadLogUntouched)
{
    auto writer = withRowsInItsLog(QStringLiteral("HELD.LOG"), 5);
    // A copy taken as it stands on another disk: the file and its log beside it.
    for (const char* side : {"", "-wal"})
        ASSERT_TRUE(QFile::copy(in(QStringLiteral("HELD.LOG")) + QLatin1String(side), in(QStringLiteral("READ.LOG")) + QLatin1String(side)));
    writer.reset();
    const QByteArray file = bytesOf(in(QStringLiteral("READ.LOG")));
    const QByteArray log = bytesOf(in(QStringLiteral("READ.LOG-wal")));
    ASSERT_GT(log.size(), 0);
    {
        auto first = Database::open(in(QStringLiteral("READ.LOG")), Database::Mode::ReadOnly);
        auto second = Database::open(in(QStringLiteral("READ.LOG")), Database::Mode::ReadOnly);
        EXPECT_EQ(second->scalar(QStringLiteral("SELECT COUNT(*) FROM Stations")).toInt(), 5);
    }
    EXPECT_EQ(bytesOf(in(QStringLiteral("READ.LOG"))), file);
    EXPECT_EQ(bytesOf(in(QStringLiteral("READ.LOG-wal"))), log);
}
