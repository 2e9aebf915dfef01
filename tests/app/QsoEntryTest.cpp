// QSOs typed into the running program with real keys, checked in the log file.
#include "ProgramFixture.h"

#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "platform/db/Database.h"
#include "support/ListKeys.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

using namespace qv;

namespace {

class QsoEntry : public test::ProgramTest {
protected:
    void typeQso(const QString& call, bool pressEnter, const QString& time)
    {
        typeInto(QsoField::Callsign, call);
        if (pressEnter)
            QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_Return);
        form()->box(QsoField::Date)->clear();
        typeInto(QsoField::Date, QStringLiteral("14/12/2026"));
        form()->box(QsoField::STime)->clear();
        typeInto(QsoField::STime, time);
        // Band and mode picked from their lists.
        ASSERT_TRUE(test::pickByArrows(child<QComboBox>("BandList"), QStringLiteral("14")));
        ASSERT_TRUE(test::pickByArrows(child<QComboBox>("ModeList"), QStringLiteral("J3E")));
    }


};

} // namespace

TEST_F(QsoEntry, EverySavedQsoCarriesTheEntityOfItsCallsign)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    // Looked up with Enter.
    typeQso(QStringLiteral("DL1ABC"), true, QStringLiteral("0930"));
    EXPECT_EQ(child<QLabel>("Countrylabel_0")->text(), QStringLiteral("Fed. Rep. of Germany"));
    pressEnd();
    // Typed without Enter, while the panel still shows the QSO before.
    typeQso(QStringLiteral("F5XYZ"), false, QStringLiteral("0935"));
    pressEnd();
    // Enter, then the callsign changed and saved without another Enter.
    typeQso(QStringLiteral("DL2XX"), true, QStringLiteral("0940"));
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), QStringLiteral("JA1ABC")));
    pressEnd();

    const auto saved = logRows(QStringLiteral("SELECT Callsign, Code, Band, Mode FROM LOG ORDER BY STime"));
    ASSERT_EQ(saved.size(), 3) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saved[0], (QStringList{"DL1ABC", "230", "14", "J3E"}));
    EXPECT_EQ(saved[1].mid(0, 2), (QStringList{"F5XYZ", "227"}));
    EXPECT_EQ(saved[2].mid(0, 2), (QStringList{"JA1ABC", "339"}));
    // Logged live (the wizard set the auto date): the end time is the UTC clock's.
    const QString now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("HHmm"));
    const QString before = QDateTime::currentDateTimeUtc().addSecs(-120).toString(QStringLiteral("HHmm"));
    for (const auto& r : logRows(QStringLiteral("SELECT ETime FROM LOG")))
        EXPECT_TRUE(r[0] == now || r[0] >= before) << r[0].toStdString() << " at " << now.toStdString();
}

TEST_F(QsoEntry, ALookUpShowsTheOtherStationsLocalTime)
{
    ASSERT_TRUE(firstStart());
    typeInto(QsoField::Callsign, QStringLiteral("JA1ABC"));
    QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_Return);
    EXPECT_TRUE(frame_->localtime()->isVisible());
    EXPECT_FALSE(frame_->localtime()->text().isEmpty());
}

TEST_F(QsoEntry, AHomeLocatorWrittenInLowerCaseStillPlacesTheStation)
{
    ASSERT_TRUE(firstStart());
    quit();
    editSetting(QStringLiteral("UserLoc"), QStringLiteral(" JO62qm"));
    ASSERT_TRUE(start());
    EXPECT_EQ(stationPosition().StationLocator, QStringLiteral("JO62QM"));
    EXPECT_NEAR(stationPosition().StationLatitude, 52.52, 0.01);
    EXPECT_NEAR(stationPosition().StationLongitude, 13.37, 0.01);
}

TEST_F(QsoEntry, TwoDigitYearsLieBetween1930And2029)
{
    ASSERT_TRUE(firstStart());
    quit();
    const struct {
        const char* format;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"DD/MM/YY", "14/12/26", "2026-12-14"}, {"DD/MM/YY", "31/12/29", "2029-12-31"},
        {"DD/MM/YY", "01/01/30", "1930-01-01"}, {"DD-MM-YY", "14-12-26", "2026-12-14"},
        {"DD-MM-YY", "01-01-30", "1930-01-01"}, {"DD-MM-YY", "31-12-29", "2029-12-31"},
    };
    int n = 0;
    for (const auto& c : cases) {
        editSetting(QStringLiteral("UserDateFormat"), QString::fromLatin1(c.format));
        ASSERT_TRUE(start());
        const QString call = QStringLiteral("DL%1ABC").arg(++n);
        typeInto(QsoField::Callsign, call);
        form()->box(QsoField::Date)->clear();
        typeInto(QsoField::Date, QString::fromLatin1(c.typed));
        typeInto(QsoField::Band, QStringLiteral("14"));
        typeInto(QsoField::Mode, QStringLiteral("J3E"));
        pressEnd();
        quit();
        const auto saved = logRows(QStringLiteral("SELECT substr(Date, 1, 10) FROM LOG WHERE Callsign = '%1'").arg(call));
        ASSERT_EQ(saved.size(), 1) << c.format << ' ' << c.typed;
        EXPECT_EQ(saved[0][0], QString::fromLatin1(c.stored)) << c.format << ' ' << c.typed;
    }
}

namespace {
void clickToolbarButton(LogMdi& frame, int index)
{
    auto* bar = frame.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    QWidget* button = bar ? bar->widgetForAction(frame.toolbarButton(index)) : nullptr;
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}
} // namespace

TEST_F(QsoEntry, DeleteButtonDeletesTheChosenQsoAfterAskingOrDropsTheOneBeingTyped)
{
    ASSERT_TRUE(firstStart());
    typeQso(QStringLiteral("DL1ABC"), true, QStringLiteral("0930"));
    pressEnd();
    typeQso(QStringLiteral("F5XYZ"), true, QStringLiteral("0935"));
    pressEnd();

    // A QSO being typed goes without a question and without a trace.
    typeInto(QsoField::Callsign, QStringLiteral("JA1ABC"));
    prompter_->clear();
    clickToolbarButton(*frame_, 6);
    EXPECT_TRUE(prompter_->shown().empty());
    EXPECT_TRUE(form()->box(QsoField::Callsign)->text().isEmpty());

    // The first QSO chosen on the log page: asked, Cancel keeps it, OK deletes it.
    QTableView* grid = frame_->pageForm()->PageGrid();
    const auto chooseRow = [&](const QString& call) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data().toString() == call)
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, 0)).center());
    };
    chooseRow(QStringLiteral("DL1ABC"));
    ASSERT_EQ(form()->box(QsoField::Callsign)->text(), QStringLiteral("DL1ABC"));
    prompter_->answer(QMessageBox::Cancel);
    clickToolbarButton(*frame_, 6);
    ASSERT_EQ(shownTexts(), QStringList{QStringLiteral("YOU are about to delete QSO --DL1ABC--")});
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")).size(), 2);
    prompter_->answer(QMessageBox::Ok);
    clickToolbarButton(*frame_, 6);
    const auto left = logRows(QStringLiteral("SELECT Callsign FROM LOG"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0][0], QStringLiteral("F5XYZ"));
    EXPECT_EQ(grid->model()->rowCount(), 1);
}
