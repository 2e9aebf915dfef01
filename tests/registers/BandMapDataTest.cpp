// The DXCC band chart's data: the band sets and the counts from a real DXCC.MDB.
#include "registers/band/BandMapData.h"

#include "platform/db/Database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(BandMapSets, LabelsValuesAndCaptionWords)
{
    const QStringList list = {"1.8", "3.5", "14", "50", "144", "2,3"};
    const BandMapSet mine = bandMapSet(QStringLiteral("quorvanebandlist"), list, false);
    EXPECT_EQ(mine.labels, list);
    EXPECT_EQ(mine.captionWord, QStringLiteral(": TOTAL DXCC WKD: "));
    EXPECT_DOUBLE_EQ(mine.values.back(), 2.3);
    const BandMapSet five = bandMapSet(QStringLiteral("5BandDXCC"), list, true);
    EXPECT_EQ(five.labels, (QStringList{"3,5", "7", "14", "21", "28"}));
    EXPECT_DOUBLE_EQ(five.values.front(), 3.5);
    EXPECT_EQ(bandMapSet(QStringLiteral("9BandDXCC"), list, false).labels.size(), 9);
    const BandMapSet vhf = bandMapSet(QStringLiteral("VHFDXCC"), list, false);
    EXPECT_EQ(vhf.labels, (QStringList{"50", "144"}));
    EXPECT_EQ(vhf.captionWord, QStringLiteral(": VHF/UHF DXCC WKD: "));
    EXPECT_FALSE(bandMapSet(QStringLiteral("nothing"), list, false).known);
}

class BandMapRegister : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        db_ = Database::createFromTemplate(QStringLiteral(QV_SEED_DIR "/TPL/DXCC.TPL"), dir_.filePath(QStringLiteral("DXCC.MDB")));
        // 230: 14 CW worked, 14 SSB confirmed; 1.8 in single precision, LoTW.
        // 339: 50 CW card. 2 (deleted): 14 CW card.
        const QVariantList rows[] = {
            {230, 14.0, "CW", false, false}, {230, 14.0, "SSB", true, false}, {230, double(float(1.8)), "CW", false, true},
            {339, 50.0, "CW", true, false},  {2, 14.0, "CW", true, false},
        };
        for (const QVariantList& r : rows)
            db_->exec(QStringLiteral("INSERT INTO Worked (Code, Band, Mode, Confirmed, eConfirmed) VALUES (?, ?, ?, ?, ?)"), r);
    }
    QTemporaryDir dir_;
    std::shared_ptr<Database> db_;
    const QStringList modes = {"CW", "SSB", "FT8"};
};

TEST_F(BandMapRegister, CountsCurrentEntitiesPerBandAndMode)
{
    const BandMapSet set = bandMapSet(QStringLiteral("QuorvaneBandList"), {"1.8", "14", "50"}, false);
    const BandMapCounts c = countBandMap(*db_, set, modes);
    EXPECT_EQ(c.worked, 2);
    EXPECT_EQ(c.confirmed, 2);
    // 1.8: total, CW, SSB, FT8
    EXPECT_EQ(c.workedCells[0], (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(c.confirmedCells[0], (std::vector<int>{1, 1, 0, 0}));
    // 14: Germany worked on CW, confirmed only on SSB; the deleted entity never counts.
    EXPECT_EQ(c.workedCells[1], (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(c.confirmedCells[1], (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(c.workedCells[2], (std::vector<int>{1, 1, 0, 0}));
}

TEST_F(BandMapRegister, FixedAndVhfSetsCountOnlyTheirBands)
{
    const BandMapCounts five = countBandMap(*db_, bandMapSet(QStringLiteral("5BandDXCC"), {}, false), modes);
    EXPECT_EQ(five.worked, 1);
    EXPECT_EQ(five.confirmed, 1);
    const BandMapCounts nine = countBandMap(*db_, bandMapSet(QStringLiteral("9BandDXCC"), {}, true), modes);
    EXPECT_EQ(nine.workedCells[0][0], 1);   // "1,8" still matches 1.7999999523
    // No band list entry above 30: no rows, but the caption counts what was worked above 30.
    const BandMapSet vhf = bandMapSet(QStringLiteral("VHFDXCC"), {"14"}, false);
    const BandMapCounts v = countBandMap(*db_, vhf, modes);
    EXPECT_TRUE(v.workedCells.empty());
    EXPECT_EQ(v.worked, 1);
}

} // namespace
} // namespace qv
