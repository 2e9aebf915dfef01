// The DX hunter: the chart of a callsign from a real log, and the window in the
// running program (a callsign added on a tab, kept over a restart).
#include "ReportProgram.h"

#include "registers/hunter/DxHunterChart.h"
#include "registers/hunter/DxHunterWindow.h"

#include "mainwindow/DragHandOver.h"
#include "mainwindow/PageForm.h"

#include "support/program/TitleBar.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include <optional>

#include <sqlite3.h>

namespace qv::test {
namespace {

class DxHunterLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("T.LOG"));
        sqlite3* raw = nullptr;
        sqlite3_open(path_.toUtf8().constData(), &raw);
        sqlite3_exec(raw,
                     "CREATE TABLE LOG (Callsign TEXT, Band SINGLE, Mode TEXT);"
                     "INSERT INTO LOG VALUES ('JA1ABC', 14.0, 'CW');INSERT INTO LOG VALUES ('JA1ABC', 14.2, 'CW');"
                     "INSERT INTO LOG VALUES ('JA1ABC', 14.07, 'FT8');INSERT INTO LOG VALUES ('ja1abc', 1.8, 'SSB');"
                     "INSERT INTO LOG VALUES ('JA1ABC', 7.0, 'cw');INSERT INTO LOG VALUES ('JA1ABC', 144.3, 'SSB');"
                     "INSERT INTO LOG VALUES ('JA1XYZ', 21.0, 'A1A');INSERT INTO LOG VALUES ('O''X', 21.0, 'CW');"
                     "INSERT INTO LOG VALUES ('DL1ABC', NULL, 'CW');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        db_ = Database::open(path_, Database::Mode::ReadOnly);
    }
    QTemporaryDir dir_;
    QString path_;
    std::shared_ptr<Database> db_;
};

TEST_F(DxHunterLog, CountsPerBandAndModeClass)
{
    const DxHunterChart c = dxHunterChart(*db_, QStringLiteral("LOG"), QStringLiteral("JA1ABC"));
    const int m20 = int(DxHunterChart::bands().indexOf(QStringLiteral("20m")));
    const int m160 = int(DxHunterChart::bands().indexOf(QStringLiteral("160m")));
    const int m40 = int(DxHunterChart::bands().indexOf(QStringLiteral("40m")));
    EXPECT_EQ(c.counts[0][size_t(m20)], 2);
    EXPECT_EQ(c.counts[2][size_t(m20)], 1);
    EXPECT_EQ(c.counts[1][size_t(m160)], 1);
    EXPECT_EQ(c.counts[2][size_t(m40)], 1);   // "cw" in lower case is DATA
    EXPECT_EQ(c.total, 5);                    // 2 m is not on the chart
    EXPECT_EQ(c.status(), QStringLiteral("QSOs: 5"));
}

TEST_F(DxHunterLog, PatternsQuotesAndMissingBands)
{
    EXPECT_EQ(dxHunterChart(*db_, QStringLiteral("LOG"), QStringLiteral("JA1*")).total, 6);
    EXPECT_EQ(dxHunterChart(*db_, QStringLiteral("LOG"), QStringLiteral("O'X")).total, 1);
    EXPECT_EQ(dxHunterChart(*db_, QStringLiteral("LOG"), QStringLiteral("[")).total, 0);
    const DxHunterChart noBand = dxHunterChart(*db_, QStringLiteral("LOG"), QStringLiteral("DL1ABC"));
    EXPECT_EQ(noBand.status(), QStringLiteral("Err. Freq."));
    EXPECT_EQ(dxHunterChart(*db_, QStringLiteral("LOG"), QStringLiteral("K1XX")).status(), QStringLiteral("QSOs: 0"));
}

TEST(DxHunterClasses, ExactModeNames)
{
    EXPECT_EQ(dxHunterClass(QStringLiteral("CW")), 0);
    EXPECT_EQ(dxHunterClass(QStringLiteral("A1A")), 0);
    EXPECT_EQ(dxHunterClass(QStringLiteral("SSB")), 1);
    EXPECT_EQ(dxHunterClass(QStringLiteral("A3E")), 1);
    EXPECT_EQ(dxHunterClass(QStringLiteral("cw")), 2);
    EXPECT_EQ(dxHunterClass(QStringLiteral("FT8")), 2);
}

const ReportQso kHunterLog[] = {
    {"JA1ABC", "2020-03-05", 14.2, "CW", 339, "", ""},
    {"JA1ABC", "2020-03-06", 14.0, "FT8", 339, "", ""},
    {"JA1ABC", "2020-03-07", 1.8, "SSB", 339, "", ""},
};

class DxHunterProgram : public ReportProgramTest {};

