/*
 * These tests cover the band plan conversions: MHz to a band value and an ADIF band name and back,
 * band text to query limits, narrow and wide ranges with the in-band check, WARC values and text,
 * transverter IF bands, the "ALL" filter text, and limits written with a point. The suites are
 * parameterised over locales, so comma and point decimals in text must give the same range under
 * every parameter. Negative, zero, huge, NaN and infinite frequencies must give 0 or an empty
 * name.
 */
#include "convert/BandPlans.h"
#include "convert/DecimalText.h"

#include "LocaleParam.h"

#include <cmath>
#include <limits>

using namespace qv;

namespace {

class BandPlans : public qv::test::LocaleTest {};
QV_LOCALE_SUITE(BandPlans);

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The band value and the ADIF name are checked separately, and a frequency can have one without
// the other. For example, 425 MHz has the name 70cm but the band value 0, while 27.5 MHz has the
// value 27 but no name.
TEST_P(BandPlans, FrequencyToBandValueAndAdifName)
{
    const struct {
        double mhz;
        double band;
        const char* adif;
    } cases[] = {
        {0.137, 0.136, "2190m"}, {0.475, 0.475, "630m"}, {1.83, 1.8, "160m"}, {3.7, 3.5, "80m"},
        {5.36, 5, "60m"}, {7.05, 7, "40m"}, {10.12, 10, "30m"}, {14.2, 14, "20m"}, {18.1, 18, "17m"},
        {21.3, 21, "15m"}, {24.9, 24, "12m"}, {27.5, 27, ""}, {28.5, 28, "10m"}, {40.7, 40, "8m"},
        {50.1, 50, "6m"}, {54.00001, 60, "5m"}, {68.5, 60, "5m"}, {69.95, 70, "4m"}, {70.2, 70, "4m"},
        {144.3, 144, "2m"}, {222, 220, "1.25m"}, {425, 0, "70cm"}, {435, 432, "70cm"}, {903, 0, "33cm"},
        {1296.2, 1296, "23cm"}, {2320, 2300, "13cm"}, {3350, 0, "9cm"}, {3400, 3400, "9cm"},
        {5760, 5600, "6cm"}, {5925, 0, "6cm"}, {10368, 10368, "3cm"}, {24048, 24000, "1.25cm"},
        {47088, 47000, "6mm"}, {75000, 75000, ""}, {76000, 75000, "4mm"}, {120000, 120000, "2.5mm"},
        {142000, 142000, "2mm"}, {241000, 241000, "1mm"},
        // Outside every band, and input no band can hold.
        {2.5, 0, ""}, {35, 0, ""}, {0, 0, ""}, {-14.2, 0, ""}, {1e300, 0, ""}, {kNaN, 0, ""}, {kInf, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(GetBandFromFreq(c.mhz), c.band) << c.mhz;
        EXPECT_EQ(GetADIFBand(c.mhz), QString::fromLatin1(c.adif)) << c.mhz;
    }
}

// Names are matched without regard to case, and 600m and 630m give the same frequency. A missing
// unit, a leading space or an unknown name gives 0, as does 33cm, even though 35cm gives 902.
TEST_P(BandPlans, AdifBandNameToFrequency)
{
    const struct {
        const char* name;
        double mhz;
    } cases[] = {
        {"2190m", 0.136}, {"600M", 0.475}, {"630m", 0.475}, {"30m", 10.1}, {"17M", 18.1}, {"12m", 24.9},
        {"5m", 60}, {"1.25m", 220}, {"35CM", 902}, {"33CM", 0}, {"23cm", 1300}, {"6cm", 5660},
        {"2.5mm", 120000}, {"1MM", 241000}, {"", 0}, {"20", 0}, {" 20m", 0}, {"foo", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(GetFreqFromADIFBand(QString::fromLatin1(c.name)), c.mhz) << c.name;
}

// Band names and MHz numbers with a comma or a point map to the same limits. "14" is in the plan
// but "14,0" is not, so that text falls back to the full span of the log.
TEST_P(BandPlans, BandTextToQueryLimits)
{
    const struct {
        const char* text;
        BandRange range;
    } cases[] = {
        {"20m", {13, 15}}, {"14", {13, 15}}, {"0,136", {0.1, 0.3}}, {".472", {0.4, 0.6}},
        {"40M", {6, 8}}, {"10,1", {9, 11}}, {"27", {26, 27.999}}, {"55", {54.000001, 69.9}},
        {"70", {60, 80}}, {"1.25m", {210, 250}}, {"902", {800, 950}}, {"2320", {2000, 2500}},
        {"2.5MM", {110000, 130000}}, {"241000", {230000, 250000}},
        // Not in the plan: every QSO of the log.
        {"14,0", {0, 250000}}, {"", {0, 250000}}, {"10368", {0, 250000}}, {"14 MHz", {0, 250000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetBandRangeFromText(QString::fromLatin1(c.text)), c.range) << c.text;
}

// The narrow range falls back to 0 to 500000 and the wide range to 0 to 250000. CheckInBand gives
// either the frequency or 0, independently of both ranges: 27.5 MHz has a real narrow and wide
// range but is not in band, while 0.25 MHz has no narrow range but is in band.
TEST_P(BandPlans, NarrowAndWidePlans)
{
    const struct {
        double mhz;
        BandRange narrow;
        BandRange wide;
        double inBand;
    } cases[] = {
        {14.2, {14, 15}, {13, 15}, 14.2},
        {0.25, {0, 500000}, {0.1, 0.3}, 0.25},
        {7.1, {7, 8}, {6, 8}, 7.1},
        {21.7, {21, 22}, {0, 250000}, 0},
        {27.5, {26, 27.999}, {26, 27.999}, 0},
        {49.5, {49, 54}, {0, 250000}, 0},
        {60, {54, 69.9}, {54, 69.9}, 60},
        {69.95, {69.91, 80}, {0, 250000}, 0},
        {72, {69.91, 80}, {70, 75}, 72},
        {145, {140, 150}, {140, 150}, 145},
        {141, {140, 150}, {0, 250000}, 0},
        {222, {220, 230}, {210, 250}, 222},
        {435, {430, 440}, {400, 450}, 435},
        {445, {430, 440}, {0, 250000}, 0},
        {903, {0, 500000}, {800, 950}, 903},
        {2250, {0, 500000}, {2000, 2500}, 2250},
        {3450, {3400, 3600}, {3000, 3500}, 3450},
        {10368, {10000, 10500}, {9000, 11000}, 10368},
        {76000, {74000, 80000}, {70000, 81000}, 76000},
        {2.5, {0, 500000}, {0, 250000}, 0},
        {kNaN, {0, 500000}, {0, 250000}, 0},
        {-1, {0, 500000}, {0, 250000}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetBandRange(c.mhz), c.narrow) << c.mhz;
        EXPECT_EQ(GetBandRangeWide(c.mhz), c.wide) << c.mhz;
        EXPECT_DOUBLE_EQ(CheckInBand(c.mhz), c.inBand) << c.mhz;
    }
}

TEST_P(BandPlans, WarcTransverterAndFilterTexts)
{
    // Only 10, 18 and 24 move to their WARC values. The text form is rewritten only for the point
    // form with three decimals, so comma or short text stays as it is.
    EXPECT_DOUBLE_EQ(WARCBandValue(10), 10.1);
    EXPECT_DOUBLE_EQ(WARCBandValue(18), 18.1);
    EXPECT_DOUBLE_EQ(WARCBandValue(24), 24.9);
    EXPECT_DOUBLE_EQ(WARCBandValue(14), 14);
    EXPECT_EQ(WARCBandText(QStringLiteral("10.000")), QStringLiteral("10.100"));
    EXPECT_EQ(WARCBandText(QStringLiteral("24.000")), QStringLiteral("24.900"));
    EXPECT_EQ(WARCBandText(QStringLiteral("10,000")), QStringLiteral("10,000"));
    EXPECT_EQ(WARCBandText(QStringLiteral("10")), QStringLiteral("10"));

    const struct {
        double offset;
        double ifBand;
    } ifs[] = {{22, 28}, {42, 28}, {116, 28}, {404, 28}, {288, 144}, {1152, 144}, {864, 432},
        {116.0001, 0}, {0, 0}, {-116, 0}, {kNaN, 0}};
    for (const auto& c : ifs)
        EXPECT_DOUBLE_EQ(GetTransverterIF(c.offset), c.ifBand) << c.offset;

    // These texts all become ALL, including "0", while "00", an empty text and ordinary band or
    // mode names are kept.
    for (const char* all : {"*", "band", "MODE", "All Bands", "ALL MODES", "all prop", "0"})
        EXPECT_EQ(AllFilterText(QString::fromLatin1(all)), QStringLiteral("ALL")) << all;
    for (const char* kept : {"20M", "", "ALL", "00", "CW"})
        EXPECT_EQ(AllFilterText(QString::fromLatin1(kept)), QString::fromLatin1(kept)) << kept;
}

TEST_P(BandPlans, LimitsAreWrittenWithAPoint)
{
    const BandRange r = GetBandRangeFromText(QStringLiteral("55"));
    EXPECT_EQ(PointDecimal(r.Low), QStringLiteral("54.000001"));
    EXPECT_EQ(PointDecimal(r.High), QStringLiteral("69.9"));
    EXPECT_EQ(PointDecimal(GetBandRange(27.5).High), QStringLiteral("27.999"));
    EXPECT_EQ(PointDecimal(250000), QStringLiteral("250000"));
}

} // namespace
