// The amplifier window in the running program: opened from the Rigs menu, its
// port a pty (socat) with the amplifier's end read here; WSJT-X status
// datagrams from 127.0.0.1 and the entry's band box move its VFO, and the
// bytes on the line are what an Acom's CAT input expects.
#include "../rig/PtyPair.h"
#include "StationFixture.h"

#include "station/WsjtxDatagram.h"
#include "station/StationProgram.h"
#include "station/amp/AmpFrames.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTabBar>
#include <QTabWidget>

using namespace qv;
using namespace qv::test;

namespace {

// The amplifier's side of the line: everything it hears.
class AmpEnd : public QObject {
public:
    // Opens the far end read-write and appends every byte that arrives to heard_. opened_ keeps
    // the open's result so SetUp can assert on it.
    explicit AmpEnd(const QString& device)
    {
        port_.setPortName(device);
        port_.setBaudRate(9600);
        opened_ = port_.open(QIODevice::ReadWrite);
        connect(&port_, &QSerialPort::readyRead, this, [this] { heard_ += port_.readAll(); });
    }
    bool opened() const { return opened_; }
    void clear() { heard_.clear(); }
    // Upper-case hex pairs separated by spaces, the form the expected frames are written in.
    QString hex() const { return QString::fromLatin1(heard_.toHex(' ').toUpper()); }
    // A substring match over everything heard since the last clear, so a frame is found even among
    // repeats or other bytes.
    bool heard(const char* bytes) const { return hex().contains(QString::fromLatin1(bytes)); }
    bool silent() const { return heard_.isEmpty(); }
    void reply(const QByteArray& bytes)
    {
        port_.write(bytes);
        port_.flush();
    }

private:
    QSerialPort port_;
    bool opened_ = false;
    QByteArray heard_;
};

// The text the warning prompt must show, compared whole.
const char* const kWarning = "Amp Control for Acom S Series with WSJT/JTDX via Quorvane\n"
                             "Uses the Acom CAT Port to Control Band Changing\n"
                             "Use this at your own risk, OK?";

class AmpControl : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        // Without a pty pair there is no line for the amplifier end to open, so the test stops
        // here.
        ASSERT_TRUE(line.ok()) << "socat could not make a pty pair";
        amp = std::make_unique<AmpEnd>(line.radioEnd());
        ASSERT_TRUE(amp->opened());
    }
    void TearDown() override
    {
        // The amplifier end's port is closed before the fixture's own teardown runs.
        amp.reset();
        StationFixture::TearDown();
    }

    void startWithLine()
    {
        // The program's COM3 entry in COMPORTS is mapped to the pty's rig end, so choosing Com 3
        // in the window opens the line read by AmpEnd.
        start();
        // The operator's COM 3 is the pty.
        SetINIValue(line.rigEnd(), QStringLiteral("COM3"), QStringLiteral("COMPORTS"));
    }

    // Null while the window is not loaded; the tests use this to see that closing removed it.
    QWidget* window() const { return frame->findChild<QWidget*>(QStringLiteral("frmAmpControl")); }
    QString vfo() const { return child<QLineEdit>("frmAmpControl/VFO")->text(); }
    // The caption carries the link's state and port, for example "Acom 700S CAT Active on Com 3",
    // so most waits poll it.
    QString caption() const { return window()->windowTitle(); }

    // Opens the window from the menu and its port from the settings' Com Port tab.
    void openOnCom3()
    {
        menu("mnuAmpControl");
        ASSERT_NE(window(), nullptr);
        click("frmAmpControl/Command1");   // "Settings"
        click("frmAmpControl/optComPort_3");
        // The caption naming Com 3 shows that the port choice was taken. X then closes the
        // settings part again.
        ASSERT_TRUE(waitFor([&] { return caption().contains(QStringLiteral(" on Com 3")); })) << caption().toStdString();
        click("frmAmpControl/Command13");   // "X"
    }

    void tab(const char* caption)
    {
        // The tab is found by its text; an unknown caption clicks nothing.
        auto* tabs = child<QTabWidget>("frmAmpControl/SSTab1");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QLatin1String(caption))
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    }

    // The WSJT-X listeners on free ports: 0 always, 1 when asked.
    void listen(bool second = false)
    {
        // Listener 0 gets a free UDP port typed into the options. With second, listener 1 gets
        // another one and is enabled in the multi-port part. Then the interface's UDP menu is
        // switched on and must show checked.
        ports[0] = freeUdpPort();
        menu("mnuUDPOptions");
        typeInto("txtUDPPort_0", QString::number(ports[0]));
        if (second) {
            ports[1] = freeUdpPort();
            // Nothing holds the first port, so freeUdpPort can return it again; loop until the two
            // differ.
            while (ports[1] == ports[0])
                ports[1] = freeUdpPort();
            click("cmdMultiUDP");   // shows the further ports
            typeInto("txtUDPPort_1", QString::number(ports[1]));
            click("chkMultiUDPEnable_1");
        }
        menu("mnuInterfaceUDPEnable");
        ASSERT_TRUE(checked("mnuInterfaceUDPEnable"));
    }
    void status(quint64 hz, quint16 port)
    {
        // A WSJT-X status datagram with the dial frequency in Hz and mode FT8, sent to the given
        // local port.
        send(buildWsjtxStatus(QStringLiteral("WSJT-X"), hz, QStringLiteral("FT8")), port);
    }

    PtyPair line;
    std::unique_ptr<AmpEnd> amp;
    quint16 ports[2] = {0, 0};
};

} // namespace

