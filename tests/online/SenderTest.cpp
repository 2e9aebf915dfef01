// The outbox and the sender against the scripted server: what goes over the
// wire, what the server's own readers make of it, and what waits when the
// service or the network fails.
#include "OnlineFixture.h"
#include "ScriptedServer.h"

#include "online/uploads/OnlineSettings.h"
#include "online/uploads/Outbox.h"
#include "online/uploads/UploadRules.h"
#include "online/uploads/UploadSender.h"
#include "online/uploads/UploadServices.h"
#include "platform/db/Database.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace qv;

namespace {
OutboxEntry entryFor(UploadService s, const QString& call = QStringLiteral("DL1ABC"))
{
    UploadRecordContext c;
    c.operatorCallsign = QStringLiteral("G4ABC");
    c.hamQthCallsign = QStringLiteral("G4ABC");
    c.qrzLogCallsign = QStringLiteral("G4ABC");
    UploadQso q = test::goldenQso();
    q.callsign = call;
    OutboxEntry e;
    e.service = s;
    e.callsign = call;
    e.record = buildUploadRecord(s, q, c);
    return e;
}

struct Rig {
    QTemporaryDir dir;
    Outbox outbox{dir.filePath(QStringLiteral("Uploads.db"))};
    UploadSender sender{outbox};
    QList<std::pair<OutboxEntry, UploadOutcome>> answers;
    QStringList waits;
    explicit Rig(const QString& base)
    {
        sender.setAccounts([base] { return test::goldenAccounts(base); });
        QObject::connect(&sender, &UploadSender::answered, [this](const OutboxEntry& e, const UploadOutcome& o) { answers.append({e, o}); });
        QObject::connect(&sender, &UploadSender::waiting, [this](const OutboxEntry&, const QString& r) { waits.append(r); });
    }
};
// The waiting entries the sqlite3 shell (another process) sees in the
// outbox's file; -1 when it could not read it.
int entriesSeenByTheShell(const QString& path)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {path, QStringLiteral("SELECT COUNT(*) FROM outbox")});
    return shell.waitForFinished(60000) && shell.exitCode() == 0
        ? QString::fromUtf8(shell.readAllStandardOutput()).trimmed().toInt()
        : -1;
}

} // namespace

TEST(UploadSender, SixServicesGetTheGoldenBodiesAndAnswersAreRead)
{
    test::loadShippedModes();
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    Rig rig(server.base());
    const struct {
        UploadService s;
        const char* service;
        const char* golden;
        const char* caption;
    } cases[] = {
        {UploadService::Eqsl, "eqsl", "golden/eqsl.body", "eQSL 1 / 1 records added"},
        {UploadService::HrdLog, "hrdlog", "golden/hrdlog.body", "HRDLog: QSO Uploaded\r\n\r\n1"},
        {UploadService::QrzLog, "qrzlog", "golden/qrzlog.body", "QRZ Log upload success"},
        {UploadService::HamQth, "hamqth", "golden/hamqth.body", "Uploaded to HamQTH Log\r\n\r\nQSO inserted"},
        {UploadService::QslDesk, "qsldesk", "golden/qsldesk.body", "QSLDesk 1 QSO Uploaded"},
        {UploadService::ClubLog, "clublog", "golden/clublog.body", "Club Log Upload successful\r\n\r\nOK"},
    };
    for (const auto& c : cases)
        ASSERT_GT(rig.outbox.add(entryFor(c.s, QStringLiteral("DL1ABC/P"))), 0);
    rig.sender.kick();
    ASSERT_TRUE(test::waitFor([&] { return rig.answers.size() == 6; }));
    EXPECT_EQ(rig.outbox.count(), 0);
    for (const auto& c : cases) {
        const auto got = server.requestsOf(QLatin1String(c.service));
        ASSERT_EQ(got.size(), 1) << c.service;
        EXPECT_EQ(test::ScriptedServer::body(got[0]), test::readData(QLatin1String(c.golden))) << c.service;
        for (const auto& [e, o] : rig.answers)
            if (e.service == c.s) {
                EXPECT_EQ(o.caption, QLatin1String(c.caption)) << c.service;
            }
    }
    // The server's own form readers get every value back whole.
    const QJsonObject hrd = server.requestsOf(QStringLiteral("hrdlog"))[0].value(QStringLiteral("form")).toObject();
    EXPECT_EQ(hrd.value(QStringLiteral("code")).toString(), QStringLiteral("code+1&x"));
    EXPECT_TRUE(hrd.value(QStringLiteral("ADIFData")).toString().contains(QStringLiteral("<COMMENT:20>JO31 & p=+5% #1 caf\u00e9")));
    const QJsonObject hq = server.requestsOf(QStringLiteral("hamqth"))[0].value(QStringLiteral("form")).toObject();
    EXPECT_EQ(hq.value(QStringLiteral("p")).toString(), QStringLiteral("ham#qth pw"));
    const QJsonObject cl = server.requestsOf(QStringLiteral("clublog"))[0].value(QStringLiteral("form")).toObject();
    EXPECT_EQ(cl.value(QStringLiteral("password")).toString(), QStringLiteral("cl&pw"));
    const QJsonObject eq = server.requestsOf(QStringLiteral("eqsl"))[0].value(QStringLiteral("form")).toObject();
    EXPECT_EQ(eq.value(QStringLiteral("file")).toString(), QStringLiteral("adif.adi"));
    EXPECT_TRUE(eq.value(QStringLiteral("Filename")).toString().startsWith(QStringLiteral("<EQSL_USER:5>G4ABC")));
    const QJsonObject desk = server.requestsOf(QStringLiteral("qsldesk"))[0];
    EXPECT_EQ(desk.value(QStringLiteral("query")).toString(), QStringLiteral("call=G4ABC"));
    EXPECT_EQ(desk.value(QStringLiteral("headers")).toObject().value(QStringLiteral("X-API-Key")).toString(), QStringLiteral("desk-key"));
    // The length header counts bytes.
    const QJsonObject hdr = server.requestsOf(QStringLiteral("hrdlog"))[0].value(QStringLiteral("headers")).toObject();
    EXPECT_EQ(hdr.value(QStringLiteral("Content-Length")).toString().toInt(), test::readData(QStringLiteral("golden/hrdlog.body")).size());
}

