// Icom #3's bridge to CI-V Commander in the running program: the program
// absent (told, the bridge down), present with a frequency (taken, nothing
// sent) or without one (the window's own pushed), its reports followed, the
// mode buttons' commands, a refused command, and "Disable DDE?".
#include "../RigProgramFixture.h"
#include "FakeCommander.h"

#include "rig/frame/RigWindow.h"
#include "rig/links/icom/CommanderBridge.h"

#include <QLineEdit>
#include <QStyleOptionButton>

using namespace qv;

namespace {

// Each test opens the program's Icom #3 window; tests that call installCommander have the bridge
// talk to a FakeCommander whose values, links and executed commands live in the shared `state`,
// which the test reads and sets directly.
class CommanderBridgeWindow : public test::RigProgramTest {
protected:
    void TearDown() override
    {
        // The factory is cleared before the base tear-down, so a FakeCommander factory bound to
        // this test's state is not left installed for the next test.
        CommanderConversation::installFactory(nullptr);
        test::RigProgramTest::TearDown();
    }
    void installCommander()
    {
        // A fresh state for each call; the lambda holds its own copy of the shared pointer, so
        // every FakeCommander the program makes shares this state and the state stays alive as
        // long as the factory does.
        state = std::make_shared<FakeCommanderState>();
        CommanderConversation::installFactory([s = state] { return std::make_unique<FakeCommander>(s); });
    }
    QWidget* openIcom3()
    {
        // EXPECT_NE rather than ASSERT_NE, because gtest's ASSERT macros can only be used in
        // functions returning void; callers assert on the returned pointer themselves.
        chooseMenu("mnuRigType2");
        QWidget* w = frame_->findChild<QWidget*>(QStringLiteral("frmRigControl3"));
        EXPECT_NE(w, nullptr);
        return w;
    }
    void tickBridge(QWidget* w)
    {
        // The settings tab is opened through the menu only when it is hidden.
        if (!in<QTabWidget>(w, "SettingsTab")->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(clickRigMenu(w, "mnuRigSettings"));
        }
        ASSERT_NO_FATAL_FAILURE(clickTab(w, "Start"));
        // On the box and its label, wherever the layout widened it.
        auto* box = in<QCheckBox>(w, "chkRCWDDE");
        ASSERT_TRUE(box->isVisible());
        // The click point comes from the style's check-box click rectangle; the option needs the
        // box's text so that rectangle covers the label, not just the empty middle of a widened
        // widget.
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opt, box).center());
    }
    std::shared_ptr<FakeCommanderState> state;
};

} // namespace

TEST(CommanderCommand, FieldsAsTheProgramTakesThem)
{
    using rig::CommanderBridge;
    // Each field is written as <name:length>value, where length is the value's character count:
    // 14.074 MHz becomes "14074" (5), 7.0305 MHz becomes "7030.5" (6), and "CW" has length 2.
    EXPECT_EQ(CommanderBridge::command(CommanderBridge::kHzText(14.074), "USB"),
              QStringLiteral("000xcvrfreqmode<xcverfreq:5>14074<xcvrMode:3>USB<preservesplitanddual:1>Y"));
    EXPECT_EQ(CommanderBridge::command(CommanderBridge::kHzText(7.0305), "CW"),
              QStringLiteral("000xcvrfreqmode<xcverfreq:6>7030.5<xcvrMode:2>CW<preservesplitanddual:1>Y"));
}

// No factory is installed here, so the bridge's link attempt fails with DDE error 282.
TEST_F(CommanderBridgeWindow, WithoutTheProgramTheOperatorIsToldAndTheBridgeStaysDown)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom3();
    ASSERT_NE(w, nullptr);
    const QString portCaption = w->windowTitle();
    ASSERT_NO_FATAL_FAILURE(tickBridge(w));
    ASSERT_FALSE(shownTexts().isEmpty());
    // The message starts with the window's caption, which the test captured before ticking the
    // box.
    EXPECT_EQ(shownTexts().last(), portCaption + "\nCOMMANDER Interface not Initialised.False\nError: 282 No foreign "
                                                 "application responded to a DDE initiate");
    EXPECT_EQ(w->windowTitle(), portCaption);
    EXPECT_TRUE(in<QLabel>(w, "lblDDEInitialised")->isVisible());
    EXPECT_TRUE(in<QLabel>(w, "lblDDEInitialised")->styleSheet().contains("red"));
    // The check passes whether window(2) is null or its link is down.
    EXPECT_FALSE(ctx().window(2) && ctx().window(2)->commanderLinkUp());
    // The box is kept for the next start.
    quit();
    EXPECT_TRUE(folder_.read("Quorvane.ini").contains("CommanderDDE=1"));
}

