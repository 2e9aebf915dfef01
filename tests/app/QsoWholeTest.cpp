// A QSO reaches the log whole or not at all, and only when the operator saves
// it: END with an empty band or mode box, a QSO typed past the last record or
// left for the log page, the program's end with a QSO being typed, and the own
// callsign emptied in the options. Real keys and clicks into the running
// program; the log file read afterwards.
#include "ProgramFixture.h"
#include "support/program/OptionsTabs.h"

#include "mainwindow/PageForm.h"

#include <QDialog>
#include <QPushButton>
#include <QTableView>

using namespace qv;

namespace {

class QsoWhole : public test::ProgramTest {
protected:
    void clickButton(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    QString boxText(int field) const { return form()->box(field)->text(); }

    // The program as a new operator finds it: started once, then again.
    void startAsNewOperator()
    {
        ASSERT_TRUE(firstStart());
        quit();
        ASSERT_TRUE(start());
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
        ASSERT_EQ(focusedName(), QStringLiteral("CallsignText"));
    }

    int rowCount() const { return int(logRows(QStringLiteral("SELECT QSONo FROM LOG")).size()); }
    // Rows lacking any of call, date, start time, band or mode.
    int partRows() const
    {
        return int(logRows(QStringLiteral("SELECT QSONo FROM LOG WHERE coalesce(Callsign, '') = '' OR Date IS NULL "
                                          "OR coalesce(STime, '') = '' OR coalesce(Band, 0) <= 0 "
                                          "OR coalesce(Mode, '') = ''"))
                       .size());
    }
    bool told(const QString& start) const
    {
        for (const QString& t : shownTexts())
            if (t.startsWith(start))
                return true;
        return false;
    }
};

// The refusals in the words of the rule of a whole QSO.
const QString kNoBand = QStringLiteral("QSO NOT SAVED: no band.");
const QString kNoMode = QStringLiteral("QSO NOT SAVED: no mode.");

} // namespace

TEST_F(QsoWhole, CallEnterEndStoresNothingAndNamesTheEmptyBox)
{
    ASSERT_NO_FATAL_FAILURE(startAsNewOperator());
    type(QStringLiteral("dl1abc"));
    key(Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(altE());
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(told(kNoBand)) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(focusedName(), QStringLiteral("BandText"));
    EXPECT_EQ(boxText(QsoField::Callsign), QStringLiteral("DL1ABC"));

    // The band typed, the mode still empty: the mode box is named next.
    prompter_->clear();
    type(QStringLiteral("14"));
    ASSERT_NO_FATAL_FAILURE(altE());
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(told(kNoMode)) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(focusedName(), QStringLiteral("Modetext"));
    type(QStringLiteral("J3E"));
    ASSERT_NO_FATAL_FAILURE(altE());
    const auto saved = logRows(QStringLiteral("SELECT Callsign, Band, Mode, Code FROM LOG"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0], (QStringList{"DL1ABC", "14", "J3E", "230"}));
}

TEST_F(QsoWhole, TheKeysOfAWholeQsoStoreItWithItsEntity)
{
    ASSERT_NO_FATAL_FAILURE(startAsNewOperator());
    ASSERT_NO_FATAL_FAILURE(typeWholeQso(QStringLiteral("dl1abc")));
    const auto saved = logRows(QStringLiteral("SELECT Callsign, Band, Mode, Code, STime FROM LOG"));
    ASSERT_EQ(saved.size(), 1) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saved[0].mid(0, 4), (QStringList{"DL1ABC", "14", "J3E", "230"}));
    EXPECT_EQ(saved[0][4].size(), 4);
    EXPECT_FALSE(told(QStringLiteral("QSO NOT SAVED")));
}

// The search page beside the entry window has "&EXECUTE" on the same letter:
// Alt+E belongs to the window that has the focus, and END saves the QSO.
TEST_F(QsoWhole, AltESavesWithTheSearchPageOpenBeside)
{
    ASSERT_NO_FATAL_FAILURE(startAsNewOperator());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch0"));
    activate();
    ASSERT_NO_FATAL_FAILURE(typeWholeQso(QStringLiteral("dl1abc")));
    const auto saved = logRows(QStringLiteral("SELECT Callsign, Band, Mode FROM LOG"));
    ASSERT_EQ(saved.size(), 1) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saved[0], (QStringList{"DL1ABC", "14", "J3E"}));
}

// A QSO typed into the blank record past the last one, or left for a row of
// the log page, is not stored without its band: told, and kept on screen.
TEST_F(QsoWhole, AQsoPastTheLastRecordOrLeftForTheLogPageNeedsItsBand)
{
    ASSERT_NO_FATAL_FAILURE(startAsNewOperator());
    ASSERT_NO_FATAL_FAILURE(typeWholeQso(QStringLiteral("dl1abc")));
    ASSERT_EQ(rowCount(), 1);
    clickButton("Data1_Last");
    ASSERT_EQ(boxText(QsoField::Callsign), QStringLiteral("DL1ABC"));
    clickButton("Data1_Next");
    ASSERT_TRUE(boxText(QsoField::Callsign).isEmpty());
    ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
    type(QStringLiteral("f5xyz"));
    prompter_->clear();
    clickButton("ENDButton");
    EXPECT_TRUE(told(kNoBand)) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(boxText(QsoField::Callsign), QStringLiteral("F5XYZ"));

    // The right button on the log page's row: the typed QSO is not left behind
    // half made, nor stored.
    prompter_->clear();
    QTableView* grid = frame_->pageForm()->PageGrid();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    test::rightClickFirstRowAndCloseItsMenu(grid);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(partRows(), 0);
    EXPECT_EQ(boxText(QsoField::Callsign), QStringLiteral("F5XYZ"));

    // With band and mode it is stored whole.
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Band), QStringLiteral("7")));
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Mode), QStringLiteral("A1A")));
    clickButton("ENDButton");
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(partRows(), 0);
    EXPECT_EQ(logRows(QStringLiteral("SELECT Code FROM LOG WHERE Callsign = 'F5XYZ'")), (QList<QStringList>{{"227"}}));
}

