// The six services' records and request bodies against the goldens, and the
// shared data checks.
#include "OnlineFixture.h"

#include "online/uploads/UploadRules.h"
#include "online/uploads/UploadServices.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
// The context every test here builds records with; the three G4ABC calls match the ones the sender
// tests give their entries, so both sets of tests compare against the same golden bodies.
UploadRecordContext goldenContext()
{
    UploadRecordContext c;
    c.operatorCallsign = QStringLiteral("G4ABC");
    c.qrzLogCallsign = QStringLiteral("G4ABC");
    c.hamQthCallsign = QStringLiteral("G4ABC");
    return c;
}
} // namespace

TEST(UploadBodies, EachServiceMatchesItsGolden)
{
    // The shipped mode table has to be loaded before any record is built or checked, since the
    // checks below look modes up in it and refuse one that is missing ("WOBBLE is not in the mode
    // table").
    test::loadShippedModes();
    const struct {
        UploadService service;
        const char* golden;
        const char* path;
    } cases[] = {
        {UploadService::Eqsl, "golden/eqsl.body", "/qslcard/ImportADIF.cfm"},
        {UploadService::HrdLog, "golden/hrdlog.body", "/newentry.aspx"},
        {UploadService::QrzLog, "golden/qrzlog.body", "/api"},
        {UploadService::HamQth, "golden/hamqth.body", "/qso_realtime.php"},
        {UploadService::QslDesk, "golden/qsldesk.body", "/api/v1/qso"},
        {UploadService::ClubLog, "golden/clublog.body", "/realtime.php"},
    };
    for (const auto& c : cases) {
        const QString record = buildUploadRecord(c.service, test::goldenQso(), goldenContext());
        const HttpRequest r = buildUploadRequest(c.service, record, test::goldenAccounts());
        EXPECT_EQ(r.url.path(), QLatin1String(c.path));
        // The body is compared byte for byte with its golden file, and printed on a mismatch so
        // the differing bytes can be seen next to the golden's name.
        EXPECT_EQ(r.body, test::readData(QLatin1String(c.golden))) << c.golden << "\n" << r.body.toStdString();
        EXPECT_FALSE(r.header("User-Agent").isEmpty());
    }
}

TEST(UploadBodies, HeadersAndAddresses)
{
    test::loadShippedModes();
    const QString record = buildUploadRecord(UploadService::QslDesk, test::goldenQso(), goldenContext());
    HttpRequest desk = buildUploadRequest(UploadService::QslDesk, record, test::goldenAccounts());
    // The call goes into the address encoded.
    UploadAccounts a = test::goldenAccounts();
    // "G4ABC/P&x" holds both "/" and "&", which must reach the query percent-encoded as %2F and
    // %26 so the call parameter is neither split nor cut short.
    a.stationCallsign = QStringLiteral("G4ABC/P&x");
    desk = buildUploadRequest(UploadService::QslDesk, record, a);
    EXPECT_EQ(desk.url.toEncoded(), QByteArray("http://127.0.0.1:8080/api/v1/qso?call=G4ABC%2FP%26x"));
    EXPECT_EQ(desk.header("X-API-Key"), QByteArray("desk-key"));
    EXPECT_EQ(desk.header("Content-Type"), QByteArray("text/plain; charset=utf-8"));

    // A bare "<EOR>" record is enough here, since only headers and the closing boundary of the
    // body are checked.
    const HttpRequest eqsl = buildUploadRequest(UploadService::Eqsl, QStringLiteral("<EOR>"), test::goldenAccounts());
    EXPECT_EQ(eqsl.header("Content-Type"), QByteArray("multipart/form-data; boundary=9876543210123"));
    const HttpRequest cl = buildUploadRequest(UploadService::ClubLog, QStringLiteral("<EOR>"), test::goldenAccounts());
    EXPECT_EQ(cl.header("Connection"), QByteArray("close"));
    // The ClubLog body closes with the boundary line "--9876543210123--" followed by two CRLF
    // pairs.
    EXPECT_TRUE(cl.body.endsWith("\r\n--9876543210123--\r\n\r\n"));

    // The station location's call is the eQSL user when asked for.
    a.eqslStationAccounts = true;
    // With eqslStationAccounts set, the padded " G4ABC/M " is trimmed before it is used as the
    // eQSL user, so the field length reads 7 (G4ABC/M) and not 9.
    a.stationCallsign = QStringLiteral(" G4ABC/M ");
    EXPECT_TRUE(buildUploadRequest(UploadService::Eqsl, QStringLiteral("<EOR>"), a).body.contains("<EQSL_USER:7>G4ABC/M<EQSL_PSWD:"));
}

