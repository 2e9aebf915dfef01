/*
 * Checks how cutClusterLine sorts one raw node line into a kind (spot, talk, personal talk, WWV,
 * WCY or dropped) and cuts a spot's fields. The window options come from ClusterOptions::defaults
 * and are changed per test. The third argument is the log-on call, and two more arguments feed the
 * administrator log flag. Most lines are built with fixedSpotLine, so offsets can be tweaked from
 * a known layout.
 */
#include "SpotLineFixture.h"

#include "cluster/spots/SpotLine.h"

#include <gtest/gtest.h>

using namespace qv;
using qv::test::fixedSpotLine;
using Kind = ClusterLine::Kind;
using Link = ClusterLine::LinkWord;

namespace {

// Default options of cluster window one; two() gives those of window two, used where the window
// changes the outcome.
ClusterOptions one()
{
    return ClusterOptions::defaults(ClusterWindowId::One);
}

ClusterOptions two()
{
    return ClusterOptions::defaults(ClusterWindowId::Two);
}

} // namespace

TEST(SpotLine, FixedColumnLineIsCutAtCallAnchoredOffsets)
{
    // With the call given as Q2OWN, a plain spot line keeps its link word unchanged. 7005 kHz is
    // expected to give band 7.
    const QString line = fixedSpotLine("Q1ABC", "7005.0", "Q9XYZ", "QSL via bureau");
    const ClusterLine r = cutClusterLine(line, one(), "Q2OWN");
    ASSERT_EQ(r.kind, Kind::Spot);
    EXPECT_EQ(r.spot.spotter, "Q1ABC");
    EXPECT_EQ(r.spot.freqText, "7005.0");
    EXPECT_EQ(r.spot.kHz, 7005);
    EXPECT_DOUBLE_EQ(r.spot.band, 7);
    EXPECT_EQ(r.spot.call, "Q9XYZ");
    EXPECT_EQ(r.spot.info, "QSL via bureau");
    EXPECT_EQ(r.spot.shownInfo, "QSL via bureau");
    EXPECT_EQ(r.spot.time, "1234");
    EXPECT_EQ(r.spot.locator, "JO21");
    EXPECT_EQ(r.spot.line, line);
    EXPECT_EQ(r.linkWord, Link::Unchanged);
}

TEST(SpotLine, FieldsMoveWithTheCallWhenTheFrequencyIsLonger)
{
    // A 10 GHz frequency pushes the call two columns right; every field follows.
    QString line = fixedSpotLine("Q1ABC", "7005.0", "Q9XYZ", "TNX QSO");
    // The 8-character "  7005.0" becomes the 10-character "10368100.0", so every later column
    // shifts two places right.
    line.replace("  7005.0", "10368100.0");
    const ClusterLine r = cutClusterLine(line, one(), {});
    ASSERT_EQ(r.kind, Kind::Spot);
    EXPECT_EQ(r.spot.kHz, 10368100);
    EXPECT_EQ(r.spot.call, "Q9XYZ");
    EXPECT_EQ(r.spot.info, "TNX QSO");
    EXPECT_EQ(r.spot.time, "1234");
}

TEST(SpotLine, FrequencyTextsRoundHalvesToEven)
{
    const struct {
        const char* text;
        qint32 kHz;
    } cases[] = {
        {"7005.5", 7006}, {"7004.5", 7004}, {"14074.567", 14075}, {"abc", 0},
        {"7005,5", 7005}, {"144300", 144300}, {"1296200.0", 1296200},
    };
    for (const auto& c : cases) {
        const ClusterLine r = cutClusterLine(fixedSpotLine("Q1ABC", c.text, "Q9XYZ", "x"), one(), {});
        ASSERT_EQ(r.kind, Kind::Spot) << c.text;
        EXPECT_EQ(r.spot.kHz, c.kHz) << c.text;
        EXPECT_EQ(r.spot.freqText, QString::fromLatin1(c.text)) << "shown unchanged";
    }
}

TEST(SpotLine, MarkerPositionSetsTheLinkWord)
{
    const QString base = fixedSpotLine("Q1ABC", "14025.0", "Q9XYZ", "cq");
    const struct {
        QString line;
        Link word;
    } cases[] = {
        {base, Link::Unchanged},
        {u'\a' + base, Link::Connected},  // a control character stands as a blank
        {u' ' + base, Link::Connected},
        {QStringLiteral("Q2OWN> ") + base, Link::Monitoring},
    };
    for (const auto& c : cases) {
        const ClusterLine r = cutClusterLine(c.line, one(), {});
        ASSERT_EQ(r.kind, Kind::Spot) << qPrintable(c.line);
        EXPECT_EQ(r.linkWord, c.word) << qPrintable(c.line);
        EXPECT_EQ(r.spot.call, "Q9XYZ");
    }
}

