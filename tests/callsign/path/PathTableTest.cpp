// Distances and bearings of every calculator for a table of station pairs:
// exact figures from the fixture (worked out separately from the formulas,
// make_path_fixtures.py), and hamlib's qrb for the same pairs as an outside
// check that they are real great-circle distances and bearings. Each table runs
// under the C locale and under a decimal-comma locale.

#include "PathFixtures.h"
#include "callsign/PathCalc.h"
#include "callsign/PathCosine.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

using namespace qv;
using qv::test::FixtureRow;

namespace {

// Each test walks a whole fixture table, once for each default locale given as the parameter.
class PathTable : public ::testing::TestWithParam<QLocale::Language> {
protected:
    void SetUp() override
    {
        // The default locale is what the calculators see; the German instance makes it a
        // decimal-comma locale.
        QLocale::setDefault(QLocale(GetParam(), QLocale::AnyTerritory));
        positions = qv::test::readFixture(QStringLiteral("path_positions.csv"));
        locators = qv::test::readFixture(QStringLiteral("path_locators.csv"));
        // hamlib rows are found by name, so every positions or locators row needs a hamlib row of
        // the same name, with :cosine or :haversine added for locator rows.
        hamlib = qv::test::byName(qv::test::readFixture(QStringLiteral("hamlib_qrb.csv")));
        // Minimum row counts stop an empty or cut-short fixture from passing without any checks.
        ASSERT_GE(positions.size(), 10u);
        ASSERT_GE(locators.size(), 8u);
    }
    // Puts the C locale back, so the next test does not inherit German.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // hamlib rounds its azimuth to whole degrees and works on a 6371.2 km
    // sphere: within 0.1 % (and a km of rounding) of ours. The cosine
    // calculators' 5 km for one point is their own, documented step.
    void expectNearHamlib(const QString& name, int km, int bearing)
    {
        ASSERT_TRUE(hamlib.contains(name)) << name.toStdString();
        const FixtureRow& h = hamlib[name];
        const double hk = h.number(QStringLiteral("km"));
        // Below 1 km, hamlib's figure is the one-point case, and 6 km covers the cosine side's 5
        // km. Otherwise 5000 km allows 5000 × 0.001 + 1 = 6 km.
        const double tolerance = hk < 1 ? 6.0 : hk * 0.001 + 1.0;
        EXPECT_NEAR(km, hk, tolerance) << name.toStdString();
        // A bearing means nothing for one point, antipodes or from a pole; to a
        // pole it is plainly south or north.
        const bool defined = hk >= 1 && hk < 19500 && std::abs(h.number(QStringLiteral("lat1"))) < 89.9;
        if (defined) {
            // The difference is taken around the circle: 359 against 1 gives 358, and min(358, 2)
            // = 2.
            const int diff = std::abs(bearing - int(h.number(QStringLiteral("azimuth")))) % 360;
            EXPECT_LE(std::min(diff, 360 - diff), 1) << name.toStdString() << " bearing " << bearing;
        }
    }

