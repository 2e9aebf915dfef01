// The rotator in the running program, driven as an operator drives it: Tools >
// "&Rotator", the options frame's lists, clicks on the compass, a typed
// target, the right-click list, Auto Park; Options > Rotator Control > "GS232";
// the log's Ctrl+R and a cluster spot's "Rotate To" turning the internal
// rotator set up in Options. The controller is a script on the far end of a pty.
#include "../app/ProgramFixture.h"
#include "../app/ReachClicks.h"
#include "../rig/PtyPair.h"
#include "RotatorScript.h"

#include "cluster/ClusterDriving.h"
#include "cluster/ScriptedNode.h"
#include "cluster/SpotLineFixture.h"
#include "entry/popups/PopMenu.h"
#include "station/rotator/RotatorState.h"
#include "support/program/StatusLine.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSerialPort>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

using namespace qv;
using qv::test::RotatorScript;

namespace {

class RotatorProgram : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(line.ok()) << "socat could not make a pty pair";
        rotator::rotatorState().RotatorWindowPolling = false;
        rotator::rotatorState().picture = rotator::kPictureStill;
    }

    // The operator's COM 2 (the window's first port) is the pty, by the link
    // that leads to the line again once it is plugged back in.
    void mapPort() { SetINIValue(line.rigLink(), QStringLiteral("COM2"), QStringLiteral("COMPORTS")); }

    // Options, the Rotor tab, "Enable Internal Control", OK: rotator type 1
    // with its button, as the operator sets it up.
    void enableInternalRotator()
    {
        bool clicked = false;
        ASSERT_NO_FATAL_FAILURE(chooseMenu("OptionsPref", [&](QWidget* options) {
            clicked = true;
            test::clickControls(options, {QStringLiteral("tabRotor"), QStringLiteral("chkEnableInternalRotor"),
                                          QStringLiteral("Command2")});
        }));
        ASSERT_TRUE(clicked) << "Options opened no window";
        ASSERT_EQ(GetINIValue(QStringLiteral("RotorType"), QStringLiteral("LOGOPTIONS")), QStringLiteral("1"));
    }

    // The bearing the entry window shows for a call, as three digits.
    QString shownBearing(const QString& callsign)
    {
        QLineEdit* call = form()->box(QsoField::Callsign);
        test::clickInto(call);
        QTest::keyClicks(call, callsign);
        QTest::keyClick(call, Qt::Key_Return);
        auto* bearing = child<QLabel>("VHFLabel_2");
        if (!QTest::qWaitFor([&] { return !bearing->text().isEmpty(); }, 5000))
            return {};
        QString digits = bearing->text();
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        return digits.rightJustified(3, QLatin1Char('0'));
    }

    QWidget* window(const char* name) const { return frame_->findChild<QWidget*>(QString::fromLatin1(name)); }
    template <class W>
    W* in(const char* window, const char* name) const
    {
        QWidget* w = this->window(window);
        return w ? w->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }
    void click(QWidget* w, Qt::MouseButton b = Qt::LeftButton, QPoint at = {})
    {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        QTest::mouseClick(w, b, {}, at.isNull() ? QPoint(w->width() / 2, w->height() / 2) : at);
    }
    void tab(const char* caption)
    {
        auto* tabs = in<QTabWidget>("frmRotator", "SSTab1");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QLatin1String(caption))
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    }
    // Opens the rotator window and chooses the controller type in its options.
    void openWithType(const char* type)
    {
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuRotator"));
        ASSERT_NE(window("frmRotator"), nullptr);
        click(in<QPushButton>("frmRotator", "cmdOptions"));
        ASSERT_NO_FATAL_FAILURE(pickFromEditable(in<QComboBox>("frmRotator", "cmbRotorType"), QString::fromLatin1(type)));
        click(in<QPushButton>("frmRotator", "cmdExit"));
    }
    // An editable list opens from its arrow at the right.
    void pickFromEditable(QComboBox* box, const QString& text)
    {
        ASSERT_NE(box, nullptr);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 2000)) << box->objectName().toStdString();
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QRect r = list->visualRect(box->model()->index(index, box->modelColumn()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, 2000));
    }
    QString shownPosition() const { return in<QLineEdit>("frmRotator", "txtDegIn")->text(); }
    // Where on the compass a bearing lies, at a third of its radius from the centre.
    QPoint onCompass(double bearing) const
    {
        QWidget* c = in<QWidget>("frmRotator", "Image1");
        const double r = c->width() / 6.0;
        const double a = bearing * M_PI / 180;
        return QPoint(c->width() / 2 + int(std::lround(r * std::sin(a))), c->height() / 2 - int(std::lround(r * std::cos(a))));
    }

    PtyPair line;
};