TEST(SpotLine, ControlCharactersStandAsBlanksSoNoColumnMoves)
{
    // Each case writes a control character over a blank before the time; the
    // fields cut at fixed columns stay where they were.
    const QString base = fixedSpotLine("Q1ABC", "14025.0", "Q9XYZ", "QSL via bureau", "1234", "JO21");
    const struct {
        int at;
        QString what;
    } cases[] = {
        {int(base.indexOf(QStringLiteral("Q9XYZ"))) + 6, QString(QChar(0))},       // NUL after the call
        {int(base.indexOf(QStringLiteral("QSL"))) + 3, QStringLiteral("\a")},      // BEL inside the comment
        {int(base.indexOf(QStringLiteral("bureau"))) + 6, QStringLiteral("\t")},   // a tab after it
        {int(base.indexOf(QStringLiteral("1234"))) - 1, QStringLiteral("\x1b")},   // ESC before the time
    };
    for (const auto& c : cases) {
        QString line = base;
        line.replace(c.at, c.what.size(), c.what);
        const ClusterLine r = cutClusterLine(line, one(), {});
        ASSERT_EQ(r.kind, Kind::Spot) << c.at;
        EXPECT_EQ(r.spot.call, "Q9XYZ") << c.at;
        EXPECT_EQ(r.spot.time, "1234") << c.at;
        EXPECT_EQ(r.spot.locator, "JO21") << c.at;
        EXPECT_EQ(r.spot.info, "QSL via bureau") << c.at;
    }
    // The literal is split in two so that \x01 is not read together with the b that follows it.
    // \x01, DEL and the tab each become one blank, which gives the two blanks between b and c.
    EXPECT_EQ(cleanClusterLine(QStringLiteral("a\x01" "b\x7F\tc")), "a b  c");
}

TEST(SpotLine, LinesThatAreDroppedSilently)
{
    const QString cases[] = {
        QString(),
        QStringLiteral("Hello Q2OWN, this is the node"),
        QStringLiteral("DX de Q1ABC"),                          // neither ":" nor a blank
        QString(4096, u'x'),
        QString(40, QChar(0)) + QStringLiteral("garbage"),
    };
    for (const QString& line : cases)
        EXPECT_EQ(cutClusterLine(line, one(), "Q2OWN").kind, Kind::Dropped) << line.size();
    // A call that is the last word, or no call at all, leaves the call empty:
    // the window drops such a spot after counting it (cluster-2).
    for (const char* line : {"DX de Q1ABC: 7005.0 Q9XYZ", "DX de Q1ABC: 7005.0"}) {
        const ClusterLine r = cutClusterLine(line, one(), {});
        EXPECT_EQ(r.kind, Kind::Spot) << line;
        EXPECT_TRUE(r.spot.call.isEmpty()) << line;
    }
}

TEST(SpotLine, SpotterWithoutColonIsTheFirstWord)
{
    // Without a colon the spotter is the word after "DX de", and the later fields are found from
    // the call rather than fixed columns.
    const ClusterLine r = cutClusterLine("DX de Q1ABC 7005.0 Q9XYZ up 2", one(), {});
    ASSERT_EQ(r.kind, Kind::Spot);
    EXPECT_EQ(r.spot.spotter, "Q1ABC");
    EXPECT_EQ(r.spot.kHz, 7005);
    EXPECT_EQ(r.spot.call, "Q9XYZ");
    EXPECT_EQ(r.spot.shownInfo, " ") << "the comment starts at offset 13 of the call";
}

TEST(SpotLine, NulLadenSpotIsNotGarbled)
{
    // NULs a noisy link wrote over the blanks after the call and at the end.
    QString line = fixedSpotLine("Q1ABC", "7005.0", "Q9XYZ", "QSL via bureau");
    // The call Q9XYZ fills indexes 26 to 30, so 31 and 32 are the blanks just after it. A third
    // NUL is added after the locator.
    line[31] = QChar(0);
    line[32] = QChar(0);
    line.append(QChar(0));
    const ClusterLine r = cutClusterLine(line, one(), {});
    ASSERT_EQ(r.kind, Kind::Spot);
    EXPECT_EQ(r.spot.call, "Q9XYZ");
    EXPECT_EQ(r.spot.info, "QSL via bureau");
    EXPECT_EQ(r.spot.time, "1234");
}

