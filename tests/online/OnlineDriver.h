#pragma once

// The running program driven as an operator drives it, for the whole-program
// tests of the uploads and callbooks: keys into the entry window's boxes, END
// to save, the options dialog's accounts page, and menu entries chosen with
// the mouse.
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/options/OptionsForm.h"
#include "support/program/OptionsTabs.h"
#include "support/program/ChooseMenu.h"
#include "support/program/TypeKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QAbstractItemView>

#include <gtest/gtest.h>

namespace qv::test {

inline void typeQsoBoxes(LogForm* form, const QString& call)
{
    typeOver(form->box(QsoField::Callsign), call);
    QTest::keyClick(form->box(QsoField::Callsign), Qt::Key_Return);
    typeOver(form->box(QsoField::Date), QStringLiteral("14/12/2026"));
    typeOver(form->box(QsoField::STime), QStringLiteral("0930"));
    typeOver(form->box(QsoField::Band), QStringLiteral("14.025"));
    typeOver(form->box(QsoField::Mode), QStringLiteral("CW"));
    typeOver(form->box(QsoField::ReportOut), QStringLiteral("599"));
    typeOver(form->box(QsoField::ReportIn), QStringLiteral("579"));
    typeOver(form->box(QsoField::Remarks), QStringLiteral("JO31 & p=+5% #1 caf\u00e9"));
}

inline void clickEnd(LogForm* form)
{
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
}

// Picks an entry of a list box with the keys, as the operator does: Home,
// then Down to the entry.
inline void pickEntry(QComboBox* box, const QString& text)
{
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), index);
}

// Picks an entry of a drop-down list with the mouse: the list opened by a
// click, the entry clicked.
inline void pickFromDropDown(QComboBox* box, const QString& text)
{
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 10000)) << box->objectName().toStdString();
    // A list that has just opened takes no release for a double-click's time.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex item = box->model()->index(index, box->modelColumn());
    list->scrollTo(item);
    // A loaded machine can still let the list take the click as the one
    // that opened it: the operator clicks the entry again.
    for (int click = 0; click < 3 && list->isVisible(); ++click) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        QTest::qWaitFor([list] { return !list->isVisible(); }, 3000);
    }
    ASSERT_FALSE(list->isVisible());
    ASSERT_EQ(box->currentText(), text);
}

// A toolbar button of a window clicked with the mouse.
inline void clickToolButton(QWidget* window, const char* action)
{
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    QAction* a = window->findChild<QAction*>(QLatin1String(action));
    ASSERT_NE(a, nullptr) << action;
    QWidget* button = bar->widgetForAction(a);
    ASSERT_TRUE(button && button->isVisible()) << action;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The callbook window's source chosen as the operator chooses it: Options on
// the toolbar, then the source from its list (an online source then opens its
// log-on panel).
inline void chooseCallbookSource(QWidget* book, const QString& source)
{
    auto* options = book->findChild<QWidget*>(QStringLiteral("FrameOptions"));
    ASSERT_NE(options, nullptr);
    if (!options->isVisible()) {
        ASSERT_NO_FATAL_FAILURE(clickToolButton(book, "Toolbar1_Button1"));
    }
    ASSERT_TRUE(options->isVisible());
    ASSERT_NO_FATAL_FAILURE(pickFromDropDown(book->findChild<QComboBox*>(QStringLiteral("Combocallbook")), source));
}

// Fills the "Real Time Upload" tab of Options > "Settin&gs" as an operator
// does, every address pointed at base, and the callbook log-ons in the callbook
// window (Callbooks > "&OPEN") unless told not to; the upload question is
// switched off unless asked.
inline void fillAccounts(LogMdi& frame, const QString& base, bool keepUploadQuestion = false, bool callbooks = true)
{
    bool filled = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<OptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        const std::pair<const char*, QString> texts[] = {
            {"txteQSLUserName", QStringLiteral("G4ABC")},
            {"txtHRDLogCallsign", QStringLiteral("G4ABC")},
            {"txtHRDLogCode", QStringLiteral("code+1&x")},
            {"txtQRZLogCallsign", QStringLiteral("G4ABC")},
            {"txtQRZLogKey", QStringLiteral("ABCD-1234")},
            {"txtHamQTHLogCallsign", QStringLiteral("G4ABC")},
            {"txtHamQTHLogPassword", QStringLiteral("ham#qth pw")},
            {"txtQSLDeskKey", QStringLiteral("desk-key")},
            {"txtClubLogemail", QStringLiteral("g4abc@example.org")},
            {"txtClubLogPassword", QStringLiteral("cl&pw")},
            {"txtClubLogAPIKey", QStringLiteral("0123456789abcdef0123456789abcdef01234567")},
            {"txteQSLURL", base},
            {"txtHRDLogURL", base},
            {"txtQRZLogURL", base},
            {"txtHamQTHURL", base},
            {"txtQSLDeskURL", base + QStringLiteral("/api/v1/")},
            {"txtClubLogUploadURL", base + QStringLiteral("/realtime.php")},
            {"txtQRZXMLURL", base},
            {"txtQRZCQURL", base},
        };
        for (const auto& [name, text] : texts) {
            auto* e = dlg->findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_NE(e, nullptr) << name;
            ASSERT_NO_FATAL_FAILURE(showTabOf(e));
            typeOver(e, text);
        }
        auto* prompt = dlg->findChild<QCheckBox*>(QStringLiteral("chkUploadPrompt"));
        ASSERT_TRUE(prompt && prompt->isChecked());
        ASSERT_NO_FATAL_FAILURE(showTabOf(prompt));
        if (!keepUploadQuestion)
            QTest::mouseClick(prompt, Qt::LeftButton, {}, QPoint(5, prompt->height() / 2));
        auto* name = dlg->findChild<QCheckBox*>(QStringLiteral("AutoAddcheckName"));
        ASSERT_NO_FATAL_FAILURE(showTabOf(name));
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(5, name->height() / 2));
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
        filled = true;
    });
    chooseMenu(frame, "OptionsPref");
    ASSERT_TRUE(filled);
    if (!callbooks)
        return;

    // The callbook log-ons belong to the callbook window.
    ASSERT_NO_FATAL_FAILURE(chooseMenu(frame, "mnuCallbookOpen"));
    QWidget* book = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QRZForm") && w->isVisible())
            book = w;
    ASSERT_NE(book, nullptr);
    const struct {
        QString source, password;
        const char *panel, *call, *secret, *apply;
    } logons[] = {{QStringLiteral("QRZCQ Callbook Online"), QStringLiteral("cq-pw"), "FrameQRZCQLogonParam",
                   "QRZCQCallsign", "QRZCQPassword", "Command9"},
                  {QStringLiteral("HamQTH Callbook Online"), QStringLiteral("hq-call-pw"), "FrameHamQTHLogonParam",
                   "HamQTHCallsign", "HamQTHPassword", "Command7"}};
    for (const auto& l : logons) {
        ASSERT_NO_FATAL_FAILURE(chooseCallbookSource(book, l.source));
        auto* panel = book->findChild<QWidget*>(QLatin1String(l.panel));
        ASSERT_TRUE(panel && panel->isVisible()) << l.panel;
        typeOver(panel->findChild<QLineEdit*>(QLatin1String(l.call)), QStringLiteral("G4ABC"));
        typeOver(panel->findChild<QLineEdit*>(QLatin1String(l.secret)), l.password);
        QTest::mouseClick(panel->findChild<QPushButton*>(QLatin1String(l.apply)), Qt::LeftButton);
        ASSERT_FALSE(panel->isVisible());
    }
    book->close();
}

} // namespace qv::test
