// The services' reply readers against tables of replies.
#include "online/clublog/ClubLogUpload.h"
#include "online/eqsl/EqslUpload.h"
#include "online/hamqth/HamQthLogUpload.h"
#include "online/hrdlog/HrdLogUpload.h"
#include "online/qrzlog/QrzLogUpload.h"
#include "online/qsldesk/QslDeskUpload.h"
#include "online/uploads/ReplyText.h"
#include "online/uploads/UploadServices.h"

#include <QTextDocument>

#include <gtest/gtest.h>

using namespace qv;

// Each row feeds one raw eQSL reply to eqslParseResult and checks four things: whether a caption
// is set, the caption text, the red flag and the eQSL mark.
TEST(EqslReply, ResultErrorAndWarningLines)
{
    struct Case {
        const char* reply;
        bool setCaption;
        const char* caption;
        bool red;
        bool mark;
    };
    // Rows one and three differ only by the BR after the result line: without it no caption is
    // set, but the QSO is still marked. A result of 0 out of 1 keeps the caption but gives no
    // mark. Rows six to eight show each known warning turned into a short red caption.
    const Case cases[] = {
        {"<HTML><BODY>Result: 1 out of 1 records added<BR>\r\n</BODY></HTML>", true, "eQSL 1 / 1 records added", false, true},
        {"<html><body>result: 0 out of 1 records added<br></body></html>", true, "eQSL 0 / 1 records added", false, false},
        {"<HTML><BODY>Result: 1 out of 1 records added</BODY></HTML>", false, "", false, true},
        {"<HTML><BODY>Error: No Match on eQSL_User/eQSL_Pswd for date 20261214</BODY></HTML>", true, "error: eQSL User/Pswd", true, false},
        {"<HTML><BODY>Error: Something else</BODY></HTML>", true, "Error: Something else", true, false},
        {"<HTML><BODY>Result: 0 out of 1 records added<BR>Warning: Bad record: Duplicate</BODY></HTML>", true,
         "Warn: eQSL Dupe upload", true, false},
        {"<BODY>Warning: Bad QSO Date: 20261314</BODY>", true, "Warn: eQSL Bad Date", true, false},
        {"<BODY>Warning: Bad Band</BODY>", true, "Warn: eQSL Bad Freq.", true, false},
        {"", false, "", false, false},
    };
    for (const Case& c : cases) {
        const UploadOutcome o = eqslParseResult(QString::fromLatin1(c.reply));
        EXPECT_EQ(o.setCaption, c.setCaption) << c.reply;
        // The caption is compared only when one is expected, since rows with setCaption false
        // carry an empty text.
        if (c.setCaption) {
            EXPECT_EQ(o.caption, QString::fromLatin1(c.caption)) << c.reply;
        }
        EXPECT_EQ(o.red, c.red) << c.reply;
        EXPECT_EQ(o.markEqsl, c.mark) << c.reply;
        // Every row, the empty reply included, must leave show true.
        EXPECT_TRUE(o.show);
    }
}

