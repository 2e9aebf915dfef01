// Hamlib's rigctl drives the scripted FT-817 over a socat pty and reads back
// what it set, so the radio answers as the real one does; the set blocks it
// sent are the ones the program makes for the same work.
#include "../PtyPair.h"
#include "ScriptedFtRadio.h"

#include "rig/links/yaesuold/YaesuOldCat.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString spacedHex(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }

} // namespace

TEST(HamlibYaesuOld, Ft817TakesTheProgramsBlocks)
{
    if (QStandardPaths::findExecutable("rigctl").isEmpty())
        GTEST_SKIP() << "rigctl (Debian libhamlib-utils) is not installed";
    namespace yo = qv::rig::yaesuold;
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ScriptedFtRadio radio(pty.radioEnd(), ScriptedFtRadio::Kind::Ft817, 38400);
    ASSERT_TRUE(radio.opened());
    radio.setAcknowledgeSets(true);
    QProcess p;
    p.start(QStandardPaths::findExecutable("rigctl"),
            {"-m", "1020", "-r", pty.rigEnd(), "-s", "38400", "F", "14195000", "M", "CW", "0", "f", "m"});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 60000));
    const QStringList printed = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(printed.size(), 2) << radio.heard().join(" | ").toStdString();
    EXPECT_EQ(printed.at(0), QStringLiteral("14195000"));
    EXPECT_EQ(printed.at(1), QStringLiteral("CW"));
    // hamlib's blocks are the program's for the same frequency and mode (the
    // last may still be on its way through the pty).
    for (const QString& block : {spacedHex(yo::setFrequencyBlock(2, 14.195)), spacedHex(yo::setModeBlock(2, "CW"))})
        EXPECT_TRUE(QTest::qWaitFor([&] { return radio.heard().contains(block); }, 5000))
            << block.toStdString() << " / " << radio.heard().join(" | ").toStdString();
    EXPECT_TRUE(radio.heard().contains(spacedHex(yo::statusRequest(2))));
    // The bytes as hamlib writes them for these radios (FT-817, FT-847; the
    // FT-920, FT-100, FT-840 and FT-900 family).
    EXPECT_EQ(spacedHex(yo::setFrequencyBlock(2, 14.195)), QStringLiteral("01 41 95 00 01"));
    EXPECT_EQ(spacedHex(yo::setModeBlock(1, "CW")), QStringLiteral("02 00 00 00 07"));
    EXPECT_EQ(spacedHex(yo::setFrequencyBlock(9, 14.195)), QStringLiteral("00 95 41 01 0A"));
    EXPECT_EQ(spacedHex(yo::setModeBlock(8, "CW")), QStringLiteral("00 00 00 02 0C"));
}

// The FT-1000MP (rig type 10): hamlib's rigctl tunes the scripted radio and
// sets CW, and reads back what it set. Its frequency block is the program's
// for the same frequency. For CW the radio takes two set codes, 02 (on the
// upper sideband, the program's) and 03 (on the lower, hamlib's): the radio's
// status then says CW either way, and the program's decoder reads from it
// the frequency and the mode hamlib set.
TEST(HamlibYaesuOld, Ft1000mpTakesTheProgramsBlocks)
{
    if (QStandardPaths::findExecutable("rigctl").isEmpty())
        GTEST_SKIP() << "rigctl (Debian libhamlib-utils) is not installed";
    namespace yo = qv::rig::yaesuold;
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ScriptedFtRadio radio(pty.radioEnd(), ScriptedFtRadio::Kind::Ft1000mp, 4800);
    ASSERT_TRUE(radio.opened());
    QProcess p;
    p.start(QStandardPaths::findExecutable("rigctl"),
            {"-m", "1024", "-r", pty.rigEnd(), "-s", "4800", "F", "14195000", "M", "CW", "0", "f", "m"});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 60000));
    const QStringList printed = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(printed.size(), 2) << radio.heard().join(" | ").toStdString() << " / "
                                 << p.readAllStandardError().toStdString();
    EXPECT_EQ(printed.at(0), QStringLiteral("14195000"));
    EXPECT_EQ(printed.at(1), QStringLiteral("CW"));

    const QString tune = spacedHex(yo::setFrequencyBlock(10, 14.195));
    EXPECT_EQ(tune, QStringLiteral("00 95 41 01 0A"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.heard().contains(tune); }, 5000))
        << radio.heard().join(" | ").toStdString();
    EXPECT_EQ(spacedHex(yo::setModeBlock(10, "CW")), QStringLiteral("00 00 00 02 0C"));
    EXPECT_TRUE(radio.heard().contains(QStringLiteral("00 00 00 03 0C"))) << radio.heard().join(" | ").toStdString();
    // The radio's answer to the program's status request, read by the
    // program, is where hamlib left it.
    const auto report = yo::decode(10, radio.status());
    ASSERT_TRUE(report.has_value());
    EXPECT_NEAR(report->mhz, 14.195, 1e-9);
    EXPECT_EQ(report->mode, QStringLiteral("CW"));
}
