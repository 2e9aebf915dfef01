// The LoTW addresses, the upload and the report download against the loopback
// stand-in of the service.
#include "online/lotw/LoTWAddresses.h"
#include "online/lotw/LoTWWeb.h"

#include "LoTWFixture.h"
#include "support/TempProgramFolder.h"

#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(LoTWAddresses, StoredWithBackslashesAndOldHostsGiveWay)
{
    const QString report = defaultLoTWReportAddress();
    // The default report address carries login and password fields in its query, waiting to be
    // filled.
    EXPECT_EQ(report, QStringLiteral("https://lotw.arrl.org/lotwuser/lotwreport.adi?login=xxxx&password=zzzz"));
    EXPECT_EQ(lotwAddressForStore(report), QStringLiteral("https:\\\\lotw.arrl.org\\lotwuser\\lotwreport.adi?login=xxxx&password=zzzz"));
    // Reading a stored address back undoes the backslashes exactly.
    EXPECT_EQ(lotwAddressFromStore(lotwAddressForStore(report), QString()), report);
    // An upload address stored on an older host gives way to the default passed as the second
    // argument, and so does an empty stored value.
    EXPECT_EQ(lotwAddressFromStore(QStringLiteral("https:\\\\p1k.arrl.org\\lotwuser\\upload"), QStringLiteral("D")), QStringLiteral("D"));
    EXPECT_EQ(lotwAddressFromStore(QString(), QStringLiteral("D")), QStringLiteral("D"));
}

TEST(LoTWAddresses, ReportQueryCarriesEncodedValues)
{
    LoTWReportQuery q;
    q.address = QStringLiteral("https://lotw.example/lotwuser/lotwreport.adi?login=xxxx&password=zzzz");
    q.user = QStringLiteral("g4abc");
    q.password = QStringLiteral("a+b&c=d %e#f");
    // lotwDateTime reads the text in yyyy-MM-dd HH:mm:ss form.
    q.lastQsl = lotwDateTime(QStringLiteral("2026-11-30 14:05:59"));
    q.ownCall = QStringLiteral("G4ABC/P");
    const QUrl url = lotwReportUrl(q);
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("login"), QUrl::FullyDecoded), QStringLiteral("g4abc"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), q.password);
    // The since time goes out one second after the last QSL held: 14:05:59 is sent as 14:06:00.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("qso_qslsince"), QUrl::FullyDecoded), QStringLiteral("2026-11-30 14:06:00"));
    // qso_withown is yes while an own call is set; once that is cleared below it turns to no.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("qso_withown")), QStringLiteral("yes"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("qso_owncall"), QUrl::FullyDecoded), QStringLiteral("G4ABC/P"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("qso_qsl")), QStringLiteral("yes"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("qso_qsldetail")), QStringLiteral("yes"));
    // A raw + would read as a blank in a query, so the password's + must go out percent-encoded.
    EXPECT_FALSE(url.toString(QUrl::FullyEncoded).contains(QLatin1String("a+b")));

    // With no own call and no last QSL, neither field is sent, and qso_withown turns to no.
    q.ownCall.clear();
    q.lastQsl = {};
    const QUrlQuery all(lotwReportUrl(q));
    EXPECT_EQ(all.queryItemValue(QStringLiteral("qso_withown")), QStringLiteral("no"));
    EXPECT_FALSE(all.hasQueryItem(QStringLiteral("qso_owncall")));
    EXPECT_FALSE(all.hasQueryItem(QStringLiteral("qso_qslsince")));

    // No credentials where the address has no place for them; no plain http elsewhere.
    q.address = QStringLiteral("https://lotw.example/lotwuser/lotwreport.adi");
    // Credentials are filled only into login and password fields the address already holds.
    EXPECT_FALSE(QUrlQuery(lotwReportUrl(q)).hasQueryItem(QStringLiteral("password")));
    q.address = QStringLiteral("http://lotw.example/lotwuser/lotwreport.adi?login=xxxx&password=zzzz");
    // A plain http address gives an empty URL, so credentials never go out unencrypted.
    EXPECT_TRUE(lotwReportUrl(q).isEmpty());
}

