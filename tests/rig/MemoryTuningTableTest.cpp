// What each of the fourteen rig windows sends when a memory is recalled, when
// an arrow or a key tunes it, and the sideband it switches across 14 MHz:
// exact call sequences on a recording window, row by row.
#include "QtPrint.h"
#include "RecordingWindow.h"

#include "rig/frame/MemoryRecall.h"
#include "rig/frame/MemoryTraits.h"
#include "rig/frame/RigWindowTable.h"
#include "rig/frame/Tuning.h"

#include <gtest/gtest.h>

using namespace qv::rig;

namespace {

// A window of one row, its rig type and link state, at a frequency.
struct MemRow {
    // Rows are brace-initialised in field order {index, rigType, file, dde, linkUp}, so {8, 3,
    // true} is window 8, rig type 3, file on, and the remaining fields keep their defaults.
    int index;
    int rigType = 1;
    bool file = false;
    bool dde = false;
    bool linkUp = true;
};

// Overrides linkUp so that a row can stand for a window whose link is down, as in row 6 with
// linkUp false, which records nothing.
class LinkRecordingWindow : public RecordingWindow {
public:
    using RecordingWindow::RecordingWindow;
    bool linkUp() const override { return up_; }
    bool up_ = true;
};

// Builds a fresh window for each call, so the log holds only the calls this one recall made. Each
// entry reads "index: call"; row {5} at 7.1 LSB gives the single entry "5: freq+mode 7100000 LSB".
QStringList recall(const MemRow& r, double mhz, const QString& tag)
{
    QStringList log;
    LinkRecordingWindow w(r.index, log);
    w.rigType_ = r.rigType;
    w.file_ = r.file;
    w.dde_ = r.dde;
    w.up_ = r.linkUp;
    w.freq_ = mhz;
    // The row's exactCase trait is what keeps "ssb" as written for window 7, while windows 0, 3
    // and 5 send the sideband of the frequency.
    sendMemory(w, qv::rig::rigWindow(r.index), tag, memoryTraits(r.index).exactCase);
    return log;
}

// Mirrors recall but goes through sendTuningStep with the row's full traits. updown picks the
// arrow pair, with 0 used for the keys, and up gives the direction. mode is the mode the window
// shows, and offset is passed on unchanged.
QStringList arrow(const MemRow& r, int updown, bool up, double mhz, const QString& mode, double offset = 0)
{
    QStringList log;
    LinkRecordingWindow w(r.index, log);
    w.rigType_ = r.rigType;
    w.file_ = r.file;
    w.dde_ = r.dde;
    w.up_ = r.linkUp;
    w.freq_ = mhz;
    sendTuningStep(w, qv::rig::rigWindow(r.index), memoryTraits(r.index), updown, up, mode, offset);
    return log;
}

// An empty log joins to an empty string, so "" in a table means nothing was sent.
QString callsOf(const QStringList& l) { return l.join(QStringLiteral("; ")); }

} // namespace

TEST(MemoryRecallTable, EachRowSendsItsOwnSequence)
{
    struct Case { MemRow row; double mhz; const char* tag; const char* sent; };
    const Case cases[] = {
        {{0}, 7.074, "LSB", "0: freq 7.074000; 0: delay; 0: mode LSB"},
        {{1}, 14.074, "USB", "1: freq 14.074000; 1: delay; 1: mode USB"},
        {{2}, 14.074, "CW", "2: freq 14.074000; 2: delay; 2: mode CW"},
        {{2, 1, false, true}, 14.074, "CW", "2: dde 14.074 CW"},
        {{3}, 3.5, "CW", "3: freq 3.500000; 3: delay; 3: mode CW"},
        {{4}, 21.2, "USB", "4: freq 21.200000; 4: delay; 4: mode USB"},
        {{5}, 7.1, "LSB", "5: freq+mode 7100000 LSB"},
        {{6, 1, false, false, false}, 7.1, "LSB", ""},
        {{7}, 14.2, "USB", "7: freq 14.200000; 7: mode USB"},
        {{8, 1}, 14.2, "USB", "8: freq 14.200000; 8: delay; 8: mode USB"},
        {{8, 2}, 14.2, "USB", ""},
        {{8, 3, true}, 7.1, "USB", "8: file 7.1 LSB"},
        {{9, 1}, 7.05, "CW", "9: mode CW; 9: delay; 9: freq 7.050000"},
        {{9, 7}, 7.05, "CW", "9: freq 7.050000; 9: delay; 9: mode CW"},
        {{9, 99}, 7.05, "CW", "9: freq 7.050000; 9: delay; 9: mode CW"},
        {{9, 100}, 7.05, "CW", "9: mode CW; 9: delay; 9: freq 7.050000"},
        {{10, 100}, 7.05, "CW", "10: freq 7.050000; 10: delay; 10: mode CW"},
        {{10, 42}, 7.05, "CW", ""},
        {{11}, 28.5, "USB", "11: freq 28.500000; 11: delay; 11: mode USB"},
        {{12}, 50.11, "USB", "12: freq 50.110000; 12: delay; 12: mode USB"},
        {{13}, 1.8, "CW", "13: freq 1.800000; 13: delay; 13: mode CW"},
        // An "SSB" memory goes out as the sideband of its frequency; the Tag stays.
        {{0}, 3.7, "SSB", "0: freq 3.700000; 0: delay; 0: mode LSB"},
        {{3}, 14.25, "ssb", "3: freq 14.250000; 3: delay; 3: mode USB"},
        {{5}, 14.25, "SSB", "5: freq+mode 14250000 USB"},
        {{7}, 7.1, "ssb", "7: freq 7.100000; 7: mode ssb"},
        {{9, 1}, 144.3, "SSB", "9: mode USB; 9: delay; 9: freq 144.300000"},
    };
    // The message names window, type and tag, because a bare string mismatch would not say which
    // row failed.
    for (const Case& c : cases)
        EXPECT_EQ(callsOf(recall(c.row, c.mhz, c.tag)), QString::fromLatin1(c.sent))
            << "window " << c.row.index << " type " << c.row.rigType << " " << c.tag;
}

