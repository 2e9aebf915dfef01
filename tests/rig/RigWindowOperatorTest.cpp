// The Icom window's frame in the running program, driven with the mouse: the
// transverter's offset list and menu (bytes the radio hears, what the display
// and the log's band show), the double-click size cycle, and the RTTY mode
// the log is handed.
#include "RigProgramFixture.h"

#include "rig/frame/ui/RigWindowFrame.h"

#include <QGroupBox>

using namespace qv;

namespace {

class RigWindowOperator : public test::RigProgramTest {
protected:
    QAction* menuAction(QWidget* w, const char* name)
    {
        auto* a = in<QMenuBar>(w, "MenuBar")->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    void showStartTab(QWidget* w)
    {
        if (!in<QTabWidget>(w, "SettingsTab")->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(clickRigMenu(w, "mnuRigSettings"));
        }
        ASSERT_NO_FATAL_FAILURE(clickTab(w, "Start"));
    }
    // The last set-frequency frame the radio heard after `from`.
    QString lastTune(int from)
    {
        QString out;
        for (const QString& f : radio->heard().mid(from))
            if (f.mid(12, 2) == "05")
                out = f;
        return out;
    }
};

} // namespace

TEST_F(RigWindowOperator, TransverterTunesTheRigWithItsOwnFrequency)
{
    radio->setFrequency(28150000);
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(connectRig(w, pty.rigLink()));
    auto* vfo = in<QLineEdit>(w, "VFO");
    QAction* transvert = menuAction(w, "mnuTransvert");
    EXPECT_FALSE(transvert->isVisible());

    // 116 chosen with the rig on 28.150: on at once, 144.150 shown and handed over.
    ASSERT_NO_FATAL_FAILURE(showStartTab(w));
    int from = int(radio->heard().size());
    ASSERT_NO_FATAL_FAILURE(pick(in<QComboBox>(w, "txtOffset"), "116"));
    EXPECT_EQ(vfo->text(), QStringLiteral("144.150 00"));
    EXPECT_EQ(in<QLineEdit>(w, "intTextBAND")->text(), QStringLiteral("144"));
    EXPECT_TRUE(transvert->isVisible());
    EXPECT_EQ(transvert->text(), QStringLiteral("Transvert 28 + 116"));
    QTest::qWait(100);
    EXPECT_EQ(lastTune(from), QString()) << "the rig was on its IF already";

    // Off through the menu: the rig is tuned to its own 28.150, never 144.150.
    from = int(radio->heard().size());
    ASSERT_NO_FATAL_FAILURE(clickRigMenu(w, "mnuTransvert"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lastTune(from).isEmpty(); }, 3000));
    EXPECT_EQ(lastTune(from), QStringLiteral("FE FE 58 00 05 00 00 15 28 00 FD"));
    EXPECT_EQ(radio->frequency(), 28150000);
    EXPECT_EQ(transvert->text(), QStringLiteral("Transvert OFF"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vfo->text() == "28.150 00"; }, 3000)) << vfo->text().toStdString();

    // 116 chosen with the rig on 14.074: the IF check first, so 144.000 is
    // shown (never 130.074) and the rig goes to 28.000 to match it.
    radio->turnDial(14074000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vfo->text() == "14.074 00"; }, 3000));
    from = int(radio->heard().size());
    ASSERT_NO_FATAL_FAILURE(pick(in<QComboBox>(w, "txtOffset"), "116"));
    EXPECT_EQ(vfo->text(), QStringLiteral("144.000 00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio->frequency() == 28000000; }, 3000));
    EXPECT_EQ(lastTune(from), QStringLiteral("FE FE 58 00 05 00 00 00 28 00 FD"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vfo->text() == "144.000 00"; }, 3000));

    // "0": off, the menu hidden, the rig's own frequency shown.
    ASSERT_NO_FATAL_FAILURE(pick(in<QComboBox>(w, "txtOffset"), "0"));
    EXPECT_FALSE(transvert->isVisible());
    EXPECT_EQ(vfo->text(), QStringLiteral("28.000 00"));
    EXPECT_EQ(in<QLineEdit>(w, "intTextBAND")->text(), QStringLiteral("28"));
}

