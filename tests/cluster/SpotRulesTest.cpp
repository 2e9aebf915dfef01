/*
 * Checks the free spot rules: which spots a window shows, the mode guessed from a spot, which
 * spots are stored by band, watched calls and user alerts, locator splitting and the needed-band
 * rows. Each test starts from window one's default options and sets only the fields it needs.
 */
#include "cluster/spots/SpotRules.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

ClusterOptions oneOptions()
{
    return ClusterOptions::defaults(ClusterWindowId::One);
}

} // namespace

TEST(SpotRules, DecideShowSpotBandRangeFilter)
{
    ClusterOptions o = oneOptions();
    EXPECT_TRUE(DecideShowSpot(o, 50100, {})) << "no range box ticked shows everything";
    // With HF ticked, 50100 kHz is hidden and 30000 is shown. The test also expects 0 and 10000001
    // to be shown.
    o.showHF = true;
    const struct {
        qint32 kHz;
        bool shown;
    } hfOnly[] = {{50100, false}, {30000, true}, {0, true}, {10000001, true}, {14025, true}};
    for (const auto& c : hfOnly)
        EXPECT_EQ(DecideShowSpot(o, c.kHz, {}), c.shown) << c.kHz;
    o.showHF = false;
    o.showVHF = true;
    EXPECT_FALSE(DecideShowSpot(o, 14025, {}));
    EXPECT_TRUE(DecideShowSpot(o, 144300, {}));
}

