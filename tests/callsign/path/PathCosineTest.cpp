// The cosine calculators: their record layout, their "none" values, and the
// station's position as the start when no home locator is given.

#include "callsign/PathCosine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qv;

namespace {

// A station with both a locator and a position. When no home locator is passed, QRAData is shown
// to start from the position fields, not from this locator.
StationPosition london()
{
    StationPosition s;
    s.StationLocator = QStringLiteral("IO91WM");
    s.StationLatitude = 51.5;
    s.StationLongitude = -0.12;
    return s;
}

TEST(QRAData, EmptyOrRefusedLocatorsGiveTheEmptyRecord)
{
    // Blank text, wrong lengths and letters past their range all give the empty record: no
    // locator, Km 0 and Es elevation 0, which is the cosine calculators' none.
    for (const char* bad : {"", "   ", "JO0", "JO01A", "ZZ00", "JO01AY", "JO01ABC"}) {
        const PathInfo p = QRAData(QString::fromUtf8(bad), QString(), london());
        EXPECT_FALSE(p.Valid) << bad;
        EXPECT_TRUE(p.Locator.isEmpty()) << bad;
        EXPECT_EQ(p.Km, 0) << bad;
        EXPECT_EQ(p.EsElevation, 0) << bad;
    }
}

TEST(QRAData, WithoutAHomeLocatorTheStationPositionIsTheStart)
{
    const StationPosition station = london();
    // A lower-case DX locator with an empty home locator, so the start must be the station's
    // 51.5/-0.12.
    const PathInfo p = QRAData(QStringLiteral("jn18eu"), QString(), station);
    ASSERT_TRUE(p.Valid);
    EXPECT_DOUBLE_EQ(p.HomeLatitude, 51.5);
    EXPECT_DOUBLE_EQ(p.HomeLongitude, -0.12);
    // London to Paris: about 340 km to the south-east, never a path from 0 N 0 E.
    EXPECT_NEAR(p.Km, 340, 10);
    EXPECT_NEAR(p.Bearing, 148, 2);
    // The figures must equal CosinePath's for the same two points, so QRAData's distance and
    // bearing come from that same formula.
    const PathInfo same = CosinePath(51.5, -0.12, p.DXLatitude, p.DXLongitude);
    EXPECT_EQ(p.Km, same.Km);
    EXPECT_EQ(p.Bearing, same.Bearing);
    // A home locator that fails its test counts as not given.
    const PathInfo badHome = QRAData(QStringLiteral("JN18EU"), QStringLiteral("XX99"), station);
    EXPECT_EQ(badHome.Km, p.Km);
    EXPECT_DOUBLE_EQ(badHome.HomeLatitude, 51.5);
}

TEST(QRAData, TheProgramWideStationIsTheDefaultStart)
{
    // stationPosition() hands out the program-wide record by reference. It is saved and put back
    // right after the call, so later tests see the value they started with.
    StationPosition saved = stationPosition();
    stationPosition() = london();
    const PathInfo p = QRAData(QStringLiteral("JN18EU"));
    stationPosition() = saved;
    EXPECT_DOUBLE_EQ(p.HomeLatitude, 51.5);
    EXPECT_NEAR(p.Km, 340, 10);
}

TEST(QRAData, FourCharacterLocatorsUseTheirMMSubsquare)
{
    // The lower-case home io91 is accepted. A four-character locator is placed at its MM
    // subsquare, so both calls reach the same points and figures.
    const PathInfo four = QRAData(QStringLiteral("JN18"), QStringLiteral("io91"), london());
    const PathInfo six = QRAData(QStringLiteral("JN18MM"), QStringLiteral("IO91MM"), london());
    EXPECT_EQ(four.Locator, QStringLiteral("JN18"));
    EXPECT_EQ(four.Square, QStringLiteral("JN18"));
    // Locator keeps the text as given, and Locator6 is filled only for six characters; Square gets
    // the first four in both cases.
    EXPECT_TRUE(four.Locator6.isEmpty());
    EXPECT_EQ(six.Locator6, QStringLiteral("JN18MM"));
    EXPECT_EQ(six.Square, QStringLiteral("JN18"));
    EXPECT_EQ(four.Km, six.Km);
    EXPECT_EQ(four.Bearing, six.Bearing);
    EXPECT_DOUBLE_EQ(four.HomeLatitude, six.HomeLatitude);
}

TEST(QRAData, OnePointGivesAboutFiveKmAndLongPathOnlyBeyond12000)
{
    const PathInfo same = QRAData(QStringLiteral("JO01AB"), QStringLiteral("JO01AB"), london());
    // Identical locators give 5 km, not 0. Below 12000 km both long-path distance and bearing stay
    // 0.
    EXPECT_EQ(same.Km, 5);
    EXPECT_EQ(same.LongPathKm, 0);
    const PathInfo near = QRAData(QStringLiteral("KM18"), QStringLiteral("JN18"), london());
    EXPECT_LT(near.Km, 12000);
    EXPECT_EQ(near.LongPathKm, 0);
    EXPECT_EQ(near.LongPathBearing, 0);
    const PathInfo far = QRAData(QStringLiteral("QF56"), QStringLiteral("IO91"), london());
    EXPECT_GT(far.Km, 12000);
    // This side's long path uses a 40074 km circumference, against 40030 for the haversine
    // calculators.
    EXPECT_EQ(far.LongPathKm, 40074 - far.Km);
    EXPECT_EQ(far.LongPathBearing, (far.Bearing + 180) % 360);
}

TEST(CosinePath, BearingsStayBetween0And359)
{
    // Points just west of due north, where the rounding reaches 360.
    for (double lon : {-0.001, -0.01, -0.3, -0.49, 0.0, 0.49}) {
        const PathInfo p = CosinePath(10, 0, 20, lon);
        EXPECT_GE(p.Bearing, 0) << lon;
        EXPECT_LE(p.Bearing, 359) << lon;
    }
    // The optional last argument receives the unrounded elevation. The stored value is 0 when that
    // is negative and otherwise rounded half up: 2.5 gives 3.
    double raw = 0;
    const PathInfo e = CosinePath(51.5, 0, 40, 10, &raw);
    EXPECT_EQ(e.EsElevation, raw < 0 ? 0 : int(std::floor(raw + 0.5)));
}

TEST(QRADataXML, AnEmptyStationLocatorBecomesJO00AA)
{
    StationPosition station;
    // The station record is written through the reference: an empty locator becomes JO00AA, and
    // the start is that subsquare's centre, 50 + 1.25/60 ≈ 50.02 degrees.
    const PathInfo p = QRADataXML(48.85, 2.35, QString(), station);
    EXPECT_EQ(station.StationLocator, QStringLiteral("JO00AA"));
    EXPECT_TRUE(p.Valid);
    EXPECT_DOUBLE_EQ(p.DXLatitude, 48.85);
    EXPECT_DOUBLE_EQ(p.DXLongitude, 2.35);
    EXPECT_NEAR(p.HomeLatitude, 50.02, 0.01);
}

TEST(QRADataXML, AStationLocatorThatIsNoLocatorGivesWayToTheStationPosition)
{
    // A rover may hold a text that is no locator; its position stays the last valid one.
    StationPosition station = london();
    // ROVER is no locator, so the stored position is used and the text is left untouched.
    station.StationLocator = QStringLiteral("ROVER");
    const PathInfo p = QRADataXML(48.85, 2.35, QString(), station);
    EXPECT_TRUE(p.Valid);
    EXPECT_DOUBLE_EQ(p.HomeLatitude, 51.5);
    EXPECT_DOUBLE_EQ(p.HomeLongitude, -0.12);
    EXPECT_EQ(station.StationLocator, QStringLiteral("ROVER"));
    station.StationLocator = QStringLiteral("IO91");
    // A four-character station locator is placed at its MM subsquare: 51 + 12 × 2.5/60 + 1.25/60 ≈
    // 51.52.
    EXPECT_NEAR(QRADataXML(48.85, 2.35, QString(), station).HomeLatitude, 51.52, 0.01);
}

TEST(QRADataXML, APositionThatIsNoNumberIsNotValid)
{
    StationPosition station = london();
    // A NaN DX latitude makes the result invalid.
    const PathInfo p = QRADataXML(std::nan(""), 0, QString(), station);
    EXPECT_FALSE(p.Valid);
}

// Off the globe is as invalid as no number at all.
TEST(QRADataXML, APositionOffTheGlobeIsNotValid)
{
    StationPosition station = london();
    // The bounds are inclusive: ±90 and ±180 themselves are on the globe, and anything beyond is
    // not.
    const struct {
        double lat, lon;
        bool valid;
    } cases[] = {{90.5, 0, false}, {-91, 0, false}, {0, 180.01, false}, {0, -200, false},
                 {90, 180, true}, {-90, -180, true}, {-90, 0, true}};
    for (const auto& c : cases) {
        // Each case is labelled, so a failure names its position.
        SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.lon));
        EXPECT_EQ(QRADataXML(c.lat, c.lon, QString(), station).Valid, c.valid);
    }
}

// The country data puts Antarctica at -90.00/0.00: the bearing to it is south.
TEST(QRADataXML, BearingToAPoleIsSouthOrNorth)
{
    StationPosition station = london();
    // From JO62QM in the north and QF56OD in the south alike, the bearings to the poles must come
    // out exactly 180 and 0, even though a pole's longitude carries no direction.
    station.StationLocator = QStringLiteral("JO62QM");
    PathInfo p = QRADataXML(-90, 0, QString(), station);
    EXPECT_TRUE(p.Valid);
    EXPECT_EQ(p.Bearing, 180);
    p = QRADataXML(90, 0, QString(), station);
    EXPECT_EQ(p.Bearing, 0);
    station.StationLocator = QStringLiteral("QF56OD"); // from Sydney as well
    EXPECT_EQ(QRADataXML(-90, 0, QString(), station).Bearing, 180);
    EXPECT_EQ(QRADataXML(90, 0, QString(), station).Bearing, 0);
}

} // namespace