// Double-clicks on the displays step the window full, medium, small, full;
// the frame around the display does so too in Icom #1, its "Main" label does
// not. A size a port failure leaves alone is kept at the next start, and a
// value the cycle never makes (from the operator's settings editor) is laid
// out as medium and left as it is by the double-click.
TEST_F(RigWindowOperator, DoubleClickOnTheDisplaysCyclesFullMediumSmall)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    // A port that opens: a failing one puts the window back to full size.
    ASSERT_NO_FATAL_FAILURE(connectRig(w, pty.rigLink()));
    // Opened with the program from now on.
    ASSERT_NO_FATAL_FAILURE(showStartTab(w));
    ASSERT_NO_FATAL_FAILURE(click(in<QCheckBox>(w, "chkStartRig")));
    auto* frame = qobject_cast<rig::RigWindowFrame*>(w);
    ASSERT_NE(frame, nullptr);
    struct Step {
        const char* display;
        int windowtype;
        bool menus;
        bool memories;
        bool modeButtons;
    };
    // From full: medium, small, full again; the frame around the display
    // cycles as well, "Main" leaves the size as it is.
    const Step steps[] = {
        {"VFO", 2, false, false, true},
        {"txtMode", 1, false, true, false},
        {"VFO", 0, true, true, true},
        {"VFOWindow", 2, false, false, true},
        {"txtVFOAB", 2, false, false, true},
        {"OtherVFO", 1, false, true, false},
        {"VFOWindow", 0, true, true, true},
    };
    for (const Step& s : steps) {
        QWidget* display = in<QWidget>(w, s.display);
        ASSERT_TRUE(display->isVisible()) << s.display;
        // On the frame itself, beside what it holds.
        const QPoint at = QString::fromLatin1(s.display) == QLatin1String("VFOWindow") ? QPoint(1, display->height() / 2)
                                                                                       : display->rect().center();
        ASSERT_EQ(display->childAt(at) == nullptr || QString::fromLatin1(s.display) != QLatin1String("VFOWindow"), true);
        QTest::mouseDClick(display, Qt::LeftButton, {}, at);
        EXPECT_EQ(frame->Windowtype, s.windowtype) << s.display;
        EXPECT_EQ(menuAction(w, "mnuRigSettings")->isVisible(), s.menus) << s.windowtype;
        EXPECT_EQ(menuAction(w, "MnuRigList")->isVisible(), s.menus) << s.windowtype;
        EXPECT_EQ(in<QGroupBox>(w, "Frame1")->isVisible(), s.memories) << s.windowtype;
        EXPECT_EQ(in<QPushButton>(w, "Command6")->isVisible(), s.modeButtons) << s.windowtype;
        EXPECT_EQ(in<QWidget>(w, "txtVFOAB")->isVisible(), s.windowtype != 1) << s.windowtype;
        // Whatever is shown lies inside the window.
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->isVisible() && c->parentWidget() == w) {
                EXPECT_TRUE(w->rect().contains(c->geometry())) << c->objectName().toStdString() << " " << s.windowtype;
            }
    }
    // Medium, kept at the next start.
    QTest::mouseDClick(in<QWidget>(w, "VFO"), Qt::LeftButton);
    ASSERT_EQ(frame->Windowtype, 2);
    quit();
    EXPECT_TRUE(folder_.read("Quorvane.ini").contains("SmallWindow=2"));
    // The next start opens the window with the program: medium either way,
    // the double-click stepping on from 2 but leaving any other value.
    const struct {
        const char* stored;
        int windowtype;
        int afterDoubleClick;
    } restarts[] = {{nullptr, 2, 1}, {"5", 5, 5}};
    for (const auto& r : restarts) {
        if (r.stored) {
            ASSERT_NO_FATAL_FAILURE(editSetting("SmallWindow", r.stored));
        }
        ASSERT_TRUE(start());
        w = frame_->findChild<QWidget*>(QStringLiteral("frmRigControl"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->isVisible(); }, 3000));
        frame = qobject_cast<rig::RigWindowFrame*>(w);
        EXPECT_EQ(frame->Windowtype, r.windowtype);
        EXPECT_FALSE(in<QGroupBox>(w, "Frame1")->isVisible());
        EXPECT_FALSE(menuAction(w, "mnuRigSettings")->isVisible());
        EXPECT_TRUE(in<QPushButton>(w, "Command6")->isVisible());
        QTest::mouseDClick(in<QWidget>(w, "VFO"), Qt::LeftButton);
        EXPECT_EQ(frame->Windowtype, r.afterDoubleClick);
        if (r.afterDoubleClick != 5) {
            // Back to medium, as the next round starts from.
            QTest::mouseDClick(in<QWidget>(w, "VFO"), Qt::LeftButton);
            QTest::mouseDClick(in<QWidget>(w, "VFO"), Qt::LeftButton);
            EXPECT_EQ(frame->Windowtype, 2);
        }
        quit();
    }
}