TEST_F(RotatorProgram, TheCompassTurnsTheControllerByClickTypedTargetListAndPark)
{
    ASSERT_TRUE(firstStart());
    mapPort();
    RotatorScript script(line.radioEnd(), RotatorScript::Type::Gs232A, 0);
    ASSERT_TRUE(script.opened());
    ASSERT_NO_FATAL_FAILURE(openWithType("GS-232A"));
    QWidget* w = window("frmRotator");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Rotor on Com 2"));
    // The controller is polled and its position shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPosition() == QLatin1String("000"); }, 8000)) << script.hex().toStdString();
    EXPECT_TRUE(script.heardText("C\r"));

    // A click right of the centre turns to 090.
    QWidget* compass = in<QWidget>("frmRotator", "Image1");
    script.clear();
    click(compass, Qt::LeftButton, onCompass(90));
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.heardText("M090\r"); }, 5000)) << script.hex().toStdString();
    EXPECT_EQ(in<QLineEdit>("frmRotator", "TextDegreesOut")->text(), QStringLiteral("090"));

    // A typed target turns once, on Enter; one the rotor cannot have turns nothing.
    auto* target = in<QLineEdit>("frmRotator", "TextDegreesOut");
    script.clear();
    ASSERT_NO_FATAL_FAILURE(retype(target, QStringLiteral("123")));
    QTest::qWait(300);
    EXPECT_FALSE(script.heardText("M")) << script.hex().toStdString();
    QTest::keyClick(target, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.heardText("M123\r"); }, 5000)) << script.hex().toStdString();
    EXPECT_FALSE(script.heardText("M1\r") || script.heardText("M12\r"));
    for (const char* bad : {"999", "abc"}) {
        script.clear();
        ASSERT_NO_FATAL_FAILURE(retype(target, QString::fromLatin1(bad)));
        QTest::keyClick(target, Qt::Key_Return);
        QTest::qWait(200);
        EXPECT_FALSE(script.heardText("M")) << bad;
        EXPECT_EQ(target->text(), QStringLiteral("123")) << bad;
    }

    // The right-click list: "Go Back to" the bearing before the click (000).
    script.clear();
    click(compass, Qt::RightButton, onCompass(200));
    auto* list = in<QListWidget>("frmRotator", "lstButton2");
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 8);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Go Back to 000"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Go Park at 180"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.heardText("M000\r"); }, 5000)) << script.hex().toStdString();
    EXPECT_FALSE(list->isVisible());

    // Auto Park on close sends the park text; the settings keep the type.
    click(in<QPushButton>("frmRotator", "cmdOptions"));
    tab("Options");
    auto* autopark = in<QCheckBox>("frmRotator", "chkAutopark");
    click(autopark, Qt::LeftButton, QPoint(8, autopark->height() / 2));
    ASSERT_TRUE(in<QCheckBox>("frmRotator", "chkAutopark")->isChecked());
    click(in<QPushButton>("frmRotator", "cmdExit"));
    script.clear();
    w->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.heardText("M180\r"); }, 5000)) << script.hex().toStdString() << " " << GetINIValue(QStringLiteral("RPark"), QStringLiteral("ROTOR")).toStdString();
    EXPECT_EQ(GetINIValue(QStringLiteral("RType"), QStringLiteral("ROTOR")), QStringLiteral("GS-232A"));
    EXPECT_EQ(GetINIValue(QStringLiteral("Autopark"), QStringLiteral("ROTOR")), QStringLiteral("1"));
    // Every close frees the port and ends the polling.
    EXPECT_FALSE(rotator::rotatorState().RotatorWindowPolling);
    QSerialPort freed;
    freed.setPortName(line.rigEnd());
    EXPECT_TRUE(QTest::qWaitFor([&] { return freed.open(QIODevice::ReadWrite); }, 5000)) << freed.errorString().toStdString();
}