TEST_F(AmpControl, TheMenuOpensTheWindowAfterTheWarning)
{
    startWithLine();
    prompter->clear();
    // Answering No still opens the window but stores nothing, as the GetINIValue check shows.
    prompter->answer(QMessageBox::No);
    menu("mnuAmpControl");
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_TRUE(window()->isWindow());
    // A window of its own, yet parented to the main frame.
    EXPECT_EQ(window()->parentWidget(), frame.get());
    ASSERT_FALSE(prompter->shown().empty());
    EXPECT_EQ(prompter->shown().back().text, QString::fromLatin1(kWarning));
    // No keeps nothing: the next opening asks again.
    EXPECT_TRUE(GetINIValue(QStringLiteral("msg"), QStringLiteral("AMPCONTROL")).isEmpty());
    window()->close();
    // The short wait lets the close finish; afterwards findChild no longer finds the window.
    QTest::qWait(20);
    EXPECT_EQ(window(), nullptr);

    prompter->clear();
    // Yes stores "OK" under msg in AMPCONTROL. The second opening shows the prompt once, and the
    // third shows none.
    prompter->answer(QMessageBox::Yes);
    menu("mnuAmpControl");
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(GetINIValue(QStringLiteral("msg"), QStringLiteral("AMPCONTROL")), QStringLiteral("OK"));
    window()->close();
    prompter->clear();
    menu("mnuAmpControl");
    EXPECT_TRUE(prompter->shown().empty());
    // With no model chosen, the window shows the Acom 700S.
    EXPECT_EQ(child<QComboBox>("frmAmpControl/AmpSelect")->currentText(), QStringLiteral("Acom 700S"));
}

// Settings, then X: the window goes back to the band row's height, with no
// empty band left where the settings were; Settings again takes their height.
TEST_F(AmpControl, TheSettingsClosedLeaveNoEmptyBandBelowTheBandRow)
{
    startWithLine();
    prompter->answer(QMessageBox::Yes);
    menu("mnuAmpControl");
    ASSERT_NE(window(), nullptr);
    auto* band = child<QFrame>("frmAmpControl/frAmp");
    auto* settings = child<QFrame>("frmAmpControl/frAmpSettings");
    // Below the band row the window's margin, nothing more.
    const auto emptyBelow = [&] { return window()->height() - band->geometry().bottom() - 1 - window()->layout()->contentsMargins().bottom(); };
    const int opened = window()->height();
    ASSERT_LE(emptyBelow(), 2);
    // Two rounds show that the window shrinks back every time, not only the first.
    for (int round = 0; round < 2; ++round) {
        click("frmAmpControl/Command1");   // "Settings"
        // Waits until the settings frame is shown and fits inside the window.
        ASSERT_TRUE(waitFor([&] { return settings->isVisible() && settings->geometry().bottom() < window()->height(); }));
        EXPECT_GT(window()->height(), opened);
        click("frmAmpControl/Command13");   // "X"
        ASSERT_TRUE(band->isVisible());
        EXPECT_FALSE(settings->isVisible());
        // The shrink is polled for up to 3 s rather than checked at once.
        EXPECT_TRUE(waitFor([&] { return emptyBelow() <= 2; }, 3000))
            << "round " << round << ": " << emptyBelow() << " px empty below the band row, window " << window()->height()
            << " px high";
    }
}