// Club Log's reader picks a heading by the reply's content and puts the reply after it, two CRLFs
// between. Dupe, rejected and unknown replies come out red. "Updated QSO" becomes a modified QSO
// and is not red.
TEST(ClubLogReply, Table)
{
    struct Case {
        const char* reply;
        const char* caption;
        bool red;
    };
    // The trailing newline of "qso ok\n" is missing from the expected caption. Lower-case "qso ok"
    // and "QSO Duplicate" match as well as "OK" and "Dupe".
    const Case cases[] = {
        {"qso ok\n", "Club Log Upload successful\r\n\r\nqso ok", false},
        {"OK", "Club Log Upload successful\r\n\r\nOK", false},
        {"Dupe", "Club Log Duplicate upload\r\n\r\nDupe", true},
        {"QSO Duplicate", "Club Log Duplicate upload\r\n\r\nQSO Duplicate", true},
        {"Rejected", "Club Log QSO Rejected\r\n\r\nRejected", true},
        {"Updated QSO", "Club Log QSO Modified\r\n\r\nUpdated QSO", false},
        {"<html>oops</html>", "Club Log Upload Error\r\n\r\n<html>oops</html>", true},
    };
    for (const Case& c : cases) {
        const UploadOutcome o = clubLogReadReply(QString::fromLatin1(c.reply));
        EXPECT_TRUE(o.setCaption);
        EXPECT_EQ(o.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(o.red, c.red) << c.reply;
    }
    // An unknown reply also fills errorLog. The reply sits between dashes in that text, followed
    // by a fixed number.
    EXPECT_EQ(clubLogReadReply(QStringLiteral("junk")).errorLog, QStringLiteral("LOGFORM_Sub_ProcessCLUpload -junk-  22"));
    // A reply of only a space and a CRLF sets no caption and shows nothing.
    const UploadOutcome empty = clubLogReadReply(QStringLiteral(" \r\n"));
    EXPECT_FALSE(empty.setCaption);
    EXPECT_FALSE(empty.show);
}

// Lower-case "result=ok" is read as success, so the key and value are matched without regard to
// case. A failure puts the whole reply in the message box. An empty reply gets an error caption
// but is not shown.
TEST(QrzLogReply, SuccessFailureAndEmpty)
{
    EXPECT_EQ(parseQRZlogResult(QStringLiteral("result=ok&logid=1")).caption, QStringLiteral("QRZ Log upload success"));
    const UploadOutcome fail = parseQRZlogResult(QStringLiteral("RESULT=FAIL&REASON=bad"));
    EXPECT_EQ(fail.caption, QStringLiteral("QRZ Log Error"));
    EXPECT_EQ(fail.messageBox, QStringLiteral("RESULT=FAIL&REASON=bad"));
    const UploadOutcome empty = parseQRZlogResult(QString());
    EXPECT_EQ(empty.caption, QStringLiteral("error: Upload unsuccessful"));
    EXPECT_FALSE(empty.show);
}

// ParseHRDLogXML reads the number in the insert element: 1 means uploaded, 2 a duplicate, 3 a
// wrong callsign or code. The number follows the heading after two CRLFs. The prompt flag only
// adds message box text, and only for 2 and 3: rows two and three differ by it alone. An error
// element with no insert gives the failed heading with nothing after it.
TEST(HrdLogReply, InsertTable)
{
    struct Case {
        const char* reply;
        bool prompt;
        const char* caption;
        const char* box;
    };
    const Case cases[] = {
        {"<xml><insert>1</insert></xml>", true, "HRDLog: QSO Uploaded\r\n\r\n1", ""},
        {"<xml><insert>2</insert></xml>", false, "HRDLog: QSO dup. NOT Uploaded\r\n\r\n2", ""},
        {"<xml><insert>2</insert></xml>", true, "HRDLog: QSO dup. NOT Uploaded\r\n\r\n2", "HRDLog: QSO NOT uploaded Suspected duplicate"},
        {"<xml><insert>3</insert></xml>", true, "Error: Callsign or Code\r\n\r\n3",
         "HRDLog: QSO NOT uploaded; incorrect Callsign or Upload Code"},
        {"<xml><error>x</error></xml>", false, "HRDLog: QSO Upload failed\r\n\r\n", ""},
    };
    for (const Case& c : cases) {
        const UploadOutcome o = ParseHRDLogXML(QString::fromLatin1(c.reply), c.prompt);
        EXPECT_EQ(o.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(o.messageBox, QString::fromLatin1(c.box));
    }
}

// Lower-case "qso already exists" is still read as a duplicate. A reply matching neither phrase
// gets the unidentified heading, and the reply is also put in the message box.
TEST(HamQthReply, Table)
{
    EXPECT_EQ(ParseHamQTHLogResult(QStringLiteral("QSO inserted")).caption, QStringLiteral("Uploaded to HamQTH Log\r\n\r\nQSO inserted"));
    EXPECT_EQ(ParseHamQTHLogResult(QStringLiteral("qso already exists")).caption,
              QStringLiteral("Dup. Upload to HamQTH Log\r\n\r\nqso already exists"));
    const UploadOutcome o = ParseHamQTHLogResult(QStringLiteral("Wrong user"));
    EXPECT_EQ(o.caption, QStringLiteral("Unidentified Problem\r\n\r\nWrong user"));
    EXPECT_EQ(o.messageBox, QStringLiteral("Wrong user"));
}

// qslDeskReadReply takes the HTTP status and the body. The 200 and 201 rows are read through the
// JSON counts. The listed error statuses get fixed captions whatever the body. Status 500 sets no
// caption.
TEST(QslDeskReply, StatusesAndJson)
{
    struct Case {
        int status;
        const char* reply;
        bool set;
        const char* caption;
    };
    // A count of 2, or "yes" where a number belongs, still sets a caption, but an empty one: only
    // one accepted QSO or one duplicate has its own text.
    const Case cases[] = {
        {201, "{\"accepted\": 1, \"duplicates\": 0}", true, "QSLDesk 1 QSO Uploaded"},
        {200, "{\"accepted\":0,\"duplicates\":1}", true, "QSLDesk Dupe. QSO"},
        {200, "{\"accepted\":2}", true, ""},
        {200, "{\"accepted\":\"yes\"}", true, ""},
        {401, "", true, "Error 401 Call or Key Missing"},
        {405, "", true, "Error 405 Invalid Credentials"},
        {404, "", true, "Error 404 Unknown Action"},
        {429, "", true, "Error 429 Exceeded Rate"},
        {500, "{}", false, ""},
    };
    for (const Case& c : cases) {
        const UploadOutcome o = qslDeskReadReply(c.status, QString::fromLatin1(c.reply));
        EXPECT_EQ(o.setCaption, c.set) << c.status;
        EXPECT_EQ(o.caption, QString::fromLatin1(c.caption)) << c.status << c.reply;
    }
    // getJSONvalue matches the key without regard to case. It returns 0 when a space stands
    // between the key's closing quote and the colon, or when the closing brace is missing. Spaces
    // after the colon and before the brace are read: 7 comes back.
    EXPECT_EQ(getJSONvalue(QStringLiteral("{\"Accepted\" :1}"), QStringLiteral("accepted")), 0);
    EXPECT_EQ(getJSONvalue(QStringLiteral("{\"ACCEPTED\": 7 }"), QStringLiteral("accepted")), 7);
    EXPECT_EQ(getJSONvalue(QStringLiteral("{\"a\":1"), QStringLiteral("a")), 0);
}

// Which replies each reader knows for its service's, and which tell that the
// service holds the QSO: an unknown one keeps the upload for a later try.
TEST(UploadReplies, KnownAnswersAndTakenQsos)
{
    // An HTML page that is no service's answer. Every reader must call it not understood, so the
    // upload stays for a later try.
    const QString proxy = QStringLiteral("<!DOCTYPE html><html><head><title>Network access</title></head>"
                                         "<body><p>Please log on first.</p></body></html>");
    struct Case {
        UploadService service;
        int status;
        QString reply;
        bool understood;
        bool accepted;
    };
    // Understood but not accepted means the service answered and refused the QSO. Duplicates from
    // eQSL, HRDLog, HamQTH and Club Log, and QRZ's REPLACE, count as accepted, since the service
    // already holds the QSO. An empty reply is not understood for QRZ, HamQTH and Club Log. QSL
    // Desk's 401 is understood with no body.
    const Case cases[] = {
        {UploadService::Eqsl, 200, QStringLiteral("<HTML><BODY>Result: 1 out of 1 records added<BR></BODY></HTML>"), true, true},
        {UploadService::Eqsl, 200, QStringLiteral("<BODY>Result: 0 out of 1 records added<BR>Warning: Bad record: Duplicate</BODY>"), true, true},
        {UploadService::Eqsl, 200, QStringLiteral("<BODY>Error: No Match on eQSL_User/eQSL_Pswd</BODY>"), true, false},
        {UploadService::Eqsl, 200, proxy, false, false},
        {UploadService::HrdLog, 200, QStringLiteral("<NewEntry><insert>1</insert></NewEntry>"), true, true},
        {UploadService::HrdLog, 200, QStringLiteral("<NewEntry><insert>2</insert></NewEntry>"), true, true},
        {UploadService::HrdLog, 200, QStringLiteral("<NewEntry><insert>3</insert></NewEntry>"), true, false},
        {UploadService::HrdLog, 200, QStringLiteral("<NewEntry><error>Unknown</error></NewEntry>"), true, false},
        {UploadService::HrdLog, 200, proxy, false, false},
        {UploadService::QrzLog, 200, QStringLiteral("RESULT=OK&LOGID=1"), true, true},
        {UploadService::QrzLog, 200, QStringLiteral("RESULT=REPLACE&LOGID=1"), true, true},
        {UploadService::QrzLog, 200, QStringLiteral("RESULT=FAIL&REASON=duplicate"), true, false},
        {UploadService::QrzLog, 200, QString(), false, false},
        {UploadService::QrzLog, 200, proxy, false, false},
        {UploadService::HamQth, 200, QStringLiteral("QSO inserted"), true, true},
        {UploadService::HamQth, 200, QStringLiteral("QSO already exists"), true, true},
        {UploadService::HamQth, 200, QStringLiteral("Wrong user"), true, false},
        {UploadService::HamQth, 200, QString(), false, false},
        {UploadService::HamQth, 200, proxy, false, false},
        {UploadService::QslDesk, 201, QStringLiteral("{\"accepted\": 1, \"duplicates\": 0}"), true, true},
        {UploadService::QslDesk, 200, proxy, false, false},
        {UploadService::QslDesk, 401, QString(), true, false},
        {UploadService::ClubLog, 200, QStringLiteral("OK"), true, true},
        {UploadService::ClubLog, 200, QStringLiteral("Dupe"), true, true},
        {UploadService::ClubLog, 400, QStringLiteral("Rejected"), true, false},
        {UploadService::ClubLog, 200, QString(), false, false},
        {UploadService::ClubLog, 200, proxy, false, false},
    };
    for (const Case& c : cases) {
        // The reply goes in as UTF-8 bytes. The service's number and the reply are printed on
        // failure to tell the rows apart.
        const UploadOutcome o = readUploadReply(c.service, c.status, c.reply.toUtf8(), true);
        EXPECT_EQ(o.understood, c.understood) << int(c.service) << ": " << c.reply.toStdString();
        EXPECT_EQ(o.accepted, c.accepted) << int(c.service) << ": " << c.reply.toStdString();
    }
}

// A reply as the operator sees it: plain text that fits on the screen.
TEST(UploadReplies, ShownAsPlainTextThatFits)
{
    // Short answers and the captions' own line breaks stay as they are.
    for (const char* same : {"RESULT=FAIL&REASON=bad", "Club Log Upload successful\r\n\r\nOK", "Wrong user"})
        EXPECT_EQ(replyForOperator(QString::fromLatin1(same)), QString::fromLatin1(same));

    // A page with title, style and script. Only the heading and paragraph text survive, one per
    // CRLF line, and &amp; becomes &.
    const QString page = QStringLiteral("<!DOCTYPE html><html><head><title>T</title><style>p{color:red}</style></head>"
                                        "<body><h1>Network access</h1><p>Log on &amp; try again</p>"
                                        "<script>alert(1)</script></body></html>");
    EXPECT_EQ(replyForOperator(page), QStringLiteral("Network access\r\nLog on & try again"));

    // Markup that is no page shows as text, never as formatting.
    EXPECT_FALSE(Qt::mightBeRichText(replyForOperator(QStringLiteral("RESULT=AUTH&REASON=<b>bad</b> key"))));

    // 60 KB in one line and 5,000 lines are both cut to a few lines of at most 100 characters.
    for (const QString& big : {QString(60000, QLatin1Char('x')), QStringLiteral("line\r\n").repeated(5000)}) {
        // Both inputs must come out as at most 12 CRLF lines of at most 104 characters each,
        // ending in " ...". The size bound is 800 characters, plus 12 line breaks of two
        // characters, plus that four-character tail.
        const QString shown = replyForOperator(big);
        const QStringList lines = shown.split(QStringLiteral("\r\n"));
        EXPECT_LE(lines.size(), 12);
        EXPECT_LE(shown.size(), 800 + 12 * 2 + 4);
        for (const QString& l : lines)
            EXPECT_LE(l.size(), 104);
        EXPECT_TRUE(shown.endsWith(QStringLiteral(" ...")));
    }
    // Control characters do not reach the screen.
    EXPECT_EQ(replyForOperator(QStringLiteral("a\x01\x1b[31mb")), QStringLiteral("a[31mb"));
}
