// The Club Log country-file resolver on a small cty.xml in Club Log's format.
#include "callsign/CallTester.h"
#include "callsign/ClubLogCountryFile.h"
#include "callsign/ClubLogEntityQuery.h"
#include "callsign/ClubLogResolver.h"
#include "callsign/PrefixInformation.h"
#include "callsign/PrefixState.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "settings/SettingsSecrets.h"
#include "settings/SettingsStore.h"

#include "support/TempProgramFolder.h"

#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Every fixture path is this directory, fixed at build time by QV_TEST_DATA_DIR, with a file name
// appended to it.
const QString kData = QStringLiteral(QV_TEST_DATA_DIR);

// Each test starts from the same global state: a frozen clock and the test cty.xml loaded. The
// country file, the clock and prefixState() are shared by every test in the program, so TearDown
// puts back each piece that SetUp or a lookup changed.
class ClubLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is frozen at 2023-05-02 12:00 UTC so no result depends on today's date.
        // DateWithoutTimeIsThatDay needs this instant to lie outside the K1ABC exception window.
        Clock::setSource([] { return QDateTime(QDate(2023, 5, 2), QTime(12, 0), Qt::UTC); });
        // An ASSERT in SetUp stops the test before its body runs, so every body may assume the
        // file is loaded.
        ASSERT_TRUE(loadCountryFile(kData + QStringLiteral("/cty.xml")));
    }
    void TearDown() override
    {
        // An empty function restores the clock's default source. The display is reset because
        // lookups write into it, as the end of ResolvesCallsAtTheirDates checks.
        releaseCountryFile();
        Clock::setSource({});
        prefixState().display = CountryDisplay();
    }

    // Converts both strings from Latin-1 and throws away the by-code flag and code that
    // Func_PrefixXML reports; NumericCallsignIsAnEntityNumber calls Func_PrefixXML directly to
    // read them.
    static CountryInfo resolve(const char* call, const char* date)
    {
        bool byCode = false;
        int code = 0;
        return Func_PrefixXML(QString::fromLatin1(call), QString::fromLatin1(date), byCode, code);
    }
};


} // namespace