TEST_F(AmpControl, AWsjtxStatusMovesTheAmplifierAndTheLineCarriesItsFrame)
{
    startWithLine();
    listen();
    openOnCom3();
    status(14074000, ports[0]);
    ASSERT_TRUE(waitFor([&] { return vfo() == QLatin1String("14.074"); })) << vfo().toStdString();
    EXPECT_EQ(child<QLineEdit>("frmAmpControl/txtBand")->text(), QStringLiteral("20m"));
    // The frame is FE FE, 00, the address (00 here), 00, the ten Hz digits as five bytes lowest
    // pair first, then FD. 14.074 MHz gives "0014074000", whose pairs 00 14 07 40 00 reversed are
    // 00 40 07 14 00.
    ASSERT_TRUE(waitFor([&] { return amp->heard("FE FE 00 00 00 00 40 07 14 00 FD"); })) << amp->hex().toStdString();
    // The tick repeats it.
    ASSERT_TRUE(waitFor([&] { return caption() == QLatin1String("Acom 700S CAT Active on Com 3"); }))
        << caption().toStdString();
    EXPECT_EQ(child<QPushButton>("frmAmpControl/Command2")->text(), QStringLiteral("STOP"));
    // After clearing, the same frame arrives again within 2.5 s with no new status: the tick
    // resends the last frequency.
    amp->clear();
    ASSERT_TRUE(waitFor([&] { return amp->heard("FE FE 00 00 00 00 40 07 14 00 FD"); }, 2500));

    // The address box is read as hexadecimal.
    click("frmAmpControl/Command1");
    tab("Amp");
    auto* address = child<QLineEdit>("frmAmpControl/txtAmpAddress");
    // A4 is hexadecimal for one byte; the next frame carries it as its address byte, with 7.074
    // MHz as 00 40 07 07 00.
    ASSERT_NO_FATAL_FAILURE(retype(address, QStringLiteral("A4")));
    status(7074000, ports[0]);
    ASSERT_TRUE(waitFor([&] { return amp->heard("FE FE 00 A4 00 00 40 07 07 00 FD"); })) << amp->hex().toStdString();
}

TEST_F(AmpControl, OnlyTheChosenInstanceMovesTheAmplifier)
{
    startWithLine();
    listen(true);
    openOnCom3();
    // Amp tab: the instance list holds an empty entry and the four ports.
    click("frmAmpControl/Command1");
    tab("Amp");
    auto* instance = child<QComboBox>("frmAmpControl/cmbUDPInstance");
    // Only two listeners are set here, yet the list holds a blank entry plus four ports, one for
    // each listener.
    ASSERT_EQ(instance->count(), 5);
    EXPECT_EQ(instance->itemText(0), QString());
    EXPECT_EQ(instance->itemText(1), QString::number(ports[0]));
    EXPECT_EQ(instance->itemText(2), QString::number(ports[1]));
    ASSERT_NO_FATAL_FAILURE(pickRow(instance, 2));
    ASSERT_EQ(instance->currentText(), QString::number(ports[1]));

    status(7074000, ports[0]);
    // Listener 0 is not the chosen instance, so after 300 ms the VFO must still not show its
    // 7.074.
    QTest::qWait(300);
    EXPECT_NE(vfo(), QStringLiteral("7.074"));
    status(10136000, ports[1]);
    ASSERT_TRUE(waitFor([&] { return vfo() == QLatin1String("10.136"); })) << vfo().toStdString();
    // 10.136 MHz is "0010136000"; its pairs reversed give 00 60 13 10 00.
    ASSERT_TRUE(waitFor([&] { return amp->heard("FE FE 00 00 00 00 60 13 10 00 FD"); })) << amp->hex().toStdString();
    // The status from the unchosen listener never reaches the line either.
    EXPECT_FALSE(amp->heard("FE FE 00 00 00 00 40 07 07 00 FD"));

    // Blank follows every listener again.
    ASSERT_NO_FATAL_FAILURE(pickRow(instance, 0));
    ASSERT_TRUE(instance->currentText().isEmpty());
    status(18100000, ports[0]);
    ASSERT_TRUE(waitFor([&] { return vfo() == QLatin1String("18.100"); })) << vfo().toStdString();

    // The choice is kept at closing.
    ASSERT_NO_FATAL_FAILURE(pickRow(instance, instance->count() - 1));
    window()->close();
    EXPECT_EQ(GetINIValue(QStringLiteral("UDPInstance"), QStringLiteral("AMPCONTROL")), instance->itemText(4));
}

