// Kenwood #1 in the running program against a scripted TS-2000 on a pty: the
// model and port chosen through the window's own frames, the radio's
// auto-information and "IF;" polling, the mode buttons' bytes, what lands in
// the log, the keys at closing and the next start, and the line pulled away
// in the middle of polling.
#include "CatProgramFixture.h"

#include <QImage>
#include <QSet>

using namespace qv;

namespace {

class KenwoodWindow : public test::CatProgramTest {
protected:
    QWidget* openAndConnect()
    {
        makeRadio(ScriptedCatRadio::Kind::Kenwood);
        QWidget* w = openWindow("mnuRigType3", "frmKenwoodRigControl");
        if (!w)
            return nullptr;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("#1 Kenwood - Error on Com Port: 1"));
        chooseModel(w, "TS2000");
        EXPECT_EQ(in<QLabel>(w, "lblRigName_0")->text(), QStringLiteral("Kenwood TS-2000"));
        EXPECT_EQ(frame_->menuEntry("mnuRigType3")->text(), QStringLiteral("#1: Kenwood TS-2000"));
        EXPECT_EQ(in<QComboBox>(w, "Baud")->currentText(), QStringLiteral("57600"));
        choosePort(w, pty.rigLink(), QStringLiteral("#1 Kenwood TS-2000 on Com 3"));
        return w;
    }

    // Started, the window on the radio at 14.074, the full frequency logged,
    // the Polling tab shown.
    void openOnThePollingTab(QWidget*& w)
    {
        ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
        w = openAndConnect();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(shows(w, "14.074 00"));
        ASSERT_NO_FATAL_FAILURE(addFullFrequencyToLog(w));
        ASSERT_NO_FATAL_FAILURE(showTab(w, "Polling"));
    }
};

} // namespace

