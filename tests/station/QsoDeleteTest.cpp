// The toolbar's delete of a stored QSO in the running program: the QSO leaves
// the log and the screen. The entry window then stands on the last QSO of the
// log, or on a blank new one when the log is empty; nothing the operator does
// next (END, Ctrl+W, the toolbar's new/clear) brings the deleted QSO back.
#include "QsoRoadsFixture.h"

using namespace qv;
using namespace qv::test;

namespace {

class QsoDelete : public QsoRoads {
protected:
    // A click on the call's row of the log page; the entry window shows it.
    void chooseOnLogPage(const QString& call)
    {
        QTableView* grid = frame->pageForm()->PageGrid();
        QAbstractItemModel* model = grid->model();
        int row = -1;
        for (int r = 0; r < model->rowCount() && row < 0; ++r)
            for (int c = 0; c < model->columnCount() && row < 0; ++c)
                if (model->index(r, c).data().toString() == call)
                    row = r;
        ASSERT_GE(row, 0) << call.toStdString();
        grid->scrollTo(model->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(row, 1)).center());
        ASSERT_TRUE(waitFor([&] { return box(QsoField::Callsign) == call; })) << box(QsoField::Callsign).toStdString();
    }
    // Toolbar button 6 on the chosen QSO, "YOU are about to delete QSO" answered OK.
    void deleteWithToolbar(const QString& call)
    {
        prompter->clear();
        prompter->answer(QMessageBox::Ok);
        ASSERT_NO_FATAL_FAILURE(clickToolbarButton(6));
        ASSERT_TRUE(told(QStringLiteral("YOU are about to delete QSO --") + call + QStringLiteral("--")));
        ASSERT_EQ(rows(QStringLiteral("Callsign = ?"), {call}), 0);
    }
};

struct DeleteCase {
    const char* what;
    std::vector<const char*> saved;   // saved first, in order
    const char* deleted;
    const char* shownAfter;           // the entry window's call after the delete
    std::function<void()> next;
};

} // namespace

TEST_F(QsoDelete, ADeletedQsoLeavesTheScreenAndIsNotStoredAgain)
{
    ASSERT_NO_FATAL_FAILURE(startWith(false));
    const auto end = [this] { clickButton("ENDButton"); };
    const auto clearThenEnd = [this] {
        key(Qt::Key_W, Qt::ControlModifier);
        ASSERT_NO_FATAL_FAILURE(altE());
    };
    const auto toolbarNewThenEnd = [this] {
        ASSERT_NO_FATAL_FAILURE(clickToolbarButton(6));
        clickButton("ENDButton");
    };
    const std::vector<DeleteCase> cases = {
        {"two QSOs, the first deleted, END", {"dl1abc", "dl1abd"}, "DL1ABC", "DL1ABD", end},
        {"a third QSO saved and deleted, Ctrl+W, Alt+E", {"dl1abe"}, "DL1ABE", "DL1ABD", clearThenEnd},
        {"the only QSO left deleted, Ctrl+W, Alt+E", {}, "DL1ABD", "", clearThenEnd},
        {"the only QSO of the log deleted, the toolbar's new, END", {"dl1abf"}, "DL1ABF", "", toolbarNewThenEnd},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* call : c.saved) {
            ASSERT_NO_FATAL_FAILURE(typeCall(QString::fromLatin1(call)));
            ASSERT_NO_FATAL_FAILURE(bandModeEnd());
            ASSERT_EQ(rows(QStringLiteral("Callsign = ?"), {QString::fromLatin1(call).toUpper()}), 1);
        }
        const QString deleted = QString::fromLatin1(c.deleted);
        ASSERT_NO_FATAL_FAILURE(chooseOnLogPage(deleted));
        const int left = rows() - 1;
        ASSERT_NO_FATAL_FAILURE(deleteWithToolbar(deleted));
        EXPECT_EQ(box(QsoField::Callsign), QString::fromLatin1(c.shownAfter));
        if (!*c.shownAfter) {
            for (int field : {QsoField::Band, QsoField::Mode, QsoField::STime})
                EXPECT_EQ(box(field), QString()) << qsoFieldName(field).toStdString();
        }
        EXPECT_FALSE(form()->core().typedQsoPending());
        prompter->clear();
        ASSERT_NO_FATAL_FAILURE(c.next());
        QApplication::processEvents();
        EXPECT_EQ(rows(QStringLiteral("Callsign = ?"), {deleted}), 0);
        EXPECT_EQ(rows(), left);
        EXPECT_NE(box(QsoField::Callsign), deleted);
        ASSERT_NO_FATAL_FAILURE(checkLogInvariant());
        if (HasFailure())
            return;
    }
}
