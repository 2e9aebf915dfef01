// The frame's stored place: what a start reads, what a shut-down writes and
// when a frame counts as lost off the screen.
#include "../MapSettings.h"
#include "mainwindow/FramePlacement.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
// Settings section holding the frame's appLeft, appTop, appWidth, appHeight and appWindow keys.
const QString kView = QStringLiteral("LOGPAGEVIEW");
}

// The screen here is 19200 by 12000, and every row expects top 0 and height 10000. Nothing stored
// gives a maximised frame 17200 wide, the screen less 2000. A non-numeric left becomes 0, and a
// width of 0 is replaced by 17200. Of the appWindow values in the rows, only "0" gives a frame
// that is not maximised.
TEST(FramePlacement, ReadingFillsWhatIsMissingFromTheScreen)
{
    const struct {
        const char* left;
        const char* window;
        const char* width;
        double expectLeft;
        double expectWidth;
        bool maximised;
    } cases[] = {
        {"", "", "", 0, 17200, true},          // nothing stored: maximised, the screen less 2000
        {"-5000", "0", "9000", -5000, 9000, false},
        {"x", "2", "", 0, 17200, true},        // a left that is no number
        {"300", "1", "12000", 300, 12000, true},
        {"0", "0", "0", 0, 17200, false},      // no width at all is no width the operator chose
    };
    for (const auto& c : cases) {
        test::MapSettings s;
        s.put(kView, QStringLiteral("appLeft"), QString::fromLatin1(c.left));
        s.put(kView, QStringLiteral("appWindow"), QString::fromLatin1(c.window));
        s.put(kView, QStringLiteral("appWidth"), QString::fromLatin1(c.width));
        const FramePlacement p = readFramePlacement(s.access(), 19200, 12000);
        EXPECT_EQ(p.left, c.expectLeft) << c.left;
        EXPECT_EQ(p.top, 0) << c.left;
        EXPECT_EQ(p.width, c.expectWidth) << c.left;
        EXPECT_EQ(p.height, 10000) << c.left;
        EXPECT_EQ(p.maximised, c.maximised) << c.left;
    }
}

// Each case first sets appTop, appHeight and appWidth to "old", so a key left unwritten shows as
// "old". On one monitor a left of -300 is stored as -120, while with two it stays. The top is
// never stored above -120. A maximised frame writes only appLeft and appWindow 2, keeping the
// stored normal size.
TEST(FramePlacement, WritingKeepsTheNormalPlaceOfAMaximisedFrameAndPullsAFarLeftOneBack)
{
    const struct {
        FramePlacement frame;
        int monitors;
        const char* left;
        const char* top;      // "old": not written
        const char* width;
        const char* window;
    } cases[] = {
        {{-300, 200, 9000, 12000, false}, 1, "-120", "200", "12000", "0"},
        {{-300, 200, 9000, 12000, false}, 2, "-300", "200", "12000", "0"},
        {{-5000, -900, 9000, 12000, false}, 2, "-5000", "-120", "12000", "0"},   // the top never above -120
        {{-60, -60, 15000, 19300, true}, 1, "-60", "old", "old", "2"},
        {{-120, 0, 9000, 12000, false}, 1, "-120", "0", "12000", "0"},
    };
    for (const auto& c : cases) {
        test::MapSettings s;
        for (const char* key : {"appTop", "appHeight", "appWidth"})
            s.put(kView, QLatin1String(key), QStringLiteral("old"));
        writeFramePlacement(s.access(), c.frame, c.monitors);
        const std::string label = std::to_string(c.frame.left) + " on " + std::to_string(c.monitors);
        EXPECT_EQ(s.at(kView, QStringLiteral("appLeft")), QLatin1String(c.left)) << label;
        EXPECT_EQ(s.at(kView, QStringLiteral("appTop")), QLatin1String(c.top)) << label;
        EXPECT_EQ(s.at(kView, QStringLiteral("appWidth")), QLatin1String(c.width)) << label;
        EXPECT_EQ(s.at(kView, QStringLiteral("appWindow")), QLatin1String(c.window)) << label;
    }
}

// On one monitor a left of -151 or a top of -151 is lost, while -120 is not. A left of 17201 or a
// top of 10001 is lost, while 17200 and 10000 are not. With two or more monitors, even -5000 or
// 30000 counts as present.
TEST(FramePlacement, AFrameIsLostOnlyOffTheOnlyScreen)
{
    const struct {
        double left, top;
        int monitors;
        bool lost;
    } cases[] = {
        {-5000, 0, 1, true},  {-5000, 0, 2, false}, {-120, -120, 1, false}, {-151, 0, 1, true},
        {0, -151, 1, true},   {17201, 0, 1, true},  {17200, 10000, 1, false}, {0, 10001, 1, true},
        {30000, 0, 3, false},
    };
    for (const auto& c : cases) {
        FramePlacement p;
        p.left = c.left;
        p.top = c.top;
        EXPECT_EQ(frameIsLost(p, 19200, 12000, c.monitors), c.lost) << c.left << "," << c.top << " on " << c.monitors;
    }
}
