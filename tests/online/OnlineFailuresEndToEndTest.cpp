// The uploads and callbooks of the running program when a service answers
// with something that is no answer of its: a proxy's page, 50 MB, a record of
// 900 KB or 200 MB. Nothing saved is lost, the operator is told which service
// waits, and the window keeps answering while it happens.
#include "OnlineDriver.h"
#include "OnlineFixture.h"
#include "ScriptedServer.h"

#include "entry/EntryBoxesArea.h"
#include "support/Heartbeat.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "online/ui/OnlineProgram.h"
#include "online/ui/QRZForm.h"
#include "online/uploads/RealTimeUploader.h"
#include "online/uploads/UploadRules.h"
#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "platform/db/Database.h"
#include "support/program/FirstRun.h"
#include "support/WaitFor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace qv;
using test::closeFrame;
using test::entryForm;
using test::FirstRun;
using test::startProgram;

namespace {

const char* const kServices[] = {"eqsl", "hrdlog", "qrzlog", "hamqth", "qsldesk", "clublog"};
const char* const kSwitches[] = {"mnueQSLRealTimeUpload", "mnuHRDLOGRealTimeUpload", "mnuQRZLOGRealTimeUpload",
                                 "mnuHAMQTHLogRealTimeUpload", "mnuQSLDeskRealTimeUpload", "mnuCLRealTimeUpload"};

bool namesAService(const QString& line)
{
    for (int i = 0; i < UploadServiceCount; ++i)
        if (line.startsWith(uploadDisplayName(UploadService(i)) + QStringLiteral(": ")))
            return true;
    return false;
}

// The largest the process has been so far, in kB.
qint64 peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The server was asked for the callsign's record (the log-on comes before).
bool searchedFor(const test::ScriptedServer& server, QLatin1String call)
{
    for (const QJsonObject& r : server.requestsOf(QStringLiteral("hamqthxml")))
        if (r.value(QStringLiteral("query")).toString().contains(QLatin1String("callsign=") + call))
            return true;
    return false;
}

} // namespace

// A proxy's page, then 50 MB, where the six services should answer: the six
// uploads of the saved QSO stay in the outbox through both, the message line
// names the service that waits, and they all go once the services answer.
TEST(OnlineFailures, UnreadableRepliesKeepEveryUploadOfTheSavedQso)
{
    FirstRun run;
    ASSERT_TRUE(run.seeded);
    SecretStore::install(std::make_shared<FileSecretStore>());
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    auto frame = startProgram();
    LogForm* form = entryForm(*frame);
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(test::fillAccounts(*frame, server.base()));
    run.prompter->clear();
    run.prompter->answerInput(QStringLiteral("eq$pw+1"));   // the eQSL password, asked when its switch goes on
    for (const char* name : kSwitches) {
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, name));
        ASSERT_TRUE(frame->menuEntry(QLatin1String(name))->isChecked()) << name;
    }
    Outbox& outbox = OnlineProgram::current()->outbox();
    auto* line = form->findChild<QLabel*>(QStringLiteral("lblinfo"));
    ASSERT_NE(line, nullptr);

    for (const char* s : kServices)
        ASSERT_TRUE(server.setMode(QLatin1String(s), QStringLiteral("proxy")));
    test::typeQsoBoxes(form, QStringLiteral("DL1ABC/P"));
    test::clickEnd(form);
    ASSERT_TRUE(test::waitFor([&] {
        return server.requests().size() == 6 && line->text().contains(QStringLiteral("waits to be sent again"));
    }, 30000)) << server.requests().size() << " " << line->text().toStdString();
    EXPECT_EQ(outbox.count(), 6);
    EXPECT_TRUE(namesAService(line->text())) << line->text().toStdString();
    EXPECT_TRUE(line->isVisible());

    // The next try (after the pause) gets 50 MB: still all six wait.
    for (const char* s : kServices)
        ASSERT_TRUE(server.setMode(QLatin1String(s), QStringLiteral("huge")));
    ASSERT_TRUE(test::waitFor([&] { return server.requests().size() == 12; }, 30000)) << server.requests().size();
    ASSERT_TRUE(test::waitFor([&] {
        for (const OutboxEntry& e : outbox.all())
            if (e.attempts < 2)
                return false;
        return true;
    }, 30000));
    EXPECT_EQ(outbox.count(), 6);
    EXPECT_TRUE(line->text().contains(QStringLiteral("more than 64 KB"))) << line->text().toStdString();
    EXPECT_TRUE(namesAService(line->text())) << line->text().toStdString();

    // The services answer again: every upload goes, eQSL marks the saved QSO.
    for (const char* s : kServices)
        ASSERT_TRUE(server.setMode(QLatin1String(s), QStringLiteral("ok")));
    ASSERT_TRUE(test::waitFor([&] { return outbox.count() == 0; }, 40000)) << outbox.count();
    for (const char* s : kServices)
        EXPECT_EQ(server.requestsOf(QLatin1String(s)).size(), 3) << s;
    auto db = Database::open(run.logPath(), Database::Mode::ReadOnly);
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT QSLOut FROM LOG WHERE Callsign = ?"), {QStringLiteral("DL1ABC/P")})
                    .toString()
                    .startsWith(QStringLiteral("E ")));
    closeFrame(*frame);
    SecretStore::install(nullptr);
}