TEST_F(CommanderBridgeWindow, FollowsTheProgramAndSendsTheModeButtonsThroughIt)
{
    installCommander();
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom3();
    ASSERT_NE(w, nullptr);
    // The values are set before the box is ticked, so the bridge finds a frequency when it links;
    // that is why nothing is executed, and why 7030.5 kHz shows as "7.030 50".
    state->values["FreqDisplay"] = "7030.5";
    state->values["RadioMode"] = "CW";
    ASSERT_NO_FATAL_FAILURE(tickBridge(w));
    EXPECT_EQ(state->linked, (QStringList{"CIV_CommanderUI|FreqDisplay", "DDEServer|Mode", "DDEServer|RadioMode",
                                          "DDEServer|DDECommand"}));
    EXPECT_TRUE(state->executed.isEmpty());
    EXPECT_EQ(in<QLineEdit>(w, "VFO")->text(), QStringLiteral("7.030 50"));
    EXPECT_EQ(in<QLabel>(w, "txtMode")->text(), QStringLiteral("CW"));
    EXPECT_TRUE(w->windowTitle().endsWith(" Commander DDE")) << w->windowTitle().toStdString();
    EXPECT_TRUE(in<QLabel>(w, "lblDDEInitialised")->styleSheet().contains("green"));

    // Its reports move the display; one that is no number leaves it.
    FakeCommander* c = FakeCommander::live();
    ASSERT_NE(c, nullptr);
    c->report("FreqDisplay", "14074");
    c->report("RadioMode", "USB");
    EXPECT_EQ(in<QLineEdit>(w, "VFO")->text(), QStringLiteral("14.074 00"));
    EXPECT_EQ(in<QLabel>(w, "txtMode")->text(), QStringLiteral("USB"));
    // The display is unchanged after a report that is not a number.
    c->report("FreqDisplay", "abc");
    EXPECT_EQ(in<QLineEdit>(w, "VFO")->text(), QStringLiteral("14.074 00"));

    // A mode button goes through the bridge alone.
    click(in<QPushButton>(w, "Command7"));
    // Exactly one command is sent, carrying the last reported frequency (14074 kHz) and the new
    // mode "CW" with length 2.
    ASSERT_EQ(state->executed.size(), 1);
    EXPECT_EQ(state->executed.last(),
              QStringLiteral("DDEServer|000xcvrfreqmode<xcverfreq:5>14074<xcvrMode:2>CW<preservesplitanddual:1>Y"));

    // A refused command: told, the bridge down, the suffix gone.
    state->refuseCommands = true;
    click(in<QPushButton>(w, "Command9"));
    EXPECT_TRUE(shownTexts().last().contains("COMMANDER Interface not initialised/True\nError: 285 "));
    EXPECT_FALSE(w->windowTitle().endsWith(" Commander DDE"));
    EXPECT_TRUE(in<QLabel>(w, "lblDDEInitialised")->styleSheet().contains("red"));

    // "Disable DDE?": No keeps the box, Yes unticks it.
    auto* lamp = in<QLabel>(w, "lblDDEInitialised");
    // The prompter's answer is queued before the right click that raises the question.
    prompter_->answer(QMessageBox::No);
    QTest::mouseClick(lamp, Qt::RightButton);
    EXPECT_EQ(shownTexts().last(), QStringLiteral("Disable DDE?"));
    EXPECT_TRUE(in<QCheckBox>(w, "chkRCWDDE")->isChecked());
    prompter_->answer(QMessageBox::Yes);
    QTest::mouseClick(lamp, Qt::RightButton);
    EXPECT_FALSE(in<QCheckBox>(w, "chkRCWDDE")->isChecked());
    EXPECT_FALSE(lamp->isVisible());
}

TEST_F(CommanderBridgeWindow, AProgramWithoutAFrequencyGetsTheWindowsOwn)
{
    installCommander();
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom3();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(tickBridge(w));
    // FreqDisplay has no value here, so the window pushes its own frequency, as a single command.
    ASSERT_EQ(state->executed.size(), 1);
    EXPECT_TRUE(state->executed.first().startsWith("DDEServer|000xcvrfreqmode<xcverfreq:")) << state->executed.first().toStdString();
}
