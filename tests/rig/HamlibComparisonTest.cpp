// What the program puts on the line against what hamlib's rigctl puts there
// for the same work: each talks to the same kind of scripted radio over its
// own socat pty pair, and the frames each radio heard are compared. Ours come
// from the program's link (IcomLink) on the pty, not from the codec alone.
// The controller address differs by design (hamlib E0, ours 00); hamlib adds
// a filter byte to its set-mode frame where the radio takes one (not the
// IC-735); an IC-7300 is driven by hamlib with the newer commands 25 and 26,
// whose frequency digits and mode byte must still be ours.
#include "PtyPair.h"
#include "QtPrint.h"
#include "ScriptedRadio.h"

#include "rig/links/icom/IcomLink.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using qv::rig::IcomLink;

namespace {

struct HeardFrames {
    QStringList frames;
    QString first(const char* cmd) const
    {
        for (const QString& f : frames)
            if (f.mid(12, 2) == QLatin1String(cmd))
                return f;
        return {};
    }
    QString last(const char* cmd) const
    {
        QString out;
        for (const QString& f : frames)
            if (f.mid(12, 2) == QLatin1String(cmd))
                out = f;
        return out;
    }
};

// Hamlib's frame with its controller address written as ours.
QString asControllerZero(QString hamlib)
{
    return hamlib.isEmpty() ? hamlib : hamlib.replace(9, 2, QStringLiteral("00"));
}

// The data bytes of a frame ("FE FE 58 00 05 00 40 07 14 00 FD" -> "00 40 07 14 00").
QString frameData(const QString& f) { return f.mid(15, f.size() - 15 - 3); }

struct HamlibCase {
    int hamlibModel;
    const char* rigId;
    std::uint8_t address;
    bool echo;     // a CI-V bus returns each frame to its sender; USB does not
    bool modern;   // answers 25 and 26
    bool filter;   // hamlib adds a filter byte to its set-mode frame (the IC-735 takes none)
};

HeardFrames framesByHamlib(const QString& rigctl, const HamlibCase& c)
{
    PtyPair pty;
    EXPECT_TRUE(pty.ok());
    ScriptedRadio radio(pty.radioEnd(), c.address);
    radio.setEcho(c.echo);
    radio.setModern(c.modern);
    QProcess p;
    p.start(rigctl, {"-m", QString::number(c.hamlibModel), "-r", pty.rigEnd(), "-s", "19200", "F", "14074000", "M",
                     "CW", "0", "f", "m"});
    EXPECT_TRUE(p.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 60000)) << c.hamlibModel;
    QTest::qWait(100);
    return {radio.heard()};
}

HeardFrames framesByProgram(const HamlibCase& c)
{
    PtyPair pty;
    EXPECT_TRUE(pty.ok());
    ScriptedRadio radio(pty.radioEnd(), c.address);
    radio.setEcho(c.echo);
    radio.setModern(c.modern);
    IcomLink link;
    link.setRigAddress(QStringLiteral("%1").arg(c.address, 2, 16, QLatin1Char('0')));
    link.setRigModelId(QString::fromLatin1(c.rigId));
    link.setDelayCycles(1000000);
    QSignalSpy opened(&link, &IcomLink::opened);
    qv::rig::SerialSettings s;
    s.device = pty.rigEnd();
    s.baud = 19200;
    s.settleMs = 20;
    link.setCommport(s);
    EXPECT_TRUE(opened.wait(3000));
    // The spot tune's order: frequency, its read-back, mode, its read-back.
    link.beginSequence();
    link.Getfreq(QStringLiteral("0014074000"));
    link.delay();
    link.SendMode(QStringLiteral("CW"));
    link.endSequence();
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.heard().size() >= 4; }, 5000));
    QTest::qWait(100);
    return {radio.heard()};
}

} // namespace

TEST(HamlibComparison, ProgramsFramesOnTheLineMatchRigctls)
{
    const QString rigctl = QStandardPaths::findExecutable("rigctl");
    if (rigctl.isEmpty())
        GTEST_SKIP() << "rigctl (Debian libhamlib-utils) is not installed";
    const HamlibCase cases[] = {
        {3011, "IC706MKIIG", 0x58, true, false, true},
        {3019, "IC735", 0x04, true, false, false},
        {3073, "IC7300", 0x94, false, true, true},
    };
    for (const HamlibCase& c : cases) {
        const HeardFrames hamlib = framesByHamlib(rigctl, c);
        const HeardFrames ours = framesByProgram(c);
        SCOPED_TRACE(c.rigId);
        SCOPED_TRACE("hamlib: " + hamlib.frames.join(" / ").toStdString());
        SCOPED_TRACE("ours: " + ours.frames.join(" / ").toStdString());

        // The reads: byte for byte.
        ASSERT_FALSE(ours.first("03").isEmpty());
        EXPECT_EQ(asControllerZero(hamlib.first("03")), ours.first("03"));
        ASSERT_FALSE(ours.first("04").isEmpty());
        if (!c.modern) {
            EXPECT_EQ(asControllerZero(hamlib.first("04")), ours.first("04"));
        }

        // The tune: the same frequency digits, ten or (IC-735) eight of them.
        const QString ourTune = ours.last("05");
        ASSERT_FALSE(ourTune.isEmpty());
        if (!c.modern) {
            EXPECT_EQ(asControllerZero(hamlib.last("05")), ourTune);
        } else {
            // 25 00 <digits>: VFO A's frequency, the digits ours. Hamlib also
            // asks 25 00 and 25 01 without digits (reads): the tune is the last
            // 25 frame that carries a frequency.
            QString t;
            for (const QString& f : hamlib.frames)
                if (f.mid(12, 2) == "25" && frameData(f).size() > 2)
                    t = f;
            ASSERT_FALSE(t.isEmpty());
            EXPECT_EQ(frameData(t), QStringLiteral("00 ") + frameData(ourTune));
        }

        // The mode: our 06 <mode>; hamlib's adds its filter byte after it
        // (the IC-7300's 26 00 <mode> <data> <filter>).
        const QString ourMode = ours.first("06");
        ASSERT_EQ(ourMode, QStringLiteral("FE FE %1 00 06 03 FD").arg(c.address, 2, 16, QLatin1Char('0')).toUpper());
        if (!c.modern) {
            const QString m = asControllerZero(hamlib.first("06"));
            ASSERT_FALSE(m.isEmpty());
            EXPECT_EQ(m.left(ourMode.size() - 3), ourMode.left(ourMode.size() - 3));
            const QString filter = frameData(m).mid(3);
            if (c.filter)
                EXPECT_TRUE(filter == "01" || filter == "02" || filter == "03") << m.toStdString();
            else
                EXPECT_EQ(filter, QString()) << m.toStdString();
        } else {
            QString set;
            for (const QString& f : hamlib.frames)
                if (f.mid(12, 2) == "26" && frameData(f).size() > 2)
                    set = f;
            ASSERT_FALSE(set.isEmpty());
            EXPECT_EQ(frameData(set).mid(3, 2), QStringLiteral("03"));
            const QString filter = frameData(set).mid(9, 2);
            EXPECT_TRUE(filter == "01" || filter == "02" || filter == "03") << set.toStdString();
        }
    }
}
