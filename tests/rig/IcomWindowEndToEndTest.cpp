// The Icom window in the running program: built by the program's own frame
// services, opened from the frame's rig menu, driven with real clicks and keys,
// talking to a scripted radio on a pty; what the operator sees, what the radio
// heard, what lands in the log and the settings.
#include "PtyPair.h"
#include "QtPrint.h"
#include "RigPortHands.h"
#include "ScriptedRadio.h"

#include "cluster/SpotTuning.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "rig/frame/RigContext.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/Hands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace qv;
using test::closeFrame;
using test::FirstRun;
using test::freshRun;
using test::startProgram;

namespace {

template <class T>
T* child(QWidget* w, const char* name)
{
    T* c = w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QWidget* rigWindow(LogMdi& frame, const char* form)
{
    return frame.findChild<QWidget*>(QString::fromLatin1(form));
}

void clickMenu(QWidget* window, const char* action)
{
    auto* bar = child<QMenuBar>(window, "MenuBar");
    auto* a = bar->findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(a, nullptr) << action;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
}

void clickToolbarButton(LogMdi& frame, int index)
{
    auto* bar = frame.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    QWidget* button = bar->widgetForAction(frame.toolbarButton(index));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

void type(LogForm* form, int field, const QString& text)
{
    QLineEdit* box = form->box(field);
    ASSERT_NO_FATAL_FAILURE(test::clickInto(box));
    QTest::keyClicks(box, text);
}

} // namespace

TEST(IcomWindowEndToEnd, PickModelPortLogAQsoAndStartAgain)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ScriptedRadio radio(pty.radioEnd(), 0x58);
    ASSERT_TRUE(radio.opened());
    radio.setFrequency(14074000);
    radio.setMode(0x01);

    FirstRun run;
    ASSERT_TRUE(run.seeded);
    {
        auto frame = startProgram();
        QAction* menu = frame->menuEntry("mnuRigType0");
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isEnabled());
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuRigType0"));
        QWidget* w = rigWindow(*frame, "frmRigControl");
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        EXPECT_EQ(w->parentWidget(), frame.get());
        // The start bank of the rig database on the memory buttons.
        EXPECT_EQ(child<QLabel>(w, "lblMemoryBank")->text(), QStringLiteral("Mem. Bank # 0"));
        EXPECT_EQ(child<QPushButton>(w, "CustomFreq_0")->text(), QString());
        // COM1 has no device: the error caption and the full window.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().contains("Error on Com Port: 1"); }, 3000))
            << w->windowTitle().toStdString();
        auto* info = child<QLabel>(w, "lblInfo");
        EXPECT_EQ(info->text(), QStringLiteral("COM1 has no device in [COMPORTS]"));
        // The reason whole, the tuning arrows at their own size beside it.
        EXPECT_GE(info->height(), info->heightForWidth(info->width())) << "info line cut";
        QWidget* arrows = child<QWidget>(w, "TuningArrows");
        EXPECT_GE(arrows->width(), arrows->sizeHint().width()) << "tuning arrows squeezed";
        // Grown by its settings tab, still on the screen and clear of the
        // frame's status bar.
        EXPECT_TRUE(w->screen()->availableGeometry().contains(w->frameGeometry()));
        QStatusBar* status = frame->statusBar();
        EXPECT_FALSE(w->frameGeometry().intersects(QRect(status->mapToGlobal(QPoint(0, 0)), status->size())))
            << "over the frame's status bar";

        clickMenu(w, "MnuRigList");
        auto* models = child<QComboBox>(w, "Rigselect1");
        ASSERT_TRUE(models->isVisible());
        EXPECT_EQ(models->placeholderText(), QStringLiteral("Select Rig"));
        ASSERT_NO_FATAL_FAILURE(test::pickFromList(models, QStringLiteral("IC706MKIIG")));
        ASSERT_EQ(models->currentText(), QStringLiteral("IC706MKIIG"));
        EXPECT_EQ(child<QLabel>(w, "lblRigName_0")->text(), QStringLiteral("Rig 1 ICOM IC-706MkIIG"));
        EXPECT_EQ(child<QLineEdit>(w, "txtRigAddress_0")->text(), QStringLiteral("$58"));
        EXPECT_EQ(menu->text(), QStringLiteral("#1: IC-706MkIIG"));

        // The operator's port: COM3, its device typed in.
        ASSERT_NO_FATAL_FAILURE(test::choosePortDevice(w, 3, pty.rigEnd()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == "Icom#1 IC-706MkIIG on Com 3"; }, 3000))
            << w->windowTitle().toStdString();
        // COM1's failure no longer stands once COM3 is open.
        EXPECT_EQ(info->text(), QString());

