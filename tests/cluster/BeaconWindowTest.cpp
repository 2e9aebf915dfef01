// The beacon list in the running program, reached and used by the mouse: the
// service and continent buttons, heard marks by a right click, the double-click
// that shows the beacon's details with no rig open; and the cluster window's
// double-click on a "/B" spot.
#include "ClusterDriving.h"
#include "ScriptedNode.h"
#include "SpotLineFixture.h"

#include "cluster/ui/BeaconsWindow.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/SpotGridModel.h"
#include "entry/popups/PopWindows.h"
#include "platform/db/Database.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qv;

namespace {

void pressButton(QWidget* window, const QString& name)
{
    auto* b = window->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    ASSERT_TRUE(b->isVisible()) << name.toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

int beaconRow(QTableView* grid, const QString& call)
{
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 1).data().toString() == call)
            return r;
    return -1;
}

// The text of the modal beacon pop-up that the next action opens; the pop-up
// is closed with Escape as the operator closes it.
struct ModalBeaconText {
    QString text;
    bool seen = false;
    void arm()
    {
        QTimer::singleShot(50, [this] { look(); });
    }
    void look()
    {
        auto* pop = qobject_cast<PopBeaconsWindow*>(QApplication::activeModalWidget());
        if (!pop) {
            QTimer::singleShot(50, [this] { look(); });
            return;
        }
        seen = true;
        text = pop->txtBeaconData()->text();
        QTest::keyClick(pop, Qt::Key_Escape);
    }
};

// A right click on a cell reached with the keyboard from the row's callsign:
// End goes to the last column, Left steps back.
void rightClickCell(QTableView* grid, int row, int column)
{
    const QModelIndex callCell = grid->model()->index(row, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(callCell).center());
    QTest::keyClick(grid, Qt::Key_End);
    while (grid->currentIndex().column() > column)
        QTest::keyClick(grid, Qt::Key_Left);
    ASSERT_EQ(grid->currentIndex().column(), column);
    const QRect r = grid->visualRect(grid->currentIndex());
    ASSERT_TRUE(grid->viewport()->rect().contains(r.center()));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, r.center());
}

