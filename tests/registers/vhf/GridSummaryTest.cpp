// The grid locator summary's bands and counts on a real register.
#include "VhfRegisterFixture.h"

#include "registers/vhf/GridSummary.h"

namespace qv::test {
namespace {

// Band list in ascending order, with HF below 50 and VHF from 50 up, shared by the band-filter
// cases.
const QStringList kBands{"1.8", "3.5", "14", "50", "144", "432"};

// Each call filters the full list again, so one filter's result does not carry into the next.
TEST(GridSummaryBands, FiltersTakeTheirBandsAfresh)
{
    EXPECT_EQ(summaryBands(kBands, SummaryBandFilter::VhfOnly).bands, (QStringList{"50", "144", "432"}));
    EXPECT_EQ(summaryBands(kBands, SummaryBandFilter::HfOnly).bands, (QStringList{"1.8", "3.5", "14"}));
    EXPECT_EQ(summaryBands(kBands, SummaryBandFilter::All).bands, kBands);
    EXPECT_EQ(summaryBands(kBands, SummaryBandFilter::VhfOnly).titlePrefix, QStringLiteral("Grid Locator Summary for "));
    EXPECT_EQ(summaryBands(kBands, SummaryBandFilter::HfOnly).titlePrefix, QStringLiteral("HF Grid Locator Summary for "));
    EXPECT_EQ(summaryBands(kBands, SummaryBandFilter::All).titlePrefix, QStringLiteral("VHF/HF Grid Locator Summary for "));
    // 30 itself only with neither button; a list without VHF gives none.
    EXPECT_EQ(summaryBands({"30"}, SummaryBandFilter::All).bands, (QStringList{"30"}));
    EXPECT_TRUE(summaryBands({"30"}, SummaryBandFilter::VhfOnly).bands.isEmpty());
    EXPECT_TRUE(summaryBands({"1.8", "7"}, SummaryBandFilter::VhfOnly).bands.isEmpty());
}

class GridSummaryCounts : public VhfRegisterTest {};

// Each band's vector holds the distinct square total, then one count per mode in the order of
// modes. On 144 that gives 3 squares: SSB 1, CW 2 (matching "cw" too) and FT8 1. Confirmed squares
// on 144 are JO01 (card) and JO02 (electronic), both CW. Passing false leaves confirmed empty, and
// a zero cell shows as "-".
TEST_F(GridSummaryCounts, DistinctSquaresPerBandAndMode)
{
    add({
        {"JO01", "G4AAA", "2024-05-01", 144, "SSB", "", 0, 0},
        {"JO01", "G4AAB", "2024-05-02", 144, "CW", "", -1, 0},
        {"JO02", "G4AAC", "2024-05-03", 144, "cw", "", 0, -1},
        {"JO03", "G4AAD", "2024-05-04", 144, "FT8 ", "", 0, 0},
        {"IO91", "G4AAE", "2024-05-05", 50, "SSB", "", 0, 0},
    });
    const QStringList modes{"SSB", "CW", "FT8"};
    const SummaryCounts c = countSummary(*db_, {"50", "144", "432"}, modes, true);
    ASSERT_EQ(c.worked.size(), 3u);
    EXPECT_EQ(c.worked[1], (std::vector<qint64>{3, 1, 2, 1}));   // FT8 is stored "FT8 "
    EXPECT_EQ(c.confirmed[1], (std::vector<qint64>{2, 0, 2, 0}));
    EXPECT_EQ(c.worked[0], (std::vector<qint64>{1, 1, 0, 0}));
    EXPECT_EQ(c.worked[2], (std::vector<qint64>{0, 0, 0, 0}));
    EXPECT_EQ(summaryCell(0), QStringLiteral("-"));
    EXPECT_EQ(summaryCell(12), QStringLiteral("12"));
    EXPECT_TRUE(countSummary(*db_, {"144"}, modes, false).confirmed.empty());
}

} // namespace
} // namespace qv::test