TEST(UploadSender, DuplicateAnswersAreShownAsSuch)
{
    test::loadShippedModes();
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    for (const char* s : {"eqsl", "clublog", "qsldesk"})
        ASSERT_TRUE(server.setMode(QLatin1String(s), QStringLiteral("duplicate")));
    Rig rig(server.base());
    rig.outbox.add(entryFor(UploadService::Eqsl));
    rig.outbox.add(entryFor(UploadService::ClubLog));
    rig.outbox.add(entryFor(UploadService::QslDesk));
    rig.sender.kick();
    ASSERT_TRUE(test::waitFor([&] { return rig.answers.size() == 3; }));
    for (const auto& [e, o] : rig.answers) {
        if (e.service == UploadService::Eqsl) {
            EXPECT_EQ(o.caption, QStringLiteral("Warn: eQSL Dupe upload"));
            EXPECT_FALSE(o.markEqsl);
        } else if (e.service == UploadService::ClubLog) {
            EXPECT_EQ(o.caption, QStringLiteral("Club Log Duplicate upload\r\n\r\nDupe"));
        } else {
            EXPECT_EQ(o.caption, QStringLiteral("QSLDesk Dupe. QSO"));
        }
    }
}

TEST(UploadSender, FailuresWaitAndGoOutLater)
{
    test::loadShippedModes();
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    const int port = server.port();
    ASSERT_TRUE(server.setMode(QStringLiteral("hrdlog"), QStringLiteral("500")));
    ASSERT_TRUE(server.setMode(QStringLiteral("qrzlog"), QStringLiteral("redirect")));
    Rig rig(server.base());
    rig.outbox.add(entryFor(UploadService::HrdLog));
    rig.outbox.add(entryFor(UploadService::QrzLog));
    rig.sender.kick();
    ASSERT_TRUE(test::waitFor([&] { return rig.waits.size() == 2; }));
    EXPECT_TRUE(rig.answers.isEmpty());
    EXPECT_EQ(rig.outbox.count(), 2);
    EXPECT_TRUE(rig.waits.contains(QStringLiteral("HTTP 500")));
    // The redirect to a plain-http address elsewhere was not followed.
    for (const QJsonObject& r : server.requests())
        EXPECT_EQ(r.value(QStringLiteral("path")).toString().startsWith(QStringLiteral("/")), true);
    EXPECT_EQ(server.requests().size(), 2);

    // The service goes down altogether: the connection is refused and the entries stay.
    server.stop();
    rig.outbox.makeAllDue();
    rig.waits.clear();
    rig.sender.kick();
    ASSERT_TRUE(test::waitFor([&] { return rig.waits.size() == 2; }));
    EXPECT_EQ(rig.outbox.count(), 2);
    EXPECT_EQ(rig.outbox.all()[0].attempts, 2);

    // Back again (as at the next start): everything goes out and the outbox empties.
    test::ScriptedServer again(server.logPath());
    ASSERT_TRUE(again.start(port));
    rig.outbox.makeAllDue();
    rig.sender.kick();
    ASSERT_TRUE(test::waitFor([&] { return rig.answers.size() == 2; }));
    EXPECT_EQ(rig.outbox.count(), 0);
}