// The operator who never chose a controller type gets one that answers.
TEST_F(RotatorProgram, TheDefaultControllerTypeIsPolledAndTurns)
{
    ASSERT_TRUE(firstStart());
    mapPort();
    RotatorScript script(line.radioEnd(), RotatorScript::Type::Gs232A, 45);
    ASSERT_TRUE(script.opened());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuRotator"));
    ASSERT_NE(window("frmRotator"), nullptr);
    EXPECT_EQ(in<QComboBox>("frmRotator", "cmbRotorType")->currentText(), QStringLiteral("GS-232A"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPosition() == QLatin1String("045"); }, 8000)) << script.hex().toStdString();
    EXPECT_TRUE(script.heardText("C\r"));
    script.clear();
    click(in<QWidget>("frmRotator", "Image1"), Qt::LeftButton, onCompass(90));
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.heardText("M090\r"); }, 5000)) << script.hex().toStdString();
}

TEST_F(RotatorProgram, APortThatDoesNotOpenIsToldInsideTheWindowUntilResetOpensIt)
{
    ASSERT_TRUE(firstStart());
    RotatorScript script(line.radioEnd(), RotatorScript::Type::Gs232A, 0);
    ASSERT_TRUE(script.opened());
    // No device for COM 2 yet: the reason stands in the window, whole.
    ASSERT_NO_FATAL_FAILURE(openWithType("GS-232A"));
    QWidget* w = window("frmRotator");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().startsWith(QLatin1String("Rotor - Error 8002")); }, 5000))
        << w->windowTitle().toStdString();
    auto* told = in<QLabel>("frmRotator", "lblPortError");
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(told->isVisible());
    EXPECT_TRUE(told->text().contains(QLatin1String("COM2 has no device in [COMPORTS]"))) << told->text().toStdString();
    EXPECT_TRUE(told->text().contains(QLatin1String("Error 8002 on Com Port: 2"))) << told->text().toStdString();
    EXPECT_GE(told->height(), told->heightForWidth(told->width())) << "cut short";
    EXPECT_TRUE(in<QWidget>("frmRotator", "Image1")->rect().contains(told->geometry()));
    for (const char* other : {"txtDegIn", "TextDegreesOut", "cmdOptions", "cmdStop", "btnForward", "btnReverse", "txtDegOut"})
        EXPECT_FALSE(told->geometry().intersects(in<QWidget>("frmRotator", other)->geometry())) << "over " << other;

    // The device named and the port opened again with Reset: the notice goes.
    mapPort();
    click(in<QPushButton>("frmRotator", "cmdOptions"));
    tab("Set-Up");
    click(in<QPushButton>("frmRotator", "cmdReset"));
    click(in<QPushButton>("frmRotator", "cmdExit"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == QLatin1String("Rotor on Com 2"); }, 8000))
        << w->windowTitle().toStdString();
    EXPECT_FALSE(told->isVisible());
}

