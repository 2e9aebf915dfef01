/*
 * Checks the Database wrapper against real SQLite files made with makeSqliteFile in a fresh
 * temporary directory. The tests cover five areas: opening makes no file, table and file names
 * match without regard to case, engine failures arrive as Jet error numbers read through errorOf,
 * and bound values come back in the program's forms. The rest cover attach, read-only opens,
 * locks, transactions, connections per object and write-ahead logging. Tests look at query results
 * and at the directory listing, which shows any file an open made by mistake. Two tests lower the
 * busy timeout shared by Database and set the saved value again before they end.
 */
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "DbTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using qv::Database;
namespace JetError = qv::JetError;

namespace {

using qv::test::errorOf;

// Callsign's UNIQUE gives the duplicate-key failures, VARCHAR(12) gives the width 12 that
// columnWidth reports, and AUTOINCREMENT makes SQLite add sqlite_sequence, which tableNames must
// hide.
const char* kStationsSchema = "CREATE TABLE Stations (ID INTEGER PRIMARY KEY AUTOINCREMENT, Callsign VARCHAR(12) UNIQUE, "
                      "Power SINGLE, Active YESNO DEFAULT 0, Added DATETIME);";

// Each test gets its own temporary directory, removed with the fixture, so a directory listing
// holds only the files that test made.
class DatabaseTest : public testing::Test {
protected:
    // Stops the test before any path is built from a directory that could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

TEST_F(DatabaseTest, MissingFileIsNotCreated)
{
    const QString path = dir.filePath(QStringLiteral("nothere.MDB"));
    // Both modes must refuse here; a plain sqlite3_open with its default flags would make the file
    // instead.
    EXPECT_EQ(errorOf([&] { Database::open(path); }), JetError::FileNotFound);
    EXPECT_EQ(errorOf([&] { Database::open(path, Database::Mode::ReadOnly); }), JetError::FileNotFound);
    // The two refused opens must not have created the file as a side effect.
    EXPECT_FALSE(QFileInfo::exists(path));
    // A path whose folder is missing gets NotValidPath rather than FileNotFound.
    EXPECT_EQ(errorOf([&] { Database::open(dir.filePath(QStringLiteral("no/such/x.MDB"))); }),
              JetError::NotValidPath);
}

// A name in another letter case opens the file that is there, read or write;
// no second file is made beside it, and a name of no file makes none.
TEST_F(DatabaseTest, ANameInAnotherCaseOpensTheFileThatIsThere)
{
    // One row goes in through the exact name, so each open below can prove by reading it back that
    // it reached this file.
    const QString there = qv::test::makeSqliteFile(dir, QStringLiteral("User.MDB"), kStationsSchema);
    Database::open(there)->exec(QStringLiteral("INSERT INTO Stations (Callsign) VALUES ('JA1XYZ')"));
    // Every open below must leave the directory exactly as this listing shows it.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    const struct {
        const char* name;
        Database::Mode mode;
    } cases[] = {{"USER.MDB", Database::Mode::ReadOnly}, {"USER.MDB", Database::Mode::ReadWrite},
                 {"user.mdb", Database::Mode::ReadOnly}, {"User.MDB", Database::Mode::ReadOnly}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Database> db;
        // 0 is the result expected for an open that raises no error.
        EXPECT_EQ(errorOf([&] { db = Database::open(dir.filePath(QString::fromLatin1(c.name)), c.mode); }), 0);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Callsign FROM Stations")).toString(), QStringLiteral("JA1XYZ"));
        // The connection is dropped before listing, so the comparison sees the directory with no
        // connection open.
        db.reset();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    }
    // USERS.MDB differs by a letter and not only by case, so it must still count as missing in
    // both modes and make no file.
    for (Database::Mode mode : {Database::Mode::ReadOnly, Database::Mode::ReadWrite}) {
        EXPECT_EQ(errorOf([&] { Database::open(dir.filePath(QStringLiteral("USERS.MDB")), mode); }), JetError::FileNotFound);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    }
}

TEST_F(DatabaseTest, PathsWithUriCharactersOpenTheirOwnFile)
{
    // The name holds '#', '?', '%20' and a non-ASCII letter; all of them must be taken as part of
    // the file name.
    const QString path = qv::test::makeSqliteFile(dir, QStringLiteral("odd #1?%20 ä.MDB"), kStationsSchema);
    auto db = Database::open(path);
    EXPECT_TRUE(db->tableExists(QStringLiteral("Stations")));
    // A listing with only this one name shows the open reached the file itself and made no second
    // file under another reading of the name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("odd #1?%20 ä.MDB")});
}

TEST_F(DatabaseTest, FileThatIsNoDatabaseIsRefused)
{
    // A text file from the test data; it must not be mistaken for a database.
    const QString text = QStringLiteral(QV_TEST_DATA_DIR "/notadb.MDB");
    EXPECT_EQ(errorOf([&] { Database::open(text); }), JetError::UnrecognizedFormat);
    // A zero-byte file matters because SQLite treats an empty file as a new, empty database; the
    // wrapper must refuse it all the same.
    QFile empty(dir.filePath(QStringLiteral("empty.MDB")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(errorOf([&] { Database::open(empty.fileName()); }), JetError::UnrecognizedFormat);
}

TEST_F(DatabaseTest, CreateFromTemplateCopiesAndNeverOverwrites)
{
    const QString tpl = qv::test::makeSqliteFile(dir, QStringLiteral("T.TPL"), kStationsSchema);
    const QString target = dir.filePath(QStringLiteral("new.MDB"));
    {
        // The inner scope closes this connection before the second copy attempt and the reopen.
        auto db = Database::createFromTemplate(tpl, target);
        // A lower-case table name shows the copy answers lookups without regard to case.
        EXPECT_TRUE(db->tableExists(QStringLiteral("stations")));
        db->exec(QStringLiteral("INSERT INTO Stations (Callsign) VALUES (?)"), {QStringLiteral("DL1ABC")});
    }
    EXPECT_EQ(errorOf([&] { Database::createFromTemplate(tpl, target); }), JetError::VbFileExists);
    auto again = Database::open(target);
    // A count of 1 shows the refused second call left the earlier row in place rather than copying
    // the template over it again.
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT count(*) FROM Stations")).toInt(), 1);
    EXPECT_EQ(errorOf([&] { Database::createFromTemplate(dir.filePath(QStringLiteral("none.TPL")),
                                                         dir.filePath(QStringLiteral("x.MDB"))); }),
              JetError::FileNotFound);
    // A missing template must leave no target file behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.MDB"))));
}

TEST_F(DatabaseTest, NamesAreCaseBlindAndWidthsDeclared)
{
    auto db = Database::open(qv::test::makeSqliteFile(dir, QStringLiteral("a.MDB"), kStationsSchema));
    // sqlite_sequence, made by AUTOINCREMENT, is left out of the list.
    EXPECT_EQ(db->tableNames(), QStringList{QStringLiteral("Stations")}); // sqlite_sequence left out
    EXPECT_TRUE(db->tableExists(QStringLiteral("STATIONS")));
    // tableName returns the stored spelling, so later SQL can use the name exactly as the schema
    // has it.
    EXPECT_EQ(db->tableName(QStringLiteral("stations")), QStringLiteral("Stations"));
    EXPECT_EQ(errorOf([&] { db->tableName(QStringLiteral("Nope")); }), JetError::TableNotFound);
    // Columns come back in declared order and stored case, whatever case the table was asked for
    // in.
    EXPECT_EQ(db->columnNames(QStringLiteral("stations")),
              (QStringList{"ID", "Callsign", "Power", "Active", "Added"}));
    EXPECT_EQ(db->columnWidth(QStringLiteral("Stations"), QStringLiteral("callsign")), 12);
    // A type with no declared width, such as SINGLE, reports 0.
    EXPECT_EQ(db->columnWidth(QStringLiteral("Stations"), QStringLiteral("Power")), 0);
    // The identifier a"b gets its inner quote doubled and double quotes put around it, giving
    // "a""b".
    EXPECT_EQ(Database::quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

TEST_F(DatabaseTest, EngineFailuresCarryJetNumbers)
{
    auto db = Database::open(qv::test::makeSqliteFile(dir, QStringLiteral("a.MDB"), kStationsSchema));
    // The seeded DL1ABC makes the first case break the UNIQUE rule on Callsign.
    db->exec(QStringLiteral("INSERT INTO Stations (Callsign) VALUES (?)"), {QStringLiteral("DL1ABC")});
    struct Case {
        const char* sql;
        int number;
    } cases[] = {
        {"INSERT INTO Stations (Callsign) VALUES ('DL1ABC')", JetError::DuplicateKey},
        {"SELECT * FROM Nowhere", JetError::TableNotFound},
        {"ALTER TABLE Stations ADD COLUMN Power INTEGER", JetError::FieldDefinedTwice},
        {"CREATE TABLE stations (x)", JetError::TableExists},
        {"SELEC 1", JetError::SyntaxError},
    };
    // Each case shows one kind of SQLite failure mapped to its Jet number. Adding Power again
    // gives FieldDefinedTwice. A table named stations counts as existing, because SQLite compares
    // table names without regard to case.
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { db->exec(QString::fromLatin1(c.sql)); }), c.number) << c.sql;
}

TEST_F(DatabaseTest, BoundValuesAreStoredInTheProgramsForms)
{
    auto db = Database::open(qv::test::makeSqliteFile(dir, QStringLiteral("a.MDB"), kStationsSchema));
    // The values are bound, not written into the SQL text, so the stored forms come from the
    // wrapper's conversion of each type.
    db->exec(QStringLiteral("INSERT INTO Stations (Callsign, Active, Added) VALUES (?, ?, ?)"),
             {QStringLiteral("K1ABC"), true, QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9))});
    auto q = db->exec(QStringLiteral("SELECT Active, Added FROM Stations"));
    ASSERT_TRUE(q.next());
    // A bound true is stored as -1, the VB value for True, not SQLite's 1.
    EXPECT_EQ(q.value(0).toInt(), -1);
    // A bound date-time is stored as text in year-month-day hour:minute:second form, with a space
    // between date and time.
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("2024-03-01 14:05:09"));
}