// Replies that are not a service's answer never take a QSO out of the outbox:
// a 50 MB page, a proxy's page with status 200, a server that reads the
// request and never answers, one that trickles its answer in, one that stops
// after the first byte of its answer. Each keeps the
// upload of every service, counts the attempt, puts the next one off and says
// why; once the service answers again, the uploads go and the outbox empties.
TEST(UploadSender, RepliesThatAreNoServicesAnswerKeepTheUploadForLater)
{
    test::loadShippedModes();
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    const char* const services[] = {"eqsl", "hrdlog", "qrzlog", "hamqth", "qsldesk", "clublog"};
    struct Case {
        const char* mode;
        const char* reason;   // in every wait's reason
    };
    const Case cases[] = {
        {"huge", "a reply of more than 64 KB, not read"},
        {"proxy", "HTTP 200, "},
        {"stall", ""},
        {"trickle", "no whole reply within 8 s"},
        {"hang", "a reply cut off: nothing more came within 4 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        for (const char* s : services)
            ASSERT_TRUE(server.setMode(QLatin1String(s), QLatin1String(c.mode)));
        Rig rig(server.base());
        // Four seconds: the trickle's half-second steps stay well inside it on
        // a busy machine, where the test can stand still for more than a second.
        rig.sender.setTimeout(4000);
        for (int i = 0; i < UploadServiceCount; ++i)
            ASSERT_GT(rig.outbox.add(entryFor(UploadService(i))), 0);
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        rig.sender.kick();
        ASSERT_TRUE(test::waitFor([&] { return rig.waits.size() == UploadServiceCount; }, 30000)) << rig.waits.size();
        EXPECT_TRUE(rig.answers.isEmpty());
        ASSERT_EQ(rig.outbox.count(), UploadServiceCount);
        for (const OutboxEntry& e : rig.outbox.all()) {
            EXPECT_EQ(e.attempts, 1) << uploadRules(e.service).name;
            EXPECT_GE(e.nextTry, before + 5000) << uploadRules(e.service).name;
        }
        for (const QString& why : rig.waits)
            EXPECT_TRUE(why.contains(QLatin1String(c.reason)) && !why.isEmpty()) << why.toStdString();
        if (QLatin1String(c.mode) == QLatin1String("proxy")) {
            // Each service's own reader said it was none of its answers.
            for (int i = 0; i < UploadServiceCount; ++i) {
                const QString name = QLatin1String(uploadRules(UploadService(i)).name);
                bool named = false;
                for (const QString& why : rig.waits)
                    named = named || why.endsWith(QStringLiteral("no ") + name + QStringLiteral(" answer"));
                EXPECT_TRUE(named) << name.toStdString();
            }
        }

        for (const char* s : services)
            ASSERT_TRUE(server.setMode(QLatin1String(s), QStringLiteral("ok")));
        rig.outbox.makeAllDue();
        rig.sender.kick();
        ASSERT_TRUE(test::waitFor([&] { return rig.answers.size() == UploadServiceCount; }, 30000)) << rig.answers.size();
        EXPECT_EQ(rig.outbox.count(), 0);
    }
}

// A reply that starts with a short part and then pours far past the limit is
// given up as soon as the limit is passed, not after the transfer time-out: the
// arrival that fills the read buffer is the one that tells. Every upload stays
// and goes once the service answers.
TEST(UploadSender, AReplyPouringPastTheLimitIsGivenUpAtOnce)
{
    test::loadShippedModes();
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    const char* const services[] = {"eqsl", "hrdlog", "qrzlog", "hamqth", "qsldesk", "clublog"};
    for (const char* s : services)
        ASSERT_TRUE(server.setMode(QLatin1String(s), QStringLiteral("pour")));
    Rig rig(server.base());
    const int timeoutMs = 30000;
    rig.sender.setTimeout(timeoutMs);
    for (int i = 0; i < UploadServiceCount; ++i)
        ASSERT_GT(rig.outbox.add(entryFor(UploadService(i))), 0);
    QElapsedTimer took;
    took.start();
    rig.sender.kick();
    ASSERT_TRUE(test::waitFor([&] { return rig.waits.size() == UploadServiceCount; }, 3 * timeoutMs)) << rig.waits.size();
    // Ended before the time-out could have ended it.
    EXPECT_LT(took.elapsed(), timeoutMs) << "the replies were given up only after " << took.elapsed() << " ms";
    for (const QString& why : rig.waits)
        EXPECT_EQ(why, QStringLiteral("a reply of more than 64 KB, not read"));
    EXPECT_TRUE(rig.answers.isEmpty());
    ASSERT_EQ(rig.outbox.count(), UploadServiceCount);
    for (const OutboxEntry& e : rig.outbox.all())
        EXPECT_EQ(e.attempts, 1) << uploadRules(e.service).name;
    // Each stream ended when the sender hung up, far short of its 200 MB.
    const QList<QJsonObject> streams = server.streamsAfter(UploadServiceCount - 1);
    ASSERT_EQ(streams.size(), UploadServiceCount);
    for (const QJsonObject& o : streams)
        EXPECT_LT(o.value(QStringLiteral("sent")).toDouble(), 100 << 20) << o.value(QStringLiteral("of")).toString().toStdString();

    for (const char* s : services)
        ASSERT_TRUE(server.setMode(QLatin1String(s), QStringLiteral("ok")));
    rig.outbox.makeAllDue();
    rig.sender.kick();
    ASSERT_TRUE(test::waitFor([&] { return rig.answers.size() == UploadServiceCount; }, 30000)) << rig.answers.size();
    EXPECT_EQ(rig.outbox.count(), 0);
}

TEST(UploadSender, ClubLogRefusalPausesClubLogUntilItsLoginChanges)
{
    test::loadShippedModes();
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.setMode(QStringLiteral("clublog"), QStringLiteral("403")));
    Rig rig(server.base());
    QSignalSpy paused(&rig.sender, &UploadSender::paused);
    rig.outbox.add(entryFor(UploadService::ClubLog, QStringLiteral("DL1AAA")));
    rig.outbox.add(entryFor(UploadService::ClubLog, QStringLiteral("DL1BBB")));
    rig.sender.kick();
    ASSERT_TRUE(test::waitFor([&] { return paused.count() == 1; }));
    // Only the first was tried: nothing more is sent while paused.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(server.requestsOf(QStringLiteral("clublog")).size(), 1);
    EXPECT_TRUE(rig.outbox.paused(UploadService::ClubLog));
    EXPECT_EQ(rig.outbox.count(UploadService::ClubLog), 2);

    ASSERT_TRUE(server.setMode(QStringLiteral("clublog"), QStringLiteral("ok")));
    rig.sender.credentialsChanged(UploadService::ClubLog);
    ASSERT_TRUE(test::waitFor([&] { return rig.answers.size() == 2; }));
    EXPECT_EQ(rig.outbox.count(), 0);
    EXPECT_EQ(rig.answers[0].first.callsign, QStringLiteral("DL1AAA"));
}

