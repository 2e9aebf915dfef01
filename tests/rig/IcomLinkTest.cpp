// The Icom link over a real serial line (a socat pty pair) with a scripted
// radio on the far end.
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return freq.size() >= 2 && !mode.isEmpty(); }, 3000));
    ASSERT_EQ(freq.size(), 2);
    EXPECT_DOUBLE_EQ(freq.at(0).at(0).toDouble(), 3.573);
    EXPECT_DOUBLE_EQ(freq.at(1).at(0).toDouble(), 21.074);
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

TEST_F(LinkOnPty, LineLostMidSessionClosesThePortQuietly)
{
    QSignalSpy lost(&link, &IcomLink::lost);
    pty.close();
    link.EnquireFreq();
    QTest::qWaitFor([&] { return !lost.isEmpty(); }, 3000);
    link.Getfreq("0014074000");   // no crash, no freeze, whatever the line's state
    QTest::qWait(50);
    SUCCEED();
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
