// The outbox file of an earlier version opened by this one, and what becomes
// of a waiting upload once its QSO's row changed, on real SQLite files.
#include "OnlineFixture.h"

#include "online/follow/WaitingUpload.h"
#include "online/uploads/Outbox.h"
#include "online/uploads/UploadServices.h"
#include "platform/db/Database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A plain SQLite file made with the statements given, its connection let go.
void makeFile(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("fate_maker");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements)
            ASSERT_TRUE(q.exec(s)) << s.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// Uploads.db as the version before kept it: its entries stay and go; only
// eQSL's, which alone carried a row, mark the row on acceptance.
TEST(WaitingUploadFate, AnOlderOutboxFileKeepsItsEntries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Uploads.db"));
    ASSERT_NO_FATAL_FAILURE(makeFile(path, {
        QStringLiteral("CREATE TABLE outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, service TEXT NOT NULL, logfile TEXT, "
                       "logtable TEXT, recordkey INTEGER, callsign TEXT, record TEXT NOT NULL, prompt INTEGER, "
                       "attempts INTEGER NOT NULL DEFAULT 0, next_try INTEGER NOT NULL DEFAULT 0, created TEXT)"),
        QStringLiteral("CREATE TABLE paused (service TEXT PRIMARY KEY)"),
        QStringLiteral("INSERT INTO outbox (service, logfile, logtable, recordkey, callsign, record, prompt, attempts) "
                       "VALUES ('eQSL', '/logs/G4ABC.LOG', 'LOG', 7, 'DL1ABC', '<CALL:6>DL1ABC<EOR>', 0, 3)"),
        QStringLiteral("INSERT INTO outbox (service, logfile, logtable, recordkey, callsign, record, prompt, attempts) "
                       "VALUES ('QSLDesk', '', '', 0, 'OE1XYZ', '<CALL:6>OE1XYZ<EOR>', 1, 1)"),
    }));
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Outbox box(path);
        ASSERT_TRUE(box.isOpen());
        const std::vector<OutboxEntry> all = box.all();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].service, UploadService::Eqsl);
        EXPECT_TRUE(all[0].markEqsl);
        EXPECT_EQ(all[0].recordKey, 7);
        EXPECT_EQ(all[0].attempts, 3);
        EXPECT_EQ(all[0].record, QStringLiteral("<CALL:6>DL1ABC<EOR>"));
        EXPECT_FALSE(all[0].context.has_value());
        EXPECT_EQ(all[1].service, UploadService::QslDesk);
        EXPECT_FALSE(all[1].markEqsl);
        EXPECT_TRUE(all[1].promptOn);
        // Neither is linked to a row it could follow: each goes as it was stored.
        for (const OutboxEntry& e : all) {
            const WaitingUploadFate f = waitingUploadFate(e);
            if (e.recordKey == 0) {
                EXPECT_EQ(f.kind, WaitingUploadFate::Send);
                EXPECT_EQ(f.record, e.record);
            }
        }
    }
}

// One QSO saved to QSL Desk, its row then changed in the log: what goes, what
// is withdrawn and what waits.
TEST(WaitingUploadFate, AWaitingUploadFollowsItsRow)
{
    test::loadShippedModes();
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("G4ABC.LOG"));
    const QString create = QStringLiteral(
        "CREATE TABLE LOG (QSONo INTEGER PRIMARY KEY, Callsign TEXT, \"Date\" TEXT, STime TEXT, ETime TEXT, Band REAL, "
        "Mode TEXT, Pwr TEXT, ReportOut TEXT, ReportIn TEXT, Remarks TEXT, \"User\" TEXT, QSLIn TEXT, QSLOut TEXT, "
        "Prop TEXT, Code REAL)");
    const QString insert = QStringLiteral(
        "INSERT INTO LOG VALUES (5, 'DL1ABC/P', '2026-12-14', '0930', '0931', 14.025, 'CW', '100', '599', '579', "
        "'JO31 & p=+5% #1 caf\u00e9', 'Hans', '', 'B', '', 230)");
    UploadRecordContext ctx;
    ctx.operatorCallsign = QStringLiteral("G4ABC");
    const QString saved = buildUploadRecord(UploadService::QslDesk, test::goldenQso(), ctx);

    struct Case {
        const char* what;
        const char* change;   // SQL run on the log after the save; empty: none
        bool noContext;       // an entry of an older file
        bool noLog;           // the log file not there
        WaitingUploadFate::Kind kind;
        const char* call;
        const char* recordHas;
    };
    const Case cases[] = {
        {"unchanged: the record as saved", "", false, false, WaitingUploadFate::Send, "DL1ABC/P", ""},
        {"call and mode edited", "UPDATE LOG SET Callsign = 'SP9BBC', Mode = 'SSB' WHERE QSONo = 5", false, false,
         WaitingUploadFate::Send, "SP9BBC", "<CALL:6>SP9BBC"},
        {"deleted", "DELETE FROM LOG WHERE QSONo = 5", false, false, WaitingUploadFate::Deleted, "DL1ABC/P", ""},
        {"received report emptied", "UPDATE LOG SET ReportIn = '' WHERE QSONo = 5", false, false,
         WaitingUploadFate::Refused, "DL1ABC/P", ""},
        {"start time no time", "UPDATE LOG SET STime = '2599' WHERE QSONo = 5", false, false, WaitingUploadFate::Refused,
         "DL1ABC/P", ""},
        {"a call never uploaded", "UPDATE LOG SET Callsign = 'TEST1' WHERE QSONo = 5", false, false,
         WaitingUploadFate::Refused, "TEST1", ""},
        {"no context, edited: as stored", "UPDATE LOG SET Mode = 'SSB' WHERE QSONo = 5", true, false,
         WaitingUploadFate::Send, "DL1ABC/P", "<MODE:2>CW"},
        {"no context, deleted", "DELETE FROM LOG WHERE QSONo = 5", true, false, WaitingUploadFate::Deleted, "DL1ABC/P",
         ""},
        {"the log gone", "", false, true, WaitingUploadFate::Unreadable, "DL1ABC/P", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(logPath);
        ASSERT_NO_FATAL_FAILURE(makeFile(logPath, {create, insert}));
        if (*c.change)
            ASSERT_NO_FATAL_FAILURE(makeFile(logPath, {QString::fromLatin1(c.change)}));
        OutboxEntry e;
        e.id = 1;
        e.service = UploadService::QslDesk;
        e.logFile = c.noLog ? dir.filePath(QStringLiteral("gone.LOG")) : logPath;
        e.logTable = QStringLiteral("LOG");
        e.recordKey = 5;
        e.callsign = QStringLiteral("DL1ABC/P");
        e.record = saved;
        if (!c.noContext)
            e.context = ctx;
        const WaitingUploadFate f = waitingUploadFate(e);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.callsign, QLatin1String(c.call));
        if (c.kind == WaitingUploadFate::Send && !*c.recordHas)
            EXPECT_EQ(f.record, saved) << "the row as saved builds the record the save built";
        if (*c.recordHas)
            EXPECT_TRUE(f.record.contains(QLatin1String(c.recordHas))) << f.record.toStdString();
        if (c.kind == WaitingUploadFate::Refused || c.kind == WaitingUploadFate::Unreadable)
            EXPECT_FALSE(f.reason.isEmpty());
        // The open log given (as a delete's listener has it) reads the same.
        if (!c.noLog) {
            auto log = Database::open(logPath);
            const WaitingUploadFate g = waitingUploadFate(e, log.get());
            EXPECT_EQ(g.kind, f.kind);
            EXPECT_EQ(g.record, f.record);
        }
    }
}
