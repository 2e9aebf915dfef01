// Ten-Tec's commands and replies as tables, and hamlib's rigctl driving the
// scripted radios: the program's commands are hamlib's for the same work.
#include "../PtyPair.h"
#include "ScriptedTenTecRadio.h"

#include "rig/links/tentec/TenTecCat.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace tt = qv::rig::tentec;

namespace {

// Compares bytes through the radio's own display form, so a failure message shows a binary byte as
// \xNN instead of a raw control character.
std::string shownBytes(const QByteArray& b) { return ScriptedTenTecRadio::shown(b).toStdString(); }

} // namespace

// Model names match without regard to case; any name other than Orion, OMNI-VII or Pegasus, the
// empty name included, falls back to type 1.
TEST(TenTecCat, ModelsCommandsAndModes)
{
    EXPECT_EQ(tt::setRigType("Ten-Tec Orion"), 1);
    EXPECT_EQ(tt::setRigType("ten-tec omni-vii"), 2);
    EXPECT_EQ(tt::setRigType("Ten-Tec Pegasus"), 3);
    EXPECT_EQ(tt::setRigType("Ten-Tec Eagle"), 1);
    EXPECT_EQ(tt::setRigType(""), 1);

    // An empty bytes entry means setFrequency returns nothing. 0 MHz gives nothing, and so does
    // 5000 MHz on type 2, whose 5,000,000,000 Hz is more than a four-byte value can hold (at most
    // 4,294,967,295). The Pegasus, type 3, has no serial set command at all.
    const struct {
        int type;
        double mhz;
        const char* bytes;
    } freqs[] = {
        {1, 14.074, "*AF14074000\r"},
        {1, 14.0741, "*AF14074100\r"},   // 100 Hz steps reach the radio
        {1, 7.0375, "*AF7037500\r"},
        {2, 14.074, "*A\x00\xD6\xC0\x90\r"},
        {1, 0.0, ""},
        {2, 5000.0, ""},                 // more Hz than four bytes hold
        {3, 14.074, ""},
    };
    for (const auto& c : freqs) {
        // The OMNI-VII command holds a zero byte, and a QByteArray built from a bare C string
        // stops at that byte, so this case is built with its length of 7 given explicitly.
        const QByteArray want = c.type == 2 && c.mhz == 14.074 ? QByteArray("*A\x00\xD6\xC0\x90\r", 7) : QByteArray(c.bytes);
        EXPECT_EQ(shownBytes(tt::setFrequency(c.type, c.mhz)), shownBytes(want)) << c.type << " " << c.mhz;
    }
    // On the Orion, SSB is sent as the LSB digit. On the OMNI-VII the mode character is written
    // twice, which sets both receivers. Type 3 gives an empty command.
    const struct {
        int type;
        const char* mode;
        const char* bytes;
    } modes[] = {
        {1, "CW", "*RMM2\r"}, {1, "usb", "*RMM0\r"}, {1, "LSB", "*RMM1\r"}, {1, "AM", "*RMM4\r"},
        {1, "FM", "*RMM5\r"}, {1, "PKT", "*RMM6\r"}, {1, "SSB", "*RMM1\r"}, {2, "USB", "*M11\r"},
        {2, "FSK", "*M66\r"},  {2, "CW", "*M33\r"},   {2, "LSB", "*M22\r"}, {2, "AM", "*M00\r"}, {2, "FM", "*M44\r"},  {3, "CW", ""},
    };
    for (const auto& c : modes)
        EXPECT_EQ(shownBytes(tt::setMode(c.type, c.mode)), shownBytes(c.bytes)) << c.type << " " << c.mode;
    EXPECT_EQ(tt::readFrequency(1), QByteArray("?AF\r"));
    EXPECT_EQ(tt::readMode(1), QByteArray("?RMM\r"));
    EXPECT_EQ(tt::readFrequency(2), QByteArray("?A\r"));
    // The OMNI-VII has no separate mode read here, so readMode gives it an empty command.
    EXPECT_TRUE(tt::readMode(2).isEmpty());
}

TEST(TenTecCat, RepliesTellFrequencyAndModeOrNothing)
{
    // When decoded is false, decode must return no value at all. When it is true, the reply may
    // carry a frequency, a mode, or both. An empty mode text means the reply was read but its mode
    // digit is unknown.
    const struct {
        int type;
        QByteArray reply;
        bool decoded;
        double mhz;        // 0: no frequency
        const char* mode;  // nullptr: no mode
    } cases[] = {
        {1, "@AF14074000", true, 14.074, nullptr},
        {1, "@RMM2", true, 0, "CW"},
        {1, "@RMM6", true, 0, "FSK"},
        {1, "@RMM9", true, 0, ""},           // an unknown digit writes no mode text
        {2, QByteArray("@A\x00\xD6\xC0\x90", 6), true, 14.074, nullptr},
        {2, QByteArray("@A\x00\xD6\x0D\x90", 6), true, double(0x00D60D90) / 1e6, nullptr},   // a byte 0D inside
        {2, "@R1", true, 0, "LSB"},
        // Cut short or malformed: dropped whole.
        {1, "@AF", false, 0, nullptr},
        {1, "@AF1407400", false, 0, nullptr},
        {1, "@AF1407ab00", false, 0, nullptr},
        {1, "@RMM", false, 0, nullptr},
        {1, "@RMF2400", false, 0, nullptr},  // the filter, no mode
        {2, "@A", false, 0, nullptr},
        {2, QByteArray("@A\x00\xD6", 4), false, 0, nullptr},
        {1, "Version 1.372", false, 0, nullptr},
        {1, "", false, 0, nullptr},
    };
    for (const auto& c : cases) {
        const auto r = tt::decode(c.type, c.reply);
        // ASSERT stops the test here, because the checks below would otherwise read a decoded
        // value that is not there.
        ASSERT_EQ(r.has_value(), c.decoded) << c.type << " " << shownBytes(c.reply);
        if (!r)
            continue;
        EXPECT_EQ(r->mhz.has_value(), c.mhz > 0) << shownBytes(c.reply);
        if (r->mhz) {
            EXPECT_NEAR(*r->mhz, c.mhz, 1e-9);
        }
        EXPECT_EQ(r->mode.has_value(), c.mode != nullptr) << shownBytes(c.reply);
        // Compares the text only when both sides hold a mode; a mismatch in whether a mode is
        // present was already reported on the line above.
        if (r->mode && c.mode) {
            EXPECT_EQ(r->mode->toStdString(), c.mode);
        }
    }
}