TEST_F(KenwoodWindow, ModelPortModeButtonsLogAndTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openAndConnect();
    ASSERT_NE(w, nullptr);
    // Auto-information for a TS-2000, then frequency and mode read.
    ASSERT_TRUE(shows(w, "14.074 00")) << in<QLineEdit>(w, "VFO")->text().toStdString();
    ASSERT_TRUE(showsMode(w, "USB"));
    EXPECT_EQ(cat->heard().mid(0, 3), (QStringList{"AI2", "FA", "MD"}));
    EXPECT_EQ(cat->autoInformation(), QStringLiteral("2"));
    EXPECT_TRUE(in<QPushButton>(w, "Command8")->isVisible());   // FM
    EXPECT_TRUE(in<QPushButton>(w, "Command9")->isVisible());   // AM

    // The log lists emission designators: the rig's modes go to it as those.
    ASSERT_NO_FATAL_FAILURE(addFullFrequencyToLog(w));
    ASSERT_NO_FATAL_FAILURE(tick(in<QCheckBox>(w, "chkChangeMode")));

    // The CW button: the set and the read-back, as hamlib sends them.
    int from = int(cat->heard().size());
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command7")));
    ASSERT_TRUE(showsMode(w, "CW"));
    EXPECT_EQ(cat->heardSince(from), (QStringList{"MD3", "MD"}));
    EXPECT_EQ(child<QComboBox>("ModeList")->currentText(), QStringLiteral("A1A"));
    // SSB below 14 MHz is LSB, from 14 MHz USB.
    from = int(cat->heard().size());
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command6")));
    ASSERT_TRUE(showsMode(w, "USB"));
    EXPECT_EQ(cat->heardSince(from), (QStringList{"MD2", "MD"}));

    // The radio's own report of a turned dial; the QSO takes its frequency.
    ASSERT_NO_FATAL_FAILURE(showTab(w, "Start"));
    ASSERT_NO_FATAL_FAILURE(tick(in<QCheckBox>(w, "chkStartRig")));
    cat->turnDial(14195000);
    ASSERT_TRUE(shows(w, "14.195 00"));
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 14.195);
    ASSERT_NO_FATAL_FAILURE(logQsoWithMode("DL1ABC"));
    EXPECT_NEAR(loggedBand("DL1ABC"), 14.195, 1e-6);
    EXPECT_EQ(loggedMode("DL1ABC"), QStringLiteral("J3E"));

    // Closing the program writes the window's keys; the next start opens it
    // on its port and asks the radio again.
    quit();
    const QByteArray ini = folder_.read("Quorvane.ini");
    for (const char* key : {"K_RigType=Kenwood TS-2000", "K_RigID=TS2000", "K_ComPort=3", "K_StartRig=1",
                            "K_Baud=57600", "K_PollingON=0"})
        EXPECT_TRUE(ini.contains(key)) << key;
    cat->setFrequency(7030000);
    cat->setMode("3");
    from = int(cat->heard().size());
    ASSERT_TRUE(start());
    w = frame_->findChild<QWidget*>(QStringLiteral("frmKenwoodRigControl"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(shows(w, "7.030 00")) << in<QLineEdit>(w, "VFO")->text().toStdString();
    ASSERT_TRUE(showsMode(w, "CW"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("#1 Kenwood TS-2000 on Com 3"));
    EXPECT_EQ(frame_->menuEntry("mnuRigType3")->text(), QStringLiteral("#1: Kenwood TS-2000"));
    EXPECT_EQ(cat->heardSince(from).mid(0, 3), (QStringList{"AI2", "FA", "MD"}));
}

TEST_F(KenwoodWindow, PollingFollowsTheRigAndALostLineLeavesNoFrequency)
{
    QWidget* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOnThePollingTab(w));

    // Polling on: auto-information off, FM and AM gone, "IF;" every period.
    ASSERT_NO_FATAL_FAILURE(pickEntry(in<QComboBox>(w, "cmbPollingPeriod"), "500"));
    int from = int(cat->heard().size());
    ASSERT_NO_FATAL_FAILURE(tick(in<QCheckBox>(w, "chkEnablePolling")));
    ASSERT_TRUE(heard("AI0", from));
    ASSERT_TRUE(heard("IF", from));
    EXPECT_EQ(cat->autoInformation(), QStringLiteral("0"));
    EXPECT_FALSE(in<QPushButton>(w, "Command8")->isVisible());
    EXPECT_FALSE(in<QPushButton>(w, "Command9")->isVisible());
    EXPECT_TRUE(in<QLabel>(w, "PollingLED")->isVisible());

    // The dial turned without a report: the next poll shows it.
    cat->setFrequency(21074000);
    cat->setMode("3");
    ASSERT_TRUE(shows(w, "21.074 00"));
    ASSERT_TRUE(showsMode(w, "CW"));
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 21.074);

    // The line pulled away in the middle of polling: told, greyed, nothing
    // of the dead rig to log.
    Heartbeat heart;
    pty.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().contains("Line lost on Com 3"); }, 5000))
        << w->windowTitle().toStdString();
    EXPECT_EQ(ctx().RigFreq, 0.0);
    EXPECT_EQ(ctx().RigLogFreq, 0.0);
    EXPECT_TRUE(looksStale(w));
    QTest::qWait(1200);   // polls on a closed port send nothing and stay quiet
    EXPECT_LT(heart.longestGapMs(), 2000);
    ASSERT_NO_FATAL_FAILURE(logQso("F5XYZ"));
    EXPECT_EQ(loggedBand("F5XYZ"), 21.0);

    // The keys of polling are kept at closing.
    quit();
    const QByteArray ini = folder_.read("Quorvane.ini");
    EXPECT_TRUE(ini.contains("K_PollingON=1"));
    EXPECT_TRUE(ini.contains("K_PollingPeriod=500"));
}

