// The band view: its band windows, the rows spots land on, ageing, the
// worked-before answer over a real log file, and the window in the running
// program fed by the scripted node, with "Copy ... To Log" by the mouse.
#include "ClusterDriving.h"
#include "ScriptedNode.h"
#include "SpotLineFixture.h"

#include "cluster/bandview/BandMatrixModel.h"
#include "cluster/bandview/MatrixBands.h"
#include "cluster/bandview/WorkedBefore.h"
#include "cluster/ui/BandMatrixWindow.h"
#include "cluster/ui/ClusterWindow.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "entry/popups/PopMenu.h"
#include "mainwindow/LogEntryLink.h"
#include "platform/db/Database.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/Hands.h"
#include "support/program/TitleBar.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QWheelEvent>
#include <QPointer>
#include <QLabel>
#include <QCheckBox>
#include <QToolButton>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Each case maps a frequency in kHz to its window (low and high kHz, MHz band, row). The row is
// the kHz above the window's low edge, rounded: 10110.51 gives 10.51, so row 11. 14025.5 and
// 14026.5 both land on row 26, so the test expects halves to go to the even row. 10050 still names
// the 10 MHz window, with row -50. 1296500, the window's top edge, is row 500 inside the window.
// 144700 and 0 have no window and give the empty info.
TEST(MatrixBands, FrequencyGivesWindowBandAndRow)
{
    struct Case {
        double kHz;
        MatrixBandInfo expected;
    } cases[] = {
        {10120, {10100, 10150, 10, 20}},
        {10110.51, {10100, 10150, 10, 11}},
        {10050, {10100, 10150, 10, -50}},
        {14025.3, {14000, 14350, 14, 25}},
        {14025.5, {14000, 14350, 14, 26}},
        {14026.5, {14000, 14350, 14, 26}},
        {50150, {50000, 50500, 50, 150}},
        {144700, {}},
        {1296500, {1296000, 1296500, 1296, 500}},
        {0, {}},
    };
    // Streaming the kHz names the failing case, since the loop alone would not show which one
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(GetMatrixData(c.kHz), c.expected) << c.kHz;
    struct Text {
        const char* text;
        std::optional<double> kHz;
    } texts[] = {{"7005,0", 7005.0}, {"7005.0", 7005.0}, {"abc", std::nullopt}, {"", std::nullopt}};
    for (const Text& t : texts)
        EXPECT_EQ(readMatrixKHz(QLatin1String(t.text)), t.kHz) << t.text;
    // The kHz text is written with one decimal and a point.
    EXPECT_EQ(matrixKHzText(14025.4), QStringLiteral("14025.4"));
}