TEST(UploadSender, ASelfSignedCertificateIsRefused)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "openssl is not installed";
    test::loadShippedModes();
    test::ScriptedServer server;
    ASSERT_TRUE(server.start(0, true));
    Rig rig(server.base(true));
    rig.outbox.add(entryFor(UploadService::ClubLog));
    rig.sender.kick();
    ASSERT_TRUE(test::waitFor([&] { return rig.waits.size() == 1; }));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(rig.outbox.count(), 1);
}

TEST(UploadSender, PlainHttpGoesOnlyToThisComputer)
{
    EXPECT_TRUE(addressAllowed(QUrl(QStringLiteral("https://clublog.org/realtime.php"))));
    EXPECT_TRUE(addressAllowed(QUrl(QStringLiteral("http://127.0.0.1:8080/x"))));
    EXPECT_TRUE(addressAllowed(QUrl(QStringLiteral("http://localhost/x"))));
    EXPECT_TRUE(addressAllowed(QUrl(QStringLiteral("http://[::1]/x"))));
    EXPECT_FALSE(addressAllowed(QUrl(QStringLiteral("http://clublog.org/realtime.php"))));
    EXPECT_FALSE(addressAllowed(QUrl(QStringLiteral("ftp://127.0.0.1/x"))));
    EXPECT_FALSE(addressAllowed(QUrl(QStringLiteral("/realtime.php"))));
}