TEST_F(ClubLogTest, ResolvesCallsAtTheirDates)
{
    // One row per lookup: the call and its date, then the expected entity number, node kind,
    // matched text and country.
    struct Case {
        const char* call;
        const char* date;
        int code;
        const char* kind;
        const char* matched;
        const char* country;
    };
    // The rows come in groups. Letter case does not matter (g4abc). K1ABC is an exception only
    // inside its window, so 2011 gives 6 while dates before or after give the K prefix. Dates may
    // be "yyyy-MM-dd HH:mm:ss" or ISO with an offset. KG4 matches only the five-character KG4AB,
    // so KG4A, KG4ABC and KG4 fall back to K. A trailing /1 or /4 keeps the entity here. An entity
    // prefix wins on either side of "/", /QRP is ignored, and G4ZZZ/MM passes only through its own
    // exception.
    const Case cases[] = {
        {"G4ABC", "2013-03-31 00:00:00", 223, "prefix", "G", "England"},
        {"g4abc", "2013-03-31 00:00:00", 223, "prefix", "G", "England"},
        {"K1ABC", "2011-06-01 00:00:00", 6, "exception", "K1ABC", "Alaska"},        // inside the window
        {"K1ABC", "2013-06-01 00:00:00", 291, "prefix", "K", "United States Of America"}, // after it
        {"K1ABC", "2009-12-31 23:59:59", 291, "prefix", "K", "United States Of America"}, // before it
        {"EA8XYZ", "2015-06-01T00:00:00+00:00", 281, "exception", "EA8XYZ", "Spain"},
        {"EA8XYZ", "2016-06-01 00:00:00", 29, "prefix", "EA8", "Canary Islands"},
        {"DL1ABC", "1970-01-01 00:00:00", 81, "prefix", "DL", "Germany"},
        {"DL1ABC", "2000-01-01 00:00:00", 230, "prefix", "DL", "Federal Republic Of Germany"},
        {"KG4AB", "2013-03-31 00:00:00", 105, "prefix", "KG4", "Guantanamo Bay"},   // 5 characters
        {"KG4ABC", "2013-03-31 00:00:00", 291, "prefix", "K", "United States Of America"},
        {"KG4A", "2013-03-31 00:00:00", 291, "prefix", "K", "United States Of America"},
        {"KG4", "2013-03-31 00:00:00", 291, "prefix", "K", "United States Of America"}, // as the prefix database
        {"G4ZZ/P/1", "2013-03-31 00:00:00", 223, "prefix", "G", "England"},
        {"K1ABC/4", "2013-03-31 00:00:00", 291, "prefix", "K", "United States Of America"},
        {"G4ZZ/1", "2013-03-31 00:00:00", 223, "prefix", "G", "England"},
        {"DL1ZZ/EA8", "2013-03-31 00:00:00", 29, "prefix", "EA8", "Canary Islands"},
        {"EA8/DL1ZZ", "2013-03-31 00:00:00", 29, "prefix", "EA8", "Canary Islands"},
        {"W1AW/QRP", "2013-03-31 00:00:00", 291, "prefix", "W", "United States Of America"},
        {"LU1ZA", "2013-03-31 00:00:00", 238, "prefix", "VP8/O", "South Orkney Islands"},
        {"3D2AB/R", "2013-03-31 00:00:00", 460, "prefix", "3D2/R", "Rotuma Island"},
        {"G4ZZZ/MM", "2013-03-31 00:00:00", 223, "exception", "G4ZZZ/MM", "England"},
    };
    for (const Case& c : cases) {
        // All rows share the EXPECT lines below, so this trace is what tells which row failed.
        SCOPED_TRACE(std::string(c.call) + " " + c.date);
        const CountryInfo r = resolve(c.call, c.date);
        // Found and Found2 must both be set for every row; the invalid cases further down expect
        // both to be cleared together.
        EXPECT_TRUE(r.Found);
        EXPECT_TRUE(r.Found2);
        EXPECT_EQ(r.Code, c.code);
        EXPECT_EQ(r.NodeKind, QLatin1String(c.kind));
        EXPECT_EQ(r.MatchedCall, QLatin1String(c.matched));
        EXPECT_EQ(r.Country, QLatin1String(c.country));
    }
    // Checked once after all lookups: resolving through the Club Log file sets this caption and
    // hides local time in the shared display.
    EXPECT_EQ(prefixState().display.Label5Caption, QStringLiteral("Clublog Data"));
    EXPECT_FALSE(prefixState().display.localtimeVisible);
}

// A /B suffix leaves the entity of the base call unchanged and only adds the "Beacon" remark.
TEST_F(ClubLogTest, BeaconSuffixKeepsTheRemark)
{
    const CountryInfo r = resolve("G4ABC/B", "2013-03-31 00:00:00");
    EXPECT_EQ(r.Code, 223);
    EXPECT_EQ(r.StationRemark, QStringLiteral("Beacon"));
}

// Unlike G4ZZZ/MM in the table, W1AW/MM has no exception record, so the call is refused: country
// and status say invalid, the code is 0, and the remark still names the suffix.
TEST_F(ClubLogTest, MaritimeMobileWithoutExceptionIsInvalid)
{
    const CountryInfo r = resolve("W1AW/MM", "2013-03-31 00:00:00");
    EXPECT_EQ(r.Country, QStringLiteral("INVALID"));
    EXPECT_EQ(r.Status, QStringLiteral("Invalid"));
    EXPECT_FALSE(r.Found);
    EXPECT_FALSE(r.Found2);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.StationRemark, QStringLiteral("Maritime Mobile"));
}

