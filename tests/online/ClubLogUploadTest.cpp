// The Club Log log upload: the body byte for byte, the refusals before anything
// is sent, and the upload to the scripted server on loopback with what arrives
// there, what the operator is told and what the export window shows.
#include "LoopbackClubLog.h"
#include "OnlineDriver.h"
#include "ScriptedServer.h"

#include "online/clublog/ClubLogLogUpload.h"
#include "online/clublog/SyncHttp.h"
#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "settings/SettingsStore.h"
#include "support/program/FirstRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace clublogtest {

// Builds a full log-in pointed at site. The password holds '&', a space and double quotes, so the
// byte-for-byte checks show whether values are sent as they are or escaped. The API key is 40
// characters.
ClubLogLogin uploadLogin(const QString& site)
{
    ClubLogLogin l;
    l.email = QStringLiteral("g4abc@example.org");
    l.password = QStringLiteral("cl&pw \"x\"");
    l.callsign = QStringLiteral("G4ABC");
    l.apiKey = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
    l.site = QUrl(site);
    return l;
}

// What the operator was told, and the prompter that answers for them.
struct ScriptedOperator {
    std::shared_ptr<ScriptedPrompter> p = std::make_shared<ScriptedPrompter>();
    // Installed for the object's lifetime. Each case makes its own, so answers queued in one case
    // and messages shown in it never reach another.
    ScriptedOperator() { Prompter::install(p); }
    // Removing the prompter on destruction leaves none installed for the tests that follow.
    ~ScriptedOperator() { Prompter::install(nullptr); }
    // Only the text of each shown message, in the order shown. The tests index it: [0] is the send
    // question, [1] the clear-or-merge question, and [2] the outcome or the large-file notice.
    QStringList told() const
    {
        QStringList t;
        for (const auto& s : p->shown())
            t << s.text;
        return t;
    }
};

// Returns the full path, so it can be handed to ClublogUpload as the operator's file.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace clublogtest

TEST(ClubLogUpload, TheBodyIsTheFormClubLogReadsByteForByte)
{
    const ClubLogLogin l = clublogtest::uploadLogin(QStringLiteral("https://clublog.org"));
    // The file ends in CR LF and a byte above 0x7F, so the expected body shows the file part is
    // copied raw, not re-encoded.
    const QByteArray file("<CALL:5>DL1AB<EOR>\r\n\xe9");
    const QByteArray b = "---------------------------9876543210123";
    ASSERT_EQ(clubLogUploadBoundary(), b);
    // 27 dashes followed by 13 digits make the 40 bytes.
    ASSERT_EQ(b.size(), 40);
    // Each part is "--" plus the boundary, CR LF, a Content-Disposition line, a blank line, the
    // value and CR LF. The parts come in the order email, password, callsign, clear, api, file.
    // Plain fields end their disposition with ';'. The body closes with "--boundary--" and two CR
    // LFs.
    const QByteArray expected = "--" + b + "\r\nContent-Disposition: form-data; name=\"email\";\r\n\r\ng4abc@example.org\r\n"
        + "--" + b + "\r\nContent-Disposition: form-data; name=\"password\";\r\n\r\ncl&pw \"x\"\r\n"
        + "--" + b + "\r\nContent-Disposition: form-data; name=\"callsign\";\r\n\r\nG4ABC\r\n"
        + "--" + b + "\r\nContent-Disposition: form-data; name=\"clear\";\r\n\r\n1\r\n"
        + "--" + b + "\r\nContent-Disposition: form-data; name=\"api\";\r\n\r\n0123456789abcdef0123456789abcdef01234567\r\n"
        + "--" + b + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"CL_G4ABC.ADI\"\r\n\r\n" + file + "\r\n"
        + "--" + b + "--\r\n\r\n";
    // true asks Club Log to clear the log first, which is sent as clear = 1.
    EXPECT_EQ(clubLogUploadBody(l, true, QStringLiteral("CL_G4ABC.ADI"), file), expected);
    // Merge, and a file name that would break out of its quotes.
    const QByteArray merged = clubLogUploadBody(l, false, QStringLiteral("a\"b\r\n.ADI"), file);
    EXPECT_TRUE(merged.contains("name=\"clear\";\r\n\r\n0\r\n"));
    // The quote and the CR LF are dropped rather than escaped, leaving "ab.ADI" inside its quotes.
    EXPECT_TRUE(merged.contains("filename=\"ab.ADI\"\r\n"));
}