TEST_F(KenwoodWindow, SilenceAndGarbageAreToldAndNeverShownAsTheRig)
{
    QWidget* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOnThePollingTab(w));
    ASSERT_NO_FATAL_FAILURE(tick(in<QCheckBox>(w, "chkEnablePolling")));
    ASSERT_TRUE(heard("IF"));

    // Replies of the wrong shape: a short IF, letters for digits, the
    // radio's "?", a flood with no ";". None moves the display.
    cat->setSilent(true);
    cat->sendRaw("IF00021074000     +0;FA12ab;?;FB000070;");
    cat->sendRaw(QByteArray(20000, 'x'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().endsWith(" - no answer"); }, 6000))
        << w->windowTitle().toStdString();
    EXPECT_EQ(in<QLineEdit>(w, "VFO")->text(), QStringLiteral("14.074 00"));
    EXPECT_TRUE(looksStale(w));
    EXPECT_EQ(ctx().RigFreq, 0.0);
    EXPECT_EQ(ctx().RigLogFreq, 0.0);

    // The radio speaks again: the poll's answer is shown and handed over.
    cat->setFrequency(7074000);
    cat->setSilent(false);
    ASSERT_TRUE(shows(w, "7.074 00", 6000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == "#1 Kenwood TS-2000 on Com 3"; }, 3000));
    EXPECT_FALSE(looksStale(w));
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 7.074);
}

// The radio went silent; the operator opens the port again (a port change)
// and the radio answers there: "no answer" goes, and the rig's frequency is
// handed over again.
TEST_F(KenwoodWindow, NoAnswerGoesWhenTheRadioAnswersAfterAPortChange)
{
    QWidget* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOnThePollingTab(w));
    ASSERT_NO_FATAL_FAILURE(tick(in<QCheckBox>(w, "chkEnablePolling")));
    cat->setSilent(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().endsWith(" - no answer"); }, 6000))
        << w->windowTitle().toStdString();
    EXPECT_EQ(in<QLabel>(w, "lblInfo")->text(), QStringLiteral("no answer"));

    cat->setFrequency(7074000);
    cat->setSilent(false);
    ASSERT_NO_FATAL_FAILURE(choosePort(w, pty.rigLink(), QStringLiteral("#1 Kenwood TS-2000 on Com 3")));
    ASSERT_TRUE(shows(w, "7.074 00", 6000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return in<QLabel>(w, "lblInfo")->text() != QLatin1String("no answer"); }, 3000));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("#1 Kenwood TS-2000 on Com 3"));
    EXPECT_FALSE(looksStale(w));
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 7.074);
}

// Clicked into, the frequency display of Kenwood #2 shows its caret blinking
// (a box the operator may type a frequency into); the display of Kenwood #1
// never shows one.
TEST_F(KenwoodWindow, OnlyTheSecondWindowsDisplayShowsACaret)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    const struct {
        const char* menu;
        const char* form;
        bool caret;
    } cases[] = {{"mnuRigType3", "frmKenwoodRigControl", false}, {"mnuRigType4", "frmKenwoodRigControl2", true}};
    for (const auto& c : cases) {
        QWidget* w = openWindow(c.menu, c.form);
        ASSERT_NE(w, nullptr);
        // Chosen from the menu, the window takes the keyboard.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << c.form;
        auto* vfo = in<QLineEdit>(w, "VFO");
        ASSERT_NO_FATAL_FAILURE(click(vfo));
        ASSERT_TRUE(QTest::qWaitFor([vfo] { return vfo->hasFocus(); }, 2000)) << c.form;
        // A caret blinks: over a blink period and more, the display's pictures differ.
        QSet<QByteArray> pictures;
        for (int i = 0; i < 16; ++i) {
            const QImage shot = vfo->grab().toImage();
            pictures << QByteArray(reinterpret_cast<const char*>(shot.constBits()), shot.sizeInBytes());
            QTest::qWait(100);
        }
        EXPECT_EQ(pictures.size() > 1, c.caret) << c.form << " " << pictures.size();
        w->close();
    }
}
