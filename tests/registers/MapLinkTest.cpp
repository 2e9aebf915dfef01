// What the other windows ask of the dynamic map through its link: the grid
// square window's export of squares, and where a station is when the Club Log
// country file is the resolver in use.
#include "callsign/ClubLogCountryFile.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "callsign/PrefixInformation.h"
#include "registers/map/MapActions.h"
#include "registers/map/MapLink.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace qv;

namespace {

QString linkCallsText(const MapCalls& calls)
{
    QStringList out;
    for (const MapCall& c : calls)
        out << c.name + QString::fromUtf8(QJsonDocument(c.args).toJson(QJsonDocument::Compact));
    return out.join(QLatin1Char(' '));
}

TEST(MapSquaresExport, LocatorsAreHighlightedRedAndTheRestLeftOut)
{
    const struct {
        QStringList squares;
        const char* calls;
        int skipped;
    } cases[] = {
        {{}, "clearhighlights[]", 0},
        {{"JO01"}, "clearhighlights[] HighlightSquare[\"JO01\",\"Red\",0.7,false]", 0},
        {{"io91", " jn18 ", "JO01AB"},
         "clearhighlights[] HighlightSquare[\"IO91\",\"Red\",0.7,false] HighlightSquare[\"JN18\",\"Red\",0.7,false] "
         "HighlightSquare[\"JO01AB\",\"Red\",0.7,false]",
         0},
        // Beyond the 18 fields, too short, empty, a quote that would end a
        // script string, a subsquare beyond X.
        {{"XX99", "JO0", "", "JO01'); alert(1); ('", "JO01AZ", "IO92"}, "clearhighlights[] HighlightSquare[\"IO92\",\"Red\",0.7,false]",
         5},
    };
    for (const auto& c : cases) {
        int skipped = -1;
        EXPECT_EQ(linkCallsText(squareHighlightCalls(c.squares, &skipped)), QString::fromLatin1(c.calls)) << c.squares.join(',').toStdString();
        EXPECT_EQ(skipped, c.skipped) << c.squares.join(',').toStdString();
    }
}

// A map window as the link reaches it: what it was asked, in order.
class MapLinkExport : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = mapLink();
        MapLink& link = mapLink();
        link.pageLoaded = [this] { return loaded_; };
        link.calls = [this](const MapCalls& c) { log_ << QStringLiteral("calls ") + linkCallsText(c); };
        link.call = [this](const QString& name, const QJsonArray& args) { log_ << QStringLiteral("call ") + linkCallsText({{name, args}}); };
        link.setCaption = [this](const QString& caption) { log_ << QStringLiteral("caption ") + caption; };
        link.show = [this] { log_ << QStringLiteral("show"); };
        link.autoShow = [this] { return autoShow_; };
    }
    void TearDown() override { mapLink() = saved_; }

    MapLink saved_;
    bool loaded_ = true;
    bool autoShow_ = false;
    QStringList log_;
};

TEST_F(MapLinkExport, NothingWhileThePageIsNotLoaded)
{
    loaded_ = false;
    EXPECT_EQ(mapHighlightSquares({QStringLiteral("JO01")}, QStringLiteral("Quorvane Mapping Grid Locators Worked on 144 MHz  ")), -1);
    EXPECT_TRUE(log_.isEmpty()) << log_.join('\n').toStdString();
    // Nor when no map window has filled the link.
    mapLink() = MapLink{};
    EXPECT_EQ(mapHighlightSquares({QStringLiteral("JO01")}, QStringLiteral("x")), -1);
}

TEST_F(MapLinkExport, ClearsWritesTheCaptionThenHighlightsInOneScript)
{
    const QString caption = QStringLiteral("Quorvane Mapping Grid Locators Worked on 144 MHz SSB ");
    EXPECT_EQ(mapHighlightSquares({QStringLiteral("JO01"), QStringLiteral("JO02")}, caption), 2);
    EXPECT_EQ(log_, (QStringList{QStringLiteral("calls clearhighlights[]"), QStringLiteral("caption ") + caption,
                                 QStringLiteral("calls HighlightSquare[\"JO01\",\"Red\",0.7,false] "
                                                "HighlightSquare[\"JO02\",\"Red\",0.7,false]")}));
}

TEST_F(MapLinkExport, NoMatchingSquareClearsAndSetsTheCaptionOnly)
{
    autoShow_ = true;
    EXPECT_EQ(mapHighlightSquares({}, QStringLiteral("Quorvane Mapping Grid Locators Worked on 50 MHz  ")), 0);
    EXPECT_EQ(log_, (QStringList{QStringLiteral("calls clearhighlights[]"),
                                 QStringLiteral("caption Quorvane Mapping Grid Locators Worked on 50 MHz  "), QStringLiteral("show")}));
}