// A zone exception leaves the entity and country alone and replaces only the CQ zone, which is
// also reported in ZoneOverride.
TEST_F(ClubLogTest, ZoneExceptionChangesOnlyTheZone)
{
    CountryInfo r = resolve("VE3ZZZ", "2013-03-31 00:00:00");
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.ZoneOverride, 2);
    EXPECT_EQ(r.CQZone, QStringLiteral("2"));
    EXPECT_EQ(r.Country, QStringLiteral("Canada"));

    r = resolve("G4OLD", "2013-03-31 00:00:00"); // zone exception ended 1999
    // After the exception has ended, ZoneOverride is 0 and CQZone is the entity's own zone, 14.
    // The 1995 lookup below falls inside the exception and gets 40.
    EXPECT_EQ(r.ZoneOverride, 0);
    EXPECT_EQ(r.CQZone, QStringLiteral("14"));
    r = resolve("G4OLD", "1995-03-31 00:00:00");
    EXPECT_EQ(r.CQZone, QStringLiteral("40"));
}

// The entity record carries its own start date. A call dated before it is invalid and has the
// reason in Remarks, yet NodeKind and StartDate still describe the entity that matched.
TEST_F(ClubLogTest, EntityOutsideItsDatesIsInvalid)
{
    const CountryInfo r = resolve("Z61ABC", "2010-01-01 00:00:00");
    EXPECT_FALSE(r.Found);
    EXPECT_FALSE(r.Found2);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Remarks, QStringLiteral("Invalid due to Entity DATE"));
    EXPECT_EQ(r.NodeKind, QStringLiteral("entity"));
    EXPECT_EQ(r.StartDate, QStringLiteral("2018-01-21T00:00:00+00:00"));
    // 2019 is after the start date of 2018-01-21, so the same call is found.
    EXPECT_TRUE(resolve("Z61ABC", "2019-01-01 00:00:00").Found);
}

// A callsign made only of digits is read as an entity number: byCode comes back true and the
// result is that entity, here 223 with England.
TEST_F(ClubLogTest, NumericCallsignIsAnEntityNumber)
{
    bool byCode = false;
    int code = 0;
    const CountryInfo r = Func_PrefixXML(QStringLiteral("223"), QStringLiteral("2013-03-31 00:00:00"), byCode, code);
    EXPECT_TRUE(byCode);
    EXPECT_EQ(r.Code, 223);
    EXPECT_EQ(r.Country, QStringLiteral("England"));
    EXPECT_TRUE(r.Found);
}

TEST_F(ClubLogTest, UnknownCallIsNotFound)
{
    const CountryInfo r = resolve("QQ1QQ", "2013-03-31 00:00:00");
    EXPECT_FALSE(r.Found);
    EXPECT_FALSE(r.Found2);
    // With no match, MatchedCall stays empty instead of holding part of a prefix.
    EXPECT_TRUE(r.MatchedCall.isEmpty());
}

TEST_F(ClubLogTest, QuotesInACallsignAreOnlyText)
{
    // The call is only ever a key: quotes, brackets or a query that would match
    // every element (it has no letters, so upper case cannot spoil it) find nothing.
    for (const char* call : {"']|//*[.!='", "\"]|//*[.!=\"", "G4ABC']|//prefix[call='K", "G4ABC' or '1'='1"}) {
        SCOPED_TRACE(call);
        const CountryInfo r = resolve(call, "2013-03-31 00:00:00");
        // Whatever the text, no call here may come back as an exception or zone exception record.
        EXPECT_NE(r.NodeKind, QStringLiteral("exception"));
        EXPECT_NE(r.NodeKind, QStringLiteral("zone_exception"));
        // Only the calls that start with a quote must find nothing at all. The two that start with
        // G4ABC may still match the G prefix, so they face only the two checks above.
        if (QByteArray(call).startsWith("'") || QByteArray(call).startsWith("\"")) {
            EXPECT_FALSE(r.Found);
            EXPECT_TRUE(r.MatchedCall.isEmpty());
            EXPECT_EQ(r.Code, 0);
        }
    }
}

