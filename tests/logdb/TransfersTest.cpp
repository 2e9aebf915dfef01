/*
 * Tests the Transfers operations that copy a log with its station-location files, the award
 * databases, the essential files and the user settings between this program folder and another
 * installation. Each test starts from a fresh temporary program folder holding a G4ABC log with
 * three QSOs. An AnsweringPrompter stands in for message boxes, and TransferLinks callbacks count
 * folder-picker and log-close calls and return the file and quit answer the test sets. The backup
 * calls send to a destination folder, and the get calls read the file held in `chosen`. Results
 * are judged by the messages the prompter recorded and by the bytes and rows left on disk.
 */
#include "logdb/LogDatabase.h"
#include "logdb/Transfers.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "settings/SettingsStore.h"
#include "support/Immutable.h"
#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace qv;

namespace {

// The operator's answers by what a question says; any other message gets its first button.
class AnsweringPrompter : public Prompter {
public:
    // Rules are searched in the order added, and the first rule whose text occurs in a message
    // wins, so an earlier rule shadows a later one matching the same message.
    void answer(const QString& part, QMessageBox::StandardButton b) { rules_.push_back({part, b}); }
    // Every message text is recorded before answering. With no matching rule the answer is Ok when
    // the buttons include it, otherwise Yes, even when Yes is not among the buttons offered.
    QMessageBox::StandardButton message(const QString& text, const QString&, QMessageBox::StandardButtons buttons,
                                        QMessageBox::Icon) override
    {
        shown << text;
        for (const auto& r : rules_)
            if (text.contains(r.first))
                return r.second;
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    }
    // Every input request is cancelled: ok is set false when a pointer is given, and an empty
    // string comes back.
    QString input(const QString&, const QString&, const QString&, bool* ok) override
    {
        if (ok)
            *ok = false;
        return {};
    }
    // Matches a fragment anywhere in any recorded message, so tests can check part of a longer
    // text.
    bool told(const QString& part) const
    {
        for (const QString& s : shown)
            if (s.contains(part))
                return true;
        return false;
    }
    // Public so tests can clear it between steps; uncleared, told would still find messages from
    // an earlier step.
    QStringList shown;

private:
    std::vector<std::pair<QString, QMessageBox::StandardButton>> rules_;
};

class TransfersTest : public testing::Test {
protected:
    // The prompter is installed before the log is created, so any message shown from then on goes
    // to the AnsweringPrompter.
    void SetUp() override
    {
        ASSERT_TRUE(home.seed());
        prompter = std::make_shared<AnsweringPrompter>();
        Prompter::install(prompter);
        ASSERT_EQ(CreateLogDatabase(QStringLiteral("G4ABC"), true), CreateLogDatabaseResult::Made);
        log = home.file(QStringLiteral("Logs/G4ABC.LOG"));
        ASSERT_TRUE(CreateLogTable(log, QStringLiteral("LOG")));
        auto db = Database::open(log);
        // callsIn reads rows back ordered by QSONo, and tests compare them with kCalls in this
        // insertion order.
        for (const char* call : {"DL1ABC", "F5XYZ", "JA1ABC"})
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Band, Mode) VALUES (?, 14, 'CW')"), {QString::fromLatin1(call)});
        links.logDatabaseName = QStringLiteral("G4ABC.LOG");
        links.logTableName = QStringLiteral("LOG");
        // chooseFile ignores its arguments and returns whatever `chosen` holds at the moment of
        // the call, so a test can change it between calls.
        links.showFolderPicker = [this] { ++pickerShown; };
        links.chooseFile = [this](const QString&, const QString&) { return chosen; };
        links.closeOpenLog = [this] { ++logClosed; };
        links.quitProgram = [this] { return quitAnswer; };
        // Another installation of the program.
        other = away.path() + QStringLiteral("/Quorvane");
        // Making the Logs folder lets `other` pass as an installation for the backup calls.
        QDir().mkpath(other + QStringLiteral("/Logs"));
    }
    void TearDown() override
    {
        // Unfreezing settings here stops a settings transfer that froze them from leaking into the
        // next test.
        Prompter::install(nullptr);
        setSettingsFrozen(false);
    }

