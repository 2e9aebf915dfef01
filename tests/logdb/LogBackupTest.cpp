// The log's back-up (File > Back Up Log, the toolbar, "Backup Now", the end of
// the run) into the folder the settings name: where it goes, what it refuses,
// and a folder that cannot be written, which is told and leaves the log alone.
#include "logdb/LogBackup.h"
#include "logdb/LogDatabase.h"
#include "LogDbTestSupport.h"
#include "platform/db/Database.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "support/Immutable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class LogBackupTest : public testing::Test, public test::LogDbFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CreateLogDatabase(QStringLiteral("G4ABC"), true), CreateLogDatabaseResult::Made);
        log = home.file(QStringLiteral("Logs/G4ABC.LOG"));
        ASSERT_TRUE(CreateLogTable(log, QStringLiteral("LOG")));
        {
            auto db = Database::open(log);
            for (const char* call : {"DL1ABC", "F5XYZ", "JA1ABC"})
                db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Band, Mode) VALUES (?, 14, 'CW')"),
                         {QString::fromLatin1(call)});
        }
        userConfig().LogDatabaseName = QStringLiteral("G4ABC.LOG");
        home.write(QStringLiteral("Quorvane.ini"), "[USER]\r\nUserCall=G4ABC\r\n");
        ASSERT_TRUE(LoadINIFile(home.file(QStringLiteral("Quorvane.ini"))));
        home.write(QStringLiteral("Logs/G4ABC_LOG.slf"), "G4ABC/P|JO01AA|||||||||\r\n");
        logsBefore = filesIn(home.file(QStringLiteral("Logs")));
    }
    void TearDown() override { resetUserConfig(); }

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
    static QStringList filesIn(const QString& folder)
    {
        // The database engine's own side files of an open database aside.
        QStringList names;
        for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (!n.endsWith(QLatin1String("-wal")) && !n.endsWith(QLatin1String("-shm")))
                names << n;
        names.sort(Qt::CaseInsensitive);
        return names;
    }
    bool told(const QString& start) const
    {
        for (const QString& t : texts())
            if (t.startsWith(start))
                return true;
        return false;
    }

    QString log;
    QStringList logsBefore;   // the Logs folder as the back-up finds it
    const QStringList calls{QStringLiteral("DL1ABC"), QStringLiteral("F5XYZ"), QStringLiteral("JA1ABC")};
    const QStringList copies{QStringLiteral("G4ABC.LOG"), QStringLiteral("G4ABC_LOG.slf"), QStringLiteral("Quorvane.ini")};
};

} // namespace

TEST_F(LogBackupTest, TheFolderTheSettingsNameOrTheProgramsOwn)
{
    QTemporaryDir away;
    const struct {
        const char* name;
        QString stored;      // [FILENAME] BackupPath; null: missing
        QString landsIn;     // empty: nothing is copied anywhere
        const char* message; // how what the operator is told begins
    } cases[] = {
        {"no folder chosen yet", QString(), home.file(QStringLiteral("Backup")), "LOG BACKED UP TO: "},
        {"an old drive letter", QStringLiteral("E:\\"), home.file(QStringLiteral("Backup")), "LOG BACKED UP TO: "},
        {"a folder still to be made", away.path() + QStringLiteral("/stick/QSO"), away.path() + QStringLiteral("/stick/QSO"),
         "LOG BACKED UP TO: "},
        {"the Logs folder itself", home.file(QStringLiteral("Logs")), QString(), "Source and Back-up destination can not be the same"},
        {"inside Logs, other case", home.file(QStringLiteral("LOGS/Backup")), QString(),
         "Source and Back-up destination can not be the same"},
        {"a file, not a folder", home.file(QStringLiteral("Quorvane.ini")), QString(), "Operation Failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter->clear();
        QDir(home.file(QStringLiteral("Backup"))).removeRecursively();
        if (!c.stored.isNull())
            SetINIValue(c.stored, QStringLiteral("BackupPath"), QStringLiteral("FILENAME"));
        const bool done = BackupLogFiles(false, QString(), QStringLiteral("LOG"));
        EXPECT_EQ(done, !c.landsIn.isEmpty());
        EXPECT_TRUE(told(QString::fromLatin1(c.message))) << texts().join(u'|').toStdString();
        // A failure never reads as success.
        if (c.landsIn.isEmpty())
            EXPECT_FALSE(told(QStringLiteral("LOG BACKED UP TO"))) << texts().join(u'|').toStdString();
        else
            EXPECT_EQ(filesIn(c.landsIn), copies);
        EXPECT_EQ(filesIn(home.file(QStringLiteral("Logs"))), logsBefore);
        EXPECT_EQ(callsIn(log), calls);
    }
}

// A back-up folder that cannot take files (a stick mounted read-only, a
// folder locked): told once, by the folder's name and the system's reason,
// nothing claims success, the log and its folder stay as they were; once the
// folder can be written the same back-up goes through.
TEST_F(LogBackupTest, AFolderThatCannotBeWrittenIsToldAndTheLogIsUntouched)
{
    QTemporaryDir away;
    const QString target = away.path() + QStringLiteral("/Backup");
    ASSERT_TRUE(QDir().mkpath(target));
    SetINIValue(target, QStringLiteral("BackupPath"), QStringLiteral("FILENAME"));
    const QByteArray before = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "at the end of the run" : "asked for");
        test::Immutable locked(target);
        if (!locked.held())
            GTEST_SKIP() << "the immutable flag needs root and a file system that has it";
        prompter->clear();
        EXPECT_FALSE(BackupLogFiles(silent, QString(), QStringLiteral("LOG")));
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Operation Failed ") + QDir::toNativeSeparators(target)
                                       + QStringLiteral(" cannot be written: Operation not permitted")});
        locked.release();
        EXPECT_EQ(filesIn(target), QStringList());
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        EXPECT_EQ(callsIn(log), calls);
        EXPECT_EQ(filesIn(home.file(QStringLiteral("Logs"))), logsBefore);
    }
    prompter->clear();
    EXPECT_TRUE(BackupLogFiles(false, QString(), QStringLiteral("LOG")));
    EXPECT_EQ(filesIn(target), copies);
    EXPECT_EQ(callsIn(target + QStringLiteral("/G4ABC.LOG")), calls);
}

