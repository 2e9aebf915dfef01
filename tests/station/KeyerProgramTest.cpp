// The keyer in the running program: Tools > "&Winkey" opens it on the
// operator's COM 4 (a pty with a scripted WinKey), the log-entry window's F1
// queues memory 0 with the own call, SEND keys it paced by the keyer's idle
// status, STOP clears the keyer, a pot move sets the speed, and the close lets
// the keyer go.
#include "KeyerWindowFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace qv;
using qv::test::WinkeyScript;

namespace {

class KeyerProgram : public test::KeyerWindowTest {};

TEST_F(KeyerProgram, OpensOnItsPortSendsMemoryZeroPacedByTheKeyerAndLetsGoOnClose)
{
    ASSERT_TRUE(firstStart());
    SetINIValue(line.rigEnd(), QStringLiteral("COM4"), QStringLiteral("COMPORTS"));
    WinkeyScript wk(line.radioEnd());
    ASSERT_TRUE(wk.opened());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWinkey"));
    ASSERT_NE(keyer(), nullptr);
    // Host close, host open, then the set-up from the boxes (speed 15, mode C7,
    // weight, ratio, switchpoint 50, Farnsworth off, sidetone 10, the mode
    // register, pin 5 PTT).
    const char* setup = "00 03 00 02 02 0F 0E C7 03 32 17 32 12 32 0D 00 01 0A 0E 54 09 05";
    ASSERT_TRUE(QTest::qWaitFor([&] { return wk.heardHex(setup); }, 8000)) << wk.hex().toStdString();
    // Active once the keyer's version answer is in as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>("lblStatus")->text() == QLatin1String("Winkey Status: Active"); }, 8000));
    EXPECT_EQ(keyer()->windowTitle(), QStringLiteral("Winkey1 on Comm 4"));

    // F1 in the log-entry window queues memory 0; SEND keys it.
    ASSERT_NO_FATAL_FAILURE(activate());
    QLineEdit* call = form()->box(QsoField::Callsign);
    ASSERT_NO_FATAL_FAILURE(clickInto(call));
    wk.clear();
    QTest::keyClick(call, Qt::Key_F1);
    EXPECT_EQ(in<QLineEdit>("txtSend")->text(), QStringLiteral("CQ CQ DE $0 $0 CQ CQ DE $0 $0 <K "));
    EXPECT_TRUE(wk.heard().isEmpty()) << "nothing leaves before SEND";
    click(in<QPushButton>("Command1"));
    EXPECT_EQ(in<QPushButton>("Command1")->text(), QStringLiteral("&S T O P"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wk.keyed().startsWith("CQ CQ DE G4ABC G4ABC"); }, 15000))
        << wk.keyed().toStdString();
    // The echo lands in the receive box.
    EXPECT_TRUE(in<QPlainTextEdit>("txtReceive")->toPlainText().startsWith(QStringLiteral("CQ CQ DE")));

    // STOP clears the keyer's buffer.
    click(in<QPushButton>("Command1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wk.heardHex("0A"); }, 5000));
    EXPECT_EQ(in<QPushButton>("Command1")->text(), QStringLiteral("&S E N D"));

    // The speed pot at 8A with the pot range from 12: 22 WPM, written back.
    wk.clear();
    wk.send(QByteArray("\x8A", 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>("txtCWSpeed")->text() == QLatin1String("22"); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wk.heardHex("02 16"); }, 5000)) << wk.hex().toStdString();

    // Closing: clear, host close, the port let go; the settings are kept.
    wk.clear();
    keyer()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wk.heardHex("0A 00 03"); }, 5000)) << wk.hex().toStdString();
    EXPECT_EQ(GetINIValue(QStringLiteral("Comport"), QStringLiteral("WINKEY")), QStringLiteral("4"));
    EXPECT_EQ(GetINIValue(QStringLiteral("Sidetone"), QStringLiteral("WINKEY")), QStringLiteral("10"));
}

TEST_F(KeyerProgram, ABreakInStopsTheFeedAndAPortThatCannotOpenIsNamed)
{
    ASSERT_TRUE(firstStart());
    SetINIValue(line.rigEnd(), QStringLiteral("COM4"), QStringLiteral("COMPORTS"));
    WinkeyScript wk(line.radioEnd());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWinkey"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>("lblStatus")->text() == QLatin1String("Winkey Status: Active"); }, 8000));
    auto* send = in<QLineEdit>("txtSend");
    ASSERT_NO_FATAL_FAILURE(retype(send, QString()));
    QTest::keyClicks(send, QStringLiteral("test de g4abc test de g4abc "));
    EXPECT_EQ(send->text(), QStringLiteral("TEST DE G4ABC TEST DE G4ABC "));
    click(in<QPushButton>("Command1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wk.keyed().size() >= 3; }, 8000));
    wk.breakIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QPushButton>("Command1")->text() == QLatin1String("&S E N D"); }, 5000));
    // A character already on the line may still be keyed; after that, nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wk.settled(); }, 8000));
    const QByteArray keyedThen = wk.keyed();
    QTest::qWait(1500);
    EXPECT_EQ(wk.keyed(), keyedThen) << "nothing more keyed after the break-in";
    keyer()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer() == nullptr; }, 5000));

    // A port with no device: the caption names it and the Com Port tab shows.
    SetINIValue(QString(), QStringLiteral("COM4"), QStringLiteral("COMPORTS"));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWinkey"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer() && keyer()->windowTitle().startsWith(QLatin1String("WK Error 8002 on Port 4")); }, 5000))
        << (keyer() ? keyer()->windowTitle().toStdString() : std::string("no window"));
    EXPECT_EQ(in<QLabel>("lblStatus")->text(), QStringLiteral("Winkey Status: Not Active"));
    auto* tabs = in<QTabWidget>("SSTab1");
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Com Port"));
}

} // namespace
