#pragma once

// The running program driven as an operator drives it, for the whole-program
// tests of the uploads and callbooks: keys into the entry window's boxes, END
// to save, the options dialog's accounts page, and menu entries chosen with
// the mouse.
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogMdi.h"
#include "online/ui/OptionsForm.h"
#include "support/program/ChooseMenu.h"
#include "support/program/TypeKeys.h"

#include <QApplication>
#include <QCheckBox>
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

// Fills the accounts page of Options > "Settin&gs" as an operator does, every
// address pointed at base; the upload question is switched off unless asked.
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
            {"txtCL_Email", QStringLiteral("g4abc@example.org")},
            {"txtCL_Password", QStringLiteral("cl&pw")},
            {"txtClubLogAPIKey", QStringLiteral("0123456789abcdef0123456789abcdef01234567")},
            {"txteQSLURL", base},
            {"txtHRDLogURL", base},
            {"txtQRZLogURL", base},
            {"txtHamQTHURL", base},
            {"txtQSLDeskURL", base + QStringLiteral("/api/v1/")},
            {"txtClubLogAPIURL", base + QStringLiteral("/realtime.php")},
            {"txtQRZXMLURL", base},
            {"txtQRZCQURL", base},
            {"txtCallbookSource", QStringLiteral("HamQTH Callbook Online")},
            {"txtHamQTHLogonCall", QStringLiteral("G4ABC")},
            {"txtHamQTHPW", QStringLiteral("hq-call-pw")},
            {"txtQRZCQLogonCall", QStringLiteral("G4ABC")},
            {"txtQRZCQPW", QStringLiteral("cq-pw")},
        };
        for (const auto& [name, text] : texts) {
            auto* e = dlg->findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_NE(e, nullptr) << name;
            typeOver(e, text);
        }
        auto* prompt = dlg->findChild<QCheckBox*>(QStringLiteral("chkUploadPrompt"));
        ASSERT_TRUE(prompt && prompt->isChecked());
        if (!keepUploadQuestion)
            QTest::mouseClick(prompt, Qt::LeftButton, {}, QPoint(5, prompt->height() / 2));
        auto* name = dlg->findChild<QCheckBox*>(QStringLiteral("chkAddcheckName"));
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(5, name->height() / 2));
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        filled = true;
    });
    chooseMenu(frame, "OptionsPref");
    ASSERT_TRUE(filled);
}

} // namespace qv::test