TEST(MemoryRecallTable, MemoriesOffTheTransvertersBandAreNotTuned)
{
    // With 116, 144.3 comes back as 144.3 - 116 = 28.3. 14.25 has no answer, and neither have zero
    // or negative frequencies, even with no offset.
    EXPECT_NEAR(*recallFrequency(144.3, 116), 28.3, 1e-9);
    EXPECT_FALSE(recallFrequency(14.25, 116));
    EXPECT_DOUBLE_EQ(*recallFrequency(14.25, 0), 14.25);
    EXPECT_FALSE(recallFrequency(0, 0));
    EXPECT_FALSE(recallFrequency(-7, 0));
}

TEST(TuningTable, ArrowsSendByThePathAndSwitchTheSidebandWhereTheRowSays)
{
    struct Case { MemRow row; int updown; bool up; double mhz; const char* mode; const char* sent; };
    const Case cases[] = {
        // Icom: 10 kHz to 1 MHz switch the sideband after a pause; 1 kHz and 100 Hz never.
        {{0}, 2, false, 13.995, "USB", "0: freq 13.995000; 0: delay; 0: mode LSB"},
        {{0}, 5, false, 13.995, "USB", "0: freq 13.995000"},
        {{0}, 1, false, 13.995, "USB", "0: freq 13.995000"},
        {{1}, 4, true, 14.9, "LSB", "1: freq 14.900000; 1: delay; 1: mode USB"},
        {{1}, 3, true, 14.9, "USB", "1: freq 14.900000"},
        // Icom #3: the bridge hears the arrows last, after the sideband.
        {{2, 1, false, true}, 2, false, 13.995, "USB",
         "2: freq 13.995000; 2: delay; 2: mode LSB; 2: dde 13.995 USB"},
        {{3}, 1, false, 13.999, "usb", "3: freq 13.999000; 3: delay; 3: mode LSB"},
        {{4}, 5, false, 13.999, "USB", "4: freq 13.999000"},
        // FLRig: no pause; nothing at all while not connected.
        {{5}, 4, true, 14.9, "LSB", "5: freq 14.900000; 5: mode USB"},
        {{6, 1, false, false, false}, 4, true, 14.9, "LSB", ""},
        {{7}, 2, false, 13.995, "USB", "7: freq 13.995000"},
        {{8, 1}, 2, false, 13.995, "USB", "8: freq 13.995000"},
        {{8, 2}, 1, true, 14.001, "USB", "8: freq 14.001000"},
        {{8, 3, true}, 1, true, 14.001, "LSB", "8: file 14.001 USB"},
        {{9, 1}, 2, false, 13.995, "USB", "9: freq 13.995000"},
        {{9, 99}, 2, false, 13.995, "USB", ""},
        {{10, 1000}, 1, true, 14.075, "USB", "10: freq 14.075000"},
        // Yaesu V #1: the 1 kHz pair switches without a pause.
        {{11}, 1, false, 13.999, "USB", "11: freq 13.999000; 11: mode LSB"},
        {{11}, 2, false, 13.99, "USB", "11: freq 13.990000; 11: delay; 11: mode LSB"},
        {{12}, 1, false, 13.999, "USB", "12: freq 13.999000; 12: delay; 12: mode LSB"},
        {{13}, 5, false, 13.999, "USB", "13: freq 13.999000"},
    };
    // The case list mixes decreasing and increasing arrows. A sideband switch appears only where
    // the step crosses 14 MHz and the row's window switches for that pair.
    for (const Case& c : cases)
        EXPECT_EQ(callsOf(arrow(c.row, c.updown, c.up, c.mhz, c.mode)), QString::fromLatin1(c.sent))
            << "window " << c.row.index << " UpDown" << c.updown << (c.up ? " up" : " down");
}

