// The Icom link over a real serial line (a socat pty pair) with a scripted
// radio on the far end.
#include "LineFlood.h"
#include "PtyPair.h"
#include "QtPrint.h"
#include "ScriptedRadio.h"

#include "rig/links/icom/IcomLink.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using qv::rig::IcomLink;
using qv::rig::SerialSettings;

namespace {

struct LinkOnPty : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok()) << "socat did not make the pty pair";
        radio = std::make_unique<ScriptedRadio>(pty.radioEnd(), 0x58);
        ASSERT_TRUE(radio->opened());
        link.setRigAddress("58");
        link.setRigModelId("IC706MKIIG");
        link.setDelayCycles(1000000);   // 10 ms
        QSignalSpy opened(&link, &IcomLink::opened);
        SerialSettings s;
        s.device = pty.rigEnd();
        s.baud = 19200;
        s.rts = true;   // a pty refuses the modem lines; the port still opens
        s.dtr = true;
        s.settleMs = 20;
        link.setCommport(s);
        ASSERT_TRUE(opened.wait(3000));
        ASSERT_TRUE(opened.at(0).at(0).toBool()) << opened.at(0).at(1).toString().toStdString();
    }
    PtyPair pty;
    std::unique_ptr<ScriptedRadio> radio;
    IcomLink link;
};

} // namespace

TEST_F(LinkOnPty, SetFrequencyThenReadBackAfterThePause)
{
    QSignalSpy freq(&link, &IcomLink::frequencyReport);
    radio->setFrequency(7000000);
    link.Getfreq("0014074000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !freq.isEmpty() && freq.last().at(0).toDouble() == 14.074; }, 3000));
    EXPECT_EQ(radio->heard().value(0), QStringLiteral("FE FE 58 00 05 00 40 07 14 00 FD"));
    EXPECT_EQ(radio->heard().value(1), QStringLiteral("FE FE 58 00 03 FD"));
    EXPECT_EQ(radio->frequency(), 14074000);
}

TEST_F(LinkOnPty, ModeButtonSendsSixThenFourAndShowsTheReply)
{
    QSignalSpy mode(&link, &IcomLink::modeReport);
    link.SendMode("CW");
    ASSERT_TRUE(mode.wait(3000));
    EXPECT_EQ(mode.last().at(0).toString(), QStringLiteral("CW"));
    EXPECT_EQ(radio->heard(), QStringList({"FE FE 58 00 06 03 FD", "FE FE 58 00 04 FD"}));
}

TEST_F(LinkOnPty, FourByteModelSendsFourBcdBytes)
{
    link.setRigModelId("IC731");
    link.Getfreq("0014074000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio->heard().size() >= 2; }, 3000));
    EXPECT_EQ(radio->heard().value(0), QStringLiteral("FE FE 58 00 05 00 40 07 14 FD"));
}

TEST_F(LinkOnPty, TransceiveFramesAndNoiseReachTheWindowInOrder)
{
    QSignalSpy freq(&link, &IcomLink::frequencyReport);
    QSignalSpy mode(&link, &IcomLink::modeReport);
    radio->sendRaw(QByteArray::fromHex("1234FEFEFE00580300400714FD"));   // noise, a triple preamble
    radio->turnDial(3573000);
    radio->sendRaw(QByteArray::fromHex("FEFE00580300AA071400FD"));   // non-BCD digits
    radio->turnModeKnob(0x00);
    radio->turnDial(21074000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !freq.isEmpty() && freq.last().at(0).toDouble() == 21.074 && !mode.isEmpty(); }, 3000));
    // Frames that came in one burst give their latest value only; whatever
    // came, it came in order and the noise gave nothing.
    for (const QList<QVariant>& f : freq)
        EXPECT_TRUE(f.at(0).toDouble() == 3.573 || f.at(0).toDouble() == 21.074) << f.at(0).toDouble();
    if (freq.size() == 2) {
        EXPECT_DOUBLE_EQ(freq.at(0).at(0).toDouble(), 3.573);
    }
    EXPECT_EQ(mode.at(0).at(0).toString(), QStringLiteral("LSB"));
}