        // Auto date down (the seeded settings may already have it down).
        if (!frame->toolbarButton(2)->isChecked())
            clickToolbarButton(*frame, 2);
        ASSERT_TRUE(frame->toolbarButton(2)->isChecked());
        ASSERT_NO_FATAL_FAILURE(test::showRigSettingsTab(w, "Log"));
        QTest::mouseClick(child<QCheckBox>(w, "chkAddFrequency"), Qt::LeftButton);
        auto* rigText = child<QLineEdit>(w, "TextRigAddData");
        ASSERT_NO_FATAL_FAILURE(test::clickInto(rigText));
        QTest::keyClicks(rigText, "IC-706 100W");
        ASSERT_NO_FATAL_FAILURE(test::showRigSettingsTab(w, "Start"));
        QTest::mouseClick(child<QCheckBox>(w, "chkStartRig"), Qt::LeftButton);

        QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);   // "&Initialize"
        auto* vfo = child<QLineEdit>(w, "VFO");
        auto* mode = child<QLabel>(w, "txtMode");
        ASSERT_TRUE(QTest::qWaitFor([&] { return vfo->text() == "14.074 00" && mode->text() == "USB"; }, 3000))
            << vfo->text().toStdString() << " / " << mode->text().toStdString();

        const int before = int(radio.heard().size());
        QTest::mouseClick(child<QPushButton>(w, "Command6"), Qt::LeftButton);   // "SSB" at 14 MHz: USB
        ASSERT_TRUE(QTest::qWaitFor([&] { return radio.heard().size() >= before + 2; }, 3000));
        EXPECT_EQ(radio.heard().mid(before, 2), QStringList({"FE FE 58 00 06 01 FD", "FE FE 58 00 04 FD"}));

        // A QSO typed while the rig is on 14.074.
        auto* form = qobject_cast<LogForm*>(frame->logEntry()->window());
        ASSERT_NE(form, nullptr);
        type(form, QsoField::Callsign, "DL1ABC");
        QTest::keyClick(form->box(QsoField::Callsign), Qt::Key_Return);
        // Enter in the band list takes the rig's full frequency.
        QTest::keyClick(form->findChild<QComboBox*>(QStringLiteral("BandList")), Qt::Key_Return);
        EXPECT_EQ(form->box(QsoField::Band)->text(), QStringLiteral("14.074"));
        form->box(QsoField::Date)->clear();
        type(form, QsoField::Date, "14/12/2026");
        form->box(QsoField::STime)->clear();
        type(form, QsoField::STime, "0930");
        form->box(QsoField::Mode)->clear();
        type(form, QsoField::Mode, "SSB");
        QTest::mouseClick(form->findChild<QPushButton*>("ENDButton"), Qt::LeftButton);
        {
            ASSERT_TRUE(QFile::exists(run.folder.file("Logs/G4ABC.LOG")));
            auto db = Database::open(run.folder.file("Logs/G4ABC.LOG"), Database::Mode::ReadOnly);
            EXPECT_NEAR(db->scalar("SELECT Band FROM LOG WHERE Callsign = ?", {"DL1ABC"}).toDouble(), 14.074, 1e-4);
            EXPECT_TRUE(db->scalar("SELECT Remarks FROM LOG WHERE Callsign = ?", {"DL1ABC"}).toString().contains("IC-706 100W"));
        }

        w->close();
        EXPECT_FALSE(rig::RigContext::instance().RigWindowOpen(0));
        EXPECT_EQ(GetINIValue("RigType", "RIGCONTROL"), QStringLiteral("ICOM IC-706MkIIG"));
        EXPECT_EQ(GetINIValue("RigID", "RIGCONTROL"), QStringLiteral("IC706MKIIG"));
        EXPECT_EQ(GetINIValue("ComPort", "RIGCONTROL"), QStringLiteral("3"));
        EXPECT_EQ(GetINIValue("RigAddData", "RIGCONTROL"), QStringLiteral("IC-706 100W"));
        EXPECT_EQ(GetINIValue("StartRig", "RIGCONTROL"), QStringLiteral("1"));
        EXPECT_EQ(GetINIValue("AddFrequency", "RIGCONTROL"), QStringLiteral("1"));
        closeFrame(*frame);
    }
    EXPECT_TRUE(run.folder.read("Quorvane.ini").contains("RigID=IC706MKIIG"));

    freshRun();
    auto again = startProgram();
    QWidget* w = rigWindow(*again, "frmRigControl");
    ASSERT_NE(w, nullptr) << "the start box opens the window at the next start";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(again->menuEntry("mnuRigType0")->text(), QStringLiteral("#1: IC-706MkIIG"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QLineEdit>(w, "VFO")->text() == "14.074 00"; }, 3000));
    closeFrame(*again);
}

