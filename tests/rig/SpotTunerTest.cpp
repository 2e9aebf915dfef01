// The one dispatcher of spot tunes and returns across the fourteen rig
// windows, checked as exact call sequences per row.
#include "QtPrint.h"
#include "RecordingWindow.h"

#include "rig/frame/RigContext.h"
#include "rig/frame/SpotTuner.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qv::rig;
using qv::DirectTuneRange;

namespace {

// Fixture with one shared context and tuner whose windows go into slots by index and all record
// into the one log. The context is declared before the tuner because members are built in
// declaration order, and the tuner is built from the context.
struct Tuner : ::testing::Test {
    // Builds a recording window at the index and reports it loaded to the context. The array owns
    // it, so the returned reference holds until that index is opened again or the fixture ends.
    // The index must be below kRigWindowCount, because the array's operator[] does not check it.
    RecordingWindow& open(int index)
    {
        windows[std::size_t(index)] = std::make_unique<RecordingWindow>(index, log);
        ctx.windowLoaded(windows[std::size_t(index)].get());
        return *windows[std::size_t(index)];
    }
    RigContext ctx;
    SpotTuner tuner{ctx};
    QStringList log;
    std::array<std::unique_ptr<RecordingWindow>, kRigWindowCount> windows;
};

} // namespace

TEST(SpotText, ReadAsDecimalKilohertz)
{
    struct Case { const char* text; double mhz; };
    const Case cases[] = {{"7005.0", 7.005}, {"7005.00", 7.005}, {"1825.5", 1.8255}, {"144300.0", 144.3},
                          {"14074.123", 14.074123}, {"7005", 7.005}, {"3573,5", 3.5735}};
    for (const Case& c : cases) {
        auto f = spotTextMHz(c.text);
        ASSERT_TRUE(f) << c.text;
        EXPECT_NEAR(*f, c.mhz, 1e-9) << c.text;
    }
    // Empty text, letters, a second point, a sign or a trailing unit each give an empty result,
    // which tests false.
    for (const char* bad : {"", "abc", "7.005.0", "-7005", "7005 kHz"})
        EXPECT_FALSE(spotTextMHz(bad)) << bad;
}

TEST_F(Tuner, EachRowTunesWithItsOwnSteps)
{
    struct Case { int index; const char* steps; };
    // Rows 5 and 6 send the frequency and mode in one call with whole hertz. Row 7 sends the mode
    // before the frequency. Rows 9 and 10 stop polling, send the mode first, and turn polling back
    // on at the end.
    const Case cases[] = {
        {0, "0: VFO 14.025 00|0: freq 14.025000|0: delay|0: mode CW"},
        {1, "1: VFO 14.025 00|1: freq 14.025000|1: delay|1: mode CW"},
        {2, "2: VFO 14.025 00|2: freq 14.025000|2: delay|2: mode CW"},
        {3, "3: VFO 14.025 00|3: freq 14.025000|3: delay|3: mode CW"},
        {4, "4: VFO 14.025 00|4: freq 14.025000|4: delay|4: mode CW"},
        {5, "5: VFO 14.025 00|5: freq+mode 14025000 CW"},
        {6, "6: VFO 14.025 00|6: freq+mode 14025000 CW"},
        {7, "7: VFO 14.025 00|7: mode CW|7: freq 14.025000"},
        {8, "8: VFO 14.025 00|8: freq 14.025000|8: delay|8: mode CW"},
        {9, "9: polling off|9: VFO 14.025 00|9: mode CW|9: delay|9: freq 14.025000|9: polling on"},
        {10, "10: polling off|10: VFO 14.025 00|10: mode CW|10: delay|10: freq 14.025000|10: polling on"},
        {11, "11: VFO 14.025 00|11: freq 14.025000|11: delay|11: mode CW"},
        {12, "12: VFO 14.025 00|12: freq 14.025000|12: delay|12: mode CW"},
        {13, "13: VFO 14.025 00|13: freq 14.025000|13: delay|13: mode CW"},
    };
    for (const Case& c : cases) {
        // Each case uses a fresh context and tuner, so no other open window and no remembered
        // frequency carries over from the case before.
        RigContext fresh;
        SpotTuner t(fresh);
        log.clear();
        RecordingWindow w(c.index, log);
        fresh.windowLoaded(&w);
        fresh.activate(c.index);
        // The log is cleared again after activation, so only the tune's own steps are compared.
        log.clear();
        t.SendFreqToRig(1, "14025.0", "", {});
        EXPECT_EQ(log.join('|'), QString::fromLatin1(c.steps)) << c.index;
    }
}