TEST(Outbox, KeepsItsEntriesAcrossReopeningAndHoldsNoSecret)
{
    test::loadShippedModes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Uploads.db"));
    {
        Outbox box(path);
        ASSERT_TRUE(box.isOpen());
        OutboxEntry e = entryFor(UploadService::Eqsl);
        e.logFile = QStringLiteral("/x/Logs/G4ABC.LOG");
        e.logTable = QStringLiteral("LOG");
        e.recordKey = 42;
        box.add(e);
        box.add(entryFor(UploadService::ClubLog));
        box.retryLater(1, 3, 1234);
    }
    Outbox box(path);
    const auto all = box.all();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].recordKey, 42);
    EXPECT_EQ(all[0].attempts, 3);
    EXPECT_EQ(all[0].logTable, QStringLiteral("LOG"));
    EXPECT_FALSE(box.nextDue(UploadService::Eqsl, 1000).has_value());
    EXPECT_TRUE(box.nextDue(UploadService::Eqsl, 1234).has_value());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    for (const char* secret : {"pa+ss&w=rd%", "cl&pw", "ABCD-1234", "desk-key"})
        EXPECT_FALSE(bytes.contains(secret)) << secret;
}

// The outbox's write-ahead log is shared with every other connection of the
// program to Uploads.db: another outbox, a read-only and a writing look
// through Database, each opened and closed while it holds waiting entries.
// None of their closes takes the log away from under it, so the sqlite3 shell
// (another process) sees every entry, those added after the closes too.
TEST(Outbox, OtherConnectionsClosingLeaveItsWriteAheadLogInPlace)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "no sqlite3 shell";
    test::loadShippedModes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Uploads.db"));
    Outbox box(path);
    ASSERT_TRUE(box.isOpen());
    ASSERT_GT(box.add(entryFor(UploadService::ClubLog)), 0);
    const std::function<void()> others[] = {
        [&] { Outbox second(path); EXPECT_EQ(second.count(), box.count()); },
        [&] { EXPECT_EQ(Database::open(path, Database::Mode::ReadOnly)->scalar(QStringLiteral("SELECT COUNT(*) FROM outbox")).toInt(), box.count()); },
        [&] { EXPECT_EQ(Database::open(path)->scalar(QStringLiteral("SELECT COUNT(*) FROM outbox")).toInt(), box.count()); },
    };
    int expected = 1;
    for (const auto& other : others) {
        other();
        ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")));
        EXPECT_EQ(entriesSeenByTheShell(path), expected);
        ASSERT_GT(box.add(entryFor(UploadService::ClubLog)), 0);
        ++expected;
        EXPECT_EQ(entriesSeenByTheShell(path), expected);
        ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")));
    }
}

// A copy of Uploads.db made while the outbox writes to it (a backup) leaves
// the outbox's write-ahead log in place: the sqlite3 shell reading it after
// the copy sees the entries added since.
TEST(Outbox, ACopyOfTheLiveFileLeavesItsWriteAheadLogInPlace)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "no sqlite3 shell";
    test::loadShippedModes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Uploads.db"));
    Outbox box(path);
    ASSERT_GT(box.add(entryFor(UploadService::ClubLog)), 0);
    QString why;
    ASSERT_TRUE(Database::copyFile(path, dir.filePath(QStringLiteral("Backup.db")), &why)) << why.toStdString();
    EXPECT_EQ(Database::open(dir.filePath(QStringLiteral("Backup.db")), Database::Mode::ReadOnly)
                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM outbox")).toInt(), 1);
    EXPECT_EQ(entriesSeenByTheShell(path), 1);
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")));
    ASSERT_GT(box.add(entryFor(UploadService::ClubLog)), 0);
    EXPECT_EQ(entriesSeenByTheShell(path), 2);
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")));
}