TEST_F(RotatorProgram, TheFirstCtrlAOrRotateButtonOpensTheWindowAndTurnsTheInternalRotator)
{
    ASSERT_TRUE(firstStart());
    mapPort();
    RotatorScript script(line.radioEnd(), RotatorScript::Type::Gs232A, 0);
    ASSERT_TRUE(script.opened());
    ASSERT_NO_FATAL_FAILURE(openWithType("GS-232A"));
    window("frmRotator")->close();
    // The operator chooses the internal rotator, which shows its button.
    ASSERT_NO_FATAL_FAILURE(enableInternalRotator());
    QAction* button = frame_->toolbarButton(12);
    ASSERT_TRUE(button->isVisible());
    const QString want = shownBearing(QStringLiteral("JA1XYZ"));
    ASSERT_FALSE(want.isEmpty()) << "no bearing shown";
    QLineEdit* call = form()->box(QsoField::Callsign);

    // The first Ctrl+A opens the window and turns the antenna.
    script.clear();
    QTest::keyClick(call, Qt::Key_A, Qt::ControlModifier);
    ASSERT_NE(window("frmRotator"), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.heardText("M" + want.toLatin1() + "\r"); }, 8000))
        << want.toStdString() << " heard " << script.hex().toStdString();
    EXPECT_EQ(in<QLineEdit>("frmRotator", "TextDegreesOut")->text(), want);
    window("frmRotator")->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window("frmRotator") == nullptr; }, 5000));
    ASSERT_FALSE(rotator::rotatorState().RotatorWindowPolling);

    // The window closed again: the first press of the rotate button opens it and turns.
    script.clear();
    ASSERT_NO_FATAL_FAILURE(chooseEntry(button));
    ASSERT_NE(window("frmRotator"), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.heardText("M" + want.toLatin1() + "\r"); }, 8000))
        << want.toStdString() << " heard " << script.hex().toStdString();

    // The toolbar's rotate button shows the turn, and a press stops it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->property("Picture").toInt() == rotator::kPictureTurning; }, 8000));
    script.clear();
    ASSERT_NO_FATAL_FAILURE(chooseEntry(button));
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.heardText("A\r"); }, 5000)) << script.hex().toStdString();
    // What Options chose is in the settings file for the next start.
    EXPECT_EQ(GetINIValue(QStringLiteral("RotatorOn"), QStringLiteral("LOGOPTIONS")), QStringLiteral("1"));
}