TEST(BandMatrixModel, SpotsLandOnTheirRowsAndAgeOut)
{
    BandMatrixModel m;
    QStringList asked;
    m.setWorkedBefore([&](const QString& call, double) {
        asked << call;
        return call == QLatin1String("DL1ABC");
    });
    // The later expectations show that the first colour marks a worked call (DL1ABC, green) and
    // the second an unworked one (ZS6ABC, blue).
    m.setColours(Qt::green, Qt::blue);
    // The 10 MHz window runs from 10100 to 10150 kHz, one row per kHz with both ends included: 51
    // rows.
    m.drawmatrix(10);
    ASSERT_EQ(m.rowCount(), 51);
    // Only the top row carries the MHz label; every other row shows a dash.
    EXPECT_EQ(m.text(0, BandMatrixModel::ColLabel), QStringLiteral("10.100 -"));
    EXPECT_EQ(m.text(1, BandMatrixModel::ColLabel), QStringLiteral("-"));
    const QDateTime noon(QDate(2026, 12, 15), QTime(12, 0));
    // AddCallsign returns the row it filled: 10120 minus 10100 gives row 20.
    EXPECT_EQ(m.AddCallsign({QStringLiteral("3B8CF"), 10120, QStringLiteral("cq"), QStringLiteral("DL1ABC"), QStringLiteral("4")}, noon), 20);
    // -1 means the spot was not placed. 10050 would be row -50, and 14025 belongs to a band that
    // is not drawn.
    EXPECT_EQ(m.AddCallsign({QStringLiteral("W1AW"), 10050}, noon), -1) << "below the window";
    EXPECT_EQ(m.AddCallsign({QStringLiteral("W1AW"), 14025}, noon), -1) << "another band";

    // Drawing another band starts from empty rows, so the 10 MHz spot on row 20 is gone.
    m.drawmatrix(14);
    EXPECT_EQ(m.text(20, BandMatrixModel::ColCall), QString()) << "a band change clears the entries";
    EXPECT_EQ(m.AddCallsign({QStringLiteral("DL1ABC"), 14025.3}, noon), 25);
    // 14025.4 rounds to row 25 as well, so ZS6ABC, ten minutes later, takes the row over from
    // DL1ABC.
    EXPECT_EQ(m.AddCallsign({QStringLiteral("ZS6ABC"), 14025.4}, noon.addSecs(600)), 25);
    EXPECT_EQ(m.text(25, BandMatrixModel::ColCall), QStringLiteral("ZS6ABC")) << "one callsign per kHz";
    // While a spot holds the row, the kHz column shows the spot's own frequency rather than the
    // row's whole kHz.
    EXPECT_EQ(m.text(25, BandMatrixModel::ColKHz), QStringLiteral("14025.4"));
    EXPECT_EQ(m.callColour(25), QColor(Qt::blue));
    EXPECT_EQ(m.AddCallsign({QStringLiteral("DL1ABC"), 14030}, noon), 30);
    EXPECT_EQ(m.callColour(30), QColor(Qt::green));

    // Entries added at or before the cut-off go: 12:00 at a cut-off of 12:00,
    // 12:10 only once the cut-off reaches it.
    EXPECT_EQ(m.ageOut(noon.addSecs(-60)), std::vector<int>{});
    // ageOut returns the rows it cleared. Row 30 was added at noon and goes. Row 25 stays, because
    // its current entry is ZS6ABC from 12:10, not DL1ABC from noon.
    EXPECT_EQ(m.ageOut(noon), std::vector<int>{30});
    EXPECT_EQ(m.text(30, BandMatrixModel::ColKHz), QStringLiteral("14030.0"));
    EXPECT_EQ(m.ageOut(noon.addSecs(600)), std::vector<int>{25});
    EXPECT_EQ(m.text(25, BandMatrixModel::ColKHz), QStringLiteral("14025.0")) << "the row's own kHz comes back";
}

TEST(WorkedBefore, AnswersFromTheLogAndSeesNewQsos)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("G4ABC.LOG"));
    {
        // The log is made from the shipped template in a throwaway folder. The block closes this
        // connection before WorkedBefore opens the file.
        auto db = Database::createFromTemplate(QStringLiteral(QV_SEED_DIR "/TPL/LOG.TPL"), path);
        // The table is named after the station's callsign, and Band holds MHz (7, 14, 21), not
        // kHz.
        db->exec(QStringLiteral("CREATE TABLE \"G4ABC\" (QSONo INTEGER PRIMARY KEY, Callsign VARCHAR(15), Band SINGLE)"));
        db->exec(QStringLiteral("INSERT INTO \"G4ABC\" (Callsign, Band) VALUES ('DL1ABC', 7), ('3B8CF', 14), ('vk3abc', 21)"));
    }
    WorkedBefore w(path, QStringLiteral("G4ABC"));
    // The look-ups run on the index the band view made; no spot scans the log.
    auto reader = Database::open(path, Database::Mode::ReadOnly);
    // Column 3 of an SQLite query-plan row is its detail text. Both look-ups, by call alone and by
    // call within a band's range, must name the covering index.
    for (const char* where : {"Callsign = 'DL1ABC' COLLATE NOCASE", "Callsign = 'DL1ABC' COLLATE NOCASE AND Band BETWEEN 7 AND 7.3"}) {
        QSqlQuery plan = reader->exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT 1 FROM \"G4ABC\" WHERE ") + QLatin1String(where));
        ASSERT_TRUE(plan.next());
        EXPECT_TRUE(plan.value(3).toString().contains(QLatin1String("USING COVERING INDEX qv_G4ABC_call_band")))
            << plan.value(3).toString().toStdString();
    }
    struct Case {
        const char* call;
        double kHz;
        bool currentBand;
        bool expected;
    } cases[] = {
        {"DL1ABC", 14025, false, true}, {"dl1abc", 14025, false, true}, {"DL1ABC", 14025, true, false},
        {"DL1ABC", 7010, true, true},   {"3B8CF'--", 14025, false, false}, {"", 14025, false, false},
        {"3B8CF", 14025, true, true},   {"VK3ABC", 21200, true, true},    {"Vk3AbC", 14025, false, true},
        {"VK3AB", 21200, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w.workedbefore(QLatin1String(c.call), c.kHz, c.currentBand), c.expected) << c.call;
    // A QSO saved by the entry window's connection is seen at the next spot.
    Database::open(path)->exec(QStringLiteral("INSERT INTO \"G4ABC\" (Callsign, Band) VALUES ('VK2XYZ', 14)"));
    EXPECT_TRUE(w.workedbefore(QStringLiteral("VK2XYZ"), 14025, true));
    // A log without a table of that name, or no path at all, gives no rather than failing.
    EXPECT_FALSE(WorkedBefore(path, QStringLiteral("NOSUCH")).workedbefore(QStringLiteral("DL1ABC"), 7000, false));
    EXPECT_FALSE(WorkedBefore(QString(), QString()).workedbefore(QStringLiteral("DL1ABC"), 7000, false));
}

