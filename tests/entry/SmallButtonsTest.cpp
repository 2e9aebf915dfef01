// The hidden path check and the map centring from Remarks.
#include "entry/SmallButtons.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(SmallButtons, TestPathFromLondonToNewington)
{
    // Great circle from 51.5074 N 0.1278 W to the centre of FN31PR
    // (41.7292 N 72.7083 W): 5415 km, 3365 miles, initial bearing 288.6
    // degrees; beyond 3000 km there is no sporadic-E elevation.
    EXPECT_EQ(testPathText().split(QStringLiteral("\r\n")),
              (QStringList{"km 5415", "miles 3365", "deg 289", "recip 109", "el -1", "to  FN31PR", "from  IO91WM"}));
}

TEST(SmallButtons, MapDynamicMoves)
{
    const IslandPosition isleOfWight{50.68, -1.3};
    const struct {
        const char* remarks;
        bool loaded;
        std::optional<IslandPosition> island;
        QList<MapMove> want;
    } cases[] = {
        // A locator alone: its square's LL subsquare at zoom 7.
        {"op Hans jo31", true, std::nullopt, {{51.4792, 6.95833, 7, false}}},
        {"<IO91WM>", true, std::nullopt, {{51.5208, -0.125, 7, false}}},
        // Then the island of a reference the register knows, at zoom 10.
        {"IOTA EU-120 IO90IQ", true, isleOfWight, {{50.6875, -1.29167, 7, false}, {50.68, -1.3, 10, true}}},
        {"EU-120", true, isleOfWight, {{50.68, -1.3, 10, true}}},
        // An island position without a reference in the Remarks moves nothing.
        {"nice signal", true, isleOfWight, {}},
        {"IOTA EU-120", true, std::nullopt, {}},
        // Nothing before the map page has loaded.
        {"IOTA EU-120 IO90IQ", false, isleOfWight, {}},
        {"", true, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const QList<MapMove> got = mapDynamicMoves(QString::fromLatin1(c.remarks), c.loaded, c.island);
        ASSERT_EQ(got.size(), c.want.size()) << c.remarks;
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].latitude, c.want[i].latitude, 1e-3) << c.remarks;
            EXPECT_NEAR(got[i].longitude, c.want[i].longitude, 1e-3) << c.remarks;
            EXPECT_EQ(got[i].zoom, c.want[i].zoom) << c.remarks;
            EXPECT_EQ(got[i].island, c.want[i].island) << c.remarks;
        }
    }
}

} // namespace
} // namespace qv
