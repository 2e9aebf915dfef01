// The grid-square window opens where the operator last logged a square: a
// QSO with JO01AB in Remarks, Enter, then GRID LOCATOR > View by mouse.
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "registers/vhf/VhfWindow.h"
#include "awards/AwardGridModel.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/TypeKeys.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// TearDown closes the program window even when an assertion stops the test partway through.
class VhfFromEntry : public testing::Test {
protected:
    void TearDown() override
    {
        if (frame)
            test::closeFrame(*frame);
    }
    test::FirstRun run;
    std::unique_ptr<LogMdi> frame;
};

// Starts the seeded program, logs a QSO with a locator in Remarks, then opens the grid-square
// window and checks where it lands.
TEST_F(VhfFromEntry, TheWindowOpensOnTheSquareLastLogged)
{
    ASSERT_TRUE(run.seeded);
    frame = test::startProgram();
    LogForm* form = test::entryForm(*frame);
    ASSERT_NE(form, nullptr);
    // The menu entry is chosen only when it is unchecked, so the locator option ends up on either
    // way.
    for (const char* mark : {"mnuLocatorAuto"})
        if (!frame->menuEntry(QLatin1String(mark))->isChecked()) {
            ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, mark));
        }
    test::typeOver(form->box(QsoField::Callsign), QStringLiteral("G4XYZ"));
    QTest::keyClick(form->box(QsoField::Callsign), Qt::Key_Return);
    test::typeOver(form->box(QsoField::Date), QStringLiteral("14/12/2026"));
    test::typeOver(form->box(QsoField::STime), QStringLiteral("1200"));
    test::typeOver(form->box(QsoField::Band), QStringLiteral("144.300"));
    test::typeOver(form->box(QsoField::Mode), QStringLiteral("SSB"));
    test::typeOver(form->box(QsoField::ReportOut), QStringLiteral("59"));
    test::typeOver(form->box(QsoField::ReportIn), QStringLiteral("57"));
    test::typeOver(form->box(QsoField::Remarks), QStringLiteral("jo01ab tropo"));
    QTest::keyClick(form->box(QsoField::Remarks), Qt::Key_Return);
    // The register counts the square once the QSO is stored.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    // The next QSO on 2 m: the window takes the band the entry window stands on.
    test::typeOver(form->box(QsoField::Band), QStringLiteral("144.300"));

    // The window is found among the MDI subwindows by type, since the menu opens it without
    // returning it.
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuLocatorEdit"));
    VhfWindow* w = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (auto* v = qobject_cast<VhfWindow*>(sub->widget()))
            w = v;
    ASSERT_NE(w, nullptr);
    // The field comes from "jo01ab" in Remarks, uppercased and cut to JO.
    EXPECT_EQ(w->filter().SelectedField, QStringLiteral("JO"));
    ASSERT_EQ(w->rows()->recordCount(), 1);
    // The current row of the grid is the logged square, JO01.
    const QModelIndex current = w->DBGrid2()->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(w->rows()->value(current.row(), QStringLiteral("Locator")).toString(), QStringLiteral("JO01"));
    EXPECT_TRUE(w->infoLabel()->text().startsWith(QStringLiteral("Worked:  1 Locator from Field: JO on 144 MHz")))
        << w->infoLabel()->text().toStdString();
}

} // namespace