// The first row whose call column holds the call, or -1 when none does.
int bandRowOf(BandMatrixModel* m, const QString& call)
{
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->text(r, BandMatrixModel::ColCall) == call)
            return r;
    return -1;
}

TEST(BandViewWindow, ClusterSpotsLandOnTheirRowsAndCopyToTheLog)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    // The node sends its four spots on connecting, then keeps the link open so the window stays
    // connected.
    test::ScriptedNode node({
        "SEND " + test::fixedSpotLine("DL1ABC", "14025.0", "3B8CF", "CQ up", "1234", ""),
        "SEND " + test::fixedSpotLine("DL1ABC", "7005.5", "VK2XYZ", "loud", "1235", ""),
        "SEND " + test::fixedSpotLine("W3LPL-2", "14003.0", "VP2V/W1ABCD", "BRITISH VIRGIN IS UP 5 LOUD EU", "1235", ""),
        "SEND " + test::fixedSpotLine("DL1ABC", "14074.4", "JA1XYZ", "FT8", "1236", ""),
        "HOLD",
    });
    ASSERT_GT(node.port(), 0);
    test::ClusterDrive drive(run, node);
    // The band view is opened before cluster-1 and starts on 14 MHz.
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*drive.frame, "mnuDXClusterBandMatrix"));
    BandMatrixWindow* view = openBandMatrix();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("DXC Band View 14 MHz"));
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    ASSERT_NO_FATAL_FAILURE(drive.connect());
    BandMatrixModel* m = view->model();
    ASSERT_TRUE(test::waitFor([&] { return bandRowOf(m, QStringLiteral("JA1XYZ")) >= 0; }, 20000));
    // 14025.0 is row 25, and 14074.4 rounds down to row 74.
    EXPECT_EQ(bandRowOf(m, QStringLiteral("3B8CF")), 25);
    EXPECT_EQ(bandRowOf(m, QStringLiteral("JA1XYZ")), 74);
    EXPECT_EQ(m->text(74, BandMatrixModel::ColKHz), QStringLiteral("14074.4"));
    EXPECT_EQ(bandRowOf(m, QStringLiteral("VK2XYZ")), -1) << "7 MHz is not shown";
    // A portable call and a full comment show whole in their columns.
    const int portable = bandRowOf(m, QStringLiteral("VP2V/W1ABCD"));
    // 14003.0 is row 3.
    ASSERT_EQ(portable, 3);
    EXPECT_EQ(m->text(portable, BandMatrixModel::ColRemarks), QStringLiteral("BRITISH VIRGIN IS UP 5 LOUD EU"));
    // Each column must be at least as wide as its cell's size hint, so the long portable call and
    // the comment are not cut short.
    for (int c : {int(BandMatrixModel::ColCall), int(BandMatrixModel::ColRemarks)})
        EXPECT_GE(view->MSFlexGrid1()->columnWidth(c), view->MSFlexGrid1()->sizeHintForIndex(m->index(portable, c)).width())
            << m->text(portable, c).toStdString() << " is cut";

    // "Copy 3B8CF To Log" from the pop-up menu by the mouse.
    QTableView* grid = view->MSFlexGrid1();
    // The row reached with the keys from the top of the band, then clicked.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(0, 2)).center());
    while (grid->currentIndex().row() < 25)
        QTest::keyClick(grid, Qt::Key_Down);
    const QPoint at = grid->visualRect(m->index(25, BandMatrixModel::ColCall)).center();
    ASSERT_TRUE(grid->viewport()->rect().contains(at));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    // The right click opens the program's shared pop-up menu; its item is looked up by name and
    // clicked where it is drawn.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
    QMenu* pop = PopMenu::frmPop().mnuPop();
    ASSERT_TRUE(test::waitFor([&] { return pop->isVisible(); }, 3000));
    QAction* copy = PopMenu::frmPop().item(QStringLiteral("mnuPopMatrixCopyTolog"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("Copy 3B8CF To Log"));
    QTest::mouseClick(pop, Qt::LeftButton, {}, pop->actionGeometry(copy).center());
    auto* form = qobject_cast<LogForm*>(drive.frame->logEntry()->window());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return form->box(QsoField::Callsign)->text() == QLatin1String("3B8CF"); }, 5000));
    // The band box holds MHz. Commas are read as points so a comma decimal separator does not fail
    // the check.
    EXPECT_EQ(form->box(QsoField::Band)->text().replace(',', '.'), QStringLiteral("14.025"));

    // Another band by its button: the 7 MHz spot is taken over from the cluster grid.
    auto* populate = view->findChild<QCheckBox*>(QStringLiteral("chkPopulate"));
    auto* options = view->findChild<QToolButton*>(QStringLiteral("Toolbar1_Button17"));
    ASSERT_NE(options, nullptr);
    // This toolbar button shows the options that hold the populate box.
    QTest::mouseClick(options, Qt::LeftButton, {}, options->rect().center());
    ASSERT_TRUE(populate->isVisible());
    // The click lands 8 pixels from the left edge, on the box itself rather than on its text.
    QTest::mouseClick(populate, Qt::LeftButton, {}, QPoint(8, populate->height() / 2));
    ASSERT_TRUE(populate->isChecked());
    auto* seven = view->findChild<QToolButton*>(QStringLiteral("Toolbar1_Button5"));
    ASSERT_NE(seven, nullptr);
    QTest::mouseClick(seven, Qt::LeftButton, {}, seven->rect().center());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("DXC Band View 7 MHz"));
    EXPECT_EQ(bandRowOf(m, QStringLiteral("VK2XYZ")), 6) << "7005.5 rounds to row 6";
}