TEST_F(AmpControl, StatusesAreIgnoredWhileTheWindowIsNotLoaded)
{
    startWithLine();
    listen();
    // This status arrives before the window exists and must leave no trace in it.
    status(21074000, ports[0]);
    QTest::qWait(200);
    menu("mnuAmpControl");
    // The window starts from the band box, not from the status it never had.
    auto* bands = form()->findChild<QComboBox*>(QStringLiteral("BandList"));
    ASSERT_NE(bands, nullptr);
    // The starting VFO is the band box's entry read as MHz and formatted by vfoText; value_or(-1)
    // keeps the expectation defined if the entry does not parse.
    EXPECT_EQ(vfo(), amp::vfoText(amp::vfoMHz(bands->currentText()).value_or(-1)));
    EXPECT_NE(vfo(), QStringLiteral("21.074"));

    // Once WSJT-X has told a dial frequency, the next load starts from it.
    status(21074000, ports[0]);
    ASSERT_TRUE(waitFor([&] { return vfo() == QLatin1String("21.074"); }));
    window()->close();
    // A status heard while the window is closed is ignored: reopening shows 21.074 (15m), the last
    // frequency heard while it was loaded, not 24.915.
    status(24915000, ports[0]);
    QTest::qWait(200);
    menu("mnuAmpControl");
    EXPECT_EQ(vfo(), QStringLiteral("21.074"));
    EXPECT_EQ(child<QLineEdit>("frmAmpControl/txtBand")->text(), QStringLiteral("15m"));
}

TEST_F(AmpControl, OutOfBandFrequenciesSendNothing)
{
    startWithLine();
    listen();
    openOnCom3();
    status(14074000, ports[0]);
    ASSERT_TRUE(waitFor([&] { return caption() == QLatin1String("Acom 700S CAT Active on Com 3"); }));
    // 144.3 MHz is the 2m band, which the 700S does not take, so the link stops.
    status(144300000, ports[0]);
    ASSERT_TRUE(waitFor([&] { return vfo() == QLatin1String("144.300"); }));
    EXPECT_EQ(child<QLineEdit>("frmAmpControl/txtBand")->text(), QStringLiteral("2m"));
    ASSERT_TRUE(waitFor([&] { return caption() == QLatin1String("Acom 700S CAT Stopped on Com 3"); }, 2500))
        << caption().toStdString();
    // A 20 m frame sent before the stop may still be on its way through the line on a busy machine.
    QTest::qWait(300);
    amp->clear();
    QTest::qWait(1700);
    EXPECT_TRUE(amp->silent()) << amp->hex().toStdString();

    // 4 m: only the 500S takes it.
    status(70100000, ports[0]);
    ASSERT_TRUE(waitFor([&] { return vfo() == QLatin1String("70.100"); }));
    QTest::qWait(1700);
    EXPECT_TRUE(amp->silent()) << amp->hex().toStdString();
    click("frmAmpControl/Command1");
    tab("Amp");
    auto* model = child<QComboBox>("frmAmpControl/AmpSelect");
    ASSERT_NO_FATAL_FAILURE(pickFromList(model, QStringLiteral("Acom 500S")));
    // The model's choice applies the band rule again at once.
    ASSERT_TRUE(waitFor([&] { return amp->heard("FE FE 00 00 00 00 00 10 70 00 FD"); }, 3500)) << amp->hex().toStdString();
}