TEST_F(DatabaseTest, AttachReachesAnotherFileWithoutCreatingOne)
{
    auto db = Database::open(qv::test::makeSqliteFile(dir, QStringLiteral("a.MDB"), kStationsSchema));
    // The apostrophe in the file name must survive being passed to ATTACH.
    const QString other = qv::test::makeSqliteFile(dir, QStringLiteral("it's b.MDB"),
                                                   "CREATE TABLE Ref (x); INSERT INTO Ref VALUES (42);");
    db->attach(other, QStringLiteral("ref"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT x FROM ref.Ref")).toInt(), 42);
    // Detaching frees the alias, so the attaches that follow start from the main file alone.
    db->detach(QStringLiteral("ref"));
    const QString missing = dir.filePath(QStringLiteral("missing.MDB"));
    EXPECT_EQ(errorOf([&] { db->attach(missing, QStringLiteral("m")); }), JetError::FileNotFound);
    // A failed attach must not create the file, as a plain ATTACH in SQLite would.
    EXPECT_FALSE(QFileInfo::exists(missing));
    // An alias that is SQL text rather than a plain name is refused with SyntaxError.
    EXPECT_EQ(errorOf([&] { db->attach(other, QStringLiteral("x; DROP TABLE Stations")); }), JetError::SyntaxError);
}

TEST_F(DatabaseTest, ReadOnlyOpenRefusesWrites)
{
    const QString path = qv::test::makeSqliteFile(dir, QStringLiteral("a.MDB"), kStationsSchema);
    auto db = Database::open(path, Database::Mode::ReadOnly);
    EXPECT_TRUE(db->readOnly());
    EXPECT_EQ(errorOf([&] { db->exec(QStringLiteral("INSERT INTO Stations (Callsign) VALUES ('X')")); }),
              JetError::ReadOnlyDatabase);
}

TEST_F(DatabaseTest, LockedFileCannotBeOpened)
{
    const QString path = qv::test::makeSqliteFile(dir, QStringLiteral("a.MDB"), kStationsSchema);
    // The connection opened early stays open through the test; the successful open at the end
    // shows it does not block the file by itself.
    auto early = Database::open(path);
    // The busy timeout is set on the class, so it is shared; the saved value is set again before
    // the end so later tests wait as before.
    const int saved = Database::busyTimeout();
    // A short timeout makes the blocked open fail quickly instead of waiting.
    Database::setBusyTimeout(100);
    sqlite3* holder = nullptr;
    // A raw SQLite connection, outside Database, holds the exclusive lock, as another program
    // would.
    sqlite3_open(path.toUtf8().constData(), &holder);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(errorOf([&] { Database::open(path); }), JetError::CouldNotOpen);
    // Releasing the lock lets the final open show the file is still whole.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    Database::setBusyTimeout(saved);
    EXPECT_EQ(Database::open(path)->scalar(QStringLiteral("SELECT count(*) FROM Stations")).toInt(), 0);
}

TEST_F(DatabaseTest, TransactionLandsWholeOrNotAtAll)
{
    auto db = Database::open(qv::test::makeSqliteFile(dir, QStringLiteral("a.MDB"), kStationsSchema));
    // The second insert breaks UNIQUE and throws before commit(), so the Transaction leaves scope
    // without a commit.
    EXPECT_EQ(errorOf([&] {
                  Database::Transaction t(*db);
                  db->exec(QStringLiteral("INSERT INTO Stations (Callsign) VALUES ('A1A')"));
                  db->exec(QStringLiteral("INSERT INTO Stations (Callsign) VALUES ('A1A')"));
                  t.commit();
              }),
              JetError::DuplicateKey);
    // A count of 0 shows the first insert was rolled back along with the failed one.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Stations")).toInt(), 0);
    {
        Database::Transaction t(*db);
        db->exec(QStringLiteral("INSERT INTO Stations (Callsign) VALUES ('A1A')"));
        t.commit();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Stations")).toInt(), 1);
}

TEST_F(DatabaseTest, EachObjectHasItsOwnConnection)
{
    const QString path = qv::test::makeSqliteFile(dir, QStringLiteral("a.MDB"), kStationsSchema);
    auto a = Database::open(path);
    auto b = Database::open(path);
    // Two objects on one file get different connection names, so closing one cannot close the
    // other's connection.
    EXPECT_NE(a->connection().connectionName(), b->connection().connectionName());
    a->exec(QStringLiteral("INSERT INTO Stations (Callsign) VALUES ('X')"));
    // A write made outside a transaction on one connection is seen at once by the other.
    EXPECT_EQ(b->scalar(QStringLiteral("SELECT count(*) FROM Stations")).toInt(), 1);
}

} // namespace

namespace {

// Each commit through a write-ahead log is on disk before it returns and is
// seen by every other connection; a copy made through the database holds what
// is still in the log, which a copy of the file's bytes would miss.
TEST_F(DatabaseTest, WriteAheadLogCommitsDurablyAndCopiesWhole)
{
    const QString path = qv::test::makeSqliteFile(dir, QStringLiteral("G4ABC.LOG"), kStationsSchema);
    auto db = Database::open(path);
    // useWriteAheadLog reports whether the switch to WAL took effect.
    ASSERT_TRUE(db->useWriteAheadLog());
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);   // FULL
    db->exec(QStringLiteral("INSERT INTO Stations (Callsign) VALUES (?)"), {QStringLiteral("DL1ABC")});
    // A non-empty -wal side file shows the insert went through the log.
    EXPECT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);

    auto reader = Database::open(path, Database::Mode::ReadOnly);
    // A read-only connection opened afterwards sees the row that was committed through the log.
    EXPECT_EQ(reader->scalar(QStringLiteral("SELECT Callsign FROM Stations")).toString(), QStringLiteral("DL1ABC"));
    EXPECT_FALSE(reader->useWriteAheadLog());   // a reader changes nothing

    // The copy goes into a subfolder under the same file name, so its -wal side file could not be
    // confused with the original's.
    const QString copy = dir.filePath(QStringLiteral("copy/G4ABC.LOG"));
    // The subfolder is made here first; copyTo is only given the file path.
    QDir().mkpath(QFileInfo(copy).absolutePath());
    QString why;
    ASSERT_TRUE(reader->copyTo(copy, &why)) << why.toStdString();
    // No -wal beside the copy means the logged row was written into the copied file itself.
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-wal")));
    reader.reset();
    // Both connections are closed before the copy is opened, so the row read next can come only
    // from the copy.
    db.reset();
    auto restored = Database::open(copy, Database::Mode::ReadOnly);
    EXPECT_EQ(restored->scalar(QStringLiteral("SELECT Callsign FROM Stations")).toString(), QStringLiteral("DL1ABC"));
    // The copy is in "delete" (rollback journal) mode, not WAL.
    EXPECT_EQ(restored->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));

    // An existing target is never overwritten.
    EXPECT_FALSE(Database::open(path)->copyTo(copy, &why));
}

} // namespace

