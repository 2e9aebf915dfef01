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

// Fills the "Real Time Upload" tab of Options > "Settin&gs" as an operator
// does, every address pointed at base, and the callbook log-ons in the callbook
// window (Callbooks > "&OPEN"); the upload question is switched off unless asked.
inline void fillAccounts(LogMdi& frame, const QString& base, bool keepUploadQuestion = false)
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

    // The callbook log-ons belong to the callbook window.
    ASSERT_NO_FATAL_FAILURE(chooseMenu(frame, "mnuCallbookOpen"));
    QWidget* book = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QRZForm") && w->isVisible())
            book = w;
    ASSERT_NE(book, nullptr);
    auto* source = book->findChild<QComboBox*>(QStringLiteral("cmbCallbookSource"));
    const std::pair<QString, QString> logons[] = {{QStringLiteral("QRZCQ Callbook Online"), QStringLiteral("cq-pw")},
                                                  {QStringLiteral("HamQTH Callbook Online"), QStringLiteral("hq-call-pw")}};
    for (const auto& [which, password] : logons) {
        ASSERT_NO_FATAL_FAILURE(pickEntry(source, which));
        typeOver(book->findChild<QLineEdit*>(QStringLiteral("txtLogonCall")), QStringLiteral("G4ABC"));
        typeOver(book->findChild<QLineEdit*>(QStringLiteral("txtLogonPassword")), password);
        QTest::mouseClick(book->findChild<QPushButton*>(QStringLiteral("cmdApply")), Qt::LeftButton);
    }
    book->close();
}

} // namespace qv::test