// K9INV has an invalid-operation record, number 201, whose dates cover 2001-06-01 but not
// 2002-06-01. Inside those dates the lookup names the record in NodeKind, MatchedCall and Remarks
// but credits no entity.
TEST_F(ClubLogTest, InvalidOperationCountsForNoEntity)
{
    CountryInfo r = resolve("K9INV", "2001-06-01 12:00:00");
    EXPECT_FALSE(r.Found);
    EXPECT_FALSE(r.Found2);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Status, QStringLiteral("Invalid"));
    EXPECT_EQ(r.NodeKind, QStringLiteral("invalid"));
    EXPECT_EQ(r.RecordNumber, 201);
    EXPECT_EQ(r.MatchedCall, QStringLiteral("K9INV"));
    EXPECT_EQ(r.Remarks, QStringLiteral("Invalid operation"));
    // Outside its window the call is an ordinary US call.
    r = resolve("K9INV", "2002-06-01 12:00:00");
    EXPECT_TRUE(r.Found);
    EXPECT_EQ(r.Code, 291);
    EXPECT_EQ(r.NodeKind, QStringLiteral("prefix"));
}

TEST_F(ClubLogTest, DateWithoutTimeIsThatDay)
{
    // The exception's window is 2010 to 2012; the clock says 2023.
    const CountryInfo r = resolve("K1ABC", "2011-06-01");
    // Had the date-only text been dropped in favour of the 2023 clock, the result would be the K
    // prefix (291); code 6 shows that the day itself was used.
    EXPECT_EQ(r.Code, 6);
    EXPECT_EQ(r.NodeKind, QStringLiteral("exception"));
    // Text that is no date gives the prefix result, not the exception.
    EXPECT_EQ(resolve("K1ABC", "not a date").Code, 291);
}

// GetCountryfromCode looks an entity up by number alone. A deleted entity is still found, with
// status DELETED, its prefix and its position, while an unknown number gives Found false and "NOT
// FOUND".
TEST_F(ClubLogTest, EntityByCode)
{
    CountryInfo r = GetCountryfromCode(81);
    EXPECT_TRUE(r.Found);
    EXPECT_EQ(r.Country, QStringLiteral("Germany"));
    EXPECT_EQ(r.Status, QStringLiteral("DELETED"));
    EXPECT_EQ(r.Prefix, QStringLiteral("DL"));
    EXPECT_DOUBLE_EQ(r.Longitude, 10.0);
    r = GetCountryfromCode(999);
    EXPECT_FALSE(r.Found);
    EXPECT_EQ(r.Country, QStringLiteral("NOT FOUND"));
}

TEST(ClubLogParts, SwapAndCheckRecord)
{
    // Swap puts the digit after the last "/" in place of the call's own area digit and drops the
    // suffix. G4ZZ/1 becomes G1ZZ, and 3D2ZZ/5 becomes 3D5ZZ, so the digit replaced is the 2 and
    // not the leading 3. A call with no "/" comes back unchanged.
    EXPECT_EQ(Swap(QStringLiteral("G4ZZ/1")), QStringLiteral("G1ZZ"));
    EXPECT_EQ(Swap(QStringLiteral("3D2ZZ/5")), QStringLiteral("3D5ZZ"));
    EXPECT_EQ(Swap(QStringLiteral("GZZ")), QStringLiteral("GZZ"));
    // The new area is the digit after the last "/", whatever stands between.
    EXPECT_EQ(Swap(QStringLiteral("G4ZZ/P/1")), QStringLiteral("G1ZZ"));
    EXPECT_EQ(Swap(QStringLiteral("3D2ZZ/P/5")), QStringLiteral("3D5ZZ"));
    // CheckRecord takes the date, then the start, then the end. With both bounds empty 2013
    // passes, but 1940 and unreadable text fail. A date equal to the start passes, and 2016-01-01,
    // after the end, fails.
    EXPECT_TRUE(CheckRecord(QStringLiteral("2013-03-31 00:00:00"), QString(), QString()));
    EXPECT_TRUE(CheckRecord(QStringLiteral("2015-01-01 00:00:00"), QStringLiteral("2015-01-01T00:00:00+00:00"),
                            QStringLiteral("2015-12-31T23:59:59+00:00")));
    EXPECT_FALSE(CheckRecord(QStringLiteral("2016-01-01 00:00:00"), QStringLiteral("2015-01-01T00:00:00+00:00"),
                             QStringLiteral("2015-12-31T23:59:59+00:00")));
    EXPECT_FALSE(CheckRecord(QStringLiteral("1940-01-01 00:00:00"), QString(), QString()));
    EXPECT_FALSE(CheckRecord(QStringLiteral("not a date"), QString(), QString()));
}