TEST_F(LinkOnPty, EchoOfOwnFramesOnlyTheSetFrequencyCounts)
{
    radio->setEcho(true);
    radio->setSilent(true);
    QSignalSpy freq(&link, &IcomLink::frequencyReport);
    QSignalSpy mode(&link, &IcomLink::modeReport);
    link.Getfreq("0010100000");
    link.SendMode("USB");
    ASSERT_TRUE(freq.wait(3000));
    QTest::qWait(150);
    EXPECT_EQ(freq.size(), 1);
    EXPECT_DOUBLE_EQ(freq.at(0).at(0).toDouble(), 10.1);
    EXPECT_TRUE(mode.isEmpty());
}

TEST_F(LinkOnPty, AnAddressThatIsNoHexSendsNothing)
{
    QSignalSpy invalid(&link, &IcomLink::addressInvalid);
    link.setRigAddress("5G");
    link.Getfreq("0014074000");
    link.SendMode("CW");
    link.EnquireFreq();
    QTest::qWait(200);
    EXPECT_FALSE(invalid.isEmpty());
    EXPECT_TRUE(radio->heard().isEmpty());
}

TEST_F(LinkOnPty, VfoButtonOnIc735AlternatesSelectBAndA)
{
    link.setRigModelId("IC735");
    link.vfoAB();
    link.vfoAB();
    link.vfoAB();
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio->heard().size() >= 9; }, 3000));
    QStringList selects;
    for (const QString& f : radio->heard())
        if (f.mid(12, 2) == "07")
            selects << f;
    EXPECT_EQ(selects, QStringList({"FE FE 58 00 07 01 FD", "FE FE 58 00 07 00 FD", "FE FE 58 00 07 01 FD"}));
}

// The line pulled away while nothing is being sent or asked: the link hears
// the hang-up itself, at once, and stops; nothing is queued for a dead line.
TEST_F(LinkOnPty, LineLostWhileIdleIsReportedAtOnce)
{
    QSignalSpy lost(&link, &IcomLink::lost);
    Heartbeat heart;
    QTest::qWait(100);
    pty.close();
    ASSERT_TRUE(lost.wait(3000)) << "the hang-up of an idle line went unnoticed";
    EXPECT_FALSE(link.portOpen());
    EXPECT_FALSE(link.canSend());
    EXPECT_FALSE(lost.at(0).at(0).toString().isEmpty());
    link.Getfreq("0014074000");
    link.SendMode("CW");
    EXPECT_EQ(link.waitingSequences(), 0);
    QTest::qWait(100);
    EXPECT_EQ(lost.size(), 1);
    EXPECT_LT(heart.longestGapMs(), 2000);
    RecordProperty("longest_gap_ms", int(heart.longestGapMs()));
}

// Pulled away in the pause between a tune and its read-back (the longest
// delay): reported at once, the rest of the sequence dropped.
TEST_F(LinkOnPty, LineLostMidSequenceIsReportedAtOnce)
{
    QSignalSpy lost(&link, &IcomLink::lost);
    link.setDelayCycles(200000000);   // 2 s between the 05 and its 03
    link.Getfreq("0014074000");
    link.SendMode("CW");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !radio->heard().isEmpty(); }, 3000));
    QElapsedTimer t;
    t.start();
    pty.close();
    ASSERT_TRUE(lost.wait(3000));
    // Well inside the pause, with room for a busy machine.
    EXPECT_LT(t.elapsed(), 1500) << "seen only when the pause ended";
    EXPECT_EQ(radio->heard(), QStringList({"FE FE 58 00 05 00 40 07 14 00 FD"}));
    EXPECT_FALSE(link.portOpen());
}

// An enquiry the radio leaves unanswered (the bus echoes it, nothing more)
// is told once; the radio's next frame ends it.
TEST_F(LinkOnPty, UnansweredEnquiryIsToldAndTheNextFrameEndsIt)
{
    QSignalSpy silent(&link, &IcomLink::noAnswer);
    QSignalSpy answered(&link, &IcomLink::answered);
    radio->setSilent(true);
    radio->setEcho(true);
    link.EnquireFreq();
    ASSERT_TRUE(silent.wait(IcomLink::kAnswerTimeoutMs + 3000));
    EXPECT_TRUE(link.silent());
    EXPECT_TRUE(link.portOpen());
    EXPECT_TRUE(answered.isEmpty());
    radio->turnDial(7010000);
    ASSERT_TRUE(answered.wait(3000));
    EXPECT_FALSE(link.silent());
    EXPECT_EQ(silent.size(), 1);
}

