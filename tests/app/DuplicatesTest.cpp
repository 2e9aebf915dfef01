// Find Duplicates driven by the operator on a real log file: three equal QSOs
// and a pair give two groups and five listed QSOs; Remove All keeps the first
// of each. A lock held by another program deletes nothing and says so.
#include "SeededLog.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

using namespace qv;

namespace {

// Three G3ABC rows are equal in every field, and the DL1XX pair differs only in the callsign's
// case. The two K1AA rows differ in mode, so they are no duplicate. That gives 2 groups and 3 + 2
// = 5 listed QSOs. The Remarks column shows which row of each group should survive.
const test::SeedQso kDupes[] = {
    {"G3ABC", "2024-01-01", "1200", 14.0, "CW", "first"},
    {"DL1XX", "2024-01-01", "1300", 7.0, "SSB", "pair first"},
    {"G3ABC", "2024-01-01", "1200", 14.0, "CW", "second"},
    {"dl1xx", "2024-01-01", "1300", 7.0, "SSB", "pair second"},
    {"G3ABC", "2024-01-01", "1200", 14.0, "CW", "third"},
    {"K1AA", "2024-01-01", "1400", 14.0, "CW", "no dupe"},
    {"K1AA", "2024-01-01", "1400", 14.0, "SSB", "no dupe either"},
};

class Duplicates : public test::SeededLogTest {
protected:
    // Looks for the open MDI subwindow whose widget is named frmFindDuplicates, and returns
    // nullptr when that window is not open. The other helpers dereference the result, so the
    // window must be opened first.
    QWidget* finder() const
    {
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmFindDuplicates"))
                return sub->widget();
        return nullptr;
    }
    QPushButton* button(const char* name) const
    {
        auto* b = finder()->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    QString status() const { return finder()->findChild<QLabel*>(QStringLiteral("lblRecordCount"))->text(); }
    // A failed ASSERT inside this void helper only returns from it, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test when the button is disabled.
    void click(const char* name)
    {
        QPushButton* b = button(name);
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Opens the window and reads the notice away, then checks and selects.
    void openAndSelect()
    {
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuFindDuplicates"));
        ASSERT_NE(finder(), nullptr);
        EXPECT_FALSE(button("Command5")->isEnabled()) << "the notice comes first";
        EXPECT_EQ(status().toStdString(), "") << "nothing is counted before a check";
        // Command6 dismisses the notice, which enables Command5. Command5 then counts the groups:
        // G3ABC and DL1XX give 2.
        ASSERT_NO_FATAL_FAILURE(click("Command6"));
        ASSERT_NO_FATAL_FAILURE(click("Command5"));
        EXPECT_EQ(status().toStdString(), "ALL DUPLICATED QSO's IN LOG: 2");
        // The answer is queued before Command1 so the message box that listing raises closes at
        // once instead of blocking the test.
        prompter_->answer(QMessageBox::Ok);
        ASSERT_NO_FATAL_FAILURE(click("Command1"));
        EXPECT_EQ(status().toStdString(), "ALL DUPLICATED QSO's IN LOG: 5");
        EXPECT_EQ(finder()->findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount(), 5);
    }
};

} // namespace

TEST_F(Duplicates, RemoveAllKeepsTheFirstQsoOfEachGroup)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kDupes));
    ASSERT_NO_FATAL_FAILURE(openAndSelect());
    // This queued Ok answers the confirmation that Remove All asks for.
    prompter_->answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(click("Command3"));
    EXPECT_EQ(status().toStdString(), "ALL DUPLICATES DELETED, RE-LOAD LOG TO EFFECT CHANGES");
    // Ordered by QSONo, the first row of each group survives, and both K1AA rows stay because they
    // were never duplicates.
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign, Remarks FROM LOG ORDER BY QSONo")),
              (QList<QStringList>{{QStringLiteral("G3ABC"), QStringLiteral("first")},
                                  {QStringLiteral("DL1XX"), QStringLiteral("pair first")},
                                  {QStringLiteral("K1AA"), QStringLiteral("no dupe")},
                                  {QStringLiteral("K1AA"), QStringLiteral("no dupe either")}}));
    // After the deletion all four action buttons are disabled, so a second removal cannot run on
    // stale results.
    for (const char* name : {"Command1", "Command2", "Command3", "Command4"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
}

TEST_F(Duplicates, RemoveSelectedDeletesTheQsoClickedInTheGrid)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kDupes));
    ASSERT_NO_FATAL_FAILURE(openAndSelect());
    EXPECT_FALSE(button("Command2")->isEnabled()) << "a row must be clicked first";
    auto* grid = finder()->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    // The second listed QSO: the pair's second (case differs only).
    const QRect cell = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_NO_FATAL_FAILURE(click("Command2"));
    EXPECT_EQ(status().toStdString(), "REMOVED 1 DUPLICATE IN LOG FROM: 3");
    EXPECT_FALSE(button("Command2")->isEnabled());
    EXPECT_TRUE(logRows(QStringLiteral("SELECT * FROM LOG WHERE Remarks = 'pair second'")).isEmpty());
    // Seven seeded rows minus the one removed leave 6.
    EXPECT_EQ(logRows(QStringLiteral("SELECT * FROM LOG")).size(), 6);
}

TEST_F(Duplicates, ALockHeldByAnotherProgramDeletesNothingAndTheOperatorIsTold)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kDupes));
    ASSERT_NO_FATAL_FAILURE(openAndSelect());
    // A second connection opens the same file, and BEGIN IMMEDIATE takes SQLite's write lock. The
    // program's delete therefore cannot write while the click runs. The lock is released by the
    // ROLLBACK only after the click.
    auto other = Database::open(logPath());
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    prompter_->answer(QMessageBox::Ok);
    const size_t before = prompter_->shown().size();
    ASSERT_NO_FATAL_FAILURE(click("Command3"));
    other->exec(QStringLiteral("ROLLBACK"));
    // At least two new messages are expected: the confirmation and the failure notice, with the
    // failure notice last.
    ASSERT_GT(prompter_->shown().size(), before + 1);
    EXPECT_TRUE(prompter_->shown().back().text.startsWith(QStringLiteral("REMOVE ALL FAILED, NO QSO WAS DELETED")))
        << prompter_->shown().back().text.toStdString();
    EXPECT_TRUE(status().startsWith(QStringLiteral("ERROR "))) << status().toStdString();
    // All 7 seeded rows remain, so the failed removal deleted nothing.
    EXPECT_EQ(logRows(QStringLiteral("SELECT * FROM LOG")).size(), 7);
}
