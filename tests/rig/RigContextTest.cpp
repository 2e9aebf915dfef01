// The 28 flags and the activation and closing rule.
#include "QtPrint.h"
#include "RecordingWindow.h"

#include "rig/frame/RigContext.h"
#include "rig/frame/RigWindowTable.h"

#include <gtest/gtest.h>

using namespace qv::rig;

// Each row's keys are looked up, not built from its section: window 4 shares section RIGCONTROL2
// with window 10 yet gets "StartK_RCWMinimised2" and "K2_MemoryBank", while 10 gets the Y2_ forms.
TEST(RigWindowTable, KeysPerWindow)
{
    struct Case { int index; const char* section; const char* baud; const char* minimised; const char* bank; };
    const Case cases[] = {
        {0, "RIGCONTROL", "Baud", "StartRCWMinimised", "MemoryBank"},
        {2, "RIGCONTROL3", "Baud", "StartRCWMinimised", "MemoryBank"},
        {3, "RIGCONTROL", "K_Baud", "StartK_RCWMinimised", "K_MemoryBank"},
        {4, "RIGCONTROL2", "K_Baud", "StartK_RCWMinimised2", "K2_MemoryBank"},
        {6, "RIGCONTROL_FLRIG", "FLRIG2_Baud", "StartFLRIG2_RCWMinimised", "FLRIG2_MemoryBank"},
        {7, "RIGCONTROLOMNIRIG", "Baud", "StartRCWMinimised", "MemoryBank"},
        {10, "RIGCONTROL2", "Y2_Baud", "StartY2_RCWMinimised", "Y2_MemoryBank"},
        {13, "RIGCONTROL", "NY3_Baud", "StartNY3_RCWMinimised", "NY3_MemoryBank"},
    };
    for (const Case& c : cases) {
        const auto& w = rigWindow(c.index);
        EXPECT_STREQ(w.section, c.section);
        EXPECT_EQ(windowKey(w, "Baud"), QString(c.baud));
        EXPECT_EQ(startMinimisedKey(w), QString(c.minimised));
        EXPECT_EQ(memoryBankKey(w), QString(c.bank));
    }
    // Start-up order is not ascending: all fourteen windows appear, with 8, 7, 5 and 6 started
    // last.
    const auto order = startupOrder();
    EXPECT_EQ(std::vector<int>(order.begin(), order.end()),
              std::vector<int>({0, 1, 2, 3, 4, 9, 10, 11, 12, 13, 8, 7, 5, 6}));
    EXPECT_EQ(rigWindowByForm("frmRigControl2")->index, 1);
}

TEST(RigContext, ActivationMakesOneActiveAndPaintsTheOthers)
{
    RigContext ctx;
    QStringList log;
    RecordingWindow a(0, log), b(1, log), c(9, log);
    a.data_ = "IC-7300 100W";
    b.data_ = "";
    ctx.windowLoaded(&a);
    ctx.windowLoaded(&b);
    // Activating paints the chosen window green, hands the frequency over, then paints every other
    // loaded window cyan. Window 9 is not loaded yet, so it is left out here.
    ctx.activate(0);
    EXPECT_EQ(log, QStringList({"0: green", "0: hand-over", "1: cyan"}));
    EXPECT_EQ(ctx.RigAddDataText, "IC-7300 100W");
    log.clear();
    ctx.windowLoaded(&c);
    ctx.activate(1);
    EXPECT_EQ(log, QStringList({"1: green", "1: hand-over", "0: cyan", "9: cyan"}));
    EXPECT_EQ(ctx.RigAddDataText, "");
    // Exactly one of the kRigWindowCount active flags is set: the one just activated.
    for (int i = 0; i < kRigWindowCount; ++i)
        EXPECT_EQ(ctx.RigWindowActive(i), i == 1) << i;
}

TEST(RigContext, ClosingReactivatesEveryOpenWindow)
{
    RigContext ctx;
    QStringList log;
    RecordingWindow a(0, log), b(1, log), c(2, log);
    for (auto* w : {&a, &b, &c})
        ctx.windowLoaded(w);
    // Window 2 is made the only active one, so the close below has something to undo.
    ctx.activate(2);
    ctx.RigLogFreq = 14.074;
    log.clear();
    // Closing the active window clears RigLogFreq and marks every window still open as active
    // again, without painting. After this, 0 and 1 are both active.
    ctx.windowClosed(2);
    EXPECT_TRUE(log.isEmpty());   // no repaint on a close
    EXPECT_DOUBLE_EQ(ctx.RigLogFreq, 0);
    EXPECT_FALSE(ctx.RigWindowOpen(2));
    EXPECT_FALSE(ctx.RigWindowActive(2));
    EXPECT_TRUE(ctx.RigWindowActive(0));
    EXPECT_TRUE(ctx.RigWindowActive(1));
    ctx.windowClosed(0);
    ctx.windowClosed(1);
    // anyOpen turns false only once all three windows have been closed.
    EXPECT_FALSE(ctx.anyOpen());
}
