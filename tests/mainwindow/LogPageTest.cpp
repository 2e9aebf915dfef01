#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "support/TempProgramFolder.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A program folder whose first start made the log G4ABC.LOG with three QSOs.
class LogPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.seed());
        prompter_ = std::make_shared<ScriptedPrompter>();
        Prompter::install(prompter_);
        freshRun();
        prompter_->answer(QMessageBox::Yes);
        prompter_->answerInput(QStringLiteral("G4ABC"));
        {
            auto first = start();
            first->setQuitWithoutAsking(true);
            first->close();
        }
        auto db = Database::open(folder_.file(QStringLiteral("Logs/G4ABC.LOG")));
        const char* calls[] = {"DL1AAA", "JA1BBB", "VK2CCC"};
        for (int i = 0; i < 3; ++i)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn, "
                                    "Remarks, User, QSLIn, QSLOut, Prop, Code) "
                                    "VALUES (?, ?, '1200', '1201', 14.025, 'CW', '100', '599', '579', ?, '', '', '', '', 0)"),
                     {QString::fromLatin1(calls[i]), QStringLiteral("2026-03-0%1").arg(i + 1), QStringLiteral("QSO %1").arg(i + 1)});
        freshRun();
    }
    void TearDown() override
    {
        Prompter::install(nullptr);
        settingsStore().reset();
    }
    static void freshRun()
    {
        settingsStore().reset();
        resetUserConfig();
        resetLogContext();
    }
    std::unique_ptr<LogMdi> start()
    {
        EXPECT_TRUE(loadOrCreateSettings().ok);
        auto frame = std::make_unique<LogMdi>();
        EXPECT_TRUE(frame->MDIForm_Load());
        return frame;
    }

    test::TempProgramFolder folder_;
    std::shared_ptr<ScriptedPrompter> prompter_;
};

QString callsignBox(LogMdi& frame)
{
    auto* form = qobject_cast<LogForm*>(frame.logEntry()->window());
    return form ? form->box(QsoField::Callsign)->text() : QString();
}

} // namespace

TEST_F(LogPage, ShowsTheEntryWindowsRecordsetAndSharesItsCurrentRow)
{
    auto frame = start();
    ASSERT_EQ(logContext().LogTableName, QStringLiteral("LOG"));
    QTableView* grid = frame->pageForm()->PageGrid();
    ASSERT_NE(grid->model(), nullptr);
    EXPECT_EQ(grid->model(), frame->logEntry()->logModel());
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Callsign"));
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), QStringLiteral("JA1BBB"));
    EXPECT_TRUE(grid->isColumnHidden(15));   // QSONo hidden on a fresh settings file
    EXPECT_FALSE(grid->isColumnHidden(9));

    // A click on a row makes that QSO current in the entry window.
    grid->scrollTo(grid->model()->index(2, 0));
    const QRect cell = grid->visualRect(grid->model()->index(2, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(frame->logEntry()->currentRow(), 2);
    EXPECT_EQ(callsignBox(*frame), QStringLiteral("VK2CCC"));

    // Moving the entry window's record moves the grid's row.
    frame->logEntry()->setCurrentRow(0);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(callsignBox(*frame), QStringLiteral("DL1AAA"));

    // The wheel steps one record; at the first QSO a turn away does nothing.
    frame->pageForm()->dbGridScroll(-120);
    EXPECT_EQ(frame->logEntry()->currentRow(), 1);
    frame->logEntry()->setCurrentRow(0);
    frame->pageForm()->dbGridScroll(120);
    EXPECT_EQ(frame->logEntry()->currentRow(), 0);

    frame->setQuitWithoutAsking(true);
    frame->close();
}

TEST_F(LogPage, CannotBeClosedAndStoresItsSize)
{
    auto frame = start();
    PageForm* page = frame->pageForm();
    EXPECT_FALSE(page->close());
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(GetINIValue(QStringLiteral("PageHeight"), QStringLiteral("LOGPAGEVIEW")).isEmpty());
    EXPECT_FALSE(GetINIValue(QStringLiteral("PageWidth"), QStringLiteral("LOGPAGEVIEW")).isEmpty());

    // Ctrl+Enter steps the background through cyan, green, yellow, white.
    QTest::mouseClick(page->PageGrid()->viewport(), Qt::LeftButton, {}, page->PageGrid()->viewport()->rect().center());
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(page->PageGrid(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(page->PageGrid()->palette().color(QPalette::Base), QColor(0, 255, 255));
    frame->setQuitWithoutAsking(true);
    frame->close();
}