TEST(SpotRules, IgnoreWordsAndFt8Windows)
{
    ClusterOptions o = oneOptions();
    o.ignoreComments = true;   // default word "FT8"
    const struct {
        qint32 kHz;
        const char* comment;
        bool shown;
    } cases[] = {
        {14074, "", false},            // FT8 window, whatever the comment
        {14100, "ft8 -12dB", false},   // by comment, ignoring case
        {3572, "", true},              // just below the first window
        {3573, "", false},
        {28077, "cq", false},
        {28078, "cq", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideShowSpot(o, c.kHz, c.comment), c.shown) << c.kHz << " " << c.comment;

    // "FT#" matches the comment "FT4 up", so that spot is hidden.
    o.ignoreText = "FT#";
    EXPECT_FALSE(DecideShowSpot(o, 14100, "FT4 up"));
    EXPECT_TRUE(DecideShowSpot(o, 14074, "")) << "FT8 windows only with the word FT8";
    o.ignoreText = "  ";
    EXPECT_FALSE(DecideShowSpot(o, 14100, "a  b")) << "blanks are not an empty word";
    // The second word is matched ignoring case too. With ignoring off, even an FT8 comment in an
    // FT8 window is shown.
    o.ignoreText2 = "contest";
    EXPECT_FALSE(DecideShowSpot(o, 14100, "CONTEST"));
    o.ignoreComments = false;
    EXPECT_TRUE(DecideShowSpot(o, 14074, "FT8"));
}

TEST(SpotRules, ModeFromSpot)
{
    ClusterOptions o = oneOptions();
    // Without mode split the fourth argument decides the result: "*" when false, "CW" when true.
    EXPECT_EQ(getModeFromSpot(o, 14020, {}, false), "*");
    EXPECT_EQ(getModeFromSpot(o, 14020, {}, true), "CW");
    o.allowModeSplit = true;
    const struct {
        qint32 kHz;
        const char* comment;
        const char* mode;
    } cases[] = {
        {14080, "RTTY", "RTTY"},         {14080, "FT8 and RTTY", "RTTY"}, {14074, "RTTY", "FT8"},
        {70100, "RTTY", ""},             {1290000, "FT8", ""},            {14200, "", "SSB"},
        {7020, "", "CW"},                {14080, "ft-8", "FT8"},          {5357, "", ""},
        {5357, "wspr jt65", "WSPR"},     {50313, "", "FT8"},              {144174, "", "FT8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getModeFromSpot(o, c.kHz, c.comment, false), QString::fromLatin1(c.mode)) << c.kHz << " " << c.comment;
}

TEST(SpotRules, ModeListWords)
{
    ClusterOptions o = oneOptions();
    // With this three-entry list, 14020 gives A1A and 14200 gives J3E. With RTTY alone, 14020 gets
    // no mode.
    SetModeList(o, {"A1A", "J3E", "RTTY"});
    o.allowModeSplit = true;
    EXPECT_EQ(getModeFromSpot(o, 14020, {}, false), "A1A");
    EXPECT_EQ(getModeFromSpot(o, 14200, {}, false), "J3E");
    SetModeList(o, {"RTTY"});
    EXPECT_EQ(getModeFromSpot(o, 14020, {}, false), "");
}

TEST(SpotRules, CheckFreqReadsTheDatabaseBandBox)
{
    ClusterOptions o = oneOptions();
    o.spotsBand[16] = true;   // "5"
    o.spotsBand[4] = true;    // "14"
    o.spotsBand[14] = true;   // ">1296"
    const struct {
        qint32 kHz;
        bool stored;
    } cases[] = {{5357, true}, {136, false}, {14000, true}, {14500, true}, {14501, false},
                 {7005, false}, {2320100, true}, {1296200, false}};
    for (const auto& c : cases)
        EXPECT_EQ(checkFreq(o, c.kHz), c.stored) << c.kHz;
}

TEST(SpotRules, WatchCallsAndUserAlerts)
{
    ClusterOptions o = oneOptions();
    o.watchCall[0] = "K1";
    o.watchCallColour[0] = 255;
    o.watchCall[1] = "3B?";
    o.watchCallColour[1] = 16711680;
    // The colour comes back as decimal text. "K1" matches inside AK1Z as well, and "3B?" matches
    // 3B8CF.
    EXPECT_EQ(checkForCallsign(o, "K1ABC", 0), "255");
    EXPECT_EQ(checkForCallsign(o, "AK1Z", 0), "255");
    EXPECT_EQ(checkForCallsign(o, "Q9XYZ", 0), "");
    EXPECT_EQ(checkForCallsign(o, "3B8CF", 1), "16711680");
    // An empty call, an empty box and an index past the boxes all give an empty string.
    EXPECT_EQ(checkForCallsign(o, "", 0), "");
    EXPECT_EQ(checkForCallsign(o, "K1ABC", 2), "") << "empty box";
    EXPECT_EQ(checkForCallsign(o, "K1ABC", 9), "") << "no such box";

    o.userAlarm[0] = "iota";
    o.userAlarmColour[0] = 32768;
    o.userAlarm[1] = "[x]";
    // User alerts ignore case. "[x]" is taken as literal text, and box 1 has no colour set, so its
    // match returns "0".
    EXPECT_EQ(checkForUserAlert(o, "IOTA EU-005", 0), "32768");
    EXPECT_EQ(checkForUserAlert(o, "x", 1), "") << "no wildcards in user alerts";
    EXPECT_EQ(checkForUserAlert(o, "a [x] b", 1), "0");
    EXPECT_EQ(checkForUserAlert(o, "", 0), "");
}

TEST(SpotRules, LocatorWordsSplitAtSeparators)
{
    // Words split at "<>", "->" and ":". Here the two-letter "ab" gives no word, while "tnx" and
    // "JO21ab" are kept.
    EXPECT_EQ(locatorWords("JO21<>KO02"), QStringList({"JO21", "KO02"}));
    EXPECT_EQ(locatorWords("JO21ab->KO02:tnx"), QStringList({"JO21ab", "KO02", "tnx"}));
    EXPECT_EQ(locatorWords("ab"), QStringList());
}

TEST(SpotRules, NeededBandRows)
{
    const struct {
        double kHz;
        bool with40;
        int box;
        double low;
        double high;
    } cases[] = {
        {14025, false, 4, 13, 15},   {40660, true, 17, 40, 48},   {40660, false, -1, 0, 0},
        {1296200, false, 14, 1100, 1300}, {2320100, false, 15, 1400, 500000}, {136, true, -1, 0, 0},
        {7000, false, 2, 6, 8},      {7500, false, 2, 6, 8},      {7501, false, -1, 0, 0},
    };
    for (const auto& c : cases) {
        const auto row = neededBandRow(c.kHz, c.with40);
        if (c.box < 0) {
            EXPECT_FALSE(row) << c.kHz;
            continue;
        }
        ASSERT_TRUE(row) << c.kHz;
        EXPECT_EQ(row->box, c.box);
        EXPECT_DOUBLE_EQ(row->low, c.low);
        EXPECT_DOUBLE_EQ(row->high, c.high);
    }
    // 1285000 kHz falls in box 14 of the VHF rows, while 14025 kHz has no VHF row.
    EXPECT_EQ(vhfBandRow(1285000)->box, 14);
    EXPECT_FALSE(vhfBandRow(14025));
}