TEST(LoTWAddresses, PagesOpenWithoutCredentials)
{
    const QString stored = QStringLiteral("https://lotw.example/lotwuser/default?login=xxxx&password=zzzz");
    // The log-on page keeps scheme, host and path, and drops the whole query.
    EXPECT_EQ(lotwLogOnPage(stored).toString(), QStringLiteral("https://lotw.example/lotwuser/default"));
    // The certificate page is the upload path on the stored host, also without the query.
    EXPECT_EQ(lotwCertificatePage(stored).toString(), QStringLiteral("https://lotw.example/lotwuser/upload"));
    EXPECT_EQ(lotwUploadUrl(defaultLoTWUploadAddress()).toString(), QStringLiteral("https://lotw.arrl.org/lotwuser/upload"));
}

struct VerdictCase {
    const char* reply;
    const char* verdict;
};

TEST(LoTWUpload, ReplyVerdicts)
{
    // The .UPL. marker is matched regardless of case. Its word and the .UPLMESSAGE. text are
    // joined by three blanks. An unclosed comment, plain HTML or an empty reply all give Unknown
    // Response.
    const VerdictCase cases[] = {
        {"<html><!-- .UPL. accepted -->\n<!-- .UPLMESSAGE. File queued for processing --></html>",
         "accepted   File queued for processing"},
        {"<!-- .upl. rejected --><!-- .UPLMESSAGE. Bad signature -->", "rejected   Bad signature"},
        {"<html>busy</html>", "Unknown Response"},
        {"", "Unknown Response"},
        {"<!-- .UPL. accepted", "Unknown Response"},
    };
    for (const VerdictCase& c : cases)
        EXPECT_EQ(parseString(QString::fromLatin1(c.reply)), QString::fromLatin1(c.verdict)) << c.reply;
}

TEST(LoTWUpload, BodyLayout)
{
    const QByteArray body = lotwUploadBody(QStringLiteral("/x/LoTW_G4ABC.tq8"), QByteArray("\x01\x02signed", 8));
    // The boundary is 27 dashes followed by fixed digits, and the same boundary must appear in the
    // content type.
    const QByteArray boundary = QByteArray(27, '-') + "9876543210123";
    EXPECT_EQ(lotwUploadContentType(), "multipart/form-data; boundary=" + boundary);
    // Only the file's base name is sent. Content-Length counts the base64 text, 12 characters for
    // the 8 bytes, and the body ends with the closing boundary and a blank line.
    EXPECT_EQ(body, "--" + boundary + "\r\n"
                        "Content-Disposition: form-data; name=\"upfile\"; filename=\"LoTW_G4ABC.tq8\"\r\n"
                        "Content-Transfer-Encoding: base64\r\n"
                        "Content-Length: 12\r\n"
                        "\r\n"
                        "AQJzaWduZWQ=\r\n"
                        "--" + boundary + "--\r\n"
                        "\r\n");
}

class LoTWService : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    test::LoTWServer server;
    test::TempProgramFolder folder;
};

TEST_F(LoTWService, UploadSendsTheSignedBytes)
{
    QByteArray signedBytes;
    // Since 7 and 256 share no factor, i * 7 takes every byte value within each run of 256, so the
    // upload carries all 256 byte values.
    for (int i = 0; i < 5000; ++i)
        signedBytes += char(i * 7);
    folder.write(QStringLiteral("Output/LoTW_G4ABC_20261215.tq8"), signedBytes);
    LoTWWeb web;
    QSignalSpy verdict(&web, &LoTWWeb::uploaded);
    ASSERT_TRUE(web.upload(QUrl(server.base() + QStringLiteral("/lotwuser/upload")),
                           folder.file(QStringLiteral("Output/LoTW_G4ABC_20261215.tq8"))));
    ASSERT_TRUE(test::waitFor([&] { return verdict.count() > 0; }, 30000));
    EXPECT_EQ(verdict.first().first().toString(), QStringLiteral("accepted   File queued for processing"));
    const QList<QJsonObject> r = server.requests();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][QStringLiteral("filename")].toString(), QStringLiteral("LoTW_G4ABC_20261215.tq8"));
    EXPECT_EQ(QByteArray::fromBase64(r[0][QStringLiteral("upfile")].toString().toLatin1()), signedBytes);
}

