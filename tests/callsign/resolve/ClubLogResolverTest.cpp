// The Club Log country-file resolver on a small cty.xml in Club Log's format.
#include "callsign/CallTester.h"
#include "callsign/ClubLogCountryFile.h"
#include "callsign/ClubLogEntityQuery.h"
#include "callsign/ClubLogResolver.h"
#include "callsign/PrefixInformation.h"
#include "callsign/PrefixState.h"
#include "platform/Clock.h"

#include "support/TempProgramFolder.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kData = QStringLiteral(QV_TEST_DATA_DIR);

class ClubLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setSource([] { return QDateTime(QDate(2023, 5, 2), QTime(12, 0), Qt::UTC); });
        ASSERT_TRUE(loadCountryFile(kData + QStringLiteral("/cty.xml")));
    }
    void TearDown() override
    {
        releaseCountryFile();
        Clock::setSource({});
        prefixState().display = CountryDisplay();
    }

    static CountryInfo resolve(const char* call, const char* date)
    {
        bool byCode = false;
        int code = 0;
        return Func_PrefixXML(QString::fromLatin1(call), QString::fromLatin1(date), byCode, code);
    }
};

class FakeHttp : public HttpGetter {
public:
    std::optional<QByteArray> reply;
    QUrl asked;
    std::optional<QByteArray> get(const QUrl& url) override
    {
        asked = url;
        return reply;
    }
};

} // namespace

TEST_F(ClubLogTest, ResolvesCallsAtTheirDates)
{
    struct Case {
        const char* call;
        const char* date;
        int code;
        const char* kind;
        const char* matched;
        const char* country;
    };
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
        SCOPED_TRACE(std::string(c.call) + " " + c.date);
        const CountryInfo r = resolve(c.call, c.date);
        EXPECT_TRUE(r.Found);
        EXPECT_TRUE(r.Found2);
        EXPECT_EQ(r.Code, c.code);
        EXPECT_EQ(r.NodeKind, QLatin1String(c.kind));
        EXPECT_EQ(r.MatchedCall, QLatin1String(c.matched));
        EXPECT_EQ(r.Country, QLatin1String(c.country));
    }
    EXPECT_EQ(prefixState().display.Label5Caption, QStringLiteral("Clublog Data"));
    EXPECT_FALSE(prefixState().display.localtimeVisible);
}

TEST_F(ClubLogTest, BeaconSuffixKeepsTheRemark)
{
    const CountryInfo r = resolve("G4ABC/B", "2013-03-31 00:00:00");
    EXPECT_EQ(r.Code, 223);
    EXPECT_EQ(r.StationRemark, QStringLiteral("Beacon"));
}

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

TEST_F(ClubLogTest, ZoneExceptionChangesOnlyTheZone)
{
    CountryInfo r = resolve("VE3ZZZ", "2013-03-31 00:00:00");
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.ZoneOverride, 2);
    EXPECT_EQ(r.CQZone, QStringLiteral("2"));
    EXPECT_EQ(r.Country, QStringLiteral("Canada"));

    r = resolve("G4OLD", "2013-03-31 00:00:00"); // zone exception ended 1999
    EXPECT_EQ(r.ZoneOverride, 0);
    EXPECT_EQ(r.CQZone, QStringLiteral("14"));
    r = resolve("G4OLD", "1995-03-31 00:00:00");
    EXPECT_EQ(r.CQZone, QStringLiteral("40"));
}

TEST_F(ClubLogTest, EntityOutsideItsDatesIsInvalid)
{
    const CountryInfo r = resolve("Z61ABC", "2010-01-01 00:00:00");
    EXPECT_FALSE(r.Found);
    EXPECT_FALSE(r.Found2);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Remarks, QStringLiteral("Invalid due to Entity DATE"));
    EXPECT_EQ(r.NodeKind, QStringLiteral("entity"));
    EXPECT_EQ(r.StartDate, QStringLiteral("2018-01-21T00:00:00+00:00"));
    EXPECT_TRUE(resolve("Z61ABC", "2019-01-01 00:00:00").Found);
}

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
    EXPECT_TRUE(r.MatchedCall.isEmpty());
}

TEST_F(ClubLogTest, QuotesInACallsignAreOnlyText)
{
    // The call is an XPath variable: quotes or brackets cannot change the query.
    for (const char* call : {"G4ABC']|//prefix[call='K", "\"]|//*[\"", "G4ABC' or '1'='1"}) {
        SCOPED_TRACE(call);
        const CountryInfo r = resolve(call, "2013-03-31 00:00:00");
        EXPECT_NE(r.NodeKind, QStringLiteral("exception"));
    }
}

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
    EXPECT_EQ(Swap(QStringLiteral("G4ZZ/1")), QStringLiteral("G1ZZ"));
    EXPECT_EQ(Swap(QStringLiteral("3D2ZZ/5")), QStringLiteral("3D5ZZ"));
    EXPECT_EQ(Swap(QStringLiteral("GZZ")), QStringLiteral("GZZ"));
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

    p = ParsePrefix(QStringLiteral("W1AW/AM"));
    EXPECT_EQ(p.Callsign, QStringLiteral("Invalid"));
    EXPECT_EQ(p.InvalidReason, QStringLiteral("Aeronautical Mobile"));

    EXPECT_EQ(ParsePrefix(QStringLiteral("AY5ZY")).Candidate5, QStringLiteral("VP8/S"));
    EXPECT_EQ(ParsePrefix(QStringLiteral("LU2ZT")).Candidate5, QStringLiteral("VP8/H"));
    EXPECT_EQ(ParsePrefix(QStringLiteral("G4ZZ/2K")).Candidate4, QStringLiteral("G4ZZ"));
}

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

