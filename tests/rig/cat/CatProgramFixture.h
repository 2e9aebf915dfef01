#pragma once

// The running program with a scripted text-command radio (Kenwood TS-2000 or
// Yaesu FT-991) on a pty, driven through the rig window as the operator does.
#include "../RigProgramFixture.h"
#include "ScriptedCatRadio.h"

#include <QStyleOptionButton>

namespace qv::test {

class CatProgramTest : public RigProgramTest {
protected:
    void SetUp() override
    {
        RigProgramTest::SetUp();
        // The Icom radio of the base fixture leaves the line to ours.
        radio.reset();
    }

    void makeRadio(ScriptedCatRadio::Kind kind, qint64 hz = 14074000, const char* mode = "2")
    {
        cat = std::make_unique<ScriptedCatRadio>(pty.radioEnd(), kind);
        ASSERT_TRUE(cat->opened());
        cat->setFrequency(hz);
        cat->setMode(QString::fromLatin1(mode));
    }

    // The window from the Rigs menu; its first port has no device.
    QWidget* openWindow(const char* menu, const char* form)
    {
        chooseMenu(menu);
        QWidget* w = frame_->findChild<QWidget*>(QString::fromLatin1(form));
        EXPECT_NE(w, nullptr) << form;
        if (w) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().contains("rror on Com Port: 1"); }, 5000))
                << w->windowTitle().toStdString();
        }
        return w;
    }

    // An entry of a long list: the list opened with a click, scrolled to the
    // entry as the operator scrolls it, the entry clicked.
    void pickEntry(QComboBox* box, const QString& text)
    {
        ASSERT_TRUE(box->isVisible());
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QAbstractItemView* view = box->view();
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 2000));
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        const QModelIndex index = box->model()->index(i, box->modelColumn());
        view->scrollTo(index);
        const QRect r = view->visualRect(index);
        ASSERT_TRUE(view->viewport()->rect().contains(r.center())) << text.toStdString();
        // A release within a double-click time of the opening press counts
        // as that press's own release: the operator's hand moves first.
        QTest::mouseMove(view->viewport(), r.center());
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The list's clock for that time runs on events: they run once more
        // after the wait, which a loaded machine can end with it due.
        QCoreApplication::processEvents();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }, 2000));
        ASSERT_EQ(box->currentText(), text);
    }

    // "&Rig", the model picked from the list, "Apply".
    void chooseModel(QWidget* w, const QString& id)
    {
        ASSERT_NO_FATAL_FAILURE(clickRigMenu(w, "MnuRigList"));
        ASSERT_NO_FATAL_FAILURE(pickEntry(in<QComboBox>(w, "Rigselect1"), id));
        ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command4")));
    }

    // "Com Port 3", the line's path typed into the device box, Enter: the
    // window's caption names the port once it is open.
    void choosePort(QWidget* w, const QString& device, const QString& caption)
    {
        ASSERT_NO_FATAL_FAILURE(test::choosePortDevice(w, 3, device));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == caption; }, 5000))
            << w->windowTitle().toStdString() << " / " << in<QLabel>(w, "lblInfo")->text().toStdString();
    }

    bool shows(QWidget* w, const QString& vfo, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return in<QLineEdit>(w, "VFO")->text() == vfo; }, ms);
    }
    bool showsMode(QWidget* w, const QString& mode, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return in<QLabel>(w, "txtMode")->text() == mode; }, ms);
    }
    bool heard(const QString& command, int from = 0, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return cat->heardSince(from).contains(command); }, ms);
    }

    void showTab(QWidget* w, const QString& tab)
    {
        if (!in<QTabWidget>(w, "SettingsTab")->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(clickRigMenu(w, "mnuRigSettings"));
        }
        ASSERT_NO_FATAL_FAILURE(clickTab(w, tab));
    }

    // A QSO typed through the mode list as well: the call, Enter, Enter in the
    // band list, Enter on to the mode list and Enter there, END.
    void logQsoWithMode(const QString& call)
    {
        ASSERT_NO_FATAL_FAILURE(activate());
        ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
        QTest::keyClicks(QApplication::focusWidget(), call);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("BandList"));
        for (int i = 0; i < 4 && QApplication::focusWidget()->objectName() != QLatin1String("ModeList"); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("ModeList"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    }

    QString loggedMode(const QString& call)
    {
        for (const QStringList& r : logRows(QStringLiteral("SELECT Callsign, Mode FROM LOG")))
            if (r.value(0) == call)
                return r.value(1);
        return {};
    }

    std::unique_ptr<ScriptedCatRadio> cat;
};

} // namespace qv::test