// Tunes and modes queued faster than the line takes them: the one on the
// wire finishes, and of those still waiting only the newest of each kind is
// sent. A VFO exchange is never dropped.
TEST_F(LinkOnPty, NewerTuneOrModeReplacesOneNotYetSent)
{
    link.setDelayCycles(50000000);   // 0.5 s pauses
    link.Getfreq("0014010000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !radio->heard().isEmpty(); }, 3000));
    link.SendMode("USB");
    for (int i = 1; i < 20; ++i) {
        link.Getfreq(QStringLiteral("00140%1000").arg(10 + i));
        link.SendMode(i % 2 ? "CW" : "USB");
    }
    link.vfoAB();
    link.Getfreq("0007074000");
    link.SendMode("LSB");
    EXPECT_LE(link.waitingSequences(), 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio->frequency() == 7074000 && radio->mode() == 0x00; }, 15000));
    QStringList sets;
    for (const QString& f : radio->heard())
        if (f.mid(12, 2) == "05" || f.mid(12, 2) == "06" || f.mid(12, 2) == "07")
            sets << f;
    // The first tune (already begun), the exchange, the newest tune and mode.
    EXPECT_EQ(sets, QStringList({"FE FE 58 00 05 00 00 01 14 00 FD", "FE FE 58 00 07 B0 FD",
                                 "FE FE 58 00 05 00 40 07 07 00 FD", "FE FE 58 00 06 00 FD"}))
        << sets.join(" / ").toStdString();
}

// A line pouring bytes faster than any baud rate (noise, a run of FE, frames
// back to back): the user-interface thread keeps its pulse, and the radio's
// last frame is the one shown.
TEST_F(LinkOnPty, FloodFasterThanAnyBaudRateNeverHoldsTheWindow)
{
    struct Case {
        const char* what;
        QByteArray pattern;
    };
    const Case cases[] = {
        {"a run of FE", QByteArray(1, char(0xFE))},
        {"noise", QByteArray::fromHex("0123456789ABCDEF5A")},
        {"frames back to back", radio->frame(0x00, 0x00, ScriptedRadio::bcd(14000000))},
    };
    for (const Case& c : cases) {
        QSignalSpy freq(&link, &IcomLink::frequencyReport);
        Heartbeat heart;
        const QByteArray last = radio->frame(0x00, 0x00, ScriptedRadio::bcd(18100000));
        LineFlood flood(pty.radioEnd(), c.pattern, 32 * 1024 * 1024, QByteArray(1, char(0xFD)) + last);
        ASSERT_TRUE(flood.ok()) << c.what;
        ASSERT_TRUE(QTest::qWaitFor([&] { return flood.done(); }, 60000)) << c.what;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !freq.isEmpty() && freq.last().at(0).toDouble() == 18.1; }, 10000))
            << c.what;
        EXPECT_TRUE(link.portOpen()) << c.what;
        // A held window shows as seconds here; a live one as milliseconds.
        EXPECT_LT(heart.longestGapMs(), 2000) << c.what;
        RecordProperty(std::string("longest_gap_ms_") + c.what, int(heart.longestGapMs()));
        // Bytes of the flood may still be in the line: wait until it is quiet.
        QTest::qWait(200);
    }
}

TEST(IcomLinkClosed, NothingIsSentAndNothingBlocks)
{
    IcomLink link;
    QElapsedTimer t;
    t.start();
    link.setDelayCycles(100000000);
    link.Getfreq("0014074000");
    link.SendMode("CW");
    link.vfoAB();
    EXPECT_FALSE(link.portOpen());
    EXPECT_LT(t.elapsed(), 50);
}

TEST(IcomLinkOpen, MissingDeviceReportsAFailedOpen)
{
    IcomLink link;
    QSignalSpy opened(&link, &IcomLink::opened);
    SerialSettings s;
    s.device = "/dev/nonexistent-rig-port";
    link.setCommport(s);
    ASSERT_TRUE(opened.wait(3000));
    EXPECT_FALSE(opened.at(0).at(0).toBool());
    EXPECT_FALSE(link.portOpen());
}

TEST(DelayCounts, MapToRealPauses)
{
    struct Case { double cycles; int ms; };
    const Case cases[] = {{1000000, 10}, {5000000, 50}, {10000000, 100}, {50000000, 500}, {100000000, 1000},
                          {1e12, 2000}, {0, 0}, {-5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(qv::rig::delayMs(c.cycles), c.ms) << c.cycles;
}