    // The integrity_check expectation means every copied log must open as a whole, sound database,
    // not just exist.
    static QStringList callsIn(const QString& path)
    {
        QStringList out;
        auto db = Database::open(path, Database::Mode::ReadOnly);
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QSqlQuery q = db->exec(QStringLiteral("SELECT Callsign FROM LOG ORDER BY QSONo"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // Parent folders are made first. The ASSERT returns only from this helper, so the caller
    // carries on after a failed open.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A missing or unreadable file reads as an empty array, so comparing it with real contents
    // fails.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    test::TempProgramFolder home;
    QTemporaryDir away;
    QString other;
    QString log;
    std::shared_ptr<AnsweringPrompter> prompter;
    TransferLinks links;
    QString chosen;
    int pickerShown = 0;
    int logClosed = 0;
    bool quitAnswer = true;
};

const QStringList kCalls{"DL1ABC", "F5XYZ", "JA1ABC"};

TEST_F(TransfersTest, TheLogAndItsStationLocationGoToTheOtherInstallationsLogs)
{
    // The station location file is named after the log with _LOG.slf and must arrive byte for
    // byte.
    home.write(QStringLiteral("Logs/G4ABC_LOG.slf"), "G4ABC\r\nIO91\r\n");
    // Given with the database's own name at its end, as the picker can leave it.
    Transfers(links).backuplogDB(other + QStringLiteral("/Logs/G4ABC.LOG"));
    EXPECT_EQ(callsIn(other + QStringLiteral("/Logs/G4ABC.LOG")), kCalls);
    EXPECT_EQ(read(other + QStringLiteral("/Logs/G4ABC_LOG.slf")), QByteArray("G4ABC\r\nIO91\r\n"));
    EXPECT_TRUE(prompter->told(QStringLiteral("Files Copied")));
    EXPECT_TRUE(prompter->told(QStringLiteral("FILE COPIED")));
}

// Three destinations, each refused for its own reason. None may produce the copy confirmation.
TEST_F(TransfersTest, TransferDestinationsThatAreRefused)
{
    const struct {
        const char* name;
        QString destination;
        QMessageBox::StandardButton proceedAnyway;
        const char* told;
    } cases[] = {
        {"missing folder", away.path() + QStringLiteral("/nowhere"), QMessageBox::Yes,
         "SAVE to specified file path does not exist, choose another"},
        {"not the program's folder, answered No", away.path(), QMessageBox::No, "COPY FILE ABORTED"},
        {"this installation", home.path(), QMessageBox::Yes, "Source and destination can not be the same - Unable to continue"},
    };
    for (const auto& c : cases) {
        // A fresh prompter per case, so told sees only this case's messages and its own answer
        // rule.
        prompter = std::make_shared<AnsweringPrompter>();
        Prompter::install(prompter);
        // Answers the validity question per case: No aborts for the plain folder, while Yes lets
        // the other two cases reach their own refusal.
        prompter->answer(QStringLiteral("Does not appear to be a valid Quorvane folder"), c.proceedAnyway);
        Transfers(links).backuplogDB(c.destination);
        EXPECT_TRUE(prompter->told(QString::fromLatin1(c.told))) << c.name << ": " << prompter->shown.join('|').toStdString();
        EXPECT_FALSE(prompter->told(QStringLiteral("Files Copied"))) << c.name;
    }
    // The count is across all three cases, so exactly one of the refusals brings the folder picker
    // back.
    EXPECT_EQ(pickerShown, 1);
    EXPECT_FALSE(QFileInfo::exists(away.path() + QStringLiteral("/Logs/G4ABC.LOG")));
    // The source log still holds its three calls after every refusal.
    EXPECT_EQ(callsIn(log), kCalls);
}

TEST_F(TransfersTest, AReadOnlyDestinationIsToldAndGetsNoPartOfTheLog)
{
    // The flag is set on the destination's Logs folder; where it cannot be set, the test is
    // skipped rather than failed.
    test::Immutable locked(other + QStringLiteral("/Logs"));
    if (!locked.held())
        GTEST_SKIP() << "the immutable flag cannot be set here";
    Transfers(links).backuplogDB(other);
    locked.release();
    EXPECT_TRUE(prompter->told(QStringLiteral("File NOT COPIED "))) << prompter->shown.join('|').toStdString();
    EXPECT_FALSE(prompter->told(QStringLiteral("Files Copied")));
    // No file at all may remain, so a partly written copy also fails.
    EXPECT_TRUE(QDir(other + QStringLiteral("/Logs")).entryList(QDir::Files).isEmpty());
}

TEST_F(TransfersTest, AFullDestinationIsToldAndKeepsNoPartOfTheLog)
{
    test::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (" << disk.error().toStdString() << ")";
    {
        auto db = Database::open(log);
        Database::Transaction t(*db);
        // 500 rows, each with a 60-character remark, add at least 30,000 characters to the log.
        // The test expects the result not to fit on the SmallDisk.
        for (int i = 0; i < 500; ++i)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Remarks) VALUES (?, ?)"),
                     {QStringLiteral("W%1ABC").arg(i), QString(60, QLatin1Char('r'))});
        // One transaction commits all 500 inserts together.
        t.commit();
    }
    const QString dest = disk.path() + QStringLiteral("/Quorvane");
    ASSERT_TRUE(QDir().mkpath(dest + QStringLiteral("/Logs")));
    Transfers(links).backuplogDB(dest);
    EXPECT_TRUE(prompter->told(QStringLiteral("File NOT COPIED "))) << prompter->shown.join('|').toStdString();
    EXPECT_FALSE(prompter->told(QStringLiteral("Files Copied")));
    // Hidden files are listed too, so a leftover hidden temporary or journal file also fails the
    // check.
    EXPECT_TRUE(QDir(dest + QStringLiteral("/Logs")).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(dest + QStringLiteral("/Logs")).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
}

TEST_F(TransfersTest, TheAwardDatabasesGoOneLevelDeepOnly)
{
    Transfers(links).backupAncillaries(other);
    EXPECT_TRUE(QFileInfo(other + QStringLiteral("/Logs/G4ABC/DXCC.MDB")).isFile());
    // The destination's file count must equal the *.MDB count in this installation's Logs/G4ABC
    // folder, with nothing from deeper folders added.
    EXPECT_EQ(QDir(other + QStringLiteral("/Logs/G4ABC")).entryList(QDir::Files).size(),
              QDir(home.file(QStringLiteral("Logs/G4ABC"))).entryList({QStringLiteral("*.MDB")}, QDir::Files).size());
    // Where the other installation has no Logs folder the transfer stops and says so.
    prompter->shown.clear();
    // Bare has no Logs folder, and the check after the call shows the transfer creates nothing
    // there.
    Transfers(links).backupAncillaries(away.path() + QStringLiteral("/Bare"));
    EXPECT_TRUE(prompter->told(QStringLiteral(" - Unable to continue"))) << prompter->shown.join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(away.path() + QStringLiteral("/Bare")));
}

TEST_F(TransfersTest, TheEssentialFilesMakeTheFoldersAskedFor)
{
    const QString dest = away.path() + QStringLiteral("/QuorvaneNew");
    QDir().mkpath(dest);
    home.write(QStringLiteral("Quorvane.ini"), "[USER]\r\nUserCall=G4ABC\r\n");
    Transfers(links).backupOtherFiles(dest);
    EXPECT_EQ(read(dest + QStringLiteral("/Quorvane.ini")), QByteArray("[USER]\r\nUserCall=G4ABC\r\n"))
        << prompter->shown.join('|').toStdString();
    // Both lists come back sorted by name, so they compare equal only when the destination Logs
    // holds exactly the Notepad.* files.
    EXPECT_EQ(QDir(dest + QStringLiteral("/Logs")).entryList(QDir::Files), QDir(home.file(QStringLiteral("Logs"))).entryList({QStringLiteral("Notepad.*")}, QDir::Files));
    // Guards against both lists being empty, which would make the comparison above pass trivially.
    EXPECT_FALSE(QDir(dest + QStringLiteral("/Logs")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QFileInfo(dest + QStringLiteral("/Data")).isDir());
    // No to the first folder: nothing made.
    const QString bare = away.path() + QStringLiteral("/QuorvaneBare");
    QDir().mkpath(bare);
    // Refusing the first folder question must leave the new installation folder with no entries at
    // all.
    prompter->answer(QStringLiteral("/Data does not exist"), QMessageBox::No);
    prompter->shown.clear();
    Transfers(links).backupOtherFiles(bare);
    EXPECT_TRUE(prompter->told(QStringLiteral("Unable to continue")));
    EXPECT_TRUE(QDir(bare).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(TransfersTest, GetLogTakesOnlyASoundLog)
{
    // A text file named like a log, and a log whose pages are torn.
    write(away.path() + QStringLiteral("/src/TEXT.LOG"), QByteArray("QSO list\r\n").repeated(50));
    QFile::copy(log, away.path() + QStringLiteral("/src/TORN.LOG"));
    {
        QFile f(away.path() + QStringLiteral("/src/TORN.LOG"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Halving the file cuts off the later pages of a real database, unlike the text file,
        // which is not a database at all.
        f.resize(f.size() / 2);
    }
    for (const char* name : {"TEXT.LOG", "TORN.LOG"}) {
        prompter->shown.clear();
        chosen = away.path() + QStringLiteral("/src/") + QString::fromLatin1(name);
        Transfers(links).getLogDatabase();
        // Both files must give the same error and leave no copy in this installation's Logs
        // folder.
        EXPECT_TRUE(prompter->told(QStringLiteral("File Copy Error: 3343 "))) << name << ": " << prompter->shown.join('|').toStdString();
        EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("Logs/") + QString::fromLatin1(name)))) << name;
    }
}

TEST_F(TransfersTest, GetLogBringsTheLogAndItsStationLocations)
{
    const QString src = away.path() + QStringLiteral("/stick");
    QDir().mkpath(src);
    QFile::copy(log, src + QStringLiteral("/K1ABC.LOG"));
    write(src + QStringLiteral("/K1ABC_LOG.SLF"), "K1ABC\r\n");
    // A station location file named for another log sits beside it and must not be taken.
    write(src + QStringLiteral("/OTHER_LOG.SLF"), "x");
    chosen = src + QStringLiteral("/K1ABC.LOG");
    Transfers(links).getLogDatabase();
    EXPECT_EQ(callsIn(home.file(QStringLiteral("Logs/K1ABC.LOG"))), kCalls);
    EXPECT_EQ(home.read(QStringLiteral("Logs/K1ABC_LOG.SLF")), QByteArray("K1ABC\r\n"));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("Logs/OTHER_LOG.SLF"))));
    EXPECT_TRUE(prompter->told(QStringLiteral("K1ABC.LOG Log Database file successfully transferred to this installation")));
    // K1ABC is not the open log, so nothing is closed.
    EXPECT_EQ(logClosed, 0);
}