TEST_F(AmpControl, TheBandBoxMovesTheAmplifierWithTheWarcBandsAtTheirFrequency)
{
    startWithLine();
    openOnCom3();
    auto* bands = form()->findChild<QComboBox*>(QStringLiteral("BandList"));
    ASSERT_NE(bands, nullptr);
    // The entry "10" is the 30m WARC band and moves the VFO to 10.100, not 10.000. The next entry,
    // reached with the Down key, gives exactly 14.000.
    const int ten = bands->findText(QStringLiteral("10"));
    ASSERT_GE(ten, 0);
    ASSERT_NO_FATAL_FAILURE(pickRow(bands, ten));
    ASSERT_EQ(bands->currentText(), QStringLiteral("10"));
    EXPECT_EQ(vfo(), QStringLiteral("10.100"));
    ASSERT_TRUE(waitFor([&] { return amp->heard("FE FE 00 00 00 00 00 10 10 00 FD"); })) << amp->hex().toStdString();
    QTest::keyClick(bands, Qt::Key_Down);
    EXPECT_EQ(vfo(), QStringLiteral("14.000"));
    ASSERT_TRUE(waitFor([&] { return amp->heard("FE FE 00 00 00 00 00 00 14 00 FD"); })) << amp->hex().toStdString();
}

TEST_F(AmpControl, StandbyAndEnableButtonsAndTheStopOfTwoZeroBytes)
{
    startWithLine();
    listen();
    openOnCom3();
    status(14074000, ports[0]);
    ASSERT_TRUE(waitFor([&] { return caption() == QLatin1String("Acom 700S CAT Active on Com 3"); }));
    click("frmAmpControl/Command1");
    tab("Options");
    amp->clear();
    // STBY and Enable each put one fixed 8-byte command on the line; the expected bytes match
    // ampStandbyCommand and ampEnableCommand.
    click("frmAmpControl/Command4");   // "STBY"
    ASSERT_TRUE(waitFor([&] { return amp->heard("55 81 08 02 00 05 00 1B"); })) << amp->hex().toStdString();
    click("frmAmpControl/Command3");   // "Enable"
    ASSERT_TRUE(waitFor([&] { return amp->heard("55 00 19 20 04 00 15 00"); })) << amp->hex().toStdString();

    // With "Debug On" the debug box shows what was sent and what came back.
    click("frmAmpControl/chkDebug");
    auto* debug = child<QPlainTextEdit>("frmAmpControl/Text2");
    ASSERT_TRUE(debug->isVisible());
    // A reply frame is shown in the debug box as "CAT", two spaces, the ten digits of the last
    // frequency sent and the reply's hex. A line sent is shown as "CAT", one space, and the
    // digits.
    amp->reply(QByteArray::fromHex("FEFE00E0FBFD"));
    ASSERT_TRUE(waitFor([&] { return debug->toPlainText().contains(QStringLiteral("CAT  0014074000 FEFE00E0FBFD")); }))
        << debug->toPlainText().toStdString();
    EXPECT_TRUE(waitFor([&] { return debug->toPlainText().contains(QStringLiteral("CAT 0014074000\n")); }, 2500));

    // Two zero bytes stop the sending until "START".
    amp->reply(QByteArray::fromHex("0000"));
    ASSERT_TRUE(waitFor([&] { return caption() == QLatin1String("Acom 700S CAT Stopped on Com 3"); }, 2500))
        << caption().toStdString();
    QTest::qWait(100);
    amp->clear();
    QTest::qWait(1700);
    EXPECT_TRUE(amp->silent()) << amp->hex().toStdString();
    // A double click empties the debug box.
    QTest::mouseDClick(debug->viewport(), Qt::LeftButton);
    EXPECT_TRUE(debug->toPlainText().isEmpty());
    click("frmAmpControl/Command13");   // "X" leaves the debug view
    EXPECT_FALSE(debug->isVisible());
    auto* startStop = child<QPushButton>("frmAmpControl/Command2");
    EXPECT_EQ(startStop->text(), QStringLiteral("START"));
    // START resumes with the last frequency, 14.074 MHz.
    click("frmAmpControl/Command2");
    ASSERT_TRUE(waitFor([&] { return amp->heard("FE FE 00 00 00 00 40 07 14 00 FD"); }, 3500)) << amp->hex().toStdString();
}

TEST_F(AmpControl, APortThatCannotOpenIsShownInTheCaption)
{
    // Plain start() leaves COM3 unmapped, and the window opens on Com 1.
    start();
    menu("mnuAmpControl");
    // COM 1 has no device on this computer.
    ASSERT_TRUE(waitFor([&] { return caption().startsWith(QLatin1String("Error ")); })) << caption().toStdString();
    EXPECT_TRUE(caption().endsWith(QLatin1String(" on Com 1"))) << caption().toStdString();
    EXPECT_EQ(child<QPushButton>("frmAmpControl/Command2")->text(), QStringLiteral("START"));
    // A port that could not open also shows as a light-red VFO box and a START button.
    EXPECT_EQ(child<QLineEdit>("frmAmpControl/VFO")->palette().color(QPalette::Base), QColor(255, 128, 128));
}