TEST(UploadBodies, ClubLogMergeAndQslMarks)
{
    test::loadShippedModes();
    UploadQso q = test::goldenQso();
    UploadRecordContext c = goldenContext();
    c.merge = true;
    // With merge on and qslIn "V 14/12/26", the record opens with QSLCALL N and carries
    // LOTW_QSL_RCVD Y but no QSL_RCVD; with "B 14/12/26" below, it opens with QSLCALL Y and
    // carries QSL_RCVD Y.
    q.qslIn = QStringLiteral("V 14/12/26");
    QString r = buildUploadRecord(UploadService::ClubLog, q, c);
    EXPECT_TRUE(r.startsWith(QStringLiteral("<QSLCALL:1>N<CALL:")));
    EXPECT_TRUE(r.contains(QStringLiteral("<LOTW_QSL_RCVD:1>Y")));
    EXPECT_FALSE(r.contains(QStringLiteral("<QSL_RCVD:")));
    q.qslIn = QStringLiteral("B 14/12/26");
    q.prop = QStringLiteral("Tropo");
    r = buildUploadRecord(UploadService::ClubLog, q, c);
    EXPECT_TRUE(r.startsWith(QStringLiteral("<QSLCALL:1>Y<CALL:")));
    EXPECT_TRUE(r.contains(QStringLiteral("<QSL_RCVD:1>Y")));
    // The propagation mode and the QSO's code 230 close the record, PROP_Mode before DXCC, right
    // before EOR.
    EXPECT_TRUE(r.contains(QStringLiteral("<PROP_Mode:5>Tropo<DXCC:3>230<EOR>")));
}

TEST(UploadBodies, ReportsAreCutPerService)
{
    test::loadShippedModes();
    UploadQso q = test::goldenQso();
    // Each service cuts the same reports differently: "599 001 ABC" becomes the 7 characters "599
    // 001" for eQSL and the 3 characters "599" for ClubLog, and stays whole (11) for QRZ, which
    // still cuts the received "57915" to "579".
    q.reportSent = QStringLiteral("599 001 ABC");
    q.reportRcvd = QStringLiteral("57915");
    EXPECT_TRUE(buildUploadRecord(UploadService::Eqsl, q, goldenContext()).contains(QStringLiteral("<RST_SENT:7>599 001<EOR>")));
    EXPECT_TRUE(buildUploadRecord(UploadService::ClubLog, q, goldenContext()).contains(QStringLiteral("<RST_SENT:3>599<")));
    const QString qrz = buildUploadRecord(UploadService::QrzLog, q, goldenContext());
    EXPECT_TRUE(qrz.contains(QStringLiteral("<RST_SENT:11>599 001 ABC<RST_RCVD:3>579<")));
}

TEST(UploadBodies, QslDeskSatelliteAndIota)
{
    test::loadShippedModes();
    UploadQso q = test::goldenQso();
    // With prop "sat", the user field goes out as the satellite name, and "eu005" in the remarks
    // is written as IOTA EU-005.
    q.prop = QStringLiteral("sat");
    q.user = QStringLiteral("AO-10");
    q.remarks = QStringLiteral("island eu005 trip");
    const QString r = buildUploadRecord(UploadService::QslDesk, q, goldenContext());
    EXPECT_TRUE(r.contains(QStringLiteral("<IOTA:6>EU-005")));
    EXPECT_TRUE(r.contains(QStringLiteral("<PROP_MODE:3>SAT<SAT_NAME:5>AO-10")));
}

TEST(UploadChecks, SkippedCalls)
{
    // The two lists pin the edges: "cq" is skipped but "CQ1X" is not, a call holding "?" is
    // skipped, and a "/P" suffix as in G4ABC/P still uploads.
    for (const char* call : {"cq", "TEST", "Test123", "MYSTATION1", "G4?BC"})
        EXPECT_TRUE(skippedUploadCall(QString::fromLatin1(call))) << call;
    for (const char* call : {"DL1ABC", "CQ1X", "G4ABC/P"})
        EXPECT_FALSE(skippedUploadCall(QString::fromLatin1(call))) << call;
}