TEST(ClubLogParts, ParsePrefixCandidates)
{
    // ParsePrefix splits a call into lookup candidates: Candidate1 is the first character and
    // Candidate5 the base call before "/". A three-letter suffix lands in Candidate6 after the
    // five-character KC4AB, but in Candidate7 after the seven-character UA1ABCD, which leaves
    // Candidate6 empty.
    PrefixCandidates p = ParsePrefix(QStringLiteral("DL1ZZ"));
    EXPECT_EQ(p.Candidate1, QStringLiteral("D"));
    EXPECT_EQ(p.Candidate5, QStringLiteral("DL1ZZ"));
    EXPECT_TRUE(p.Candidate6.isEmpty());

    p = ParsePrefix(QStringLiteral("KC4AB/ANT"));
    EXPECT_EQ(p.Candidate5, QStringLiteral("KC4AB"));
    EXPECT_EQ(p.Candidate6, QStringLiteral("ANT"));
    p = ParsePrefix(QStringLiteral("UA1ABCD/FJL"));
    EXPECT_EQ(p.Candidate7, QStringLiteral("FJL"));
    EXPECT_TRUE(p.Candidate6.isEmpty());

    // /AM replaces the call with "Invalid" and records the reason.
    p = ParsePrefix(QStringLiteral("W1AW/AM"));
    EXPECT_EQ(p.Callsign, QStringLiteral("Invalid"));
    EXPECT_EQ(p.InvalidReason, QStringLiteral("Aeronautical Mobile"));

    // Some calls are mapped to another prefix before lookup: AY5ZY to VP8/S and LU2ZT to VP8/H,
    // just as LU1ZA reached VP8/O in the table. Candidate4 holds the call without its /2K suffix.
    EXPECT_EQ(ParsePrefix(QStringLiteral("AY5ZY")).Candidate5, QStringLiteral("VP8/S"));
    EXPECT_EQ(ParsePrefix(QStringLiteral("LU2ZT")).Candidate5, QStringLiteral("VP8/H"));
    EXPECT_EQ(ParsePrefix(QStringLiteral("G4ZZ/2K")).Candidate4, QStringLiteral("G4ZZ"));
}

