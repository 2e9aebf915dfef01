#pragma once

// The program started in a test the way main() starts it: the splash with the
// start-up services, the frame with the frame services, in a fresh program folder.
#include "app/StartupServices.h"
#include "callsign/LocatorStation.h"
#include "callsign/PrefixState.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/StartForm.h"
#include "platform/db/Database.h"
#include "platform/Prompter.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/Hands.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

namespace qv::test {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.seed());
        prompter_ = std::make_shared<ScriptedPrompter>();
        Prompter::install(prompter_);
    }
    void TearDown() override
    {
        end();
        Prompter::install(nullptr);
    }

    // A new process: nothing is left of an earlier start in this one.
    static void newProcess()
    {
        freshRun();
        stationPosition() = StationPosition();
        prefixState().display.localtimeVisible = false;
        prefixState().display.DXTimeOffset = 0;
    }

    // The start-up up to the shown frame; false when it stopped.
    bool start()
    {
        newProcess();
        StartForm::Services services = startupServices();
        services.createFrame = [this] {
            frame_ = new LogMdi(frameServices());
            return frame_.data();
        };
        StartForm splash(services);
        return splash.Form_Load() && frame_;
    }

    // A first start: the wizard makes the log of the operator's callsign.
    bool firstStart(const QString& callsign = QStringLiteral("G4ABC"))
    {
        prompter_->answerInput(callsign);
        return start();
    }

    // File, Exit, with the quit question answered Yes.
    void quit()
    {
        if (!frame_)
            return;
        prompter_->answer(QMessageBox::Yes);
        chooseMenu("FileExit");
        end();
    }

    void end()
    {
        if (frame_)
            closeFrame(*frame_);
        delete frame_.data();
    }

    // Changes one key of the settings file on disk, as an operator with an editor
    // would (the key must be there already).
    void editSetting(const QString& key, const QString& value)
    {
        QString text = QString::fromLatin1(folder_.read(QStringLiteral("Quorvane.ini")));
        const QRegularExpression line(QStringLiteral("(^|\n)") + QRegularExpression::escape(key) + QStringLiteral("=[^\r\n]*"));
        ASSERT_TRUE(text.contains(line)) << key.toStdString();
        text.replace(line, QStringLiteral("\\1") + key + QLatin1Char('=') + value);
        folder_.write(QStringLiteral("Quorvane.ini"), text.toLatin1());
    }

    // The operator's window is the active one: a click on it makes it.
    void activate() { ASSERT_NO_FATAL_FAILURE(test::clickWindow(frame_)); }

    // A first start, then the program started again over what `edit` changed in
    // its folder (a site added, a setting stored), with its window active.
    template <class Edit>
    void restartAfter(Edit edit)
    {
        ASSERT_TRUE(firstStart());
        quit();
        edit();
        ASSERT_TRUE(start());
        ASSERT_NO_FATAL_FAILURE(activate());
    }

    // The program as an operator with the auto-date switch on has it.
    void startWithAutoDate()
    {
        restartAfter([this] { editSetting(QStringLiteral("Autodate"), QStringLiteral("1")); });
    }

    // The way to an entry from the menu bar: the menus' own actions down to the
    // entry's action (last). Empty when the entry is in no menu of the bar.
    QList<QAction*> menuPath(QAction* a) const
    {
        QList<QAction*> path{a};
        for (QAction* at = a; at;) {
            QAction* up = nullptr;
            bool onBar = false;
            for (QObject* o : at->associatedObjects()) {
                if (qobject_cast<QMenuBar*>(o) == frame_->menuBar())
                    onBar = true;
                else if (auto* m = qobject_cast<QMenu*>(o); m && m->menuAction() != at)
                    up = m->menuAction();
            }
            if (onBar)
                return path;
            if (!up)
                return {};
            path.prepend(up);
            at = up;
        }
        return {};
    }

    // Chooses an entry with the mouse: its menu in the menu bar, the submenus on
    // the way, then the entry; or its toolbar button. A modal window the entry
    // opens is handed to onModal, which must close it; without onModal it is
    // closed with Escape, as the operator would.
    void chooseEntry(QAction* a, const std::function<void(QWidget*)>& onModal = {})
    {
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            closer.stop();
            if (onModal)
                onModal(modal);
            if (modal->isVisible())
                QTest::keyClick(modal, Qt::Key_Escape);
            if (modal->isVisible())
                modal->close();
            closer.start();
        });
        closer.start();
        auto* toolbar = frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        if (toolbar && a->objectName().startsWith(QLatin1String("Toolbar1_Button"))) {
            QWidget* button = toolbar->widgetForAction(a);
            ASSERT_NE(button, nullptr) << a->objectName().toStdString();
            ASSERT_TRUE(button->isVisible()) << a->objectName().toStdString() << " not shown";
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
        } else {
            const QList<QAction*> path = menuPath(a);
            ASSERT_FALSE(path.isEmpty()) << a->objectName().toStdString() << " is in no menu of the menu bar";
            test::clickMenuPath(frame_->menuBar(), path, a->objectName().toStdString());
            if (HasFatalFailure())
                return;
        }
        // The menus have closed again, and a modal window opened late is closed too.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000))
            << a->objectName().toStdString();
        QTest::qWait(30);
        closer.stop();
        // Where no window manager runs, the closed menu stays the active
        // window; a window manager gives the keyboard back to the frame, as here.
        const QWidget* active = QApplication::activeWindow();
        if ((!active || !active->isVisible()) && frame_ && frame_->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(test::activatedByWindowManager(frame_));
        }
    }

    // Chooses a menu entry (or toolbar button) of the frame by name, by mouse.
    void chooseMenu(const char* name, const std::function<void(QWidget*)>& onModal = {})
    {
        QAction* a = frame_->entryAction(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        chooseEntry(a, onModal);
    }

    // The operator's hands (support/program/Hands.h).
    void clickInto(QWidget* w) { test::clickInto(w); }
    void retype(QWidget* box, const QString& text) { test::retype(box, text); }
    void pickFromList(QComboBox* box, const QString& text) { test::pickFromList(box, text); }

    // Home, then Shift+End: the text of the focused box is selected.
    void selectAllByKeys()
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_Home);
        QTest::keyClick(w, Qt::Key_End, Qt::ShiftModifier);
    }

    LogForm* form() const { return frame_ ? entryForm(*frame_) : nullptr; }

    // The keyboard as the operator uses it: keys go to whatever has the focus.
    QWidget* focused() const { return QApplication::focusWidget(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), Qt::Key(k), mods);
    }
    void type(const QString& text)
    {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClicks(focused(), text);
    }
    // END: a click on the button.
    void pressEnd() { QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton); }
    // END by its key, Alt+E, from whatever box has the focus. The mnemonic
    // presses the button and lets it go 100 ms later, as a click on screen
    // does: the save runs when the button comes up.
    void altE()
    {
        auto* end = child<QPushButton>("ENDButton");
        ASSERT_NE(end, nullptr);
        ASSERT_NO_FATAL_FAILURE(key(Qt::Key_E, Qt::AltModifier));
        ASSERT_TRUE(QTest::qWaitFor([end] { return !end->isDown(); }, 3000));
        QTest::qWait(20);
    }
    // "call, Enter, 14, Enter, J, Enter, Alt+E": the keys of a whole QSO.
    void typeWholeQso(const QString& call)
    {
        ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
        type(call);
        key(Qt::Key_Return);
        type(QStringLiteral("14"));
        key(Qt::Key_Return);
        type(QStringLiteral("J"));
        key(Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(altE());
    }

    // A control of the entry window by name.
    template <typename T>
    T* child(const char* name) const
    {
        T* w = form()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void typeInto(int field, const QString& text)
    {
        QLineEdit* box = form()->box(field);
        ASSERT_NO_FATAL_FAILURE(clickInto(box));
        QTest::keyClicks(box, text);
    }

    QStringList shownTexts() const
    {
        QStringList out;
        for (const auto& s : prompter_->shown())
            out << s.text;
        return out;
    }

    // The rows a query gives on the first-start log (G4ABC), every value as text.
    QList<QStringList> logRows(const QString& sql) const
    {
        auto db = Database::open(folder_.file(QStringLiteral("Logs/G4ABC.LOG")), Database::Mode::ReadOnly);
        QList<QStringList> out;
        QSqlQuery q = db->exec(sql);
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i).toString();
            out << r;
        }
        return out;
    }

    TempProgramFolder folder_;
    std::shared_ptr<ScriptedPrompter> prompter_;
    QPointer<LogMdi> frame_;
};

} // namespace qv::test
