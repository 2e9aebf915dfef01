// Hamlib's rigctl drives the scripted radios over a socat pty: it reads back
// what it set (so the radios answer as the real ones do), and the set
// commands it sent are the ones the program's dialects make for the same work.
#include "../PtyPair.h"
#include "ScriptedCatRadio.h"

#include "rig/links/kenwood/KenwoodCat.h"
#include "rig/links/yaesu/YaesuVCat.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct RigctlRun {
    QStringList heard;
    QStringList printed;
};

RigctlRun runRigctl(int model, ScriptedCatRadio::Kind kind, const QStringList& commands)
{
    PtyPair pty;
    EXPECT_TRUE(pty.ok());
    ScriptedCatRadio radio(pty.radioEnd(), kind);
    EXPECT_TRUE(radio.opened());
    QProcess p;
    p.start(QStandardPaths::findExecutable("rigctl"),
            QStringList{"-m", QString::number(model), "-r", pty.rigEnd(), "-s", "9600"} + commands);
    EXPECT_TRUE(p.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 60000)) << model;
    RigctlRun out;
    out.heard = radio.heard();
    out.printed = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return out;
}

} // namespace

TEST(HamlibCat, Ts2000AndFt991TakeTheProgramsCommands)
{
    if (QStandardPaths::findExecutable("rigctl").isEmpty())
        GTEST_SKIP() << "rigctl (Debian libhamlib-utils) is not installed";
    namespace kw = qv::rig::kenwood;
    namespace yv = qv::rig::yaesuv;
    const struct {
        int model;
        ScriptedCatRadio::Kind kind;
        const char* hz;
        QString ourFreq;
        QString ourMode;
    } cases[] = {
        {2014, ScriptedCatRadio::Kind::Kenwood, "14195000", kw::setFrequency(false, kw::elevenDigitHz(14.195)),
         QStringLiteral("MD") + kw::modeDigit("CW")},
        {1035, ScriptedCatRadio::Kind::Yaesu, "7074000",
         QStringLiteral("FA") + yv::frequencyText("FT991", yv::eightDigitHz(7.074)),
         QStringLiteral("MD0") + yv::modeDigit("CW")},
    };
    for (const auto& c : cases) {
        const RigctlRun run = runRigctl(c.model, c.kind, {"F", c.hz, "M", "CW", "0", "f", "m"});
        // rigctl read back what it set: frequency, then mode and passband.
        ASSERT_GE(run.printed.size(), 2) << c.model << " " << run.heard.join(' ').toStdString();
        EXPECT_EQ(run.printed.at(0).toStdString(), c.hz) << c.model;
        EXPECT_EQ(run.printed.at(1).toStdString(), "CW") << c.model;
        EXPECT_TRUE(run.heard.contains(c.ourFreq)) << c.model << " " << run.heard.join(' ').toStdString();
        EXPECT_TRUE(run.heard.contains(c.ourMode)) << c.model << " " << run.heard.join(' ').toStdString();
    }
    // The bytes themselves, as the radios' manuals and hamlib write them.
    EXPECT_EQ(kw::setFrequency(false, kw::elevenDigitHz(14.195)), QStringLiteral("FA00014195000"));
    EXPECT_EQ(QStringLiteral("MD") + kw::modeDigit("CW"), QStringLiteral("MD3"));
    EXPECT_EQ(QStringLiteral("FA") + yv::frequencyText("FT991", yv::eightDigitHz(7.074)), QStringLiteral("FA007074000"));
    EXPECT_EQ(QStringLiteral("MD0") + yv::modeDigit("CW"), QStringLiteral("MD03"));
}