// With the upload question on, HRDLog's "duplicate" answer (the QSO is there
// already) arrives while the next QSO is typed: it goes to the message line
// and every key lands in the box. A refusal still asks, and a long reply is
// shown as plain text cut to fit on the screen.
// HRDLog's and QRZ Logbook's notes share the message line: QRZ Logbook answers
// seconds after HRDLog, so HRDLog's note is on the line while the keys come.
TEST(OnlineFailures, ASuccessNoteNeverTakesTheKeysOfTheQsoBeingTyped)
{
    FirstRun run;
    ASSERT_TRUE(run.seeded);
    SecretStore::install(std::make_shared<FileSecretStore>());
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    auto frame = startProgram();
    LogForm* form = entryForm(*frame);
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(test::fillAccounts(*frame, server.base(), true));
    for (const char* name : {"mnuHRDLOGRealTimeUpload", "mnuQRZLOGRealTimeUpload"})
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, name));
    auto* line = form->findChild<QLabel*>(QStringLiteral("lblinfo"));
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(server.setMode(QStringLiteral("hrdlog"), QStringLiteral("duplicate"), 1.0));
    ASSERT_TRUE(server.setMode(QStringLiteral("qrzlog"), QStringLiteral("ok"), 6.0));

    run.prompter->clear();
    test::typeQsoBoxes(form, QStringLiteral("DL1ABC/P"));
    test::clickEnd(form);   // both questions answered Yes
    QLineEdit* call = form->box(QsoField::Callsign);
    QTest::mouseClick(call, Qt::LeftButton, {}, QPoint(call->width() / 2, call->height() / 2));
    // The next call, a key every 100 ms, while the answers arrive.
    const QString next = QStringLiteral("OE1XYZABCDEFGH");
    QString typed;
    for (QChar c : next) {
        QTest::keyClick(call, char(c.unicode()));
        typed += c;
        QTest::qWait(150);
        if (line->text().contains(QStringLiteral("dup.")) && typed.size() >= 6)
            break;
    }
    ASSERT_TRUE(test::waitFor([&] { return line->text().contains(QStringLiteral("HRDLog: QSO dup. NOT Uploaded")); }, 20000))
        << line->text().toStdString();
    QTest::keyClick(call, Qt::Key_Z);
    typed += QLatin1Char('Z');
    EXPECT_EQ(call->text(), typed);
    EXPECT_TRUE(line->isVisible());
    QStringList boxes;
    for (const auto& s : run.prompter->shown())
        boxes << s.text;
    EXPECT_TRUE(boxes.contains(QStringLiteral("Upload this QSO to HRDLog?"))) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(boxes.contains(QStringLiteral("HRDLog: QSO NOT uploaded Suspected duplicate")))
        << "a success note took the keys as a message box";

    // A refusal asks, as ever; QRZ Logbook's long reply with markup is shown
    // as a few lines of plain text.
    ASSERT_TRUE(server.setMode(QStringLiteral("hrdlog"), QStringLiteral("auth")));
    ASSERT_TRUE(server.setMode(QStringLiteral("qrzlog"), QStringLiteral("auth")));
    run.prompter->clear();
    test::typeQsoBoxes(form, QStringLiteral("OE1XYZ"));
    test::clickEnd(form);
    QString hrd, qrz;
    ASSERT_TRUE(test::waitFor([&] {
        int n = 0;
        for (const auto& s : run.prompter->shown())
            n += s.text.startsWith(QStringLiteral("HRDLog:")) || s.text.startsWith(QStringLiteral("RESULT=AUTH")) ? 1 : 0;
        return n == 2;
    }, 20000)) << run.prompter->shown().size();
    for (const auto& s : run.prompter->shown()) {
        if (s.text.startsWith(QStringLiteral("HRDLog:")))
            hrd = s.text;
        if (s.text.startsWith(QStringLiteral("RESULT=AUTH")))
            qrz = s.text;
    }
    EXPECT_EQ(hrd, QStringLiteral("HRDLog: QSO NOT uploaded; incorrect Callsign or Upload Code"));
    ASSERT_FALSE(qrz.isEmpty());
    EXPECT_LE(qrz.size(), 850);
    EXPECT_LE(qrz.split(QStringLiteral("\r\n")).size(), 12);
    EXPECT_FALSE(Qt::mightBeRichText(qrz)) << qrz.toStdString();
    EXPECT_TRUE(qrz.endsWith(QStringLiteral(" ..."))) << qrz.toStdString();
    closeFrame(*frame);
    SecretStore::install(nullptr);
}