// For windows 9 and 10 the rig type picks the order. With window 9 on type 7, no mode, delay or
// freq step is sent at all.
TEST_F(Tuner, OlderYaesuStepsFollowTheRigType)
{
    struct Case { int index; int type; const char* steps; };
    const Case cases[] = {
        {9, 8, "mode|delay|freq"},   {10, 8, "freq|delay|mode"}, {9, 9, "freq|delay|mode"},
        {9, 99, "freq|delay|mode"},  {9, 10, "freq|delay|mode"}, {9, 100, "mode|delay|freq"},
        {9, 1000, "freq|delay|mode"}, {9, 7, ""},                {10, 3, "mode|delay|freq"},
    };
    for (const Case& c : cases) {
        RigContext fresh;
        SpotTuner t(fresh);
        QStringList calls;
        RecordingWindow w(c.index, calls);
        w.rigType_ = c.type;
        fresh.windowLoaded(&w);
        fresh.activate(c.index);
        calls.clear();
        t.SendFreqToRig(1, "7005.0", "", {});
        QStringList kinds;
        for (const QString& s : calls) {
            // Takes the text after the "N: " prefix and then its first word; for example, "9: freq
            // 7.005000" gives "freq".
            const QString what = s.section(": ", 1).section(' ', 0, 0);
            if (what == "mode" || what == "delay" || what == "freq")
                kinds << what;
        }
        EXPECT_EQ(kinds.join('|'), QString::fromLatin1(c.steps)) << c.index << " type " << c.type;
        // Polling is turned back on last in every case, including type 7, which sends nothing.
        EXPECT_EQ(calls.last(), QStringLiteral("%1: polling on").arg(c.index));
    }
}

TEST_F(Tuner, ActivePassAndWhereEachClusterEndsTheRun)
{
    // Open in reverse so that closing one leaves all others active.
    for (int i : {0, 1, 3, 5, 11, 12})
        open(i);
    open(13);
    ctx.windowClosed(13);   // the rest are all active now
    // Clears the log, tunes through the given cluster, and returns the indices of the windows that
    // logged a VFO line, in the order they were reached.
    auto tunedBy = [&](int cluster) {
        log.clear();
        tuner.SendFreqToRig(cluster, "14025.0", "", {});
        QList<int> tuned;
        for (const QString& s : log)
            if (s.contains("VFO"))
                tuned << s.section(':', 0, 0).toInt();
        return tuned;
    };
    EXPECT_EQ(tunedBy(1), QList<int>({0}));            // Icom #1 ends cluster-1's run
    EXPECT_EQ(tunedBy(2), QList<int>({0, 1, 3}));      // Kenwood #1 ends cluster-2's
    // With Icom #1 closed, cluster 1's run goes on to the next windows until Yaesu V #1.
    ctx.windowClosed(0);
    EXPECT_EQ(tunedBy(1), QList<int>({1, 3, 5, 11}));  // Yaesu V #1 ends cluster-1's
}