TEST(ClubLogFile, LoadCtyXMLFillsTheWindowAndLogs)
{
    test::TempProgramFolder folder;
    PrefixInformation& info = prefixInformation();
    EXPECT_FALSE(LoadCtyXML());
    EXPECT_EQ(info.lblInfo, QStringLiteral("File CTY.XML Missing"));

    QFile src(kData + QStringLiteral("/cty.xml"));
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    folder.write(QStringLiteral("Data/cty.xml"), src.readAll());
    EXPECT_TRUE(LoadCtyXML());
    EXPECT_EQ(info.lblInfo, QStringLiteral("CTY.XML Enabled"));
    EXPECT_EQ(info.lblPrefixCount, QStringLiteral("15"));
    EXPECT_EQ(info.lblExceptionCount, QStringLiteral("3"));
    EXPECT_EQ(info.lblZoneExceptionCount, QStringLiteral("2"));
    EXPECT_EQ(info.Frame1Caption, QStringLiteral("Club Log Prefix XML ENABLED"));
    EXPECT_TRUE(info.Command2Enabled);

    folder.write(QStringLiteral("Data/cty.xml"), QByteArray("<clublog><entities><entity>"));
    EXPECT_FALSE(LoadCtyXML());
    EXPECT_EQ(info.lblInfo, QStringLiteral("ERROR CTY.XML"));
    EXPECT_FALSE(info.chkUsePrefixXML);
    EXPECT_FALSE(CountryFileLoaded());
    releaseCountryFile();
}

TEST(ClubLogEntity, QueryAndReplies)
{
    auto fake = std::make_shared<FakeHttp>();
    ClubLogService& service = clubLogService();
    const ClubLogService saved = service;
    service.http = fake;
    service.apiKey = QStringLiteral("k&y=1");
    service.dxccUrl = QUrl(QStringLiteral("https://127.0.0.1:9/dxcc"));

    fake->reply = QByteArray("223");
    EXPECT_EQ(GetClubLogEntity(QStringLiteral("W1AW/P"), QDate(2013, 3, 7), QStringLiteral("0915")), 223);
    const QUrlQuery q(fake->asked);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("call"), QUrl::FullyDecoded), QStringLiteral("W1AW/P"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("api"), QUrl::FullyDecoded), QStringLiteral("k&y=1"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("month")), QStringLiteral("3"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("day")), QStringLiteral("7"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("hour")), QStringLiteral("09"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("minute")), QStringLiteral("15"));
    EXPECT_EQ(fake->asked.path(), QStringLiteral("/dxcc"));

    GetClubLogEntity(QStringLiteral("W1AW"), QDate(2013, 3, 7), QStringLiteral("2561"));
    EXPECT_EQ(QUrlQuery(fake->asked).queryItemValue(QStringLiteral("hour")), QStringLiteral("00"));

    fake->reply = QByteArray("950");
    EXPECT_EQ(GetClubLogEntity(QStringLiteral("W1AW"), QDate(2013, 3, 7), QStringLiteral("0915")), 0);
    fake->reply = QByteArray("291.4\n");
    EXPECT_EQ(GetClubLogEntity(QStringLiteral("W1AW"), QDate(2013, 3, 7), QStringLiteral("0915")), 291);
    fake->reply = QByteArray("Error");
    EXPECT_EQ(GetClubLogEntity(QStringLiteral("W1AW"), QDate(2013, 3, 7), QStringLiteral("0915")), 0);
    fake->reply.reset();
    EXPECT_EQ(GetClubLogEntity(QStringLiteral("W1AW"), QDate(2013, 3, 7), QStringLiteral("0915")), 0);
    service = saved;
}

TEST_F(ClubLogTest, CallTesterText)
{
    EXPECT_TRUE(CallTester::getresult(QString(), QStringLiteral("2013-03-31 00:00:00")).text.isEmpty());

    CallTester::Result r = CallTester::getresult(QStringLiteral("G4ABC"), QStringLiteral("2013-03-31T00:00:00+00:00"));
    EXPECT_EQ(r.dateText, QStringLiteral("2013-03-31 00:00:00"));
    EXPECT_TRUE(r.text.startsWith(QStringLiteral("\r\nFound call/prefix: \tG\r\n\r\n")));
    EXPECT_TRUE(r.text.contains(QStringLiteral("Entity: \t\tEngland\r\n")));
    EXPECT_TRUE(r.text.endsWith(QStringLiteral("node and record number: PREFIX : 111\r\n")));

    r = CallTester::getresult(QStringLiteral("G4ABC"), QStringLiteral("2013-13-45 00:00:00"));
    EXPECT_EQ(r.text, QStringLiteral("DATE ENTERED IS NOT VALID"));

    r = CallTester::getresult(QStringLiteral("QQ1QQ"), QStringLiteral("2013-03-31 00:00:00"));
    EXPECT_EQ(r.text, QStringLiteral("\r\nLOOK-UP FOR QQ1QQ NOT VALID OR NOT FOUND\r\n"));

    r = CallTester::getresult(QStringLiteral("VE3ZZZ"), QStringLiteral("2013-03-31 00:00:00"));
    EXPECT_TRUE(r.text.contains(QStringLiteral("CQZ: \t\t2\r\n")));
    EXPECT_TRUE(r.text.contains(QStringLiteral("Zone Exeption: \t2\r\n")));
}