// A HamQTH record of 900 KB, then 200 MB where a record should be, while a
// 1 ms timer runs on the user-interface thread: the first is read and listed,
// the second cut off at 1 MB and said so; the window never stops answering for
// long, the process does not grow by the size of the reply, and the callbook
// window opens beside the entry window's boxes.
TEST(OnlineFailures, OversizedCallbookRecordsNeitherHoldTheWindowNorFillMemory)
{
    FirstRun run;
    ASSERT_TRUE(run.seeded);
    SecretStore::install(std::make_shared<FileSecretStore>());
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    auto frame = startProgram();
    LogForm* form = entryForm(*frame);
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(test::fillAccounts(*frame, server.base()));
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuCallbookON"));
    ASSERT_TRUE(frame->menuEntry(QStringLiteral("mnuCallbookON"))->isChecked());
    QLineEdit* call = form->box(QsoField::Callsign);

    struct Case {
        const char* mode;
        const char* call;
        const char* listed;
        bool windowBusy = false;   // the window held up while the record streams in
    };
    const Case cases[] = {
        {"big", "DL1ABC", "Berlin"},
        {"huge200", "DL2ABC", "sent more than 1 MB"},
        // On a loaded machine the window hears of the stream late: what it
        // has not taken in waits on the line, never in the process.
        {"huge200", "DL5ABC", "sent more than 1 MB", true},
        // Whole before any progress is seen (loopback): refused all the same, never cut short in silence.
        {"big5", "DL3ABC", "sent more than 1 MB"},
        // The server's own status, not Qt's error number (which reads as an HTTP 401).
        {"500", "DL4ABC", "Can not connect to HamQTH online - error: HTTP status 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_TRUE(server.setMode(QStringLiteral("hamqthxml"), QLatin1String(c.mode)));
        const qint64 peakBefore = peakKb();
        const qsizetype streamsBefore = server.streams().size();
        test::Heartbeat heart;
        test::typeOver(call, QLatin1String(c.call));
        QTest::keyClick(call, Qt::Key_Return);
        if (c.windowBusy) {
            ASSERT_TRUE(test::waitFor([&] { return searchedFor(server, QLatin1String(c.call)); }, 60000));
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 600) {
            }
        }
        QRZForm* book = nullptr;
        ASSERT_TRUE(test::waitFor([&] {
            book = frame->findChild<QRZForm*>(QStringLiteral("QRZForm"));
            return book && book->isVisible() && book->listing().contains(QLatin1String(c.listed));
        }, 60000)) << (book ? book->listing().left(300).toStdString() : std::string("no callbook window"));
        // A check against a window held for seconds (a limit far above any
        // normal gap; the speeds themselves are measured by bench_uploads).
        EXPECT_LT(heart.longestGapMs(), 3000) << "the window was held " << heart.longestGapMs() << " ms";
        EXPECT_LT(peakKb() - peakBefore, 150 * 1024) << "the process grew by " << (peakKb() - peakBefore) << " kB";
        EXPECT_LE(book->listing().size(), 70 * 1024);
        if (QLatin1String(c.mode) == QLatin1String("huge200")) {
            // The stream ends once the program hangs up: the record's first
            // megabyte was taken in, the rest of what left the server sat in
            // the system's socket buffers.
            const QList<QJsonObject> streams = server.streamsAfter(streamsBefore);
            ASSERT_GT(streams.size(), streamsBefore) << "the stream did not end";
            const qint64 sent = qint64(streams.back().value(QStringLiteral("sent")).toDouble());
            EXPECT_LT(sent, 20 << 20) << (sent >> 20) << " MB of a record cut off at 1 MB left the server";
        }
        // Beside the boxes wherever the screen has room for it (the default
        // test screen of 800x600 has none; ctest runs this once more on the
        // 1600x1000 and 1280x800 screens).
        const QRect boxes = entryBoxesArea(form);
        ASSERT_TRUE(boxes.isValid());
        const QRect screen = book->screen()->availableGeometry();
        if (screen.width() >= 1280) {
            EXPECT_FALSE(book->frameGeometry().intersects(boxes))
                << "callbook window over the entry boxes";
        }
    }
    closeFrame(*frame);
    SecretStore::install(nullptr);
}
