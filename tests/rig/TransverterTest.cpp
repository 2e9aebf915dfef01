// The transverter's offset choice and menu toggle, and where a rig window
// opens beside the entry fields: tables of input against outcome.
#include "QtPrint.h"
#include "rig/frame/Transverter.h"
#include "rig/frame/WindowPlacement.h"

#include <gtest/gtest.h>

using qv::rig::chooseOffset;
using qv::rig::placeBeside;
using qv::rig::toggleTransverter;
using qv::rig::TransverterStep;

TEST(Transverter, ChoosingAnOffsetChecksTheIfBandFirst)
{
    struct Case {
        const char* offset;
        double freq;
        bool on;
        double offsetInEffect;
        double freqAfter;
        const char* caption;
        bool menu;
        bool refused;
    };
    const Case cases[] = {
        {"116", 28.150, true, 116, 28.150, "Transvert 28 + 116", true, false},
        // The rig off the IF band: on the band's start, shown as 144.000.
        {"116", 14.074, true, 116, 28, "Transvert 28 + 116", true, false},
        {"288", 14.2, true, 288, 144, "Transvert 144 + 288", true, false},
        {"864", 432.1, true, 864, 432.1, "Transvert 432 + 864", true, false},
        {"0", 28.150, false, 0, 28.150, "Transvert OFF", false, false},
        {"abc", 28.150, false, 0, 28.150, "Transvert OFF", false, false},
        // No IF band: it would tune the rig to 0 Hz.
        {"100", 28.150, false, 0, 28.150, "Transvert OFF", false, true},
    };
    for (const Case& c : cases) {
        const TransverterStep s = chooseOffset(c.offset, c.freq);
        EXPECT_EQ(s.on, c.on) << c.offset << " " << c.freq;
        EXPECT_DOUBLE_EQ(s.offset, c.offsetInEffect) << c.offset;
        EXPECT_DOUBLE_EQ(s.freq, c.freqAfter) << c.offset << " " << c.freq;
        EXPECT_EQ(s.caption, QString::fromLatin1(c.caption)) << c.offset;
        EXPECT_EQ(s.menuVisible, c.menu) << c.offset;
        EXPECT_EQ(!s.refused.isEmpty(), c.refused) << c.offset;
    }
}

TEST(Transverter, TheMenuSwitchesOffAtTheRigsOwnFrequency)
{
    struct Case {
        bool on;
        const char* offset;
        double freq;
        bool onAfter;
        double freqAfter;
        const char* caption;
    };
    const Case cases[] = {
        // Off: the rig stays on its own 28.150, never 144.150.
        {true, "116", 28.150, false, 28.150, "Transvert OFF"},
        {false, "116", 28.150, true, 28.150, "Transvert 28 + 116"},
        {false, "116", 7.050, true, 28, "Transvert 28 + 116"},
        {false, "288", 144.3, true, 144.3, "Transvert 144 + 288"},
        {false, "100", 28.150, false, 28.150, "Transvert OFF"},
    };
    for (const Case& c : cases) {
        const TransverterStep s = toggleTransverter(c.on, c.offset, c.freq);
        EXPECT_EQ(s.on, c.onAfter) << c.offset << " " << c.freq;
        EXPECT_DOUBLE_EQ(s.freq, c.freqAfter) << c.offset << " " << c.freq;
        EXPECT_EQ(s.caption, QString::fromLatin1(c.caption)) << c.offset;
    }
}

TEST(WindowPlacement, BesideTheEntryFieldsNeverOverThem)
{
    const QRect screen(0, 0, 1280, 800);
    const QRect entry(100, 100, 700, 500);
    struct Case {
        const char* what;
        QRect window;
        QPoint at;
    };
    const Case cases[] = {
        {"covers nothing: stays", QRect(900, 100, 300, 200), QPoint(900, 100)},
        {"over the fields: to the right", QRect(333, 67, 430, 220), QPoint(800, 67)},
        {"no room beside: below", QRect(300, 300, 500, 200), QPoint(300, 600)},
    };
    for (const Case& c : cases) {
        const QPoint at = placeBeside(c.window, entry, screen);
        EXPECT_FALSE(QRect(at, c.window.size()).intersects(entry)) << c.what;
        EXPECT_TRUE(screen.contains(QRect(at, c.window.size()))) << c.what;
        EXPECT_EQ(at, c.at) << c.what;
    }
    // No room anywhere: on the screen, covering as little as it can.
    const QRect big(0, 0, 1200, 700);
    const QPoint at = placeBeside(big, entry, screen);
    EXPECT_TRUE(screen.contains(QRect(at, big.size())));
    // A window too wide for the room beside the fields (a rig window on a
    // small screen): placed once, it stays there when placed again from
    // there, as at the next start from its stored place.
    const QRect fields(0, 77, 627, 498);
    const QSize rig(680, 471);
    for (const QPoint from : {QPoint(333, 67), QPoint(598, 77), QPoint(595, 307), QPoint(0, 300)}) {
        const QPoint once = placeBeside(QRect(from, rig), fields, screen);
        EXPECT_EQ(placeBeside(QRect(once, rig), fields, screen), once) << from.x() << "," << from.y();
        EXPECT_TRUE(screen.contains(QRect(once, rig))) << from.x() << "," << from.y();
    }
}