TEST_F(AmpControl, StartAmpOpensTheWindowAtTheNextStart)
{
    startWithLine();
    openOnCom3();
    click("frmAmpControl/Command1");
    tab("Options");
    // StartAmp, the port and the baud are in AMPCONTROL as soon as they are chosen, before the
    // window closes.
    click("frmAmpControl/chkStartAmp");
    tab("Settings");
    auto* baud = child<QComboBox>("frmAmpControl/Baud");
    ASSERT_NO_FATAL_FAILURE(pickFromList(baud, QStringLiteral("19200")));
    EXPECT_EQ(GetINIValue(QStringLiteral("StartAmp"), QStringLiteral("AMPCONTROL")), QStringLiteral("1"));
    EXPECT_EQ(GetINIValue(QStringLiteral("ComPort"), QStringLiteral("AMPCONTROL")), QStringLiteral("3"));
    EXPECT_EQ(GetINIValue(QStringLiteral("Baud"), QStringLiteral("AMPCONTROL")), QStringLiteral("19200"));
    // After the restart the window opens by itself, with the stored port and baud and a caption
    // without an error.
    restart();
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(child<QLineEdit>("frmAmpControl/txtComport")->text(), QStringLiteral("3"));
    EXPECT_TRUE(child<QRadioButton>("frmAmpControl/optComPort_3")->isChecked());
    EXPECT_EQ(child<QComboBox>("frmAmpControl/Baud")->currentText(), QStringLiteral("19200"));
    ASSERT_TRUE(waitFor([&] { return caption().contains(QStringLiteral(" on Com 3")) && !caption().startsWith(QLatin1String("Error")); }))
        << caption().toStdString();
}

TEST_F(AmpControl, TheInstanceRuleOnTheUsualPorts)
{
    // The listeners' usual ports, 2237 and 2241 to 2243, as the options show
    // them; the datagrams enter where each listener hands its datagrams over,
    // so no port of this computer is taken.
    start();
    // Datagrams are handed straight to the program's links as if listener c.listener had received
    // them, so no socket is needed.
    auto* station = frame->findChild<StationProgram*>();
    ASSERT_NE(station, nullptr);
    menu("mnuAmpControl");
    click("frmAmpControl/Command1");
    tab("Amp");
    auto* instance = child<QComboBox>("frmAmpControl/cmbUDPInstance");
    ASSERT_EQ(instance->count(), 5);
    EXPECT_EQ(instance->itemText(1), QStringLiteral("2237"));
    EXPECT_EQ(instance->itemText(2), QStringLiteral("2241"));
    // Row k of the instance list matches listener k-1, and row 0 (blank) matches every listener.
    // For example, row 2 (2241) moves the VFO for listener 1 but not for listener 0. Each case
    // uses another frequency, so every move shows.
    struct Case {
        int choice;      // index in the instance list
        int listener;    // sktUDP index the status arrives on
        quint64 hz;
        bool moves;
    } cases[] = {
        {0, 0, 3573000, true},  {0, 2, 7074000, true},  {2, 0, 10136000, false},
        {2, 1, 14074000, true}, {1, 1, 18100000, false}, {1, 0, 21074000, true},
        {4, 3, 24915000, true}, {4, 0, 28074000, false},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(pickRow(instance, c.choice));
        ASSERT_EQ(instance->currentIndex(), c.choice);
        // Kept to show that a status from an unchosen listener leaves the VFO as it was.
        const QString before = vfo();
        station->links().handleWsjtx(c.listener, buildWsjtxStatus(QStringLiteral("WSJT-X"), c.hz, QStringLiteral("FT8")),
                                     QHostAddress::LocalHost);
        const QString expected = amp::vfoText(double(c.hz) / 1e6);
        if (c.moves)
            EXPECT_EQ(vfo(), expected) << instance->currentText().toStdString() << " listener " << c.listener;
        else
            EXPECT_EQ(vfo(), before) << instance->currentText().toStdString() << " listener " << c.listener;
    }
}