    std::vector<FixtureRow> positions;
    std::vector<FixtureRow> locators;
    QHash<QString, FixtureRow> hamlib;
};

TEST_P(PathTable, GetPathFromLatLongGivesTheTableFigures)
{
    for (const FixtureRow& r : positions) {
        SCOPED_TRACE(r.name());
        const PathInfo p = GetPathFromLatLong(r.number("lat1"), r.number("lon1"), r.number("lat2"),
                                              r.number("lon2"));
        EXPECT_EQ(p.Km, r.whole("ll_km"));
        EXPECT_EQ(p.Miles, r.whole("ll_miles"));
        EXPECT_EQ(p.Bearing, r.whole("ll_bearing"));
        EXPECT_EQ(p.LongPathBearing, r.whole("ll_lpb"));
        // GetPathFromLatLong sets no Valid flag and no long-path distance here, but it does give a
        // long-path bearing.
        EXPECT_FALSE(p.Valid);
        EXPECT_EQ(p.LongPathKm, 0);
        expectNearHamlib(QString::fromStdString(r.name()), p.Km, p.Bearing);
    }
}

TEST_P(PathTable, GetPathAndLocatorsGivesTheTableFigures)
{
    for (const FixtureRow& r : positions) {
        SCOPED_TRACE(r.name());
        const PathInfo p = GetPathAndLocators(r.number("lat1"), r.number("lon1"), r.number("lat2"),
                                              r.number("lon2"));
        EXPECT_EQ(p.Km, r.whole("pl_km"));
        EXPECT_EQ(p.Miles, r.whole("pl_miles"));
        EXPECT_EQ(p.Bearing, r.whole("pl_bearing"));
        EXPECT_EQ(p.LongPathKm, r.whole("pl_lpkm"));
        EXPECT_EQ(p.LongPathMiles, r.whole("pl_lpmiles"));
        EXPECT_EQ(p.LongPathBearing, r.whole("pl_lpb"));
        EXPECT_EQ(p.EsElevation, r.whole("pl_es"));
        EXPECT_EQ(p.Locator, r.text("pl_loc"));
        EXPECT_EQ(p.DXLocator, r.text("pl_dxloc"));
        // GetPathAndLocators also leaves Valid false while filling every figure and both locators.
        EXPECT_FALSE(p.Valid);
        expectNearHamlib(QString::fromStdString(r.name()), p.Km, p.Bearing);
    }
}

TEST_P(PathTable, CosinePathGivesTheTableFigures)
{
    for (const FixtureRow& r : positions) {
        SCOPED_TRACE(r.name());
        const PathInfo p =
            CosinePath(r.number("lat1"), r.number("lon1"), r.number("lat2"), r.number("lon2"));
        EXPECT_TRUE(p.Valid);
        EXPECT_EQ(p.Km, r.whole("cos_km"));
        EXPECT_EQ(p.Miles, r.whole("cos_miles"));
        EXPECT_EQ(p.Bearing, r.whole("cos_bearing"));
        EXPECT_EQ(p.EsElevation, r.whole("cos_es"));
        EXPECT_EQ(p.LongPathKm, r.whole("cos_lpkm"));
        EXPECT_EQ(p.LongPathMiles, r.whole("cos_lpmiles"));
        EXPECT_EQ(p.LongPathBearing, r.whole("cos_lpb"));
        expectNearHamlib(QString::fromStdString(r.name()), p.Km, p.Bearing);
    }
}

TEST_P(PathTable, QRADataGivesTheTableFigures)
{
    for (const FixtureRow& r : locators) {
        SCOPED_TRACE(r.name());
        // The station record is empty, so the start has to come from the row's home locator.
        const PathInfo p = QRAData(r.text("dx"), r.text("home"), StationPosition{});
        EXPECT_TRUE(p.Valid);
        EXPECT_EQ(p.Locator, r.text("qra_locator"));
        EXPECT_EQ(p.Locator6, r.text("qra_locator6"));
        EXPECT_EQ(p.Square, r.text("qra_square"));
        EXPECT_DOUBLE_EQ(p.HomeLatitude, r.number("qra_homelat"));
        EXPECT_DOUBLE_EQ(p.HomeLongitude, r.number("qra_homelon"));
        EXPECT_DOUBLE_EQ(p.DXLatitude, r.number("qra_dxlat"));
        EXPECT_DOUBLE_EQ(p.DXLongitude, r.number("qra_dxlon"));
        EXPECT_EQ(p.Km, r.whole("qra_km"));
        EXPECT_EQ(p.Miles, r.whole("qra_miles"));
        EXPECT_EQ(p.Bearing, r.whole("qra_bearing"));
        EXPECT_EQ(p.EsElevation, r.whole("qra_es"));
        EXPECT_EQ(p.LongPathKm, r.whole("qra_lpkm"));
        EXPECT_EQ(p.LongPathMiles, r.whole("qra_lpmiles"));
        EXPECT_EQ(p.LongPathBearing, r.whole("qra_lpb"));
        // The suffixes keep separate hamlib rows, because QRAData places four-character locators
        // at MM and GetPathFromLocator at LL, which are different points.
        expectNearHamlib(QString::fromStdString(r.name()) + QStringLiteral(":cosine"), p.Km, p.Bearing);
    }
}

TEST_P(PathTable, GetPathFromLocatorGivesTheTableFigures)
{
    for (const FixtureRow& r : locators) {
        SCOPED_TRACE(r.name());
        // Here the start is a fixture position rather than a locator.
        const PathInfo p =
            GetPathFromLocator(r.text("dx"), r.number("gfl_homelat"), r.number("gfl_homelon"));
        EXPECT_TRUE(p.Valid);
        EXPECT_TRUE(p.ErrorText.isEmpty());
        EXPECT_EQ(p.Locator, r.text("gfl_locator"));
        EXPECT_EQ(p.Square, r.text("gfl_square"));
        EXPECT_DOUBLE_EQ(p.DXLatitude, r.number("gfl_dxlat"));
        EXPECT_DOUBLE_EQ(p.DXLongitude, r.number("gfl_dxlon"));
        EXPECT_EQ(p.Km, r.whole("gfl_km"));
        EXPECT_EQ(p.Miles, r.whole("gfl_miles"));
        EXPECT_EQ(p.Bearing, r.whole("gfl_bearing"));
        EXPECT_EQ(p.EsElevation, r.whole("gfl_es"));
        EXPECT_EQ(p.LongPathKm, r.whole("gfl_lpkm"));
        EXPECT_EQ(p.LongPathMiles, r.whole("gfl_lpmiles"));
        EXPECT_EQ(p.LongPathBearing, r.whole("gfl_lpb"));
        expectNearHamlib(QString::fromStdString(r.name()) + QStringLiteral(":haversine"), p.Km,
                         p.Bearing);
    }
}

// There are two instances, named CLocale and DecimalComma; German is the decimal-comma locale.
INSTANTIATE_TEST_SUITE_P(Locales, PathTable, ::testing::Values(QLocale::C, QLocale::German),
                         [](const auto& info) {
                             return info.param == QLocale::C ? std::string("CLocale")
                                                             : std::string("DecimalComma");
                         });

} // namespace
