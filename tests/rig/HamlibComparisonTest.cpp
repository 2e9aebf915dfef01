// Our CI-V frames against hamlib's own, through the same scripted radio on a
// pty: `rigctl -m N -r <pty> F 14074000 M CW 0`. The frames must agree byte
// for byte except the controller address (hamlib E0, ours 00) and the
// filter byte hamlib adds to its set-mode frame.
#include "PtyPair.h"
#include "QtPrint.h"
#include "ScriptedRadio.h"

#include "rig/links/icom/CivCodec.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv::civ;

namespace {

QString ours(std::uint8_t address, std::uint8_t cmd, const QByteArray& data)
{
    return QString::fromLatin1(frame(address, cmd, data).toHex(' ').toUpper());
}

// A hamlib frame with its controller address E0 written as ours.
QString asOurs(QString hamlib)
{
    return hamlib.replace(9, 2, QStringLiteral("00"));
}

} // namespace

TEST(HamlibComparison, SetFrequencyAndModeFramesMatch)
{
    const QString rigctl = QStandardPaths::findExecutable("rigctl");
    if (rigctl.isEmpty())
        GTEST_SKIP() << "rigctl (Debian libhamlib-utils) is not installed";
    struct Case { int model; std::uint8_t address; const char* id; };
    const Case cases[] = {{3011, 0x58, "IC706MKIIG"}, {3019, 0x04, "IC735"}};
    for (const Case& c : cases) {
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        ScriptedRadio radio(pty.radioEnd(), c.address);
        radio.setEcho(true);   // the CI-V bus returns every frame to its sender
        QProcess p;
        p.start(rigctl, {"-m", QString::number(c.model), "-r", pty.rigEnd(), "-s", "9600", "F", "14074000", "M", "CW", "0"});
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 60000)) << c.model;
        QString setFreq, setMode;
        for (const QString& f : radio.heard()) {
            // Hamlib may step the dial before the final frequency: its last 05 counts.
            if (f.mid(12, 2) == "05")
                setFreq = f;
            if (f.mid(12, 2) == "06" && setMode.isEmpty())
                setMode = f;
        }
        const bool four = usesFourByteFrequency(c.id);
        ASSERT_FALSE(setFreq.isEmpty()) << c.model << " " << radio.heard().join(" / ").toStdString();
        EXPECT_EQ(setFreq.mid(9, 2), QStringLiteral("E0"));
        EXPECT_EQ(asOurs(setFreq), ours(c.address, SetFreq, *frequencyBcd("0014074000", four))) << c.model;
        ASSERT_FALSE(setMode.isEmpty()) << c.model;
        // Hamlib sends the filter after the mode byte; ours stops at the mode.
        const QString ourMode = ours(c.address, SetMode, QByteArray(1, char(modeByte("CW"))));
        EXPECT_TRUE(asOurs(setMode).startsWith(ourMode.left(ourMode.size() - 2))) << setMode.toStdString();
        EXPECT_EQ(radio.mode(), 0x03);
        EXPECT_EQ(radio.frequency(), 14074000);
    }
}