// pegasusIn turns the comma decimal into a dot and ends each line with CR LF. readPegasusOut needs
// both lines. When the frequency line does not parse, it still returns a result, with no MHz and
// the raw text kept in freqText.
TEST(TenTecCat, PegasusFilesAsWrittenAndRead)
{
    EXPECT_EQ(tt::pegasusIn("14,074", "USB"), QByteArray("14.074\r\nUSB\r\n"));
    auto out = tt::readPegasusOut("14.074\r\nUSB\r\n");
    ASSERT_TRUE(out);
    EXPECT_NEAR(*out->mhz, 14.074, 1e-9);
    EXPECT_EQ(out->mode, QStringLiteral("USB"));
    out = tt::readPegasusOut("abc\r\nCW\r\n");
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->mhz);
    EXPECT_EQ(out->freqText, QStringLiteral("abc"));
    EXPECT_FALSE(tt::readPegasusOut("14.074\r\n"));
    EXPECT_FALSE(tt::readPegasusOut(""));
}

TEST(TenTecCat, HamlibDrivesTheScriptedOrionAndOmniWithTheProgramsCommands)
{
    if (QStandardPaths::findExecutable("rigctl").isEmpty())
        GTEST_SKIP() << "rigctl (Debian libhamlib-utils) is not installed";
    // commands are rigctl's arguments, and printed holds the lines its f and m reads should print.
    // ours holds the program's own commands with the trailing CR chopped off, because heard()
    // stores each command without it.
    const struct {
        int model;
        ScriptedTenTecRadio::Kind kind;
        QStringList commands;
        QStringList printed;
        QStringList ours;
    } cases[] = {
        {16008, ScriptedTenTecRadio::Kind::Orion, {"F", "14195000", "M", "CW", "0", "f", "m"}, {"14195000", "CW"},
         {ScriptedTenTecRadio::shown(tt::setFrequency(1, 14.195).chopped(1)),
          ScriptedTenTecRadio::shown(tt::setMode(1, "CW").chopped(1))}},
        // hamlib keeps the second receiver's mode, ours sets both: with that
        // receiver on CW already, the commands agree byte for byte.
        {16011, ScriptedTenTecRadio::Kind::Omni, {"F", "14074000", "f", "M", "CW", "0"}, {"14074000"},
         {ScriptedTenTecRadio::shown(tt::setFrequency(2, 14.074).chopped(1)),
          ScriptedTenTecRadio::shown(tt::setMode(2, "CW").chopped(1))}},
    };
    for (const auto& c : cases) {
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        ScriptedTenTecRadio radio(pty.radioEnd(), c.kind);
        ASSERT_TRUE(radio.opened());
        // The radio starts at 7 MHz so that hamlib's set is a real change. Putting the second
        // receiver on '3' beforehand lets hamlib's mode command, which keeps that receiver's mode,
        // equal the program's "*M33".
        radio.setFrequency(7000000);
        radio.setSubMode('3');
        QProcess p;
        p.start(QStandardPaths::findExecutable("rigctl"),
                QStringList{"-m", QString::number(c.model), "-r", pty.rigEnd()} + c.commands);
        ASSERT_TRUE(p.waitForStarted());
        // rigctl runs its whole command list and then exits, so its printed output is complete
        // only once the process has stopped.
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 60000));
        const QStringList printed = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // At least as many lines are required, since rigctl may print more than the reads listed.
        // The radio's heard commands go in the failure message.
        ASSERT_GE(printed.size(), c.printed.size()) << c.model << " " << radio.heard().join(" | ").toStdString();
        for (int i = 0; i < c.printed.size(); ++i)
            EXPECT_EQ(printed.at(i), c.printed.at(i)) << c.model;
        // What rigctl wrote last may still be on its way through the pty.
        for (const QString& cmd : c.ours)
            EXPECT_TRUE(QTest::qWaitFor([&] { return radio.heard().contains(cmd); }, 5000)) << c.model << " " << cmd.toStdString() << " / "
                                                     << radio.heard().join(" | ").toStdString();
    }
}