TEST_F(TransfersTest, GetLogOverTheOpenLogAsksThenClosesIt)
{
    const QString src = away.path() + QStringLiteral("/stick");
    QDir().mkpath(src);
    QFile::copy(log, src + QStringLiteral("/G4ABC.LOG"));
    // The source copy lacks F5XYZ, so a completed transfer shows up as two calls left in this log.
    Database::open(src + QStringLiteral("/G4ABC.LOG"))->exec(QStringLiteral("DELETE FROM LOG WHERE Callsign = 'F5XYZ'"));
    chosen = src + QStringLiteral("/G4ABC.LOG");
    // No keeps the log here as it was.
    prompter->answer(QStringLiteral("already exists in the current installation"), QMessageBox::No);
    Transfers(links).getLogDatabase();
    EXPECT_EQ(callsIn(log), kCalls);
    EXPECT_EQ(logClosed, 0);
    prompter = std::make_shared<AnsweringPrompter>();
    Prompter::install(prompter);
    // The fresh prompter has no rules, so the overwrite question gets Yes or Ok, and the open log
    // is closed once before it is replaced.
    Transfers(links).getLogDatabase();
    EXPECT_EQ(logClosed, 1);
    EXPECT_TRUE(prompter->told(QStringLiteral("The current Log database is already open and will be closed")));
    EXPECT_EQ(callsIn(log), (QStringList{"DL1ABC", "JA1ABC"}));
}