TEST(ClubLogUpload, AMissingLogInOrFileIsToldBeforeAnythingIsAsked)
{
    QTemporaryDir dir;
    const QString file = clublogtest::writeFile(dir, QStringLiteral("CL_G4ABC.ADI"), "<EOR>");
    // A path in the same directory that is never written.
    const QString missing = dir.filePath(QStringLiteral("none.ADI"));
    // Which log-in fields are left set, the path handed over, and the exact text ClublogUpload
    // must return. The rows show the log-in is checked before the file: with both missing, the
    // log-in message wins. An empty path and a directory are both refused as "No such File".
    struct Case {
        bool email, password;
        QString path;
        QString expected;
    } cases[] = {
        {false, false, file, QStringLiteral("No email Log-in or Password set in settings")},
        {true, false, file, QStringLiteral("No Password set in 'Settings'")},
        {false, true, file, QStringLiteral("No email log-in set in 'Settings'")},
        {true, true, missing, QStringLiteral("No such File ") + missing},
        {false, false, missing, QStringLiteral("No such File ") + missing},
        {false, false, QString(), QStringLiteral("No email Log-in or Password set in settings")},
        {true, true, QString(), QStringLiteral("No such File ")},
        {true, true, dir.path(), QStringLiteral("No such File ") + dir.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        clublogtest::ScriptedOperator op;
        // No request is expected, so the address only has to be one the case never reaches.
        ClubLogLogin l = clublogtest::uploadLogin(QStringLiteral("http://127.0.0.1:9"));
        if (!c.email)
            l.email.clear();
        if (!c.password)
            l.password.clear();
        bool touched = false;
        // The first callback hides the window and the second sets the done label's text. A refusal
        // must call neither.
        ClubLogUploadWindow w{[&] { touched = true; }, [&](const QString&) { touched = true; }};
        EXPECT_EQ(ClublogUpload(c.path, w, l, SyncHttp()), c.expected);
        // A refusal is only returned, never shown to the operator.
        EXPECT_TRUE(op.told().isEmpty());
        EXPECT_FALSE(touched);
    }
}

TEST(ClubLogUpload, TheServerGetsEveryPartAndTheOperatorTheRealOutcome)
{
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    QTemporaryDir dir;
    // A header and two records. The completion message at [2] reports 2 QSOs.
    const QByteArray adif = "EXPORTED ADIF LOG FOR 'ClubLog'\r\n<EOH>\r\n<CALL:5>DL1AB\t<EOR>\r\n\r\n<CALL:4>K1AB\t<EOR>\r\n\r\n";
    const QString path = clublogtest::writeFile(dir, QStringLiteral("CL_G4ABC.ADI"), adif);
    const ClubLogLogin l = clublogtest::uploadLogin(server.base());
    SyncHttp http;
    http.timeoutMs = 20000;

    // Declined at the first question: nothing goes out.
    {
        clublogtest::ScriptedOperator op;
        // No to the first question ends the upload: the window is hidden, the done label never set
        // and nothing sent.
        op.p->answer(QMessageBox::No);
        bool hidden = false;
        QStringList done;
        ClubLogUploadWindow w{[&] { hidden = true; }, [&](const QString& t) { done << t; }};
        EXPECT_EQ(ClublogUpload(path, w, l, http), QStringLiteral("Upload cancelled"));
        EXPECT_TRUE(hidden);
        EXPECT_TRUE(done.isEmpty());
        // The question names the file by its base name, not its path, and the callsign (note the
        // two spaces before the dash).
        EXPECT_EQ(op.told().value(0), QStringLiteral("Upload - CL_G4ABC.ADI FOR G4ABC  - To Club Log?"));
        EXPECT_TRUE(server.requestsOf(QStringLiteral("clublogputlogs")).isEmpty());
    }
    // Yes, then No (merge): the parts arrive as the server's own reader takes them.
    {
        clublogtest::ScriptedOperator op;
        op.p->answer(QMessageBox::Yes);
        // Yes sends, then No chooses merge, so the form must carry clear = 0.
        op.p->answer(QMessageBox::No);
        QStringList done;
        ClubLogUploadWindow w{[] {}, [&](const QString& t) { done << t; }};
        EXPECT_EQ(ClublogUpload(path, w, l, http), QStringLiteral("Upload Successful"));
        // UPLOADING is set before the request and DONE only after a confirmed success.
        EXPECT_EQ(done, (QStringList{QStringLiteral("UPLOADING"), QStringLiteral("DONE")}));
        ASSERT_GE(op.told().size(), 3);
        EXPECT_EQ(op.told()[1], QStringLiteral("Clear existing G4ABC Log from Club Log?\r\n'YES' = CLEAR, 'NO' = MERGE"));
        EXPECT_EQ(op.told()[2], QStringLiteral("File: CL_G4ABC.ADI upload complete for =>2 QSOs queued for G4ABC"));
        const QList<QJsonObject> got = server.requestsOf(QStringLiteral("clublogputlogs"));
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got[0].value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
        const QJsonObject form = got[0].value(QStringLiteral("form")).toObject();
        EXPECT_EQ(form.value(QStringLiteral("email")).toString(), l.email);
        EXPECT_EQ(form.value(QStringLiteral("password")).toString(), l.password);
        EXPECT_EQ(form.value(QStringLiteral("callsign")).toString(), QStringLiteral("G4ABC"));
        EXPECT_EQ(form.value(QStringLiteral("clear")).toString(), QStringLiteral("0"));
        EXPECT_EQ(form.value(QStringLiteral("api")).toString(), l.apiKey);
        // The file part arrives whole, header included.
        EXPECT_EQ(form.value(QStringLiteral("file")).toString(), QString::fromLatin1(adif));
        EXPECT_EQ(form.value(QStringLiteral("file_name")).toString(), QStringLiteral("CL_G4ABC.ADI"));
        // The server keeps the raw body in base64. Decoded, it must equal the body built for a
        // merge, so what went over the wire is exactly clubLogUploadBody's output.
        const QByteArray raw = QByteArray::fromBase64(got[0].value(QStringLiteral("body")).toString().toLatin1());
        EXPECT_EQ(raw, clubLogUploadBody(l, false, QStringLiteral("CL_G4ABC.ADI"), adif));
        // The header's boundary is the same one the body uses.
        EXPECT_EQ(got[0].value(QStringLiteral("headers")).toObject().value(QStringLiteral("Content-Type")).toString(),
                  QStringLiteral("multipart/form-data; boundary=---------------------------9876543210123"));
    }
    // Refused by Club Log (403), a reply without its marker, and no server at all:
    // never a success, always told.
    struct Case {
        // The mode given to the server for its upload handler; "gone" stops the server instead.
        const char* mode;
        // The prefix the returned outcome must start with. The HTTP status is named for 403 and
        // 500, and a reply lacking the success marker is "Not Confirmed".
        const char* outcome;
    } cases[] = {
        {"403", "Upload Not Sucessful - HTTP 403"},
        {"500", "Upload Not Sucessful - HTTP 500"},
        {"junk", "Upload Not Confirmed - Something else happened"},
        {"gone", "Upload Not Sucessful - "},
    };
    // "gone" must stay the last row: it stops the server, and any row after it would find no
    // server.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        clublogtest::ScriptedOperator op;
        op.p->answer(QMessageBox::Yes);
        // Yes, then Yes (clear), so each case reaches the request.
        op.p->answer(QMessageBox::Yes);
        if (QByteArray(c.mode) == "gone")
            server.stop();
        else
            ASSERT_TRUE(server.setMode(QStringLiteral("clublogputlogs"), QString::fromLatin1(c.mode)));
        QStringList done;
        ClubLogUploadWindow w{[] {}, [&](const QString& t) { done << t; }};
        const QString outcome = ClublogUpload(path, w, l, http);
        // Only the prefix is fixed, since a failed connection may add its own error text after it.
        EXPECT_TRUE(outcome.startsWith(QLatin1String(c.outcome))) << outcome.toStdString();
        ASSERT_GE(op.told().size(), 3);
        EXPECT_FALSE(op.told().last().contains(QLatin1String("upload complete")));
        // Nothing shown to the operator may carry the password or the API key.
        for (const QString& t : op.told())
            EXPECT_FALSE(t.contains(l.password) || t.contains(l.apiKey)) << t.toStdString();
        EXPECT_EQ(done.value(0), QStringLiteral("UPLOADING"));
        if (QByteArray(c.mode) == "gone") {
            // The request itself failed, so DONE is never set.
            EXPECT_EQ(done.size(), 1); // the label keeps "UPLOADING": the request failed
        }
    }
}