// The band view was open before cluster-1 stored a new "Direct Cluster QRG"
// range: its next tune follows the stored range, not the one it opened with.
TEST(BandViewWindow, AnOpenViewTunesWithTheRangesClusterOneStoredLast)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    test::ScriptedNode node({"HOLD"});
    ASSERT_GT(node.port(), 0);
    test::ClusterDrive drive(run, node);
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*drive.frame, "mnuDXClusterBandMatrix"));
    BandMatrixWindow* view = openBandMatrix();
    ASSERT_NE(view, nullptr);
    auto* told = view->findChild<QLabel*>(QStringLiteral("lblTuneInfo"));
    ASSERT_NE(told, nullptr);
    // Each click scrolls the cell into view first, so its rectangle lies inside the viewport.
    auto clickRow = [&](int row) {
        QTableView* grid = view->MSFlexGrid1();
        const QModelIndex cell = view->model()->index(row, BandMatrixModel::ColCall);
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    };
    clickRow(25);
    ASSERT_TRUE(test::waitFor([&] { return told->isVisible(); }, 3000));
    // With no rig window open, clicking a row only tells the operator that nothing was tuned.
    EXPECT_EQ(told->text(), QStringLiteral("No rig window open: nothing tuned"));

    // Cluster-1 ticks its first range, 7 to 7.3 MHz, and stores it as it closes.
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    ASSERT_NO_FATAL_FAILURE(test::clickTool(drive.one, QStringLiteral("Toolbar1_Button4")));
    ASSERT_NO_FATAL_FAILURE(test::clickTab(drive.one->optionsPanel(), QStringLiteral("Rig Select")));
    ASSERT_NO_FATAL_FAILURE(test::clickBox(drive.one, QStringLiteral("chkDXCRigDirect_0")));
    ASSERT_NO_FATAL_FAILURE(test::retype(drive.one->findChild<QLineEdit*>(QStringLiteral("txtLowMHz_0")), QStringLiteral("7")));
    ASSERT_NO_FATAL_FAILURE(test::retype(drive.one->findChild<QLineEdit*>(QStringLiteral("txtHighMHz_0")), QStringLiteral("7.3")));
    ASSERT_NO_FATAL_FAILURE(test::clickTool(drive.one, QStringLiteral("Toolbar1_Button4")));
    // The window may be deleted when it closes; the guarded pointer turns null then, and the wait
    // accepts that or a hidden window.
    QPointer<ClusterWindow> one = drive.one;
    ASSERT_NO_FATAL_FAILURE(test::clickMdiCloseButton(one));
    ASSERT_TRUE(test::waitFor([&] { return one.isNull() || !one->isVisible(); }, 5000));
    // The tick must already be stored before the next click, which reads the ranges again.
    ASSERT_EQ(GetINIValue(QStringLiteral("DXCRigDirect0"), QStringLiteral("CLUSTER")), QStringLiteral("1"));

    // Row 30 is 14.030 MHz, outside the 7 to 7.3 MHz range just stored, so the message names that
    // frequency.
    clickRow(30);
    EXPECT_TRUE(test::waitFor([&] { return told->text() == QStringLiteral("No ticked rig range holds 14.030 MHz: nothing tuned"); },
                              3000))
        << told->text().toStdString();
}

