// The upload door asks the log's own rule of a whole QSO: what the log would
// refuse never goes to a service, whichever way the upload is started.
#include "OnlineDriver.h"
#include "ScriptedServer.h"

#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "platform/SecretStore.h"
#include "support/WaitFor.h"
#include "support/program/FirstRun.h"

#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;

// A saved QSO shown again, its band box typed over with a band in no band plan
// and not saved: the per-QSO upload menu refuses it in the log's words, and
// the service hears nothing of it. With the band typed back it goes.
TEST(UploadRule, TheQsoOnShowGoesOnlyWhenTheLogWouldStoreIt)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    SecretStore::install(std::make_shared<FileSecretStore>());
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    auto frame = test::startProgram();
    LogForm* form = test::entryForm(*frame);
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(test::fillAccounts(*frame, server.base()));
    auto* line = form->findChild<QLabel*>(QStringLiteral("lblinfo"));
    ASSERT_NE(line, nullptr);

    test::typeQsoBoxes(form, QStringLiteral("DL1ABC/P"));
    test::clickEnd(form);
    QTableView* grid = frame->pageForm()->PageGrid();
    ASSERT_TRUE(test::waitFor([&] { return grid->model()->rowCount() == 1; }));

    QLineEdit* call = form->box(QsoField::Callsign);
    auto uploadShown = [&](const char* item) {
        QTest::mouseClick(call, Qt::RightButton);
        auto* menu = form->findChild<QMenu*>(QStringLiteral("mnuPopUpload"));
        ASSERT_TRUE(menu && menu->isVisible());
        QAction* a = menu->findChild<QAction*>(QLatin1String(item));
        ASSERT_NE(a, nullptr) << item;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    };

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    ASSERT_EQ(call->text(), QStringLiteral("DL1ABC/P"));
    test::typeOver(form->box(QsoField::Band), QStringLiteral("20"));
    ASSERT_NO_FATAL_FAILURE(uploadShown("mnuPopUploadHamQTH"));
    // The refusal is told as the menu's step ends; nothing was queued by then.
    ASSERT_TRUE(test::waitFor([&] { return line->text().contains(QStringLiteral("20 MHz is in no band")); }))
        << line->text().toStdString();
    EXPECT_TRUE(server.requestsOf(QStringLiteral("hamqth")).isEmpty());

    // With the band typed back as the log holds it, the QSO goes.
    test::typeOver(form->box(QsoField::Band), QStringLiteral("14.025"));
    ASSERT_NO_FATAL_FAILURE(uploadShown("mnuPopUploadHamQTH"));
    ASSERT_TRUE(test::waitFor([&] { return server.requestsOf(QStringLiteral("hamqth")).size() == 1; }));
    EXPECT_TRUE(test::ScriptedServer::body(server.requestsOf(QStringLiteral("hamqth"))[0]).contains("14.025"));

    test::closeFrame(*frame);
    SecretStore::install(nullptr);
}