TEST_F(Tuner, RangesPickOneWindowWhetherOpenOrNot)
{
    // Window 1 is made active, yet the first range points at window 0, so the range and not the
    // active window decides which window tunes.
    RecordingWindow& icom1 = open(0);
    RecordingWindow& icom2 = open(1);
    ctx.activate(1);
    std::vector<DirectTuneRange> ranges{{true, 1.8, 30, 0}, {true, 1.8, 30, 1}, {false, 0, 0, 0}};
    double moved = -1;
    // The band-view callback records the kilohertz it was given; -1 means it was never called.
    tuner.setBandViewMove([&](double khz) { moved = khz; });
    tuner.SendFreqToRig(1, "14025.0", "", ranges);
    EXPECT_DOUBLE_EQ(icom1.freq_, 14.025);   // the first range that holds it wins
    EXPECT_DOUBLE_EQ(icom2.freq_, 0);
    EXPECT_DOUBLE_EQ(moved, -1);             // Icom #1 ends cluster-1's run
    // 30000.0 kHz is 30 MHz, the upper bound itself, so the bounds are inclusive.
    tuner.SendFreqToRig(2, "30000.0", "", ranges);   // an edge is inside
    EXPECT_DOUBLE_EQ(icom1.freq_, 30.0);
    EXPECT_DOUBLE_EQ(moved, 30000.0);        // cluster-2 goes on to the band view
    log.clear();
    // 50.1 MHz lies in no ticked range, and nothing falls back to the active window: the log stays
    // empty.
    tuner.SendFreqToRig(1, "50100.0", "", ranges);   // ranged, none holds it
    EXPECT_TRUE(log.isEmpty());
    // A range naming no window is passed over; the next one is tried.
    tuner.SendFreqToRig(1, "7005.0", "", {{true, 1.8, 30, 22}, {true, 1.8, 30, 1}});
    EXPECT_DOUBLE_EQ(icom2.freq_, 7.005);
}

TEST_F(Tuner, ARangeOpensAClosedWindowThroughTheProgramsOpener)
{
    std::vector<int> opened;
    // The opener is asked only for the closed window the range names. It opens that window through
    // the fixture, so the context sees it loaded before it is tuned.
    ctx.setOpener([&](int index) -> RigWindow* {
        opened.push_back(index);
        return &open(index);
    });
    tuner.SendFreqToRig(1, "7005.0", "", {{true, 1.8, 30, 2}});
    EXPECT_EQ(opened, std::vector<int>({2}));
    EXPECT_TRUE(ctx.RigWindowOpen(2));
    EXPECT_DOUBLE_EQ(windows[2]->freq_, 7.005);
}

TEST_F(Tuner, TransverterOffsetAndItsIfBand)
{
    RecordingWindow& icom2 = open(1);
    ctx.activate(1);
    icom2.offset_ = "116";
    icom2.transverter_ = true;
    icom2.freq_ = 28.1;
    // 144300 kHz less the 116 MHz offset puts the rig on 28.3 MHz while the display keeps 144.300.
    // The rig's prior 28.1 is remembered for cluster 1.
    tuner.SendFreqToRig(1, "144300.0", "", {});
    EXPECT_NEAR(icom2.freq_, 28.3, 1e-9);
    EXPECT_EQ(icom2.vfo_, QStringLiteral("144.300 00"));
    EXPECT_DOUBLE_EQ(tuner.PreviousRigFreq(1), 28.1);
    log.clear();
    // 14.025 MHz less 116 MHz is no frequency the rig can take, so nothing is sent and the
    // remembered 28.1 stays.
    tuner.SendFreqToRig(1, "14025.0", "", {});   // outside the transverter's band
    EXPECT_TRUE(log.isEmpty());
    EXPECT_DOUBLE_EQ(tuner.PreviousRigFreq(1), 28.1);
    EXPECT_NEAR(icom2.freq_, 28.3, 1e-9);
    // The same offset with the menu off is no offset.
    icom2.transverter_ = false;
    tuner.SendFreqToRig(1, "144300.0", "", {});
    // With the transverter off, the same 144.3 MHz goes to the rig unchanged.
    EXPECT_NEAR(icom2.freq_, 144.3, 1e-9);
    // An offset without an IF band never tunes.
    icom2.transverter_ = true;
    icom2.offset_ = "7";
    log.clear();
    tuner.SendFreqToRig(1, "14025.0", "", {});
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Tuner, CommanderBridgeTakesTheTuneOfIcom3)
{
    RecordingWindow& icom3 = open(2);
    ctx.activate(2);
    // With the bridge flag set, window 2 gets a single dde step with the megahertz and the mode,
    // and its VFO display is not written.
    icom3.dde_ = true;
    tuner.SendFreqToRig(2, "14025.0", "", {});
    EXPECT_EQ(log.last(), QStringLiteral("2: dde 14.025 CW"));
    EXPECT_FALSE(log.join('|').contains("VFO"));
}