TEST(UploadChecks, DataChecksPerService)
{
    test::loadShippedModes();
    struct Case {
        UploadService service;
        const char* call;
        const char* time;
        const char* mode;
        bool ok;
        const char* reason;
    };
    // The length limits differ per service: eQSL takes 13 characters (DL1ABCDEFGHIJ) and refuses
    // 14, ClubLog takes 14 but refuses 16 and also 2, and QrzLog refuses 2 as well; every reason
    // string is compared exactly.
    const Case cases[] = {
        {UploadService::Eqsl, "DL1ABCDEFGHIJ", "0930", "CW", true, ""},
        {UploadService::Eqsl, "DL1ABCDEFGHIJK", "0930", "CW", false, "Callsign Too Long"},
        {UploadService::ClubLog, "DL1ABCDEFGHIJK", "0930", "CW", true, ""},
        {UploadService::Eqsl, "DL", "0930", "CW", true, ""},
        {UploadService::ClubLog, "DL", "0930", "CW", false, "Len. <Call:2"},
        {UploadService::QrzLog, "DL", "0930", "CW", false, "Len. <Call:2"},
        {UploadService::ClubLog, "DL1ABCDEFGHIJKLM", "0930", "CW", false, "Len. >Call:16"},
        // What the log stores goes, and what it refuses does not, with the
        // log's own words, at every service alike.
        {UploadService::Eqsl, "", "0930", "CW", false, "no callsign"},
        {UploadService::ClubLog, "DL1AB!", "0930", "CW", false, "\"DL1AB!\" is not a callsign"},
        {UploadService::Eqsl, "DL1ABC", "2561", "CW", false, "start time \"2561\" is not a time (HHMM or HHMMSS)"},
        {UploadService::ClubLog, "DL1ABC", "93", "CW", false, "start time \"93\" is not a time (HHMM or HHMMSS)"},
        {UploadService::Eqsl, "DL1ABC", "0930", "WOBBLE", false, "WOBBLE is not in the mode table"},
        {UploadService::ClubLog, "DL1ABC", "0930", "WOBBLE", false, "WOBBLE is not in the mode table"},
        {UploadService::QrzLog, "DL1ABC", "0930", "WOBBLE", false, "WOBBLE is not in the mode table"},
        {UploadService::HamQth, "DL1ABC", "0930", "WOBBLE", false, "WOBBLE is not in the mode table"},
        // A start time with seconds is one the log stores: every service takes it.
        {UploadService::Eqsl, "DL1ABC", "093015", "CW", true, ""},
        {UploadService::HrdLog, "DL1ABC", "093015", "CW", true, ""},
        {UploadService::QrzLog, "DL1ABC", "093015", "CW", true, ""},
        {UploadService::HamQth, "DL1ABC", "093015", "CW", true, ""},
        {UploadService::QslDesk, "DL1ABC", "093015", "CW", true, ""},
        {UploadService::ClubLog, "DL1ABC", "093015", "CW", true, ""},
    };
    // Only the call, time and mode change from case to case, and the rest stays the golden QSO, so
    // each result follows from those three fields.
    for (const Case& c : cases) {
        UploadQso q = test::goldenQso();
        q.callsign = QString::fromLatin1(c.call);
        q.startTime = QString::fromLatin1(c.time);
        q.mode = QString::fromLatin1(c.mode);
        const UploadDataCheck r = checkUploadData(c.service, q);
        EXPECT_EQ(r.ok, c.ok) << c.call << " " << c.mode;
        EXPECT_EQ(r.reason, QString::fromLatin1(c.reason)) << c.call << " " << c.mode;
    }
    // A band in no band plan and a day that is no date stop every service.
    for (int i = 0; i < UploadServiceCount; ++i) {
        // A frequency of 20 with band text "20" lies in no band plan, and an impossible day is
        // given as a null QDate with text 31/02/2026; each of the two must fail at every service.
        UploadQso q = test::goldenQso();
        q.mhz = 20;
        q.bandText = QStringLiteral("20");
        EXPECT_FALSE(checkUploadData(UploadService(i), q).ok) << i;
        q = test::goldenQso();
        q.date = QDate();
        q.dateText = QStringLiteral("31/02/2026");
        EXPECT_FALSE(checkUploadData(UploadService(i), q).ok) << i;
    }
    UploadQso q = test::goldenQso();
    q.reportSent.clear();
    // An empty sent report is handled differently per service: eQSL gives "Report Empty", ClubLog
    // gives "Rpt:" with a longer logLabel, and HrdLog lets the QSO through.
    EXPECT_EQ(checkUploadData(UploadService::Eqsl, q).reason, QStringLiteral("Report Empty"));
    EXPECT_EQ(checkUploadData(UploadService::ClubLog, q).reason, QStringLiteral("Rpt:"));
    EXPECT_TRUE(checkUploadData(UploadService::HrdLog, q).ok);
    EXPECT_EQ(checkUploadData(UploadService::ClubLog, q).logLabel, QStringLiteral("LOGFORM_Sub_ProcessCLUpload_dataerror_key= Rpt:"));
}