// A reply that starts with a short part and then pours far past the limit:
// cut off as soon as the limit is passed (not after the wait's time-out, and
// never taken in whole), the operator told; the file stays and goes whole
// once Club Log answers.
TEST(ClubLogUpload, AReplyPouringPastTheLimitIsCutOffAtOnceAndTold)
{
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    QTemporaryDir dir;
    const QByteArray adif = "EXPORTED ADIF LOG FOR 'ClubLog'\r\n<EOH>\r\n<CALL:5>DL1AB\t<EOR>\r\n\r\n";
    const QString path = clublogtest::writeFile(dir, QStringLiteral("CL_G4ABC.ADI"), adif);
    const ClubLogLogin l = clublogtest::uploadLogin(server.base());
    SyncHttp http;
    // 30 s. The check below needs the upload to return well before this, proving the cut-off is by
    // size, not by time.
    http.timeoutMs = 30000;
    ASSERT_TRUE(server.setMode(QStringLiteral("clublogputlogs"), QStringLiteral("pour")));
    {
        clublogtest::ScriptedOperator op;
        op.p->answer(QMessageBox::Yes);
        op.p->answer(QMessageBox::No);
        QStringList done;
        ClubLogUploadWindow w{[] {}, [&](const QString& t) { done << t; }};
        QElapsedTimer took;
        took.start();
        const QString outcome = ClublogUpload(path, w, l, http);
        EXPECT_LT(took.elapsed(), http.timeoutMs) << "the reply was given up only after " << took.elapsed() << " ms";
        // The limit is 4096 KB.
        EXPECT_EQ(outcome, QStringLiteral("Upload Not Sucessful - the reply was longer than 4096 KB and was cut off"));
        EXPECT_TRUE(op.told().last().endsWith(QLatin1String("the reply was longer than 4096 KB and was cut off")))
            << op.told().last().toStdString();
        EXPECT_EQ(done, QStringList{QStringLiteral("UPLOADING")});
        const QList<QJsonObject> streams = server.streamsAfter(0);
        ASSERT_FALSE(streams.isEmpty()) << "no stream ended";
        const qint64 sent = qint64(streams.back().value(QStringLiteral("sent")).toDouble());
        // 100 << 20 is 104,857,600 bytes. Staying under it shows the client closed the stream
        // early instead of draining the reply.
        EXPECT_LT(sent, 100 << 20) << (sent >> 20) << " MB of a 200 MB reply cut off at 4 MB left the server";
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A failed upload leaves the exported file untouched.
    EXPECT_EQ(f.readAll(), adif);
    ASSERT_TRUE(server.setMode(QStringLiteral("clublogputlogs"), QStringLiteral("ok")));
    clublogtest::ScriptedOperator op;
    op.p->answer(QMessageBox::Yes);
    op.p->answer(QMessageBox::No);
    // A default window with no callbacks must still upload.
    EXPECT_EQ(ClublogUpload(path, ClubLogUploadWindow{}, l, http), QStringLiteral("Upload Successful"));
    const QList<QJsonObject> got = server.requestsOf(QStringLiteral("clublogputlogs"));
    // One request from the cut-off try and one now. The second carries the whole file.
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[1].value(QStringLiteral("form")).toObject().value(QStringLiteral("file")).toString(), QString::fromLatin1(adif));
}