TEST(IcomWindowEndToEnd, TwoWindowsActivationClosingTuneAndReturn)
{
    PtyPair line1, line2;
    ASSERT_TRUE(line1.ok() && line2.ok());
    ScriptedRadio radio1(line1.radioEnd(), 0x58), radio2(line2.radioEnd(), 0x94);
    radio1.setFrequency(7010000);
    radio2.setFrequency(21020000);

    FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto frame = startProgram();
    auto& ctx = rig::RigContext::instance();
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuRigType0"));
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuRigType1"));
    QWidget* w1 = rigWindow(*frame, "frmRigControl");
    QWidget* w2 = rigWindow(*frame, "frmRigControl2");
    ASSERT_TRUE(w1 && w2);
    // The operator's set-up in each window's Port tab: its line, the shorter
    // delay, and the second radio's CI-V address.
    ASSERT_NO_FATAL_FAILURE(test::retypePortBox(w1, "DelayCycles", "1000000"));
    ASSERT_NO_FATAL_FAILURE(test::choosePortDevice(w1, 3, line1.rigEnd()));
    ASSERT_NO_FATAL_FAILURE(test::retypePortBox(w2, "DelayCycles", "1000000"));
    ASSERT_NO_FATAL_FAILURE(test::retypePortBox(w2, "RigAddress", "94"));
    ASSERT_NO_FATAL_FAILURE(test::choosePortDevice(w2, 4, line2.rigEnd()));
    ASSERT_NO_FATAL_FAILURE(test::initializeRig(w1));
    ASSERT_NO_FATAL_FAILURE(test::initializeRig(w2));
    auto* vfo1 = child<QLineEdit>(w1, "VFO");
    auto* vfo2 = child<QLineEdit>(w2, "VFO");
    ASSERT_TRUE(QTest::qWaitFor([&] { return vfo1->text() == "7.010 00" && vfo2->text() == "21.020 00"; }, 3000));

    // Each window chosen again from the rig menu comes to the front as the
    // active one.
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuRigType0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ctx.RigWindowActive(0) && !ctx.RigWindowActive(1); }, 2000));
    EXPECT_TRUE(vfo1->styleSheet().contains("rgb(0,255,0)"));
    EXPECT_TRUE(vfo2->styleSheet().contains("rgb(0,255,255)"));
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuRigType1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ctx.RigWindowActive(1) && !ctx.RigWindowActive(0); }, 2000));

    // A spot tunes the active window only.
    SpotTuning* tuner = installedSpotTuning();
    ASSERT_NE(tuner, nullptr);
    tuner->SendFreqToRig(1, "14025.0", "", {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio2.frequency() == 14025000 && radio2.mode() == 0x03; }, 3000));
    EXPECT_EQ(radio1.frequency(), 7010000);
    EXPECT_DOUBLE_EQ(tuner->PreviousRigFreq(1), 21.02);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vfo2->text() == "14.025 00"; }, 3000));

    // Closing #2 leaves #1 open and active; the return reaches it.
    w2->close();
    EXPECT_FALSE(ctx.RigWindowOpen(1));
    EXPECT_TRUE(ctx.RigWindowActive(0));
    tuner->ReturnToFreq(1, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio1.frequency() == 21020000; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vfo1->text() == "21.020 00"; }, 3000));

    // A range tied to the closed window opens it to tune it.
    tuner->SendFreqToRig(2, "3573.0", "FT8", {{true, 1.8, 4.0, 1}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio2.frequency() == 3573000; }, 3000));
    EXPECT_TRUE(ctx.RigWindowOpen(1));
    closeFrame(*frame);
}

// A settings file whose rig keys hold what no control can take: the window
// still opens from its menu entry, each such key at its default.
TEST(IcomWindowEndToEnd, MalformedStoredValuesTakeTheirDefaults)
{
    FirstRun run;
    ASSERT_TRUE(run.seeded);
    {
        auto frame = startProgram();
        closeFrame(*frame);
    }
    // The operator's editor left these in the settings file.
    const QStringList bad{"Baud=fast", "ComPort=three", "DelayValue=soon", "Rig_Left=left", "SmallWindow=big"};
    QStringList lines = QString::fromLatin1(run.folder.read("Quorvane.ini")).split(QStringLiteral("\r\n"));
    int header = int(lines.indexOf(QStringLiteral("[RIGCONTROL]")));
    if (header < 0) {
        lines << QStringLiteral("[RIGCONTROL]");
        header = int(lines.size()) - 1;
    }
    for (int i = header + 1; i < lines.size() && !lines[i].startsWith(QLatin1Char('[')); ++i)
        for (const QString& b : bad)
            if (lines[i].startsWith(b.section(QLatin1Char('='), 0, 0) + QLatin1Char('=')))
                lines.removeAt(i--);
    for (const QString& b : bad)
        lines.insert(header + 1, b);
    run.folder.write("Quorvane.ini", lines.join(QStringLiteral("\r\n")).toLatin1());
    freshRun();
    auto frame = startProgram();
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuRigType0"));
    QWidget* w = rigWindow(*frame, "frmRigControl");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(child<QComboBox>(w, "Baud")->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(child<QLineEdit>(w, "txtComport")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QComboBox>(w, "DelayCycles")->currentText(), QStringLiteral("5000000"));
    EXPECT_GE(w->x(), 0);
    // Closing writes what the window holds, so the next start reads clean values.
    w->close();
    EXPECT_EQ(GetINIValue("Baud", "RIGCONTROL"), QStringLiteral("9600"));
    EXPECT_EQ(GetINIValue("ComPort", "RIGCONTROL"), QStringLiteral("1"));
    closeFrame(*frame);
}
