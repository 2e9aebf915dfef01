/*
 * Tests the log-name rules, the check for the loaded log, and the listing and deleting of the log
 * tables in a log database. Free-standing tests call the name checks directly. The fixture's
 * makeDatabase first creates a database in the seeded Logs folder and then adds one table per
 * name, so later checks can see which tables survive each operation. Errors that are thrown are
 * turned into their numeric code by errorOf and compared with JetError values.
 */
#include "logdb/LogDatabase.h"
#include "logdb/LogTables.h"
#include "LogDbTestSupport.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class LogTablesTest : public testing::Test, public test::LogDbFixture {
protected:
    // A log database of the Logs folder holding the logs named.
    QString makeDatabase(const QString& name, const QStringList& logs)
    {
        // The database must come back as newly Made, and it is then expected at Logs/<name>.LOG
        // under the temporary home; each named log becomes a table in it.
        EXPECT_EQ(CreateLogDatabase(name, true), CreateLogDatabaseResult::Made);
        const QString path = home.file(QStringLiteral("Logs/") + name + QStringLiteral(".LOG"));
        for (const QString& log : logs)
            EXPECT_TRUE(CreateLogTable(path, log, QslWidthAddLog));
        return path;
    }
};

TEST(NewLogNames, AreCheckedAsTheWindowRefusesThem)
{
    // ALL and GENERAL are refused in any letter case, while names that only begin with them, such
    // as ALL2, pass; an empty name gets its own Empty verdict.
    const struct {
        const char* name;
        NewLogName expected;
    } cases[] = {
        {"", NewLogName::Empty},          {"ALL", NewLogName::NotPermitted},     {"all", NewLogName::NotPermitted},
        {"general", NewLogName::NotPermitted}, {"GeNeRaL", NewLogName::NotPermitted}, {"LOG", NewLogName::Ok},
        {"ALL2", NewLogName::Ok},         {"CONTEST_2026", NewLogName::Ok},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkNewLogName(QString::fromLatin1(c.name)), c.expected) << c.name;
}

TEST(NewLogNames, HoldOnlyLettersDigitsAndUnderscores)
{
    for (QChar c : QStringLiteral("azAZ09_"))
        EXPECT_TRUE(isLogNameCharacter(c)) << c.toLatin1();
    // Path separators, quotes, the blank, dot, hyphen, SQL and wildcard punctuation, and two
    // characters beyond ASCII must all be refused.
    const QString refused = QStringLiteral("/\\'\" .-;*?[]") + QChar(0xE9) + QChar(0x0416);
    for (QChar c : refused)
        EXPECT_FALSE(isLogNameCharacter(c)) << int(c.unicode());
}

