// A first start in an empty program folder, one QSO typed with real keys and
// saved, then a second start that shows it again.
#include "support/program/Hands.h"
#include "support/program/ChooseMenu.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "entry/StandardCountryLookup.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "support/program/FirstRun.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;
using test::closeFrame;
using test::entryForm;
using test::FirstRun;
using test::freshRun;

namespace {
// The lookup is static so it outlives each frame and serves both starts in the test.
std::unique_ptr<LogMdi> start()
{
    static StandardCountryLookup countries;
    LogMdi::Services services;
    services.countries = &countries;
    return test::startFrame(services);
}

// Clicking into the box first gives it focus, so the typed keys land there. A failed click returns
// from this helper only, and the caller goes on.
void type(LogForm* form, int field, const QString& text)
{
    QLineEdit* box = form->box(field);
    ASSERT_NO_FATAL_FAILURE(test::clickInto(box));
    QTest::keyClicks(box, text);
}
} // namespace

TEST(EndToEnd, FirstRunTypeSaveQuitAndStartAgain)
{
    FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto& folder = run.folder;
    auto& prompter = run.prompter;
    {
        auto frame = start();
        ASSERT_EQ(logContext().LogTableName, QStringLiteral("LOG"));
        auto* form = entryForm(*frame);
        ASSERT_NE(form, nullptr);
        type(form, QsoField::Callsign, QStringLiteral("DL1ABC"));
        // Return in the callsign box runs the form's callsign handling before the other fields are
        // typed.
        QTest::keyClick(form->box(QsoField::Callsign), Qt::Key_Return);
        // Date, time, band and mode are cleared before typing, so the typed text replaces whatever
        // the form put there.
        form->box(QsoField::Date)->clear();
        type(form, QsoField::Date, QStringLiteral("14/12/2026"));
        form->box(QsoField::STime)->clear();
        type(form, QsoField::STime, QStringLiteral("0930"));
        form->box(QsoField::Band)->clear();
        type(form, QsoField::Band, QStringLiteral("14.025"));
        form->box(QsoField::Mode)->clear();
        type(form, QsoField::Mode, QStringLiteral("CW"));
        type(form, QsoField::ReportOut, QStringLiteral("599"));
        type(form, QsoField::ReportIn, QStringLiteral("579"));
        type(form, QsoField::Remarks, QStringLiteral("first QSO"));
        auto* save = form->findChild<QPushButton*>(QStringLiteral("ENDButton"));
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);

        // The row is read straight from the log file, not through the form, to prove it was
        // stored.
        auto db = Database::open(folder.file(QStringLiteral("Logs/G4ABC.LOG")), Database::Mode::ReadOnly);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE Callsign = ?"), {QStringLiteral("DL1ABC")}).toInt(), 1);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Remarks FROM LOG WHERE Callsign = ?"), {QStringLiteral("DL1ABC")}).toString(),
                  QStringLiteral("first QSO"));
        QTableView* grid = frame->pageForm()->PageGrid();
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("DL1ABC"));
        // SpeedLog is switched here so its stored value, SpeedLog=-1, can be checked in the INI
        // after quitting.
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "SpeedLog"));
        prompter->answer(QMessageBox::Yes);   // "QUIT QUORVANE?"
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "FileExit"));
    }
    // Read after the frame's scope has ended, which is when the quit has written the settings.
    const QByteArray ini = folder.read(QStringLiteral("Quorvane.ini"));
    EXPECT_TRUE(ini.contains("// START OF INI SETTINGS"));
    EXPECT_TRUE(ini.contains("SpeedLog=-1"));
    EXPECT_TRUE(ini.contains("UserCall=G4ABC"));

    // A second start on the same folder, reading back the log and the INI written by the first.
    freshRun();
    auto again = start();
    QTableView* grid = again->pageForm()->PageGrid();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("DL1ABC"));
    EXPECT_TRUE(again->menuEntry(QStringLiteral("SpeedLog"))->isChecked());

    // Choosing the stored QSO on the log page shows it in the entry window with its country.
    const QRect cell = grid->visualRect(grid->model()->index(0, 0));
    // A click on the first cell loads that stored QSO into the entry window, whose country label
    // then shows the entity for DL1ABC.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    auto* form = entryForm(*again);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->box(QsoField::Callsign)->text(), QStringLiteral("DL1ABC"));
    auto* country = form->findChild<QLabel*>(QStringLiteral("Countrylabel_0"));
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(country->text(), QStringLiteral("Fed. Rep. of Germany"));
    closeFrame(*again);
}