TEST(SpotLine, TalkLines)
{
    ClusterOptions o = one();
    o.showTalk = true;
    // With "Show Talk" ticked, "ALL x:" and "To ALL de" lines are talk, and a line addressed to
    // the log-on call is personal talk.
    EXPECT_EQ(cutClusterLine("ALL Q1ABC: net tonight", o, "Q2OWN").kind, Kind::Talk);
    EXPECT_EQ(cutClusterLine("To ALL de Q1ABC: hi", o, "Q2OWN").kind, Kind::Talk);
    EXPECT_EQ(cutClusterLine("Q2OWN DE Q1ABC: hello", o, "Q2OWN").kind, Kind::PersonalTalk);
    // The same personal line ending in " >" is expected to be dropped.
    EXPECT_EQ(cutClusterLine("Q2OWN DE Q1ABC: hello >", o, "Q2OWN").kind, Kind::Dropped);
    // With "Show Talk" unticked a talk line holding a spot is a spot.
    o.showTalk = false;
    const QString talkSpot = "To ALL " + fixedSpotLine("Q1ABC", "7005.0", "Q9XYZ", "hi");
    EXPECT_EQ(cutClusterLine(talkSpot, o, "Q2OWN").kind, Kind::Spot);
    EXPECT_EQ(cutClusterLine("Q2OWN DE Q1ABC: hello", o, "Q2OWN").kind, Kind::Dropped);
    // Without a log-on call no line is a personal talk line.
    o.showTalk = true;
    EXPECT_EQ(cutClusterLine(fixedSpotLine("Q1ABC", "7005.0", "Q9XYZ", "de Q1"), o, {}).kind, Kind::Spot);
}

TEST(SpotLine, SolarLinesBelongToClusterOneOnly)
{
    const QString wwv = "WWV de Q9XYZ <18>:   SFI=70, A=5, K=1, No Storms -> No Storms";
    const QString wcy = "WCY de Q9XYZ-1 <10> : K=4 expK=3 A=15 R=26 SFI=82 SA=qui GMF=qui Au=no";
    // Window one gives the solar kinds; the same lines are dropped by window two.
    EXPECT_EQ(cutClusterLine(wwv, one(), {}).kind, Kind::Wwv);
    EXPECT_EQ(cutClusterLine(wcy, one(), {}).kind, Kind::Wcy);
    EXPECT_EQ(cutClusterLine(wwv, two(), {}).kind, Kind::Dropped);
    EXPECT_EQ(cutClusterLine(wcy, two(), {}).kind, Kind::Dropped);
}

TEST(SpotLine, SelectedBandsFilter)
{
    ClusterOptions o = one();
    // With selected bands on, a spot passes only when its box is ticked. 14025 kHz's box is left
    // unticked, so that spot is dropped.
    o.showSelectedBands = true;
    o.alarmBand[14] = true;   // "1296"
    o.alarmBand[15] = false;  // ">1296"
    EXPECT_EQ(cutClusterLine(fixedSpotLine("Q1ABC", "1296200.0", "Q9XYZ", "x"), o, {}).kind, Kind::Spot);
    EXPECT_EQ(cutClusterLine(fixedSpotLine("Q1ABC", "2320100.0", "Q9XYZ", "x"), o, {}).kind, Kind::Dropped);
    EXPECT_EQ(cutClusterLine(fixedSpotLine("Q1ABC", "14025.0", "Q9XYZ", "x"), o, {}).kind, Kind::Dropped);
    // A band without a box (136 kHz) is never dropped here.
    EXPECT_EQ(cutClusterLine(fixedSpotLine("Q1ABC", "136.0", "Q9XYZ", "x"), o, {}).kind, Kind::Spot);
}

TEST(SpotLine, AdministratorLogIsOnlyForTheAdministratorCall)
{
    const QString line = "To ALL de Q1ABC: dxcluster restart";
    // The flag is set when the two extra calls are the same, and left off when they differ or the
    // last one is empty.
    EXPECT_TRUE(cutClusterLine(line, one(), {}, "Q0MKR", "Q0MKR").adminLog);
    EXPECT_FALSE(cutClusterLine(line, one(), {}, "Q2OWN", "Q0MKR").adminLog);
    EXPECT_FALSE(cutClusterLine(line, one(), {}, "Q0MKR", {}).adminLog);
}