// With "Change RTTY to" ticked (a click on its box: the mode list stands over
// the blanks of its caption), the rig's RTTY goes to the log as the chosen
// mode, or the operator is told that the log does not list it.
TEST_F(RigWindowOperator, RttyGoesToTheLogAsTheChosenModeOrIsTold)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(connectRig(w, pty.rigLink()));
    // No ChMode stored: "FSK" is the RTTY mode, whether or not the log lists it.
    auto* rttyMode = in<QComboBox>(w, "cmbModeList");
    EXPECT_EQ(rttyMode->currentText(), QStringLiteral("FSK"));
    ASSERT_NO_FATAL_FAILURE(clickRigMenu(w, "mnuRigSettings"));
    ASSERT_NO_FATAL_FAILURE(clickTab(w, "Log"));
    ASSERT_NO_FATAL_FAILURE(tick(in<QCheckBox>(w, "chkChangeModeRTTYFSK")));

    auto* modeList = child<QComboBox>("ModeList");
    const bool listed = modeList->findText("FSK", Qt::MatchFixedString) >= 0;
    radio->turnModeKnob(0x04);   // RTTY
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>(w, "txtMode")->text() == "RTTY"; }, 3000));
    // A list without it takes it as the rig names it, and the operator is told.
    ASSERT_TRUE(QTest::qWaitFor([&] { return modeList->currentText().toUpper() == "FSK"; }, 3000));
    if (!listed) {
        EXPECT_EQ(in<QLabel>(w, "lblInfo")->text(), QStringLiteral("Mode \"FSK\" added to the log's mode list"));
    }

    // A mode the log lists is taken without a word.
    QString other;
    for (int i = 0; i < rttyMode->count() && other.isEmpty(); ++i)
        if (rttyMode->itemText(i) != "FSK" && modeList->findText(rttyMode->itemText(i)) >= 0)
            other = rttyMode->itemText(i);
    ASSERT_FALSE(other.isEmpty());
    ASSERT_NO_FATAL_FAILURE(pick(rttyMode, other));
    radio->turnModeKnob(0x01);
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>(w, "txtMode")->text() == "USB"; }, 3000));
    radio->turnModeKnob(0x04);
    ASSERT_TRUE(QTest::qWaitFor([&] { return modeList->currentText() == other; }, 3000))
        << modeList->currentText().toStdString() << " / " << other.toStdString();
}

// A G station's first-run mode list (A1A, J3E, FT8) has no "CW" nor "SSB": the
// rig's CW reaches the log as A1A and its USB as J3E, each told; a mode with
// neither name nor designator in the list (RTTY) is added as the rig names it.
// A QSO typed meanwhile is stored with the rig's mode.
TEST_F(RigWindowOperator, TheRigsModeReachesTheLogWhenTheListLacksItsName)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    auto* modeList = child<QComboBox>("ModeList");
    ASSERT_LT(modeList->findText("CW", Qt::MatchFixedString), 0);
    ASSERT_GE(modeList->findText("A1A"), 0);
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(connectRig(w, pty.rigLink()));
    auto* info = in<QLabel>(w, "lblInfo");

    radio->turnModeKnob(0x03);   // CW
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>(w, "txtMode")->text() == "CW"; }, 3000));
    EXPECT_EQ(modeList->currentText(), QStringLiteral("A1A"));
    EXPECT_EQ(info->text(), QStringLiteral("Mode \"CW\" logged as \"A1A\" (the log's mode list has no \"CW\")"));

    // Call, Enter, Enter on the band list, Enter on the mode list, END.
    QLineEdit* call = form()->box(QsoField::Callsign);
    ASSERT_NO_FATAL_FAILURE(clickInto(call));
    QTest::keyClicks(call, QStringLiteral("DL1ABC"));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    const auto saved = logRows(QStringLiteral("SELECT Callsign, Band, Mode FROM LOG"));
    ASSERT_EQ(saved.size(), 1) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saved[0], (QStringList{"DL1ABC", "14", "A1A"}));

    radio->turnModeKnob(0x01);   // USB
    ASSERT_TRUE(QTest::qWaitFor([&] { return modeList->currentText() == "J3E"; }, 3000))
        << modeList->currentText().toStdString();
    EXPECT_EQ(info->text(), QStringLiteral("Mode \"SSB\" logged as \"J3E\" (the log's mode list has no \"SSB\")"));
    radio->turnModeKnob(0x04);   // RTTY
    ASSERT_TRUE(QTest::qWaitFor([&] { return modeList->currentText() == "RTTY"; }, 3000))
        << modeList->currentText().toStdString();
    EXPECT_EQ(info->text(), QStringLiteral("Mode \"RTTY\" added to the log's mode list"));
}