// No fixture runs here, so nothing is loaded beforehand. Each damaged or absent file must fail
// with a message and leave nothing loaded, so a lookup afterwards finds nothing.
TEST(ClubLogFile, DamagedFilesAreRefusedWithAReason)
{
    for (const char* name : {"/cty_truncated.xml", "/cty_garbage.xml", "/missing.xml"}) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_FALSE(loadCountryFile(kData + QLatin1String(name), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(CountryFileLoaded());
        bool byCode = false;
        int code = 0;
        EXPECT_FALSE(Func_PrefixXML(QStringLiteral("G4ABC"), QString(), byCode, code).Found);
    }
}

// LoadCtyXML reads Data/cty.xml under the temporary program folder and reports into the shared
// PrefixInformation fields. The file goes from absent, to whole, to broken.
TEST(ClubLogFile, LoadCtyXMLFillsTheWindowAndLogs)
{
    test::TempProgramFolder folder;
    // A damaged file tells the operator when Club Log look-up was on.
    auto prompter = std::make_shared<ScriptedPrompter>();
    Prompter::install(prompter);
    const auto uninstall = qScopeGuard([] { Prompter::install(nullptr); });
    PrefixInformation& info = prefixInformation();
    EXPECT_FALSE(LoadCtyXML());
    EXPECT_EQ(info.lblInfo, QStringLiteral("File CTY.XML Missing"));

    QFile src(kData + QStringLiteral("/cty.xml"));
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    folder.write(QStringLiteral("Data/cty.xml"), src.readAll());
    EXPECT_TRUE(LoadCtyXML());
    EXPECT_EQ(info.lblInfo, QStringLiteral("CTY.XML Enabled"));
    // These are the fixture's counts, shown as text: 15 prefixes, 3 exceptions and 2 zone
    // exceptions.
    EXPECT_EQ(info.lblPrefixCount, QStringLiteral("15"));
    EXPECT_EQ(info.lblExceptionCount, QStringLiteral("3"));
    EXPECT_EQ(info.lblZoneExceptionCount, QStringLiteral("2"));
    EXPECT_EQ(info.Frame1Caption, QStringLiteral("Club Log Prefix XML ENABLED"));
    EXPECT_TRUE(info.Command2Enabled);

    // The document is never closed: loading fails, the switch is turned off and nothing stays
    // loaded.
    folder.write(QStringLiteral("Data/cty.xml"), QByteArray("<clublog><entities><entity>"));
    EXPECT_FALSE(LoadCtyXML());
    EXPECT_EQ(info.lblInfo, QStringLiteral("ERROR CTY.XML"));
    EXPECT_FALSE(info.chkUsePrefixXML);
    EXPECT_FALSE(CountryFileLoaded());
    // No fixture TearDown runs for a plain TEST, so the file is released here.
    releaseCountryFile();
}

namespace {

// A one-answer HTTP server on the loopback: what the query asked, and the body
// (and status) it answers with.
class LoopbackHttp : public QObject {
public:
    // Port 0 lets the system pick a free port, which settingText reads back.
    LoopbackHttp()
    {
        server.listen(QHostAddress::LocalHost, 0);
        // One newConnection signal may stand for several waiting sockets, so each is taken until
        // none is left.
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    request += s->readAll();
                    // Data can arrive in pieces, so the answer waits for the blank line that ends
                    // the headers.
                    if (!request.contains("\r\n\r\n"))
                        return;
                    ++requests;
                    // Content-Length and Connection: close tell the client where the answer ends.
                    const QByteArray head = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
                    s->write(head + body);
                    s->disconnectFromHost();
                });
                // Each socket deletes itself once the client has gone.
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    // The address as the settings file keeps it ("\" for "/").
    QString settingText() const
    {
        return QStringLiteral("http:\\\\127.0.0.1:%1\\dxcc").arg(server.serverPort());
    }
    QUrl asked() const
    {
        // The request line is "METHOD target VERSION". The target (path and query) is prefixed
        // with the host so that QUrl and QUrlQuery can read it; a line without a target gives an
        // empty QUrl.
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        return words.size() >= 2 ? QUrl(QStringLiteral("http://127.0.0.1") + QString::fromLatin1(words[1])) : QUrl();
    }
    int ask(const char* call, const char* time)
    {
        // The request is cleared first so asked() reads only this call's request. The date is
        // fixed at 2013-03-07, and the time is passed as HHMM text.
        request.clear();
        return GetClubLogEntity(QString::fromLatin1(call), QDate(2013, 3, 7), QString::fromLatin1(time));
    }

    QTcpServer server;
    QByteArray request;
    // This is the reply to the next request; tests change the status and body between asks.
    QByteArray body = "223";
    QByteArray status = "200 OK";
    // Counts requests whose headers arrived in full; tests use it to show that none was sent.
    int requests = 0;
};

} // namespace