TEST(ClubLogUpload, ALargeFileIsAnnouncedBeforeItGoes)
{
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    QTemporaryDir dir;
    // 12000 bytes are enough to get the large-file notice.
    const QString path = clublogtest::writeFile(dir, QStringLiteral("CL_G4ABC.ADI"), QByteArray(12000, 'x'));
    clublogtest::ScriptedOperator op;
    op.p->answer(QMessageBox::Yes);
    op.p->answer(QMessageBox::Yes);
    SyncHttp http;
    http.timeoutMs = 20000;
    EXPECT_EQ(ClublogUpload(path, {}, clublogtest::uploadLogin(server.base()), http), QStringLiteral("Upload Successful"));
    ASSERT_GE(op.told().size(), 3);
    // The notice is shown after the two questions and before the request goes out.
    EXPECT_EQ(op.told()[2], QStringLiteral("Large file, Please wait for upload to complete\r\nThis may take a few minutes"));
    const QList<QJsonObject> got = server.requestsOf(QStringLiteral("clublogputlogs"));
    ASSERT_EQ(got.size(), 1);
    // Yes at the second question means clear = 1.
    EXPECT_EQ(got[0].value(QStringLiteral("form")).toObject().value(QStringLiteral("clear")).toString(), QStringLiteral("1"));
}