TEST_F(MapLinkExport, AutoShowShowsAndSquaresThatAreNoLocatorAreTold)
{
    autoShow_ = true;
    EXPECT_EQ(mapHighlightSquares({QStringLiteral("XX99"), QStringLiteral("JO01"), QString()}, QStringLiteral("Grid")), 1);
    EXPECT_EQ(log_, (QStringList{QStringLiteral("calls clearhighlights[]"), QStringLiteral("caption Grid (2 not a locator, left out)"),
                                 QStringLiteral("calls HighlightSquare[\"JO01\",\"Red\",0.7,false]"), QStringLiteral("show")}));
}

// The Club Log country file of the resolver tests, switched on.
class MapPlaceClubLog : public testing::Test {
protected:
    void SetUp() override
    {
        station_ = stationPosition();
        stationPosition().StationLatitude = 51.5;
        stationPosition().StationLongitude = -0.12;
        QString error;
        ASSERT_TRUE(loadCountryFile(QStringLiteral(QV_TESTS_DIR "/callsign/resolve/data/cty.xml"), &error)) << error.toStdString();
        prefixInformation().chkUsePrefixXML = true;
        ASSERT_TRUE(CountryFileInUse());
    }
    void TearDown() override
    {
        releaseCountryFile();
        prefixInformation().chkUsePrefixXML = false;
        stationPosition() = station_;
    }
    StationPosition station_;
};

TEST_F(MapPlaceClubLog, RecentQsosTakeTheLoggedEntityOrTheCallsignToday)
{
    // K1ABC worked from Alaska in 2010-2012 (an exception of the file); today it
    // is in the United States.
    const QDate qsoDate(2011, 6, 1);
    const QDate today(2026, 12, 15);
    const struct {
        const char* call;
        const char* code;
        const char* country;
        double latitude, longitude;
    } cases[] = {
        {"K1ABC", "", "United States Of America", 37.53, -91.87},   // no number: the callsign today
        {"K1ABC", "G", "United States Of America", 37.53, -91.87},
        {"K1ABC", "6", "Alaska", 61.0, -150.0},                     // the logged entity today
        {"K1ABC", "291", "United States Of America", 37.53, -91.87},
        {"K1ABC", "0", "Alaska", 61.0, -150.0},                     // a number out of 1-999: the QSO's date
        {"K1ABC", "1000", "Alaska", 61.0, -150.0},
        {"k1abc", "-5", "Alaska", 61.0, -150.0},
        {"DL1ABC", "81", "Federal Republic Of Germany", 51.0, 10.0}, // a deleted entity: the QSO's answer
        {"EA8AA", " 29 ", "Canary Islands", 28.32, -15.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " code '" + c.code + "'");
        const RecentQso q{QString::fromLatin1(c.call), QStringLiteral("2011-06-01"), QString(), QString::fromLatin1(c.code)};
        const std::optional<DxPlace> p = recentQsoPlace(q, qsoDate, today);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->country.toUpper(), QString::fromLatin1(c.country).toUpper());
        EXPECT_DOUBLE_EQ(p->latitude, c.latitude);
        EXPECT_DOUBLE_EQ(p->longitude, c.longitude);
        EXPECT_EQ(p->km, double(GetPathFromLatLong(51.5, -0.12, c.latitude, c.longitude).Km));
        EXPECT_GT(p->km, 500);
    }
    // A callsign the file places nowhere, with no entity logged: no place.
    EXPECT_FALSE(recentQsoPlace(RecentQso{QStringLiteral("QQ1ZZ"), QStringLiteral("2011-06-01"), QString(), QString()},
                                qsoDate, today)
                     .has_value());
}

TEST_F(MapPlaceClubLog, SavedAndLookedUpCallsResolveAtTheirDate)
{
    std::optional<DxPlace> p = mapPlaceOf(QStringLiteral("K1ABC"), QDate(2011, 6, 1));
    ASSERT_TRUE(p.has_value());
    EXPECT_DOUBLE_EQ(p->latitude, 61.0);
    EXPECT_DOUBLE_EQ(p->longitude, -150.0);
    p = mapPlaceOf(QStringLiteral("K1ABC"), QDate(2020, 6, 1));
    ASSERT_TRUE(p.has_value());
    EXPECT_DOUBLE_EQ(p->latitude, 37.53);
    // An entity number (the pop-up's numeric tag).
    p = mapPlaceOf(QString(), QDate(2020, 6, 1), 176);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->country.toUpper(), QStringLiteral("FIJI"));
    EXPECT_DOUBLE_EQ(p->longitude, 178.0);
    // Germany's two entities split at 1973-09-17.
    p = mapPlaceOf(QStringLiteral("DL1ABC"), QDate(1970, 1, 1));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->country.toUpper(), QStringLiteral("GERMANY"));
    p = mapPlaceOf(QStringLiteral("DL1ABC"), QDate(1980, 1, 1));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->country.toUpper(), QStringLiteral("FEDERAL REPUBLIC OF GERMANY"));
}

} // namespace