// A cluster spot's pop-up menu turns the internal rotator: "Rotate To" the
// bearing the entry window shows for the call, with Ctrl held the long path.
// With the controller's line pulled the operator is told and nothing waits;
// once it is back and the window's Reset reopens it, the next turn goes out.
TEST_F(RotatorProgram, RotateToFromASpotTurnsTheShortOrLongPathAndSurvivesAPulledLine)
{
    test::ScriptedNode node(test::oneSpotScript(QStringLiteral("14025.0")));
    ASSERT_GT(node.port(), 0);
    ASSERT_NO_FATAL_FAILURE(restartAfter([&] {
        test::addLoopbackSite(folder_, node.port());
    }));
    mapPort();
    auto script = std::make_unique<RotatorScript>(line.radioEnd(), RotatorScript::Type::Gs232A, 0);
    ASSERT_TRUE(script->opened());
    ASSERT_NO_FATAL_FAILURE(openWithType("GS-232A"));
    // The window goes: the first turn opens it again.
    window("frmRotator")->close();
    ASSERT_NO_FATAL_FAILURE(enableInternalRotator());
    const QString shortPath = shownBearing(QStringLiteral("JA1XYZ"));
    ASSERT_FALSE(shortPath.isEmpty()) << "no bearing shown";
    const QString longPath = QString::number((shortPath.toInt() + 180) % 360).rightJustified(3, QLatin1Char('0'));

    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXClusterOpen"));
    ClusterWindow* one = nullptr;
    ASSERT_NO_FATAL_FAILURE(test::spotsFromLoopbackSite(*prompter_, "20", "JA1XYZ", one));
    QTableView* grid = one->spotGrid();
    QMenu* pop = PopMenu::frmPop().mnuPop();
    // The call's cell picked with the left button, the menu opened with the
    // right one (Ctrl held or not), "Rotate ..." chosen from it.
    auto rotateFromMenu = [&](Qt::KeyboardModifiers held, const QString& caption) {
        const int row = test::rowOf(one->spotModel(), QStringLiteral("JA1XYZ"));
        ASSERT_GE(row, 0);
        const QPoint at = grid->visualRect(one->spotModel()->index(row, 2)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(grid->viewport(), Qt::RightButton, held, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pop->isVisible(); }, 3000));
        QAction* rotate = PopMenu::frmPop().item(QStringLiteral("mnuPopRotateTo"));
        ASSERT_NE(rotate, nullptr);
        ASSERT_TRUE(rotate->isVisible() && rotate->isEnabled());
        EXPECT_EQ(rotate->text(), caption);
        QTest::mouseClick(pop, Qt::LeftButton, {}, pop->actionGeometry(rotate).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pop->isVisible(); }, 3000));
    };

    // Short path: the window opens and the turn leaves once its line is up.
    ASSERT_NO_FATAL_FAILURE(rotateFromMenu(Qt::NoModifier, QStringLiteral("Rotate To JA1XYZ")));
    ASSERT_NE(window("frmRotator"), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return script->heardText("M" + shortPath.toLatin1() + "\r"); }, 8000))
        << shortPath.toStdString() << " heard " << script->hex().toStdString();
    EXPECT_EQ(in<QLineEdit>("frmRotator", "TextDegreesOut")->text(), shortPath);

    // Long path, with Ctrl held on the right click.
    script->clear();
    ASSERT_NO_FATAL_FAILURE(rotateFromMenu(Qt::ControlModifier, QStringLiteral("Rotate Long Path To JA1XYZ")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return script->heardText("M" + longPath.toLatin1() + "\r"); }, 5000))
        << longPath.toStdString() << " heard " << script->hex().toStdString();

    // The controller's line pulled before the click: the window says so, the
    // operator who chose the turn hears it too, and the program goes on.
    QWidget* w = window("frmRotator");
    line.close();
    script.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == QLatin1String("Port connection error 8020"); }, 8000))
        << w->windowTitle().toStdString();
    frame_->statusBar()->clearMessage();
    ASSERT_NO_FATAL_FAILURE(rotateFromMenu(Qt::NoModifier, QStringLiteral("Rotate To JA1XYZ")));
    EXPECT_TRUE(w->isVisible());
    const QString told = test::shownStatusMessage(frame_->statusBar());
    EXPECT_TRUE(told.contains(QLatin1String("Port connection error 8020"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("the antenna was not turned"))) << told.toStdString();
    // The spot is still there for the next turn.
    EXPECT_GE(test::rowOf(one->spotModel(), QStringLiteral("JA1XYZ")), 0);

    // The line back, the port reopened with Reset: the next turn goes out.
    ASSERT_TRUE(line.restart());
    script = std::make_unique<RotatorScript>(line.radioEnd(), RotatorScript::Type::Gs232A, 100);
    ASSERT_TRUE(script->opened());
    click(in<QPushButton>("frmRotator", "cmdOptions"));
    tab("Set-Up");
    click(in<QPushButton>("frmRotator", "cmdReset"));
    click(in<QPushButton>("frmRotator", "cmdExit"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == QLatin1String("Rotor on Com 2"); }, 8000))
        << w->windowTitle().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>("frmRotator", "txtDegIn")->text() == QLatin1String("100"); }, 8000));
    ASSERT_NO_FATAL_FAILURE(rotateFromMenu(Qt::NoModifier, QStringLiteral("Rotate To JA1XYZ")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return script->heardText("M" + shortPath.toLatin1() + "\r"); }, 5000))
        << shortPath.toStdString() << " heard " << script->hex().toStdString();
}

TEST_F(RotatorProgram, TheGs232TestWindowTurnsAndShowsTheReportedAzimuth)
{
    ASSERT_TRUE(firstStart());
    SetINIValue(line.rigEnd(), QStringLiteral("COM1"), QStringLiteral("COMPORTS"));
    RotatorScript script(line.radioEnd(), RotatorScript::Type::Gs232A, 123);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuRotatorControlGS232"));
    QWidget* w = window("frmGS232Rotator");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == QLatin1String("GS232 Control active"); }, 5000))
        << w->windowTitle().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.heardText("C\r"); }, 5000));
    // The script answers "+0123" CR; the window waits for LF.
    script.send("\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>("frmGS232Rotator", "txtAzimuth")->text() == QLatin1String("123"); }, 5000));
    click(in<QPushButton>("frmGS232Rotator", "cmdRight"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.heardText("R\r"); }, 5000));
    click(in<QPushButton>("frmGS232Rotator", "cmdStop"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.heardText("A\r"); }, 5000));
    // The rotate button and the entry window's rotator label came into view.
    EXPECT_TRUE(frame_->toolbarButton(12)->isVisible());
    EXPECT_TRUE(child<QLabel>("txtRotator")->isVisible());
}

} // namespace