// File > EXIT or the frame's close with a QSO being typed: the operator is
// asked; only Yes stores it, and only when it is whole.
TEST_F(QsoWhole, QuittingWithATypedQsoAsksAndStoresOnlyWhatTheOperatorSaves)
{
    const QString question = QStringLiteral("Save the QSO being typed?");
    const struct {
        const char* name;
        bool exitMenu;           // File > EXIT, else the frame's close
        bool withBandAndMode;
        QMessageBox::StandardButton answer;
        bool stored;
        bool ended;
    } cases[] = {
        {"No, EXIT", true, true, QMessageBox::No, false, true},
        {"Cancel, close", false, true, QMessageBox::Cancel, false, false},
        {"Yes without band, EXIT", true, false, QMessageBox::Yes, false, false},
        {"Yes, close", false, true, QMessageBox::Yes, true, true},
        {"Yes, EXIT", true, true, QMessageBox::Yes, true, true},
    };
    ASSERT_TRUE(firstStart());
    quit();
    int stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!frame_) {
            ASSERT_TRUE(start());
        }
        activate();
        const QString call = QStringLiteral("DL%1ABC").arg(stored + 1);
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), call));
        if (c.withBandAndMode) {
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Band), QStringLiteral("14")));
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Mode), QStringLiteral("J3E")));
        }
        prompter_->clear();
        prompter_->answer(QMessageBox::Yes);   // "QUIT QUORVANE?"
        prompter_->answer(c.answer);
        if (c.exitMenu)
            chooseMenu("FileExit");
        else
            frame_->close();
        QTest::qWait(50);
        EXPECT_EQ(shownTexts().filter(question).size(), 1) << shownTexts().join(QLatin1Char('|')).toStdString();
        if (c.stored)
            ++stored;
        EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG WHERE Callsign = '%1'").arg(call)).size(),
                  c.stored ? 1 : 0);
        EXPECT_EQ(rowCount(), stored);
        EXPECT_EQ(partRows(), 0);
        EXPECT_EQ(bool(frame_) && frame_->isVisible(), !c.ended);
        if (!c.ended) {
            EXPECT_EQ(boxText(QsoField::Callsign), call);
            if (!c.withBandAndMode) {
                EXPECT_TRUE(told(kNoBand));
            }
            // Cleared by the operator (the toolbar's delete drops a QSO being typed).
            ASSERT_NO_FATAL_FAILURE(chooseMenu("Toolbar1_Button6"));
        } else {
            end();
        }
    }
    if (frame_)
        quit();
    EXPECT_EQ(rowCount(), stored);
}

// The scripted end (QUORVANE_QUIT_AFTER_MS) asks nothing and stores nothing
// typed; the error log keeps the call.
TEST_F(QsoWhole, AScriptedEndStoresNoTypedQso)
{
    ASSERT_TRUE(firstStart());
    activate();
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), QStringLiteral("DL1ABC")));
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Band), QStringLiteral("14")));
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Mode), QStringLiteral("J3E")));
    prompter_->clear();
    frame_->setQuitWithoutAsking(true);
    frame_->close();
    end();
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(folder_.read(QStringLiteral("Errorlog.txt")).contains("QSO not saved: DL1ABC"));
}

// Options > OK with the own callsign emptied: refused with a word, the dialog
// stays open on the box, and the settings and the caption keep the call.
TEST_F(QsoWhole, AnEmptiedOwnCallsignIsRefused)
{
    ASSERT_TRUE(firstStart());
    activate();
    const QString caption = frame_->windowTitle();
    ASSERT_TRUE(caption.contains(QStringLiteral("G4ABC")));
    bool stillOpen = false;
    QString focusAfter;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* call = dlg->findChild<QLineEdit*>(QStringLiteral("CALLINText"));
        ASSERT_NE(call, nullptr);
        ASSERT_NO_FATAL_FAILURE(test::showTabOf(call));
        QTest::mouseClick(call, Qt::LeftButton, {}, QPoint(call->width() / 2, call->height() / 2));
        QTest::keyClick(call, Qt::Key_End);
        QTest::keyClick(call, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(call, Qt::Key_Backspace);
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
        stillOpen = dlg->isVisible();
        focusAfter = dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString();
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(chooseMenu("OptionsPref"));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(focusAfter, QStringLiteral("CALLINText"));
    EXPECT_TRUE(told(QStringLiteral("NO CALLSIGN ENTERED"))) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(frame_->windowTitle(), caption);
    quit();
    EXPECT_TRUE(folder_.read(QStringLiteral("Quorvane.ini")).contains("UserCall=G4ABC"));
}