TEST_F(DxHunterProgram, ACallsignAddedOnATabIsChartedAndKept)
{
    ASSERT_NO_FATAL_FAILURE(startWithLog(kHunterLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXHunter"));
    auto* w = reportWindow<DxHunterWindow>("frmDXHunter");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CallButtons(0)->text(), QStringLiteral("ADD CALL"));
    // The right button on tab 2 asks for the callsign.
    prompter_->answerInput(QStringLiteral("JA1ABC"));
    QTest::mouseClick(w->CallButtons(1), Qt::RightButton);
    EXPECT_EQ(w->CallButtons(1)->text(), QStringLiteral("JA1ABC"));
    EXPECT_TRUE(w->CallButtons(1)->font().bold());
    QTableWidget* grid = w->MSFlexGrid1();
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("QSOs: 3"));
    EXPECT_EQ(grid->item(1, 6)->text(), QStringLiteral("1"));   // 20m CW
    EXPECT_EQ(grid->item(3, 6)->text(), QStringLiteral("1"));   // 20m DATA
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("1"));   // 160m SSB
    EXPECT_EQ(grid->item(1, 6)->background().color(), QColor(0, 255, 0));

    quit();
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXHunter"));
    w = reportWindow<DxHunterWindow>("frmDXHunter");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CallButtons(1)->text(), QStringLiteral("JA1ABC"));
    EXPECT_EQ(w->CallButtons(0)->text(), QStringLiteral("ADD CALL"));
    QTest::mouseClick(w->CallButtons(1), Qt::LeftButton);
    EXPECT_EQ(w->MSFlexGrid1()->item(0, 0)->text(), QStringLiteral("QSOs: 3"));
}

// The operator's drag, through the window system: the DX hunter window moved
// by its title bar to the foot of the frame's area, clear of the log page; the
// left button pressed on the page's first row where it shows, moved out of the
// page (the drag starts, and runs its own loop that takes the hand's later
// moves), on to tab 2 and let go there. The offscreen platform has no drag and
// drop (its drag ends at once, dropping nothing): the test runs under xvfb
// (its own ctest entry).
TEST_F(DxHunterProgram, ALogPageRowDroppedOnATabIsCharted)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "the offscreen platform drops nothing; run on an X server (its own ctest entry)";
    ASSERT_NO_FATAL_FAILURE(startWithLog(kHunterLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXHunter"));
    auto* w = reportWindow<DxHunterWindow>("frmDXHunter");
    ASSERT_NE(w, nullptr);
    auto* hunter = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(hunter, nullptr);
    const QWidget* area = frame_->mdiArea()->viewport();
    ASSERT_NO_FATAL_FAILURE(dragMdiTitle(hunter, QPoint(0, area->height() - hunter->height())));

    QTableView* page = frame_->pageForm()->PageGrid();
    ASSERT_GT(page->model()->rowCount(), 0);
    // A spot of the first row that no other window covers.
    const QRect row = page->visualRect(page->model()->index(0, 0))
                          .united(page->visualRect(page->model()->index(0, page->model()->columnCount() - 1)))
                          .intersected(page->viewport()->rect());
    std::optional<QPoint> from;
    for (int x = row.left() + 4; x < row.right() && !from; x += 8)
        if (QApplication::widgetAt(page->viewport()->mapToGlobal(QPoint(x, row.center().y()))) == page->viewport())
            from = QPoint(x, row.center().y());
    ASSERT_TRUE(from.has_value()) << "no part of the log page's first row shows";

    QWindow* win = frame_->windowHandle();
    ASSERT_NE(win, nullptr);
    const auto at = [win](QWidget* c, QPoint p) { return win->mapFromGlobal(c->mapToGlobal(p)); };
    QPushButton* tab = w->CallButtons(2);
    const QPoint drop = at(tab, tab->rect().center());
    bool dropped = false;
    bool tabUnderPointer = false;
    // The left button goes down on the QSO row: its callsign is handed over.
    QTest::mouseMove(win, at(page->viewport(), *from));
    QTest::mousePress(win, Qt::LeftButton, {}, at(page->viewport(), *from));
    EXPECT_TRUE(dragHandOver().DragCallsignActive);
    EXPECT_EQ(dragHandOver().DragCallsign, QStringLiteral("JA1ABC"));
    // Out of the page with the button held: the drag starts, and runs its own
    // loop until the button is let go over the tab. The letting go is set now,
    // not before the press: on a busy machine a timer set earlier fires
    // before the drag has begun, and the drag then waits for ever.
    QTimer::singleShot(200, tab, [&] {
        tabUnderPointer = QApplication::widgetAt(win->mapToGlobal(drop)) == tab;
        QTest::mouseMove(win, drop);
        QTest::mouseRelease(win, Qt::LeftButton, {}, drop);
        dropped = true;
    });
    QTest::mouseMove(win, at(page->viewport(), QPoint(from->x(), -2 * QApplication::startDragDistance())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dropped; }, 3000));
    EXPECT_TRUE(tabUnderPointer) << "tab 2 of the DX hunter was covered where it was let go";
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->text() == QStringLiteral("JA1ABC"); }, 3000))
        << tab->text().toStdString();
    EXPECT_EQ(w->MSFlexGrid1()->item(0, 0)->text(), QStringLiteral("QSOs: 3"));
    EXPECT_FALSE(dragHandOver().DragCallsignActive);
}

} // namespace
} // namespace qv::test
