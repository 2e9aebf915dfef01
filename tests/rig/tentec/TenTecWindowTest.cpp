// The Ten-Tec window in the running program: an Orion on a pty chosen
// through the window's own frames, its polling, mode buttons and the log; a
// radio that sends junk or is pulled away; the Pegasus through its two
// exchange files.
#include "../cat/CatProgramFixture.h"
#include "ScriptedTenTecRadio.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

using namespace qv;

namespace {

class TenTecWindow : public test::CatProgramTest {
protected:
    void makeTenTec(ScriptedTenTecRadio::Kind kind)
    {
        tt = std::make_unique<ScriptedTenTecRadio>(pty.radioEnd(), kind);
        ASSERT_TRUE(tt->opened());
    }

    bool heardCommand(const QString& c, int from = 0, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return tt->heardSince(from).contains(c); }, ms);
    }

    std::unique_ptr<ScriptedTenTecRadio> tt;
};

} // namespace

TEST_F(TenTecWindow, OrionPollsTakesModeButtonsAndIsToldOfJunkAndALostLine)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    ASSERT_NO_FATAL_FAILURE(makeTenTec(ScriptedTenTecRadio::Kind::Orion));
    QWidget* w = openWindow("mnuRigType8", "frmTenTecRigControl");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ten Tec - Error on Com Port: 1"));
    ASSERT_NO_FATAL_FAILURE(chooseModel(w, "TENORION"));
    EXPECT_EQ(in<QLabel>(w, "lblRigName_0")->text(), QStringLiteral("Rig 1 Ten-Tec Orion"));
    EXPECT_EQ(frame_->menuEntry("mnuRigType8")->text(), QStringLiteral("#1: Ten-Tec Orion"));
    ASSERT_NO_FATAL_FAILURE(choosePort(w, pty.rigLink(), QStringLiteral("Ten-Tec Orion on Com 3")));

    ASSERT_TRUE(shows(w, "14.074 00")) << in<QLineEdit>(w, "VFO")->text().toStdString();
    ASSERT_TRUE(showsMode(w, "USB"));
    EXPECT_FALSE(in<QLabel>(w, "lblInfo")->text().startsWith("No pegasus.out"));
    EXPECT_TRUE(tt->heard().contains("?AF"));
    EXPECT_TRUE(tt->heard().contains("?RMM"));

    // The CW button: "*RMM2" as hamlib sends it; the poll reads it back.
    ASSERT_NO_FATAL_FAILURE(addFullFrequencyToLog(w));
    int from = int(tt->heard().size());
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command7")));
    ASSERT_TRUE(heardCommand("*RMM2", from));
    ASSERT_TRUE(showsMode(w, "CW"));
    tt->setFrequency(21074000);
    ASSERT_TRUE(shows(w, "21.074 00"));
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 21.074);
    ASSERT_NO_FATAL_FAILURE(logQso("DL1ABC"));
    EXPECT_NEAR(loggedBand("DL1ABC"), 21.074, 1e-6);

    // Junk: a frequency reply cut short, letters for digits, a run with no
    // carriage return. None moves the display; the operator is told.
    tt->setSilent(true);
    tt->sendRaw("@AF\r@AF2107ab00\r");
    tt->sendRaw(QByteArray(5000, 'x'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>(w, "lblInfo")->text().contains("no reply"); }, 3000))
        << in<QLabel>(w, "lblInfo")->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().endsWith(" - no answer"); }, 6000))
        << w->windowTitle().toStdString();
    EXPECT_EQ(in<QLineEdit>(w, "VFO")->text(), QStringLiteral("21.074 00"));
    EXPECT_EQ(ctx().RigLogFreq, 0.0);
    tt->setSilent(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == "Ten-Tec Orion on Com 3"; }, 6000));

    // The line pulled away in the middle of polling.
    Heartbeat heart;
    pty.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().contains("Line lost on Com 3"); }, 5000))
        << w->windowTitle().toStdString();
    EXPECT_EQ(ctx().RigLogFreq, 0.0);
    EXPECT_TRUE(looksStale(w));
    QTest::qWait(1000);
    EXPECT_LT(heart.longestGapMs(), 2000);

    quit();
    const QByteArray ini = folder_.read("Quorvane.ini");
    for (const char* key : {"T_RigType=Ten-Tec Orion", "T_ComPort=3", "T_PollingPeriod=1000", "T_Baud=57600"})
        EXPECT_TRUE(ini.contains(key)) << key;
}