struct DownloadCase {
    const char* mode;
    ReportCheck check;
    bool fileLeft;
};

TEST_F(LoTWService, DownloadedReportIsCheckedAndOnlyWholeAnswersStay)
{
    ASSERT_TRUE(server.setReport("ARRL Logbook of the World Status Report\r\nGenerated at 2026-12-15\r\nfor g4abc\r\n"
                                 "<APP_LoTW_NUMREC:1>0\r\n<eoh>\r\n<APP_LoTW_EOF>\r\n"));
    const DownloadCase cases[] = {
        {"ok", ReportCheck::Complete, true},
        {"html", ReportCheck::NotAReport, true},
        {"refused", ReportCheck::NotAReport, true},
        {"empty", ReportCheck::Empty, true},
        {"500", ReportCheck::Failed, false},
    };
    // The report goes under Output, and the slash in the call becomes a dash in the file name.
    const QString file = lotwReportFileName(QStringLiteral("G4ABC/P"));
    EXPECT_TRUE(file.endsWith(QLatin1String("/Output/lotwreport_G4ABC-P.adi"))) << file.toStdString();
    for (const DownloadCase& c : cases) {
        // The old report is put back before each case, so every case shows whether the file was
        // replaced, kept or removed.
        folder.write(QStringLiteral("Output/lotwreport_G4ABC-P.adi"), "an old report");
        ASSERT_TRUE(server.setMode(QStringLiteral("report"), QString::fromLatin1(c.mode)));
        LoTWWeb web;
        QSignalSpy done(&web, &LoTWWeb::downloaded);
        ASSERT_TRUE(web.download(QUrl(server.base() + QStringLiteral("/lotwuser/lotwreport.adi?login=a&password=b")), file));
        ASSERT_TRUE(test::waitFor([&] { return done.count() > 0; }, 30000)) << c.mode;
        EXPECT_EQ(done.first().first().value<ReportCheck>(), c.check) << c.mode;
        // Only Failed removes the file. In every other case the old text must be gone, replaced by
        // what came down, even when that is not a report.
        EXPECT_EQ(QFileInfo::exists(file), c.fileLeft) << c.mode;
        if (c.fileLeft) {
            EXPECT_NE(folder.read(QStringLiteral("Output/lotwreport_G4ABC-P.adi")), QByteArray("an old report")) << c.mode;
        }
    }
}

TEST_F(LoTWService, AServiceThatNeverAnswersTimesOut)
{
    ASSERT_TRUE(server.setMode(QStringLiteral("report"), QStringLiteral("stall")));
    LoTWWeb web;
    // 1500 ms is far under the 60 s wait below, so the downloaded signal can only come from this
    // timeout.
    web.setTimeout(1500);
    QSignalSpy done(&web, &LoTWWeb::downloaded);
    ASSERT_TRUE(web.download(QUrl(server.base() + QStringLiteral("/lotwuser/lotwreport.adi")), lotwReportFileName(QString())));
    ASSERT_TRUE(test::waitFor([&] { return done.count() > 0; }, 60000));
    EXPECT_EQ(done.first().first().value<ReportCheck>(), ReportCheck::Failed);
    // A download that timed out leaves no report file behind.
    EXPECT_FALSE(QFileInfo::exists(lotwReportFileName(QString())));
}

} // namespace
} // namespace qv