TEST(TuningTable, OlderYaesu2SendsOnlyOnTheTransvertersBand)
{
    // For window 10 with type 1 and offset 116, 144.2 sends nothing and 28.2 goes out as given.
    EXPECT_EQ(callsOf(arrow({10, 1}, 1, true, 144.2, "USB", 116)), QString());
    EXPECT_EQ(callsOf(arrow({10, 1}, 1, true, 28.2, "USB", 116)), QStringLiteral("10: freq 28.200000"));
    // Yaesu #1 has no such guard.
    EXPECT_EQ(callsOf(arrow({9, 1}, 1, true, 144.2, "USB", 116)), QStringLiteral("9: freq 144.200000"));
}

TEST(TuningTable, KeysSendByThePathWithoutSidebandOrBridge)
{
    struct Case { MemRow row; double mhz; const char* mode; const char* sent; };
    const Case cases[] = {
        {{0}, 13.9999, "USB", "0: freq 13.999900"},
        {{2, 1, false, true}, 13.9999, "USB", "2: freq 13.999900"},
        {{3}, 13.9999, "USB", "3: freq 13.999900"},
        {{7}, 14.0741, "USB", "7: freq 14.074100"},
        {{9, 1}, 14.0741, "USB", "9: freq 14.074100"},
        {{9, 99}, 14.0741, "USB", ""},
        {{10, 100}, 144.2, "USB", "10: freq 144.200000"},
        {{11}, 13.9999, "USB", "11: freq 13.999900"},
    };
    // Every key row uses updown 0 and offset 116. Row 0 stays on USB at 13.9999 with no mode call,
    // and row 2 sends no dde call although its dde flag is set.
    for (const Case& c : cases)
        EXPECT_EQ(callsOf(arrow(c.row, 0, false, c.mhz, c.mode, 116)), QString::fromLatin1(c.sent))
            << "window " << c.row.index;
    // Which windows tune from the keys at all.
    std::vector<int> keyed;
    // Windows 5, 6 and 8 are the ones left out, so their keys send nothing.
    for (const auto& w : rigWindows())
        if (memoryTraits(w.index).keysTune)
            keyed.push_back(w.index);
    EXPECT_EQ(keyed, (std::vector<int>{0, 1, 2, 3, 4, 7, 9, 10, 11, 12, 13}));
}

TEST(TuningTable, StepArithmeticAndItsLimits)
{
    // The step counts in 0.1 kHz units: 10 moves 14.07415 by 0.001 MHz to 14.07515, and 100 moves
    // 14.005 down to 13.995.
    EXPECT_NEAR(incrementFreq(14.07415, 10, true), 14.07515, 1e-9);
    EXPECT_NEAR(incrementFreq(14.005, 100, false), 13.995, 1e-9);
    // A step below zero stops at 0. 0.5 minus 10000 × 0.0001 would be -0.5, and 0.00005 minus
    // 0.0001 would also go negative.
    EXPECT_DOUBLE_EQ(incrementFreq(0.5, 10000, false), 0);
    EXPECT_DOUBLE_EQ(incrementFreq(0.00005, 1, false), 0);
    EXPECT_NEAR(incrementFreq(0, 10, true), 0.001, 1e-12);
    // widerStep multiplies by ten up to 100000 and then stays there, as the sixth value shows.
    long step = 1;
    std::vector<long> seen;
    for (int i = 0; i < 6; ++i)
        seen.push_back(step = widerStep(step));
    EXPECT_EQ(seen, (std::vector<long>{10, 100, 1000, 10000, 100000, 100000}));
    // finerStep divides by ten, but never below 1.
    EXPECT_EQ(finerStep(1), 1);
    EXPECT_EQ(finerStep(10), 1);
    EXPECT_EQ(finerStep(100000), 10000);
    // arrowTuneStep maps arrow pair 4 to 10000 and pair 5 to 1, in the same units as
    // incrementFreq.
    EXPECT_EQ(arrowTuneStep(4), 10000);
    EXPECT_EQ(arrowTuneStep(5), 1);
    // "ssb" in any case becomes LSB below 14 MHz and USB from exactly 14.0 up. A true third
    // argument keeps it as written, and other modes pass through unchanged.
    EXPECT_EQ(sidebandFor("ssb", 13.99), QStringLiteral("LSB"));
    EXPECT_EQ(sidebandFor("SSB", 14.0), QStringLiteral("USB"));
    EXPECT_EQ(sidebandFor("ssb", 14.0, true), QStringLiteral("ssb"));
    EXPECT_EQ(sidebandFor("RTTY", 14.0), QStringLiteral("RTTY"));
}