// A copy already in the folder that the operator chooses not to replace is no
// back-up made now: the operator is told which files were not copied and why,
// the call does not count as done, and the older copies stay byte for byte.
TEST_F(LogBackupTest, ACopyTheOperatorDidNotReplaceIsToldAsNotBackedUp)
{
    QTemporaryDir away;
    const QString target = away.path() + QStringLiteral("/Backup");
    SetINIValue(target, QStringLiteral("BackupPath"), QStringLiteral("FILENAME"));
    ASSERT_TRUE(BackupLogFiles(false, QString(), QStringLiteral("LOG")));
    auto bytes = [&](const QString& name) {
        QFile f(target + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The copies there now differ from what a new back-up would write.
    for (const QString& name : copies) {
        QFile f(target + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("older copy");
    }
    const struct {
        const char* name;
        std::vector<QMessageBox::StandardButton> answers; // to each "already exists" in turn
        const char* told;
        QStringList replaced;
    } cases[] = {
        {"No to each", {QMessageBox::No, QMessageBox::No, QMessageBox::No},
         "LOG NOT BACKED UP TO: %1\rNOT copied: G4ABC.LOG, Quorvane.ini, G4ABC_LOG.slf - the older copy there was kept, "
         "as you chose not to replace it",
         {}},
        {"Yes to the log only", {QMessageBox::Yes, QMessageBox::No, QMessageBox::No},
         "BACK-UP NOT COMPLETE: %1\rCopied: G4ABC.LOG\rNOT copied: Quorvane.ini, G4ABC_LOG.slf - the older copy there was "
         "kept, as you chose not to replace it",
         {QStringLiteral("G4ABC.LOG")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMap<QString, QByteArray> before;
        for (const QString& name : copies)
            before[name] = bytes(name);
        prompter->clear();
        for (const auto a : c.answers)
            prompter->answer(a);
        EXPECT_FALSE(BackupLogFiles(false, QString(), QStringLiteral("LOG")));
        const QString told = QString::fromLatin1(c.told).arg(QDir::toNativeSeparators(target));
        EXPECT_EQ(texts().filter(QStringLiteral("already exists. Replace it?")).size(), 3) << texts().join(u'|').toStdString();
        EXPECT_EQ(texts().last(), told) << texts().join(u'|').toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("LOG BACKED UP TO")));
        for (const QString& name : copies) {
            if (c.replaced.contains(name))
                EXPECT_EQ(callsIn(target + QLatin1Char('/') + name), calls);
            else
                EXPECT_EQ(bytes(name), before[name]) << name.toStdString();
        }
        EXPECT_EQ(callsIn(log), calls);
    }
}
