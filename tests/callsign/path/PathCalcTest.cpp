// The haversine calculators' own rules: locator handling, "none" values,
// long-path fields, the 180 E edge and failures that must not crash.

#include "callsign/Locator.h"
#include "callsign/PathCalc.h"
#include "callsign/PathMath.h"
#include "settings/ErrorLog.h"
#include "../../support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qv;

namespace {

// London, as the station's position.
constexpr double kHomeLat = 51.5;
// With kHomeLat this is the start of every locator path below, so moving either shifts the
// distances the Es window checks depend on.
constexpr double kHomeLon = -0.12;

TEST(GetPathFromLocator, FourCharactersStandForTheirLLSubsquareInAnyCase)
{
    // Blanks and lower case are accepted. The four-character form goes into Square and is widened
    // to the LL subsquare in Locator, so it must land on the same point as IO91LL.
    const PathInfo square = GetPathFromLocator(QStringLiteral(" io91 "), kHomeLat, kHomeLon);
    const PathInfo sub = GetPathFromLocator(QStringLiteral("IO91LL"), kHomeLat, kHomeLon);
    EXPECT_TRUE(square.Valid);
    EXPECT_EQ(square.Square, QStringLiteral("IO91"));
    EXPECT_EQ(square.Locator, QStringLiteral("IO91LL"));
    // Square is filled only when four characters were given.
    EXPECT_TRUE(sub.Square.isEmpty());
    EXPECT_EQ(square.Km, sub.Km);
    EXPECT_EQ(square.Bearing, sub.Bearing);
    EXPECT_DOUBLE_EQ(square.DXLatitude, sub.DXLatitude);
    EXPECT_DOUBLE_EQ(square.DXLongitude, sub.DXLongitude);
}

TEST(GetPathFromLocator, RefusedLocatorsGiveTheErrorTextAndZeroDistances)
{
    // Among the refused forms are field letters past R (ZZ00, SR00), a subsquare letter past X
    // (IO91LY), and five or seven characters.
    for (const char* bad : {"IO9", "ZZ00", "", "IO91L", "IO91LLX", "SR00", "IO91LY", "I\xC3\x9F" "91"}) {
        const PathInfo p = GetPathFromLocator(QString::fromUtf8(bad), kHomeLat, kHomeLon);
        EXPECT_FALSE(p.Valid) << bad;
        EXPECT_EQ(p.ErrorText, QStringLiteral("Invalid Maidenhead locator")) << bad;
        EXPECT_EQ(p.Km, 0);
        EXPECT_EQ(p.Miles, 0);
        EXPECT_EQ(p.Bearing, 0);
        EXPECT_EQ(p.LongPathKm, 0);
        // This calculator marks no Es elevation with -1, where GetPathAndLocators uses 0.
        EXPECT_EQ(p.EsElevation, -1);
    }
}

TEST(GetPathFromLocator, EsElevationOnlyBetween1000And3000Km)
{
    // About 500 km (Edinburgh), 2000 km (Athens), 15000 km (Singapore).
    const PathInfo near = GetPathFromLocator(QStringLiteral("IO85"), kHomeLat, kHomeLon);
    const PathInfo mid = GetPathFromLocator(QStringLiteral("KM18"), kHomeLat, kHomeLon);
    const PathInfo far = GetPathFromLocator(QStringLiteral("OJ11"), kHomeLat, kHomeLon);
    EXPECT_LT(near.Km, 1000);
    EXPECT_EQ(near.EsElevation, -1);
    EXPECT_GT(mid.Km, 1000);
    EXPECT_LT(mid.Km, 3000);
    // Only the Athens path lies inside the 1000–3000 km window, so only it gets an elevation.
    EXPECT_GE(mid.EsElevation, 1);
    EXPECT_EQ(far.EsElevation, -1);
    // The long path is always there, on a 40030 km circumference.
    for (const PathInfo& p : {near, mid, far}) {
        // Long path is the circumference minus the short path. nearbyint rounds half to even, so
        // the +0.5 pushes it up: for Km 2000, 38030.17 + 0.5 = 38030.67 gives 38031.
        // 40030.1735920411 is 2 × 3.14159265358979 × 6371.
        EXPECT_EQ(p.LongPathKm, int(std::nearbyint(40030.1735920411 - p.Km + 0.5)));
        // The reverse direction, folded into 0–359: a bearing of 300 gives 120.
        EXPECT_EQ(p.LongPathBearing, (p.Bearing + 180) % 360);
    }
}

TEST(GetPathFromLocator, AHomePositionThatIsNoNumberGivesNoPath)
{
    const PathInfo p = GetPathFromLocator(QStringLiteral("JO01"),
                                          std::numeric_limits<double>::quiet_NaN(), 0);
    // A NaN home latitude gives an invalid record with Km left at 0.
    EXPECT_FALSE(p.Valid);
    EXPECT_EQ(p.Km, 0);
}

TEST(GetPathFromLocator, AHomePositionOffTheGlobeGivesNoPath)
{
    for (const auto& pos : {std::pair{95.0, 0.0}, std::pair{0.0, 181.0}, std::pair{-90.5, 10.0}}) {
        const PathInfo p = GetPathFromLocator(QStringLiteral("JO01"), pos.first, pos.second);
        EXPECT_FALSE(p.Valid);
        EXPECT_EQ(p.Km, 0);
    }
    // The bounds are inclusive: -90 with longitude 180 is still on the globe, while 95, 181 and
    // -90.5 are not.
    EXPECT_TRUE(GetPathFromLocator(QStringLiteral("JO01"), -90, 180).Valid);
}

TEST(GetPathAndLocators, EsElevationIsZeroOutside1000To3000Km)
{
    // Only the Paris–Athens pair, at about 2100 km, falls inside the window.
    EXPECT_EQ(GetPathAndLocators(kHomeLat, kHomeLon, 55.95, -3.19).EsElevation, 0);   // ~535 km
    EXPECT_EQ(GetPathAndLocators(48.85, 2.35, 37.98, 23.73).EsElevation, 2);       // ~2100 km
    EXPECT_EQ(GetPathAndLocators(kHomeLat, kHomeLon, 1.35, 103.82).EsElevation, 0);   // far
}

TEST(GetPathAndLocators, LongitudeAndLatitudeEdgesStayInsideTheGrid)
{
    struct Case {
        double latitude;
        double longitude;
        const char* locator;
    };
    // Longitudes 180 and 200 both give the last column RJ90xa, so values past 180 are held at the
    // east edge rather than wrapped. Latitude 90 gives the top row RR99xx. The subsquare comes
    // back in lower case.
    const Case cases[] = {
        {0, 180, "RJ90xa"}, {90, 180, "RR99xx"}, {-90, -180, "AA00aa"},
        {0, 200, "RJ90xa"}, {51.479, -1.04, "IO91ll"},
    };
    for (const auto& c : cases) {
        const PathInfo p = GetPathAndLocators(c.latitude, c.longitude, 0, 0);
        EXPECT_EQ(p.Locator, QString::fromUtf8(c.locator)) << c.latitude << "," << c.longitude;
        // With DX at 0/0, Valid stays false here, as it does in the table tests, even though the
        // locator is made.
        EXPECT_FALSE(p.Valid);
    }
}

TEST(GetPathAndLocators, APositionThatIsNoNumberGivesAnEmptyPath)
{
    // Infinity counts as no number: Km stays 0 and no locator is made.
    const PathInfo p = GetPathAndLocators(std::numeric_limits<double>::infinity(), 0, 10, 10);
    EXPECT_EQ(p.Km, 0);
    EXPECT_TRUE(p.Locator.isEmpty());
}

TEST(GetPathFromLatLong, AFailureIsLoggedAsFuncQRAData)
{
    // Errorlog.txt is written into the temporary program folder; logging is on only for the one
    // call, so other tests write nothing.
    qv::test::TempProgramFolder folder;
    setErrorLoggingOn(true);
    const PathInfo p = GetPathFromLatLong(std::numeric_limits<double>::quiet_NaN(), 0, 10, 10);
    setErrorLoggingOn(false);
    EXPECT_FALSE(p.Valid);
    EXPECT_EQ(p.Km, 0);
    // The entry is tagged Func_QRAData, not with this function's own name.
    EXPECT_TRUE(folder.read(QStringLiteral("Errorlog.txt")).contains("Func_QRAData"));
}

TEST(PathMath, BuildingBlocksFollowTheirOwnConstants)
{
    // The literal 3.14159265358979 is what the conversions use. EXPECT_DOUBLE_EQ allows only a few
    // ulps, so the full-precision 3.141592653589793 would not match.
    EXPECT_DOUBLE_EQ(DegToRad(180), 3.14159265358979);
    EXPECT_DOUBLE_EQ(RadToDeg(3.14159265358979), 180);
    EXPECT_DOUBLE_EQ(Atan2(1, 0), 1.570796326794895);
    EXPECT_DOUBLE_EQ(Atan2(-1, 0), -1.570796326794895);
    // Atan2(0, 0) gives 0. With both arguments negative it returns atan(y/x) minus pi: pi/4 - pi =
    // -3pi/4.
    EXPECT_EQ(Atan2(0, 0), 0);
    EXPECT_DOUBLE_EQ(Atan2(0, -1), 3.14159265358979);
    EXPECT_DOUBLE_EQ(Atan2(-1, -1), std::atan(1.0) - 3.14159265358979);
    // Antipodes lie half of a 6371 km great circle apart: 3.14159265358979 × 6371 ≈ 20015.09 km.
    EXPECT_NEAR(HaversineKm(0, 0, 0, 180), 3.14159265358979 * 6371, 1e-6);
    EXPECT_NEAR(HaversineKm(30, 40, -30, -140), 3.14159265358979 * 6371, 1e-6);
    // Bearings run clockwise from north: east along the equator is 90, west is 270.
    EXPECT_DOUBLE_EQ(InitialBearing(0, 10, 0, 20), 90);
    EXPECT_NEAR(InitialBearing(0, 20, 0, 10), 270, 1e-9);
    // Es elevation is 0 just outside 1000–3000 km, and inside that range it falls as the distance
    // grows.
    EXPECT_EQ(EsElevation(999.9), 0);
    EXPECT_EQ(EsElevation(3000.1), 0);
    EXPECT_GT(EsElevation(1000), EsElevation(3000));
    // WrapBearing rounds to a whole degree and folds into 0–359: 359.6 rounds to 360 and becomes
    // 0, and -1 becomes 359.
    EXPECT_EQ(WrapBearing(359.6), 0);
    EXPECT_EQ(WrapBearing(0.5), 0);  // halves to the even neighbour
    EXPECT_EQ(WrapBearing(1.5), 2);
    EXPECT_EQ(WrapBearing(-1), 359);
}

} // namespace