TEST_F(Tuner, ReturnSendsThePreviousFrequencyBack)
{
    RecordingWindow& icom2 = open(1);
    ctx.activate(1);
    log.clear();
    // With no tune done yet, a return sends nothing.
    tuner.ReturnToFreq(1, {});   // nothing remembered yet
    EXPECT_TRUE(log.isEmpty());
    icom2.offset_ = "116";
    icom2.transverter_ = true;
    icom2.freq_ = 28.1;
    tuner.SendFreqToRig(1, "144300.0", "", {});
    log.clear();
    tuner.ReturnToFreq(1, {});
    // The return sends the remembered 28.1 MHz to the rig and shows 144.100, which is 28.1 plus
    // the 116 offset.
    EXPECT_EQ(log.join('|'), QStringLiteral("1: VFO 144.100 00|1: freq 28.100000|1: delay|1: mode CW"));
    EXPECT_DOUBLE_EQ(tuner.PreviousRigFreq(1), 28.1);   // a return keeps it
    EXPECT_DOUBLE_EQ(tuner.PreviousRigFreq(2), 0);      // each cluster window its own
}

TEST_F(Tuner, ReturnGoesOnOnlyPastFlrigAndTheFirstTwoYaesuV)
{
    for (int i : {0, 5, 11, 12, 13})
        open(i).freq_ = 7.0;
    open(7);
    ctx.windowClosed(7);
    tuner.SendFreqToRig(2, "7005.0", "", {});   // cluster-2 tunes all: 0, 5 ends
    log.clear();
    // With Icom #1 closed, the return from cluster 2 starts at window 5. Unlike the tune, which
    // ended at 5, the return goes on through 11, 12 and 13.
    ctx.windowClosed(0);
    tuner.ReturnToFreq(2, {});
    QList<int> reached;
    for (const QString& s : log)
        if (s.contains("VFO"))
            reached << s.section(':', 0, 0).toInt();
    EXPECT_EQ(reached, QList<int>({5, 11, 12, 13}));
}