TEST_F(TransfersTest, GetAncillaryTakesWhatIsThereAndLeavesTheRest)
{
    const QString src = away.path() + QStringLiteral("/awards");
    QDir().mkpath(src);
    const QString mine = home.file(QStringLiteral("Logs/G4ABC/"));
    for (const char* f : {"DXCC.MDB", "WAZ.MDB"}) {
        QFile::copy(mine + QString::fromLatin1(f), src + QLatin1Char('/') + QString::fromLatin1(f));
        // A Marker table tags the source copies, so a replaced file can be told from the original.
        Database::open(src + QLatin1Char('/') + QString::fromLatin1(f))->exec(QStringLiteral("CREATE TABLE Marker (x)"));
    }
    const QByteArray iotaBefore = read(mine + QStringLiteral("IOTA.MDB"));
    chosen = src + QStringLiteral("/WAZ.MDB");
    // Only WAZ.MDB is chosen, yet DXCC.MDB is replaced as well, and IOTA.MDB, absent from the
    // source folder, stays byte for byte.
    Transfers(links).getAncillaryDatabases();
    EXPECT_TRUE(Database::open(mine + QStringLiteral("DXCC.MDB"))->tableExists(QStringLiteral("Marker")));
    EXPECT_TRUE(Database::open(mine + QStringLiteral("WAZ.MDB"))->tableExists(QStringLiteral("Marker")));
    EXPECT_EQ(read(mine + QStringLiteral("IOTA.MDB")), iotaBefore);
    EXPECT_TRUE(prompter->told(QStringLiteral("FILE COPY COMPLETE")));
}