namespace {

// With a write-ahead log a writer no longer shuts readers out: the write lock
// of another program is found by asking for it, and only that is refused.
TEST_F(DatabaseTest, AWriteLockHeldElsewhereIsToldOnlyWhileItIsHeld)
{
    const QString path = qv::test::makeSqliteFile(dir, QStringLiteral("G4ABC.LOG"), kStationsSchema);
    const int wait = Database::busyTimeout();
    // A short wait makes the refused lock check return quickly; the old value is set again at the
    // end.
    Database::setBusyTimeout(50);
    {
        auto other = Database::open(path);
        // The file is switched to WAL before the second connection opens, so an exclusive writer
        // elsewhere still lets it read.
        ASSERT_TRUE(other->useWriteAheadLog());
        auto db = Database::open(path);
        EXPECT_NO_THROW(db->checkWriteLockFree());
        // BEGIN EXCLUSIVE on the other connection takes the write lock that checkWriteLockFree
        // must detect.
        other->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        EXPECT_TRUE(db->tableExists(QStringLiteral("Stations")));   // still readable
        // While the lock is held, only the lock check fails, with RecordLocked; reads go on.
        EXPECT_EQ(errorOf([&] { db->checkWriteLockFree(); }), JetError::RecordLocked);
        other->exec(QStringLiteral("ROLLBACK"));
        EXPECT_NO_THROW(db->checkWriteLockFree());
        // A count of 0 shows the rollback left no trace.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Stations")).toInt(), 0);
    }
    Database::setBusyTimeout(wait);
}

} // namespace