TEST_F(TenTecWindow, PegasusWritesItsInFileAndReadsItsOutFile)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    // The outside program that serves the Pegasus shares this folder; the
    // program makes its own default one when it is missing.
    const QString folder = folder_.file("Pegasus");
    QDir(folder).removeRecursively();
    ASSERT_FALSE(QDir(folder).exists());
    QWidget* w = openWindow("mnuRigType8", "frmTenTecRigControl");
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseModel(w, "TENPEGASUS"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == "Ten Tec Pegasus File Transport"; }, 3000))
        << w->windowTitle().toStdString();

    // No pegasus.out yet, then one line, then "abc": the display stays, or is told.
    const QString out = QDir(folder).filePath("pegasus.out");
    auto writeOut = [&](const QByteArray& text) {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    EXPECT_TRUE(QDir(folder).exists());
    const QString before = in<QLineEdit>(w, "VFO")->text();
    // Without pegasus.out the operator reads why the display does not move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>(w, "lblInfo")->text().startsWith("No pegasus.out in "); }, 3000))
        << in<QLabel>(w, "lblInfo")->text().toStdString();
    EXPECT_EQ(in<QLineEdit>(w, "VFO")->text(), before);
    ASSERT_NO_FATAL_FAILURE(writeOut("14.074\r\n"));
    // Read at the next tick: the missing-file note goes, the display stays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>(w, "lblInfo")->text().isEmpty(); }, 5000))
        << in<QLabel>(w, "lblInfo")->text().toStdString();
    EXPECT_EQ(in<QLineEdit>(w, "VFO")->text(), before);
    ASSERT_NO_FATAL_FAILURE(writeOut("14.074\r\nUSB\r\n"));
    ASSERT_TRUE(shows(w, "14.074 00")) << in<QLineEdit>(w, "VFO")->text().toStdString();
    ASSERT_TRUE(showsMode(w, "USB"));
    EXPECT_FALSE(in<QLabel>(w, "lblInfo")->text().startsWith("No pegasus.out"));
    // A frequency line that does not parse: the file is not the rig's, and
    // its mode line is not taken either.
    ASSERT_NO_FATAL_FAILURE(writeOut("abc\r\nCW\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>(w, "lblInfo")->text().contains("no frequency"); }, 3000));
    EXPECT_EQ(in<QLabel>(w, "txtMode")->text(), QStringLiteral("USB"));
    EXPECT_EQ(in<QLineEdit>(w, "VFO")->text(), QStringLiteral("14.074 00"));
    ASSERT_NO_FATAL_FAILURE(writeOut("14.074\r\nCW\r\n"));
    ASSERT_TRUE(showsMode(w, "CW"));

    // A mode button writes pegasus.in whole: the frequency, the mode.
    ASSERT_NO_FATAL_FAILURE(writeOut("7.030\r\nCW\r\n"));
    ASSERT_TRUE(shows(w, "7.030 00"));
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command6")));   // SSB below 14 MHz: LSB
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(QDir(folder).filePath("pegasus.in")); }, 3000));
    QFile in(QDir(folder).filePath("pegasus.in"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("7.03\r\nLSB\r\n"));
    in.close();

    quit();
    const QByteArray ini = folder_.read("Quorvane.ini");
    EXPECT_TRUE(ini.contains("T_RigType=Ten-Tec Pegasus"));
    EXPECT_TRUE(ini.contains("T_ComPort=0"));
}

// A damaged pegasus.out: a mode line of bytes that are no text, or a good
// mode under a frequency line that does not parse, reaches neither the
// window's mode nor the log's mode list, its chosen mode or the settings
// file's [MODES]; a mode the modes table does not know is shown but never
// joins the list. The operator reads each time why.
TEST_F(TenTecWindow, PegasusJunkModeReachesNeitherTheDisplayNorTheLog)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    const QString folder = folder_.file("Pegasus");
    QWidget* w = openWindow("mnuRigType8", "frmTenTecRigControl");
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseModel(w, "TENPEGASUS"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == "Ten Tec Pegasus File Transport"; }, 3000))
        << w->windowTitle().toStdString();
    const QString out = QDir(folder).filePath("pegasus.out");
    auto writeOut = [&](const QByteArray& text) {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    auto* info = in<QLabel>(w, "lblInfo");
    auto* mode = in<QLabel>(w, "txtMode");
    auto* modeList = child<QComboBox>("ModeList");
    auto items = [modeList] {
        QStringList l;
        for (int i = 0; i < modeList->count(); ++i)
            l << modeList->itemText(i);
        return l;
    };
    ASSERT_NO_FATAL_FAILURE(writeOut("14.074\r\nCW\r\n"));
    ASSERT_TRUE(shows(w, "14.074 00"));
    ASSERT_TRUE(showsMode(w, "CW"));
    const QStringList listed = items();
    const QString chosen = modeList->currentText();

    struct Case {
        QByteArray file;
        const char* told;
    };
    const Case cases[] = {
        {"14.074\r\n\xC8\r\n", "The rig's mode \"<C8>\" is no mode text: the mode stays \"CW\""},
        {"14.074\r\nU\x01SB\r\n", "The rig's mode \"U<01>SB\" is no mode text: the mode stays \"CW\""},
        {"14.074\r\nUSB-LSB-USB-LSB-USB\r\n",
         "The rig's mode \"USB-LSB-USB-LSB-USB\" is no mode text: the mode stays \"CW\""},
        {"\xC8\r\nUSB\r\n", "pegasus.out holds no frequency: \"<C8>\" - its mode is not taken"},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(writeOut(c.file));
        EXPECT_TRUE(QTest::qWaitFor([&] { return info->text() == QString::fromLatin1(c.told); }, 5000))
            << c.told << " / " << info->text().toStdString();
        EXPECT_EQ(mode->text(), QStringLiteral("CW")) << c.told;
        EXPECT_EQ(items(), listed) << c.told;
        EXPECT_EQ(modeList->currentText(), chosen) << c.told;
    }
    // Printable, but no mode the log knows: shown as the rig's, kept out of the list.
    ASSERT_NO_FATAL_FAILURE(writeOut("14.074\r\nXQZ\r\n"));
    ASSERT_TRUE(showsMode(w, "XQZ"));
    EXPECT_EQ(info->text(), QStringLiteral("Mode \"XQZ\" is not in the log's mode list"));
    EXPECT_EQ(items(), listed);
    EXPECT_EQ(modeList->currentText(), chosen);

    quit();
    const QByteArray ini = folder_.read("Quorvane.ini");
    const qsizetype at = ini.indexOf("[MODES]");
    ASSERT_GE(at, 0);
    const QByteArray modes = ini.mid(at, ini.indexOf("\n[", at) - at);
    EXPECT_FALSE(modes.contains("XQZ")) << modes.constData();
    for (char c : modes)
        EXPECT_TRUE((c >= 0x20 && c < 0x7F) || c == '\r' || c == '\n') << "byte " << int(quint8(c)) << " in " << modes.constData();
}
