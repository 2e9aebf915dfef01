/*
 * Checks the helpers that place a cluster spot: the band range a frequency falls in, where the
 * spot sits in the band view, and which rig mode it should use. Band ranges and view positions
 * take kHz, while the rig mode takes MHz plus the spot's comment. View positions depend on state
 * kept between calls in a BandViewState: rows above, last row and segment start. That state is
 * either a local object or the shared instance behind GetMatrixPosition.
 */
#include "convert/SpotFrequency.h"

#include "LocaleParam.h"

#include <limits>

using namespace qv;

namespace {

// Each TEST_P below runs once for every parameter that QV_LOCALE_SUITE registers for the
// LocaleTest fixture.
class SpotFrequency : public qv::test::LocaleTest {};
QV_LOCALE_SUITE(SpotFrequency);

TEST_P(SpotFrequency, ClusterBandLimits)
{
    const struct {
        double kHz;
        const char* low;
        const char* high;
    } cases[] = {
        {1800, "1800", "2000"}, {3795, "3500", "4500"}, {5357, "5000", "6000"}, {7500, "7000", "7500"},
        {10136, "10000", "10500"}, {14350, "14000", "14500"}, {18100, "18000", "19000"},
        {21074, "21000", "21500"}, {24915, "24000", "25000"}, {28074, "28000", "30000"},
        {50313, "50000", "60000"}, {70154, "70000", "75000"}, {144174, "140000", "150000"},
        {222100, "220000", "240000"}, {432065, "430000", "450000"}, {1296200, "1290000", "1300000"},
        {1300000.5, "1301000", "50000000"}, {10368100, "1301000", "50000000"},
        {2500, "", ""}, {1799.9, "", ""}, {0, "", ""}, {-14000, "", ""},
        {std::numeric_limits<double>::quiet_NaN(), "", ""},
    };
    // A frequency between bands (2500), below the lowest band (1799.9), zero, negative or NaN gets
    // two empty strings. Everything just above 1300000, such as 10368100, shares the single range
    // 1301000 to 50000000.
    for (const auto& c : cases)
        EXPECT_EQ(GetClusterBandRange(c.kHz), (ClusterBandLimits{QString::fromLatin1(c.low), QString::fromLatin1(c.high)}))
            << c.kHz;
}

TEST_P(SpotFrequency, BandViewPositions)
{
    BandViewState view;
    // The window sets its rows above once; later calls pass 0 and keep it.
    EXPECT_EQ(view.position(0, 10), (MatrixPosition{0, 0, 0}));
    EXPECT_EQ(view.RowsAbove, 10);

    // In the plain cases the third field is the kHz above the segment start, and the row is that
    // number minus the 10 rows above, clamped at 0. For example, 14025.01 gives 25 and a row of
    // 15, while 7005.01 gives 5 and a row of 0. Frequencies outside every band, NaN and infinity
    // give {0, 0, -1}.
    const struct {
        double kHz;
        MatrixPosition pos;
    } cases[] = {
        {14025.01, {14, 15, 25}},
        {14400.01, {14, 350, 350}},
        {14350, {14, 350, 350}},
        {7400.01, {7, 290, 300}},
        {7005.01, {7, 0, 5}},
        {1850.01, {1.8, 40, 50}},
        {10120.01, {10, 10, 20}},
        {10200.01, {10, 40, 50}},
        {18100.01, {18, 20, 32}},
        {18190.01, {18, 158, 122}},
        {21460.01, {21, 450, 450}},
        {24900.01, {24, 0, 10}},
        {24995.01, {24, 980, 105}},
        {29000.01, {28, 990, 1000}},
        {29800.01, {28, 1690, 1700}},
        {70000.01, {70, 40, 50}},
        {70600, {70, 550, 550}},
        {144300.01, {144, 290, 300}},
        {1296500.01, {1296, 490, 500}},
        {12000, {0, 0, -1}},
        {-5, {0, 0, -1}},
        {std::numeric_limits<double>::quiet_NaN(), {0, 0, -1}},
        {std::numeric_limits<double>::infinity(), {0, 0, -1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view.position(c.kHz, 0), c.pos) << c.kHz;

    // A huge rows-above count never pushes a row below 0.
    EXPECT_EQ(view.position(7400.01, std::numeric_limits<qint32>::max()), (MatrixPosition{7, 0, 300}));
    // The maximum rows-above count passed on the line before was kept, so 14025.01 now lands on
    // row 0 instead of 15.
    EXPECT_EQ(view.position(14025.01, 0), (MatrixPosition{14, 0, 25}));
}

TEST_P(SpotFrequency, SharedStateKeepsRowsAbove)
{
    // Sets the shared instance's rows above to 10 first, so the row checked next does not rest on
    // what earlier tests left there.
    GetMatrixPosition(0, 10);
    EXPECT_EQ(GetMatrixPosition(14025.01, 0), (MatrixPosition{14, 15, 25}));
    EXPECT_EQ(BandViewState::instance().LastRow, 350);
    EXPECT_EQ(BandViewState::instance().SegmentStart, 0);
    GetMatrixPosition(18100, 0);
    // Moving to 18 MHz shifts the segment start to 68. Together with the third field of 32 for
    // 18100.01 above, that puts the segment at 18068 kHz.
    EXPECT_EQ(BandViewState::instance().SegmentStart, 68);
}

TEST_P(SpotFrequency, RigModeForASpot)
{
    const struct {
        double mhz;
        const char* comment;
        const char* mode;
    } cases[] = {
        {14.074, "FT8", "USB"}, {14.074, "", "RTTY"}, {7.03, "PSK31", "RTTY"}, {30, "", "USB"},
        {1.8345, "", "USB"}, {1.82, "", "CW"}, {1.9, "", "LSB"}, {3.6005, "", "USB"}, {5.35, "", "USB"},
        {7.1, "", "LSB"}, {10.14, "", "LSB"}, {14.2, "", "USB"}, {21.055, "", "USB"}, {29.5, "", "FM"},
        {50.1, "", "CW"}, {70.2, "", "USB"}, {144.3, "", "USB"}, {145.5, "", "FM"}, {432.15, "", "CW"},
        {432.2, "", "USB"}, {433, "", "FM"},
        {14.2, "rtty contest", "RTTY"}, {14.02, "ft-8 tnx", "USB"}, {14.2, "FSK441", "RTTY"},
        {14.2, "FT8 after PSK", "USB"}, {14.07, "ft8 or rtty", "USB"},
        {-1, "", "USB"}, {std::numeric_limits<double>::quiet_NaN(), "cw", "USB"},
    };
    // A comment naming FT8 in any spelling gives USB, even beside PSK or RTTY; other digital names
    // such as PSK31, FSK441 or rtty give RTTY. A negative or NaN frequency gives USB even when the
    // comment says cw.
    for (const auto& c : cases)
        EXPECT_EQ(GetRigModeForFreq(c.mhz, QString::fromLatin1(c.comment)), QString::fromLatin1(c.mode))
            << c.mhz << " " << c.comment;
}

} // namespace