// One wheel notch over the cluster spot grid, the beacon list or the band
// view moves it one row, two notches two rows, each way; Qt's own wheel
// would move three rows a notch.
TEST(BandViewWindow, TheWheelMovesTheClusterGridsOneRowANotch)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    // The node holds its burst of 80 spots until "go" is typed, so the spots arrive after the
    // window is connected.
    test::ScriptedNode node({
        "EXPECT go",
        "BURST 80 " + test::fixedSpotLine("DL1ABC", "14025.0", "K{n}AA", "CQ", "1200", ""),
        "HOLD",
    });
    ASSERT_GT(node.port(), 0);
    test::ClusterDrive drive(run, node);
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    ASSERT_NO_FATAL_FAILURE(drive.connect());
    ASSERT_NO_FATAL_FAILURE(drive.command("go"));
    ASSERT_TRUE(test::waitFor([&] { return drive.one->spotModel()->spotCount() >= 80; }, 20000))
        << drive.one->spotModel()->spotCount();
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*drive.frame, "mnuDXClusterBandMatrix"));
    BandMatrixWindow* view = openBandMatrix();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*drive.frame, "mnuBeacons"));
    auto* beacons = drive.frame->findChild<QWidget*>(QStringLiteral("frmBeacons"));
    ASSERT_NE(beacons, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(beacons));
    // Every beacon of every service listed.
    auto* all = beacons->findChild<QPushButton*>(QStringLiteral("btnContinent_0"));
    ASSERT_NE(all, nullptr);
    QTest::mouseClick(all, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(test::clickTool(beacons, QStringLiteral("Toolbar1_Button6")));

    // Qt counts the wheel in eighths of a degree, so 120 is one notch. A negative value scrolls
    // down. The event goes straight to the viewport, as a real wheel's would.
    auto wheel = [](QTableView* grid, int rotation) {
        QWidget* port = grid->viewport();
        const QPointF at = QPointF(port->rect().center());
        QWheelEvent e(at, QPointF(port->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, rotation), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(port, &e);
    };
    const struct {
        const char* what;
        QTableView* grid;
    } cases[] = {
        {"cluster-1 spots", drive.one->spotGrid()},
        {"band view", view->MSFlexGrid1()},
        {"beacons", beacons->findChild<QTableView*>(QStringLiteral("DBGrid1"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.grid, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.grid->window()));
        // More than 20 rows leaves room to scroll, so the moves below are not stopped at the
        // bottom.
        ASSERT_GT(c.grid->model()->rowCount(), 20);
        // The grid laid out with its rows: it can scroll.
        ASSERT_TRUE(test::waitFor([&] { return c.grid->verticalScrollBar()->maximum() > 0; }, 5000));
        // Starting from the top makes every expected row an offset from the same first row.
        c.grid->scrollToTop();
        const int top = c.grid->rowAt(0);
        wheel(c.grid, -120);
        EXPECT_EQ(c.grid->rowAt(0), top + 1);
        wheel(c.grid, -240);
        EXPECT_EQ(c.grid->rowAt(0), top + 3);
        // A finer wheel: two half notches make one.
        wheel(c.grid, -60);
        EXPECT_EQ(c.grid->rowAt(0), top + 3);
        wheel(c.grid, -60);
        EXPECT_EQ(c.grid->rowAt(0), top + 4);
        // A notch the other way moves back up one row.
        wheel(c.grid, 120);
        EXPECT_EQ(c.grid->rowAt(0), top + 3);
    }
}

} // namespace
