#pragma once

// The running program with a scripted Icom radio on a pty, for tests that
// drive a rig window as the operator does: the Rigs menu, the window's own
// port frame, its buttons, tabs and lists, all with the mouse.
#include "../app/ProgramFixture.h"
#include "LineFlood.h"
#include "PtyPair.h"
#include "QtPrint.h"
#include "RigPortHands.h"
#include "ScriptedRadio.h"

#include "rig/frame/HandOver.h"
#include "rig/frame/RigContext.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>

namespace qv::test {

class RigProgramTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(pty.ok()) << "socat did not make the pty pair";
        radio = std::make_unique<ScriptedRadio>(pty.radioEnd(), 0x58);
        ASSERT_TRUE(radio->opened());
        radio->setFrequency(14074000);
        radio->setMode(0x01);
    }

    rig::RigContext& ctx() { return rig::RigContext::instance(); }

    template <class T>
    T* in(QWidget* w, const char* name)
    {
        T* c = w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    void clickRigMenu(QWidget* w, const char* action)
    {
        auto* bar = in<QMenuBar>(w, "MenuBar");
        QAction* a = bar->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        ASSERT_TRUE(a->isVisible()) << action;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
    }

    void clickTab(QWidget* w, const QString& caption)
    {
        auto* tabs = in<QTabWidget>(w, "SettingsTab");
        ASSERT_TRUE(tabs->isVisible());
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        ASSERT_EQ(tabs->tabText(tabs->currentIndex()), caption);
    }

    void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }

    // A check box clicked on its box and label, wherever the layout widened it.
    void tick(QCheckBox* box)
    {
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible()) << box->objectName().toStdString();
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opt, box);
        const bool was = box->isChecked();
        QTest::mouseClick(box, Qt::LeftButton, {}, r.center());
        ASSERT_NE(box->isChecked(), was) << box->objectName().toStdString();
    }

    // An entry of a list box picked with the mouse: the list opened, the entry clicked.
    void pick(QComboBox* box, const QString& text)
    {
        ASSERT_TRUE(box->isVisible());
        // An editable box opens its list from its arrow.
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        opt.editable = box->isEditable();
        const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->isEditable() ? arrow.center() : box->rect().center());
        QAbstractItemView* view = box->view();
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 2000));
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        // A list that has just opened takes no release for a double-click's
        // time (the release of the click that opened it); a hand waits as long.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The list's clock for that time runs on events: they run once more
        // after the wait, which a loaded machine can end with it due.
        QCoreApplication::processEvents();
        const QRect r = view->visualRect(box->model()->index(i, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }, 2000));
        ASSERT_EQ(box->currentText(), text);
    }

    // An editable list box's text typed in, as the operator overwrites it.
    void typeInto(QComboBox* box, const QString& text)
    {
        ASSERT_TRUE(box->isEditable());
        ASSERT_NO_FATAL_FAILURE(click(box->lineEdit()));
        QTest::keyClick(box->lineEdit(), Qt::Key_End);
        QTest::keyClick(box->lineEdit(), Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(box->lineEdit(), text);
        ASSERT_EQ(box->currentText(), text);
    }

    // Icom #1 from the frame's Rigs menu; its first port has no device yet.
    QWidget* openIcom()
    {
        chooseMenu("mnuRigType0");
        QWidget* w = frame_->findChild<QWidget*>(QStringLiteral("frmRigControl"));
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().contains("Error on Com Port: 1"); }, 5000))
                << w->windowTitle().toStdString();
        }
        return w;
    }

    // The operator's way to a rig: Com Port 3, the line's path typed into the
    // device box, Enter. Then "&Initialize" asks the radio.
    void connectRig(QWidget* w, const QString& device)
    {
        ASSERT_NO_FATAL_FAILURE(test::choosePortDevice(w, 3, device));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == "Icom#1 Icom on Com 3"; }, 5000))
            << w->windowTitle().toStdString() << " / " << in<QLabel>(w, "lblInfo")->text().toStdString();
        ASSERT_NO_FATAL_FAILURE(initialize(w));
    }

    void initialize(QWidget* w)
    {
        ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command2")));
        const QString want = rig::vfoDisplayText(double(radio->frequency()) / 1e6);
        ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>(w, "VFO")->text() == want; }, 5000))
            << in<QLineEdit>(w, "VFO")->text().toStdString() << " / " << w->windowTitle().toStdString();
    }

    void addFullFrequencyToLog(QWidget* w)
    {
        if (!in<QTabWidget>(w, "SettingsTab")->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(clickRigMenu(w, "mnuRigSettings"));
        }
        ASSERT_NO_FATAL_FAILURE(clickTab(w, "Log"));
        auto* box = in<QCheckBox>(w, "chkAddFrequency");
        if (!box->isChecked()) {
            ASSERT_NO_FATAL_FAILURE(click(box));
        }
        ASSERT_TRUE(box->isChecked());
    }

    // A QSO as the operator types it: the call, Enter, Enter in the band list
    // (which takes the rig's full frequency when there is one), END.
    void logQso(const QString& call)
    {
        ASSERT_NO_FATAL_FAILURE(activate());
        ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
        QTest::keyClicks(QApplication::focusWidget(), call);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("BandList"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // A QSO is stored only with a mode: typed when the rig gave none.
        if (form()->box(QsoField::Mode)->text().isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Mode), QStringLiteral("A1A")));
        }
        QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    }

    double loggedBand(const QString& call)
    {
        const auto rows = logRows(QStringLiteral("SELECT Callsign, Band FROM LOG"));
        for (const QStringList& r : rows)
            if (r.value(0) == call)
                return r.value(1).toDouble();
        ADD_FAILURE() << call.toStdString() << " not in the log";
        return -1;
    }

    bool looksStale(QWidget* w) { return in<QLineEdit>(w, "VFO")->styleSheet().contains("rgb(128,128,128)"); }

    PtyPair pty;
    std::unique_ptr<ScriptedRadio> radio;
};

} // namespace qv::test