TEST_F(Tuner, BelowOneMegahertzIsNotReturned)
{
    RecordingWindow& w = open(0);
    ctx.activate(0);
    // The rig sat at 0.5 MHz before the tune; a previous frequency under 1 MHz is not sent back.
    w.freq_ = 0.5;
    tuner.SendFreqToRig(1, "7005.0", "", {});
    log.clear();
    tuner.ReturnToFreq(1, {});
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Tuner, BandViewAndBeaconTunesTakeEachRowsOwnSteps)
{
    // The band view tunes with the mode for the row's remarks and pauses as
    // the window does; the beacon list tunes in CW with the fixed pause of the
    // Icom, Kenwood and older Yaesu windows, and the older Yaesu let the run go on.
    struct Case {
        int index;
        const char* bandView;   // 14025.0 kHz
        const char* beacon;     // 14.1 MHz
        bool beaconEndsRun;
    };
    const Case cases[] = {
        {0, "VFO 14.025 00|freq 14.025000|delay|mode CW", "VFO 14.100 00|freq 14.100000|pause 10000000|mode CW", true},
        {2, "VFO 14.025 00|freq 14.025000|delay|mode CW", "VFO 14.100 00|freq 14.100000|pause 10000000|mode CW", true},
        {3, "VFO 14.025 00|freq 14.025000|delay|mode CW", "VFO 14.100 00|freq 14.100000|pause 10000000|mode CW", true},
        {5, "VFO 14.025 00|freq+mode 14025000 CW", "VFO 14.100 00|freq+mode 14100000 CW", true},
        {7, "VFO 14.025 00|mode CW|freq 14.025000", "VFO 14.100 00|mode CW|freq 14.100000", true},
        {8, "VFO 14.025 00|freq 14.025000|delay|mode CW", "VFO 14.100 00|freq 14.100000|delay|mode CW", true},
        // No polling pause, the frequency first whatever the rig type.
        {9, "VFO 14.025 00|freq 14.025000|delay|mode CW", "VFO 14.100 00|freq 14.100000|pause 10000000|mode CW", false},
        {10, "VFO 14.025 00|freq 14.025000|delay|mode CW", "VFO 14.100 00|freq 14.100000|pause 10000000|mode CW", false},
        {12, "VFO 14.025 00|freq 14.025000|delay|mode CW", "VFO 14.100 00|freq 14.100000|delay|mode CW", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        RigContext fresh;
        SpotTuner t(fresh);
        QStringList steps;
        RecordingWindow w(c.index, steps);
        fresh.windowLoaded(&w);
        fresh.activate(c.index);
        // Runs one tune and returns its steps with each "N: " prefix stripped, so the rows compare
        // without their index.
        const auto run = [&](auto tune) {
            steps.clear();
            tune();
            QStringList bare;
            for (const QString& s : steps)
                bare << s.section(QStringLiteral(": "), 1);
            return bare.join('|');
        };
        qv::RigTuneReport r;
        EXPECT_EQ(run([&] { r = t.MoveRigFrequency(14.025, "", {}); }), QString::fromLatin1(c.bandView));
        EXPECT_EQ(r.tuned, 1);
        // A beacon is always tuned in CW. Where a row shows pause 10000000, that fixed pause takes
        // the place of the window's own delay.
        EXPECT_EQ(run([&] { r = t.tuneBeacon(14.1, {}); }), QString::fromLatin1(c.beacon));
        EXPECT_EQ(r.tuneEnded, c.beaconEndsRun);
        // Neither tune leaves anything to return to.
        EXPECT_EQ(t.PreviousRigFreq(1), 0.0);
    }
}

TEST_F(Tuner, BandViewTunesEveryActiveWindowAndSaysWhichDidNotAnswer)
{
    RecordingWindow& icom = open(0);
    RecordingWindow& kenwood = open(3);
    open(11);
    // With window 11 closed, windows 0 and 3 are both active again, so the band view tunes both.
    ctx.windowClosed(11);   // every window still open is active again
    // Kenwood #1 still counts as tuned. The report also names it as not answering.
    kenwood.answering_ = false;
    log.clear();
    const qv::RigTuneReport r = tuner.MoveRigFrequency(7.005, "CW", {});
    EXPECT_EQ(r.tuned, 2);
    EXPECT_FALSE(r.ranged);
    EXPECT_EQ(r.notAnswering, QStringList{"Kenwood #1"});
    EXPECT_TRUE(log.contains("0: freq 7.005000"));
    EXPECT_TRUE(log.contains("3: freq 7.005000"));
    EXPECT_NEAR(icom.freq_, 7.005, 1e-9);

    // A ticked range that does not hold the frequency tunes nothing.
    log.clear();
    // This one ticked range from 1.8 to 30 MHz names window 3, so 50.1 MHz is outside it. The
    // report marks the tune as ranged, with nothing tuned.
    const std::vector<DirectTuneRange> hf{{true, 1.8, 30, 3}};
    const qv::RigTuneReport none = tuner.MoveRigFrequency(50.1, "", hf);
    EXPECT_EQ(none.tuned, 0);
    EXPECT_TRUE(none.ranged);
    EXPECT_TRUE(log.isEmpty()) << log.join('|').toStdString();
    // One that holds it tunes only its window.
    EXPECT_EQ(tuner.MoveRigFrequency(14.2, "", hf).tuned, 1);
    EXPECT_FALSE(log.contains("0: freq 14.200000"));
    EXPECT_TRUE(log.contains("3: freq 14.200000"));
}

TEST_F(Tuner, BeaconRunGoesOnPastTheOlderYaesuAndStopsAtTheNextWindow)
{
    open(9);
    open(11);
    open(12);
    // Closing 12 leaves windows 9 and 11 active. The beacon run goes past 9 and stops at 11: two
    // windows tuned and the run ended.
    ctx.windowClosed(12);
    log.clear();
    const qv::RigTuneReport r = tuner.tuneBeacon(28.2, {});
    EXPECT_TRUE(r.tuneEnded);
    EXPECT_EQ(r.tuned, 2);
    EXPECT_TRUE(log.contains("9: mode CW"));
    EXPECT_TRUE(log.contains("11: mode CW"));
    // No window open: nothing tuned and the caller shows the beacon's details.
    RigContext empty;
    SpotTuner alone(empty);
    // With an empty context no window tunes and the run is not ended.
    const qv::RigTuneReport n = alone.tuneBeacon(28.2, {});
    EXPECT_FALSE(n.tuneEnded);
    EXPECT_EQ(n.tuned, 0);
}