// Globals are set by hand here: a fresh settings store holds the server's address, and an
// in-memory secret store holds the Club Log key.
TEST(ClubLogEntity, QueryGoesToTheAddressAndKeyOfTheSettings)
{
    test::TempProgramFolder folder;
    settingsStore().reset();
    SecretStore::install(std::make_shared<MemorySecretStore>());
    LoopbackHttp http;
    ASSERT_TRUE(http.server.isListening());
    SetINIValue(http.settingText(), QStringLiteral("ClublogDXCCURL"), QStringLiteral("USER"));

    // Without a key nothing goes out.
    EXPECT_EQ(http.ask("W1AW/P", "0915"), 0);
    EXPECT_EQ(http.requests, 0);

    // The key holds "&" and "=", so it only comes back whole if the query encodes it.
    setClubLogApiKey(QStringLiteral("k&y=1"));
    EXPECT_EQ(http.ask("W1AW/P", "0915"), 223);
    ASSERT_EQ(http.requests, 1);
    const QUrl asked = http.asked();
    const QUrlQuery q(asked);
    EXPECT_EQ(asked.path(), QStringLiteral("/dxcc"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("call"), QUrl::FullyDecoded), QStringLiteral("W1AW/P"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("api"), QUrl::FullyDecoded), QStringLiteral("k&y=1"));
    // Year, month and day are sent unpadded; hour and minute come from "0915" as 09 and 15.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("year")), QStringLiteral("2013"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("month")), QStringLiteral("3"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("day")), QStringLiteral("7"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("hour")), QStringLiteral("09"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("minute")), QStringLiteral("15"));

    // An hour of 25 is sent as "00".
    http.ask("W1AW", "2561");
    EXPECT_EQ(QUrlQuery(http.asked()).queryItemValue(QStringLiteral("hour")), QStringLiteral("00"));

    struct Reply {
        const char* status;
        const char* body;
        int entity;
    };
    // The expected result for each reply: "291.4\n" is read as 291, while a body of 950, a body of
    // text, and a 500 status with a numeric body each give 0.
    for (const Reply& r : {Reply{"200 OK", "950", 0}, Reply{"200 OK", "291.4\n", 291}, Reply{"200 OK", "Error", 0},
                           Reply{"500 Internal Server Error", "223", 0}}) {
        SCOPED_TRACE(r.body);
        http.status = r.status;
        http.body = r.body;
        EXPECT_EQ(http.ask("W1AW", "0915"), r.entity);
    }

    // Only web addresses are asked.
    SetINIValue(QStringLiteral("file:\\\\\\etc\\passwd"), QStringLiteral("ClublogDXCCURL"), QStringLiteral("USER"));
    const int before = http.requests;
    EXPECT_EQ(http.ask("W1AW", "0915"), 0);
    EXPECT_EQ(http.requests, before);
    // Puts the global settings and secret store back for the tests that follow.
    settingsStore().reset();
    SecretStore::install(nullptr);
}

TEST_F(ClubLogTest, CallTesterText)
{
    // getresult builds the CALL TESTER text, and an empty call gives no text. The date is echoed
    // as "yyyy-MM-dd HH:mm:ss" whatever form it came in, and lines end with CRLF and are aligned
    // with tabs.
    EXPECT_TRUE(CallTester::getresult(QString(), QStringLiteral("2013-03-31 00:00:00")).text.isEmpty());

    CallTester::Result r = CallTester::getresult(QStringLiteral("G4ABC"), QStringLiteral("2013-03-31T00:00:00+00:00"));
    EXPECT_EQ(r.dateText, QStringLiteral("2013-03-31 00:00:00"));
    EXPECT_TRUE(r.text.startsWith(QStringLiteral("\r\nFound call/prefix: \tG\r\n\r\n")));
    EXPECT_TRUE(r.text.contains(QStringLiteral("Entity: \t\tEngland\r\n")));
    EXPECT_TRUE(r.text.endsWith(QStringLiteral("node and record number: PREFIX : 111\r\n")));

    // A date alone is midnight of that day.
    r = CallTester::getresult(QStringLiteral("G4ABC"), QStringLiteral("2013-03-31"));
    EXPECT_EQ(r.dateText, QStringLiteral("2013-03-31 00:00:00"));
    EXPECT_TRUE(r.text.contains(QStringLiteral("Entity: \t\tEngland\r\n")));

    r = CallTester::getresult(QStringLiteral("G4ABC"), QStringLiteral("2013-13-45 00:00:00"));
    // Month 13 fails as a date, and the whole text is the refusal.
    EXPECT_EQ(r.text, QStringLiteral("DATE ENTERED IS NOT VALID"));

    r = CallTester::getresult(QStringLiteral("QQ1QQ"), QStringLiteral("2013-03-31 00:00:00"));
    EXPECT_EQ(r.text, QStringLiteral("\r\nLOOK-UP FOR QQ1QQ NOT VALID OR NOT FOUND\r\n"));

    r = CallTester::getresult(QStringLiteral("VE3ZZZ"), QStringLiteral("2013-03-31 00:00:00"));
    EXPECT_TRUE(r.text.contains(QStringLiteral("CQZ: \t\t2\r\n")));
    EXPECT_TRUE(r.text.contains(QStringLiteral("Zone Exeption: \t2\r\n")));
}