TEST(NewLogNames, TheLoadedLogIsKnownByNameAlone)
{
    // The match ignores case but needs the whole name: LOG2 is not LOG, and an empty loaded name
    // matches nothing, not even an empty log name.
    const struct {
        const char* log;
        const char* loaded;
        bool expected;
    } cases[] = {
        {"LOG", "LOG", true}, {"log", "LOG", true}, {"LOG2", "LOG", false},
        {"LOG", "", false},   {"", "", false},      {"CONTEST", "LOG", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isLoadedLog(QString::fromLatin1(c.log), QString::fromLatin1(c.loaded)), c.expected)
            << c.log << " / " << c.loaded;
}

TEST_F(LogTablesTest, TheLogsFolderListsItsLogDatabasesWhateverTheirCase)
{
    makeDatabase(QStringLiteral("G4ABC"), {});
    // Of these files only those ending in .LOG, in any case, may be listed: the .txt file and the
    // .slf file that only contain LOG in their names are left out.
    home.write(QStringLiteral("Logs/old.log"), "x");
    home.write(QStringLiteral("Logs/notes.txt"), "x");
    home.write(QStringLiteral("Logs/G4ABC_LOG.slf"), "x");
    EXPECT_EQ(logDatabaseFiles(), (QStringList{"G4ABC.LOG", "old.log"}));
}

TEST_F(LogTablesTest, ADatabaseListsItsLogsInItsOwnOrder)
{
    const QString path = makeDatabase(QStringLiteral("G4ABC"), {"LOG", "CONTEST"});
    // A table that is not a log, added straight to the file, must not be listed, and the logs keep
    // their creation order: LOG before CONTEST, not sorted.
    Database::open(path)->exec(QStringLiteral("CREATE TABLE MSysObjects (x)"));
    EXPECT_EQ(logTablesOf(path), (QStringList{"LOG", "CONTEST"}));
}

TEST_F(LogTablesTest, AFileThatIsNoDatabaseIsToldAndLeftAsItIs)
{
    home.write(QStringLiteral("Logs/TEXT.LOG"), "Not a database at all\n");
    EXPECT_EQ(test::errorOf([&] { logTablesOf(home.file(QStringLiteral("Logs/TEXT.LOG"))); }),
              JetError::UnrecognizedFormat);
    // Reading the tables of a non-database file must leave its bytes exactly as they were.
    EXPECT_EQ(home.read(QStringLiteral("Logs/TEXT.LOG")), QByteArray("Not a database at all\n"));
}

TEST_F(LogTablesTest, DeletingDropsOnlyTheNamedLog)
{
    const QString path = makeDatabase(QStringLiteral("G4ABC"), {"LOG", "CONTEST"});
    // The lower-case name still drops CONTEST, so the name match ignores case.
    DeleteLogTable(path, QStringLiteral("contest"));
    EXPECT_EQ(logTablesOf(path), QStringList{QStringLiteral("LOG")});
}

TEST_F(LogTablesTest, ANameNotInTheFilesListDeletesNothing)
{
    const QString path = makeDatabase(QStringLiteral("G4ABC"), {"LOG"});
    // Names with quotes, statement breaks and a system table's name must each give TableNotFound,
    // so a name is only acted on when it is in the file's list of logs.
    for (const char* name : {"NOPE", "LOG\"; DROP TABLE \"LOG", "LOG; --", "sqlite_master", ""})
        EXPECT_EQ(test::errorOf([&] { DeleteLogTable(path, QString::fromLatin1(name)); }), JetError::TableNotFound)
            << name;
    EXPECT_EQ(logTablesOf(path), QStringList{QStringLiteral("LOG")});
}

TEST_F(LogTablesTest, ALockHeldByAnotherConnectionStopsTheDeleteAndKeepsTheLog)
{
    const QString path = makeDatabase(QStringLiteral("G4ABC"), {"LOG", "CONTEST"});
    // The current busy timeout is saved and shortened so that the blocked delete gives up quickly;
    // it is restored after the block.
    const int wait = Database::busyTimeout();
    Database::setBusyTimeout(200);
    {
        auto other = Database::open(path);
        // BEGIN IMMEDIATE takes SQLite's write lock and keeps it until COMMIT, so the delete meets
        // a locked file while the insert is still pending.
        other->exec(QStringLiteral("BEGIN IMMEDIATE"));
        other->exec(QStringLiteral("INSERT INTO CONTEST (Callsign) VALUES ('DL1ABC')"));
        const int error = test::errorOf([&] { DeleteLogTable(path, QStringLiteral("CONTEST")); });
        EXPECT_NE(error, 0);
        other->exec(QStringLiteral("COMMIT"));
    }
    Database::setBusyTimeout(wait);
    // After the commit both logs are still there and the row the other connection wrote survives,
    // so the failed delete changed nothing.
    EXPECT_EQ(logTablesOf(path), (QStringList{"LOG", "CONTEST"}));
    EXPECT_EQ(Database::open(path)->scalar(QStringLiteral("SELECT Callsign FROM CONTEST")).toString(),
              QStringLiteral("DL1ABC"));
}

} // namespace