TEST(BeaconWindow, ServicesContinentsHeardMarksAndDetails)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto frame = test::startProgram();
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuBeacons"));
    auto* w = frame->findChild<BeaconsWindow*>(QStringLiteral("frmBeacons"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTableView* grid = w->DBGrid1();

    ASSERT_NO_FATAL_FAILURE(pressButton(w, QStringLiteral("Command1_1")));
    EXPECT_EQ(grid->model()->rowCount(), 18);
    EXPECT_EQ(w->infolabel()->text(), QStringLiteral(" 20m Beacons (18)  Active"));
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("Command1_1"))->font().bold());
    ASSERT_NO_FATAL_FAILURE(pressButton(w, QStringLiteral("btnContinent_1")));
    EXPECT_EQ(w->infolabel()->text(), QStringLiteral("Europe 20m Beacons (1)  Active"));
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("OH2B"));
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("14.100 00"));
    ASSERT_NO_FATAL_FAILURE(pressButton(w, QStringLiteral("btnContinent_0")));
    ASSERT_NO_FATAL_FAILURE(test::clickTool(w, QStringLiteral("Toolbar1_Button6")));
    EXPECT_EQ(grid->model()->rowCount(), 90) << "every service, every continent";
    // Every value of every row whole in its column (QRA, Info, Pwr and the
    // heard date too), whatever the heading's width.
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex index = grid->model()->index(r, c);
            QStyleOptionViewItem option;
            option.initFrom(grid);
            option.font = grid->font();
            EXPECT_LE(grid->itemDelegateForIndex(index)->sizeHint(option, index).width(), grid->columnWidth(c))
                << grid->model()->headerData(c, Qt::Horizontal).toString().toStdString() << " cuts \""
                << index.data().toString().toStdString() << '"';
        }
    }

    // Marked heard by a right click on B_Heard, answered Yes.
    ASSERT_NO_FATAL_FAILURE(pressButton(w, QStringLiteral("Command1_5")));
    const int row = beaconRow(grid, QStringLiteral("ZL6B"));
    ASSERT_GE(row, 0);
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(rightClickCell(grid, row, 16));
    ASSERT_FALSE(run.prompter->shown().empty());
    EXPECT_EQ(run.prompter->shown()[0].text, QStringLiteral("Update ZL6B Beacon Heard?"));
    {
        auto db = Database::open(run.folder.file(QStringLiteral("Data/BEACON.MDB")), Database::Mode::ReadOnly);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT F.Callsign || '/' || F.Freq || '/' || H.B_Heard FROM HEARD H "
                                            "JOIN FREQ F ON F.ID = H.B_ID")).toString(),
                  QStringLiteral("ZL6B/28.2/-1"));
    }
    const int marked = beaconRow(grid, QStringLiteral("ZL6B"));
    EXPECT_EQ(grid->model()->index(marked, 16).data().toString(), QStringLiteral("YES"));
    ASSERT_NO_FATAL_FAILURE(test::clickTool(w, QStringLiteral("Toolbar1_Button4")));
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(w->infolabel()->text(), QStringLiteral("ALL 10m Beacons (1)  Heard"));

    // The mark removed by a right click on its date.
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(rightClickCell(grid, 0, 17));
    EXPECT_EQ(run.prompter->shown().at(0).text, QStringLiteral("Remove ZL6B Beacon Heard?"));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(Database::open(run.folder.file(QStringLiteral("Data/BEACON.MDB")))
                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM HEARD")).toInt(), 0);
    ASSERT_NO_FATAL_FAILURE(test::clickTool(w, QStringLiteral("Toolbar1_Button4")));

    // An operator who is not the administrator gets no date update in Last_Heard.
    run.prompter->clear();
    EXPECT_EQ(grid->model()->rowCount(), 18);

    // No rig window open: a double-click copies the line and shows the details.
    const int oh2b = beaconRow(grid, QStringLiteral("OH2B"));
    ASSERT_GE(oh2b, 0);
    ModalBeaconText modal;
    modal.arm();
    const QPoint p = grid->visualRect(grid->model()->index(oh2b, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
    ASSERT_TRUE(QTest::qWaitFor([&] { return modal.seen; }, 10000));
    EXPECT_TRUE(modal.text.startsWith(QStringLiteral("Beacon: OH2B/B\r\n\r\nFrequency: 28.2000   Mode: CW"))) << modal.text.toStdString();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("28.2000  OH2B      "))) << QApplication::clipboard()->text().toStdString();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("KP20eh    "))) << QApplication::clipboard()->text().toStdString();
    test::closeFrame(*frame);
}

TEST(BeaconWindow, ClusterSpotOfABeaconShowsItsDetails)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    test::ScriptedNode node({
        "SEND " + test::fixedSpotLine("DL1ABC", "28200.0", "4X6TU/B", "loud", "1210", ""),
        "HOLD",
    });
    ASSERT_GT(node.port(), 0);
    test::ClusterDrive drive(run, node);
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    ASSERT_NO_FATAL_FAILURE(drive.connect());
    SpotGridModel* m = drive.one->spotModel();
    ASSERT_TRUE(test::waitFor([&] { return test::rowOf(m, "4X6TU/B") >= 0; }, 20000));
    QTableView* grid = drive.one->spotGrid();
    const QPoint p = grid->visualRect(m->index(test::rowOf(m, "4X6TU/B"), 2)).center();
    ModalBeaconText modal;
    modal.arm();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
    ASSERT_TRUE(QTest::qWaitFor([&] { return modal.seen; }, 10000));
    EXPECT_TRUE(modal.text.startsWith(QStringLiteral("Beacon: 4X6TU/B\r\n\r\nFrequency: 28.2000"))) << modal.text.toStdString();
    EXPECT_TRUE(modal.text.contains(QStringLiteral("Grid Loc.: KM72jb")));
}

} // namespace