TEST(ClubLogUpload, TheExportWindowUploadsWithThePasswordFromTheSecretStore)
{
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    std::unique_ptr<LogMdi> frame;
    // Installs the file secret store, points ClubLogURL at the server before the start, and fills
    // the accounts in the options.
    ASSERT_NO_FATAL_FAILURE(test::startWithLoopbackClubLog(server, frame));
    LogForm* form = test::entryForm(*frame);
    test::typeQsoBoxes(form, QStringLiteral("DL1ABC"));
    // One saved QSO gives the export a record to send.
    test::clickEnd(form);

    test::chooseMenu(*frame, "mnuExportADIFClubLog");
    QWidget* w = frame->findChild<QWidget*>(QStringLiteral("EXP_ADIF"));
    ASSERT_NE(w, nullptr);
    // Command2 writes the export, after which the upload button Command5 must be showing.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    auto* upload = w->findChild<QPushButton*>(QStringLiteral("Command5"));
    ASSERT_TRUE(upload && upload->isVisible());
    // Drops whatever the start and the options left in the prompter, so only the two answers below
    // are used.
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Yes); // send it
    run.prompter->answer(QMessageBox::No);  // merge
    QTest::mouseClick(upload, Qt::LeftButton);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Upload Successful"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("DoneLabel"))->text(), QStringLiteral("DONE"));
    // After a success the upload button is hidden.
    EXPECT_FALSE(upload->isVisible());
    const QList<QJsonObject> got = server.requestsOf(QStringLiteral("clublogputlogs"));
    ASSERT_EQ(got.size(), 1);
    const QJsonObject parts = got[0].value(QStringLiteral("form")).toObject();
    EXPECT_EQ(parts.value(QStringLiteral("email")).toString(), QStringLiteral("g4abc@example.org"));
    // The password typed in the options, read back through the secret store.
    EXPECT_EQ(parts.value(QStringLiteral("password")).toString(), QStringLiteral("cl&pw"));
    EXPECT_EQ(parts.value(QStringLiteral("callsign")).toString(), QStringLiteral("G4ABC"));
    EXPECT_EQ(parts.value(QStringLiteral("clear")).toString(), QStringLiteral("0"));
    EXPECT_EQ(parts.value(QStringLiteral("api")).toString(), QStringLiteral("0123456789abcdef0123456789abcdef01234567"));
    EXPECT_EQ(parts.value(QStringLiteral("file_name")).toString(), QStringLiteral("CL_G4ABC.ADI"));
    EXPECT_TRUE(parts.value(QStringLiteral("file")).toString().contains(QLatin1String("<CALL:6>DL1ABC")));
    // The file sent is the file written, byte for byte.
    const QByteArray raw = QByteArray::fromBase64(got[0].value(QStringLiteral("body")).toString().toLatin1());
    // The body holds the file in Output byte for byte.
    EXPECT_TRUE(raw.contains(run.folder.read(QStringLiteral("Output/CL_G4ABC.ADI"))));
    test::closeFrame(*frame);
    // After closing, the password must appear in neither the ini file nor the error log.
    for (const char* file : {"Quorvane.ini", "ErrorLog.txt"})
        EXPECT_FALSE(run.folder.read(QLatin1String(file)).contains("cl&pw")) << file;
    // Removes the file secret store so later tests do not use it.
    SecretStore::install(nullptr);
}