TEST_F(TransfersTest, GetAncillaryRefusesABadFileAndReplacesNothing)
{
    const QString src = away.path() + QStringLiteral("/awards");
    QFile::copy(home.file(QStringLiteral("Logs/G4ABC/WAZ.MDB")), src + QStringLiteral("/WAZ.MDB"));
    QDir().mkpath(src);
    QFile::copy(home.file(QStringLiteral("Logs/G4ABC/WAZ.MDB")), src + QStringLiteral("/WAZ.MDB"));
    Database::open(src + QStringLiteral("/WAZ.MDB"))->exec(QStringLiteral("CREATE TABLE Marker (x)"));
    // Two megabytes of one repeated byte are not a database, so the whole copy must abort.
    write(src + QStringLiteral("/DXCC.MDB"), QByteArray(2 * 1024 * 1024, 'x'));
    const QByteArray dxcc = read(home.file(QStringLiteral("Logs/G4ABC/DXCC.MDB")));
    const QByteArray waz = read(home.file(QStringLiteral("Logs/G4ABC/WAZ.MDB")));
    chosen = src + QStringLiteral("/DXCC.MDB");
    Transfers(links).getAncillaryDatabases();
    EXPECT_TRUE(prompter->told(QStringLiteral("COPY DATABASES ABORTED!")));
    EXPECT_FALSE(prompter->told(QStringLiteral("FILE COPY COMPLETE")));
    EXPECT_EQ(read(home.file(QStringLiteral("Logs/G4ABC/DXCC.MDB"))), dxcc);
    // WAZ.MDB in the source is sound, yet it is not taken either: one bad file stops every
    // replacement.
    EXPECT_EQ(read(home.file(QStringLiteral("Logs/G4ABC/WAZ.MDB"))), waz);
}

TEST_F(TransfersTest, GetUserSettingsReplacesTheFileOnlyAfterTheQuestion)
{
    const QByteArray live = home.read(QStringLiteral("Quorvane.ini"));
    write(away.path() + QStringLiteral("/quorvane.ini"), "[USER]\r\nUserCall=K1ABC\r\n");
    chosen = away.path() + QStringLiteral("/quorvane.ini");
    // The rule fires on a substring, so this text must match the question as the program words it.
    prompter->answer(QStringLiteral("Ovewrite Current User Settrings"), QMessageBox::No);
    Transfers(links).getUserSettingsFile();
    EXPECT_EQ(home.read(QStringLiteral("Quorvane.ini")), live);
    EXPECT_FALSE(SettingsFrozen());
    // Declining leaves no *.import staging file in the program folder.
    EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("*.import")}, QDir::Files).isEmpty());

    // Yes, and a declined quit: the file is in, the settings stay frozen.
    prompter = std::make_shared<AnsweringPrompter>();
    Prompter::install(prompter);
    // With the quit declined, the file is already in place and settings stay frozen until the
    // program restarts.
    quitAnswer = false;
    Transfers(links).getUserSettingsFile();
    EXPECT_EQ(home.read(QStringLiteral("Quorvane.ini")), QByteArray("[USER]\r\nUserCall=K1ABC\r\n"));
    EXPECT_TRUE(SettingsFrozen());
    EXPECT_TRUE(prompter->told(QStringLiteral("PROCEDURE ABORTED")));
}

TEST_F(TransfersTest, ASettingsFileThatCannotBeReadChangesNothing)
{
    const QByteArray live = home.read(QStringLiteral("Quorvane.ini"));
    // The chosen path does not exist, so the read fails before any question is asked.
    chosen = away.path() + QStringLiteral("/gone/quorvane.ini");
    Transfers(links).getUserSettingsFile();
    EXPECT_EQ(home.read(QStringLiteral("Quorvane.ini")), live);
    EXPECT_FALSE(SettingsFrozen());
    EXPECT_TRUE(prompter->told(QStringLiteral("PROCEDURE ABORTED")));
}

} // namespace
