// The DX hunter: the chart of a callsign from a real log, and the window in the
// running program (a callsign added on a tab, kept over a restart).
#include "ReportProgram.h"

#include "registers/hunter/DxHunterChart.h"
#include "registers/hunter/DxHunterWindow.h"

#include "mainwindow/DragHandOver.h"
#include "mainwindow/PageForm.h"

#include <QDropEvent>
#include <QMimeData>

#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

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

TEST_F(DxHunterProgram, ALogPageRowDroppedOnATabIsCharted)
{
    ASSERT_NO_FATAL_FAILURE(startWithLog(kHunterLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXHunter"));
    auto* w = reportWindow<DxHunterWindow>("frmDXHunter");
    ASSERT_NE(w, nullptr);
    QTableView* page = frame_->pageForm()->PageGrid();
    ASSERT_GT(page->model()->rowCount(), 0);
    // The left button goes down on a QSO row of the log page: its callsign is handed over.
    const QPoint row = page->visualRect(page->model()->index(0, 0)).center();
    QTest::mousePress(page->viewport(), Qt::LeftButton, {}, row);
    EXPECT_TRUE(dragHandOver().DragCallsignActive);
    EXPECT_EQ(dragHandOver().DragCallsign, QStringLiteral("JA1ABC"));
    // The drag ends over tab 2 (what the window system delivers at the drop).
    QMimeData data;
    data.setText(dragHandOver().DragCallsign);
    QPushButton* tab = w->CallButtons(2);
    const QPointF at(tab->width() / 2.0, tab->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(tab, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(tab, &drop);
    EXPECT_EQ(tab->text(), QStringLiteral("JA1ABC"));
    EXPECT_EQ(w->MSFlexGrid1()->item(0, 0)->text(), QStringLiteral("QSOs: 3"));
    EXPECT_FALSE(dragHandOver().DragCallsignActive);
}

} // namespace
} // namespace qv::test
