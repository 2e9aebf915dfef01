// The band view and the beacon list tune an Icom on a pty, and the band view
// follows the rig: the real frame, the scripted DX node feeding cluster-1, the
// band view opened from cluster-1's toolbar, all by mouse. Then the failures:
// no rig window open (the operator is told, nothing reaches the radio) and the
// line pulled away in the middle of a tune (told, every window keeps answering).
#include "PtyPair.h"
#include "RigPortHands.h"
#include "ScriptedRadio.h"

#include "cluster/ClusterDriving.h"
#include "cluster/ScriptedNode.h"
#include "cluster/SpotLineFixture.h"
#include "cluster/bandview/BandMatrixModel.h"
#include "cluster/ui/BandMatrixWindow.h"
#include "cluster/ui/BeaconsWindow.h"
#include "cluster/ui/ClusterSession.h"
#include "entry/popups/PopWindows.h"
#include "mainwindow/LogMdi.h"
#include "rig/frame/RigContext.h"
#include "settings/SettingsStore.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace qv;
using qv::test::fixedSpotLine;
using qv::test::waitFor;

namespace {

// A click on a row of the band view, in its callsign column, as the operator
// picks a spot; the row is scrolled into view first, as the wheel would.
void clickBandRow(BandMatrixWindow* view, int row)
{
    QTableView* grid = view->MSFlexGrid1();
    const QModelIndex cell = view->model()->index(row, BandMatrixModel::ColCall);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

void clickButton(QWidget* window, const char* name)
{
    auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isVisible()) << name;
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// The beacon's row in the list, double-clicked on its callsign.
void doubleClickBeacon(BeaconsWindow* w, const QString& call)
{
    QTableView* grid = w->DBGrid1();
    int row = -1;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 1).data().toString() == call)
            row = r;
    ASSERT_GE(row, 0) << call.toStdString();
    const QModelIndex cell = grid->model()->index(row, 1);
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// Whether the beacon's details pop up within two seconds of the next action;
// closed with Escape. The watch ends with the object.
struct BeaconDetails {
    bool seen = false;
    QString text;
    QTimer watch;
    int left = 0;
    BeaconDetails()
    {
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [this] { look(); });
    }
    void arm()
    {
        seen = false;
        left = 40;
        watch.start();
    }
    void look()
    {
        if (--left <= 0) {
            watch.stop();
            return;
        }
        auto* pop = qobject_cast<PopBeaconsWindow*>(QApplication::activeModalWidget());
        if (!pop)
            return;
        watch.stop();
        seen = true;
        text = pop->txtBeaconData()->text();
        QTest::keyClick(pop, Qt::Key_Escape);
    }
};

} // namespace

TEST(BandViewTuneEndToEnd, BandViewAndBeaconsTuneTheIcomAndTheViewFollowsIt)
{
    PtyPair line;
    ASSERT_TRUE(line.ok());
    ScriptedRadio radio(line.radioEnd(), 0x58);
    radio.setFrequency(14025000);
    radio.setMode(0x01);   // USB

    test::ScriptedNode node({
        "EXPECT go",
        "SEND " + fixedSpotLine("DL1ABC", "14031.0", "W1AW", "CQ NA", "1200", ""),
        "HOLD",
    });
    ASSERT_GT(node.port(), 0);
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    test::addLoopbackSite(run.folder, node.port());
    auto frame = test::startProgram();
    ASSERT_FALSE(HasFailure());

    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuRigType0"));
    auto* icom = frame->findChild<QWidget*>("frmRigControl");
    ASSERT_NE(icom, nullptr);
    // The operator's rig set-up: Icom #1 on Com 3, which is the pty.
    ASSERT_NO_FATAL_FAILURE(test::choosePortDevice(icom, 3, line.rigEnd()));
    ASSERT_NO_FATAL_FAILURE(test::initializeRig(icom));
    ASSERT_TRUE(waitFor([&] { return icom->findChild<QLineEdit*>("VFO")->text() == "14.025 00"; }, 5000));

    // Cluster-1 on the node; its "Band View" button opens the band view on the
    // rig's row ("Add Full Frequency to Log" is not ticked).
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuDXClusterOpen"));
    ClusterSession& s = ClusterSession::instance();
    ClusterWindow* one = s.clusterOne;
    ASSERT_TRUE(one && s.telnet);
    const int site = test::siteRow(s.telnet, "AA0TEST");
    ASSERT_GE(site, 0);
    test::connectSite(s.telnet, *run.prompter, site);
    ASSERT_TRUE(waitFor([&] { return s.telnet->terminal()->toPlainText().contains("dxspider >"); }, 15000));
    ASSERT_EQ(openBandMatrix(), nullptr);
    // "Band View" is reached as the window's width allows: on the toolbar, or
    // through the toolbar's extension arrow when it does not fit.
    const auto clickBandViewButton = [&] {
        if (QWidget* b = test::toolButtonOf(one, "Toolbar1_Button10"); b && b->isVisible()) {
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            return;
        }
        auto* bar = one->findChild<QToolBar*>("Toolbar1");
        ASSERT_NE(bar, nullptr);
        auto* more = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
        ASSERT_TRUE(more && more->isVisible());
        // The arrow's menu runs its own loop: the entry is picked from inside it.
        QAction* a = one->findChild<QAction*>("Toolbar1_Button10");
        ASSERT_NE(a, nullptr);
        bool picked = false;
        QTimer pick;
        pick.setInterval(50);
        QObject::connect(&pick, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->actions().contains(a))
                return;
            pick.stop();
            picked = true;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        });
        pick.start();
        QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
        ASSERT_TRUE(waitFor([&] { return picked; }, 3000));
    };
    ASSERT_NO_FATAL_FAILURE(clickBandViewButton());
    BandMatrixWindow* view = openBandMatrix();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("DXC Band View 14 MHz"));
    EXPECT_EQ(view->model()->markerRow(), 25) << "14.025 MHz";
    // The button again brings the same view forward.
    ASSERT_NO_FATAL_FAILURE(clickBandViewButton());
    EXPECT_EQ(openBandMatrix(), view);

    // Auto-scrolling ticked on the view's toolbar ("O" becomes "^"): a turn of
    // the radio's dial moves the marker, a band change redraws the view.
    auto* autoScroll = view->findChild<QToolButton*>("Toolbar1_Button18");
    ASSERT_NE(autoScroll, nullptr);
    ASSERT_EQ(autoScroll->text(), QStringLiteral("O"));
    QTest::mouseClick(autoScroll, Qt::LeftButton);
    ASSERT_EQ(autoScroll->text(), QStringLiteral("^"));
    radio.turnDial(14060000);
    ASSERT_TRUE(waitFor([&] { return view->model()->markerRow() == 60; }, 5000)) << view->model()->markerRow();
    radio.turnDial(7010000);
    ASSERT_TRUE(waitFor([&] { return view->windowTitle() == "DXC Band View 7 MHz" && view->model()->markerRow() == 10; }, 5000))
        << view->windowTitle().toStdString() << " " << view->model()->markerRow();
    radio.turnDial(14010000);
    ASSERT_TRUE(waitFor([&] { return view->windowTitle() == "DXC Band View 14 MHz" && view->model()->markerRow() == 10; }, 5000));

    // The node's spot lands on its row; a click there sends the Icom its 05
    // frame (and the mode for the spot), nothing else is remembered.
    auto* cmd = s.telnet->findChild<QLineEdit*>("Text2");
    QTest::keyClicks(cmd, "go");
    QTest::keyClick(cmd, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return view->model()->text(31, BandMatrixModel::ColCall) == "W1AW"; }, 10000));
    const qsizetype before = radio.heard().size();
    ASSERT_NO_FATAL_FAILURE(clickBandRow(view, 31));
    ASSERT_TRUE(waitFor([&] { return radio.frequency() == 14031000; }, 5000)) << radio.frequency();
    const QStringList sent = radio.heard().mid(before);
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const QString& f) {
        return f.startsWith("FE FE 58 ") && f.endsWith(" 05 00 10 03 14 00 FD");
    })) << sent.join(" | ").toStdString();
    EXPECT_EQ(icom->findChild<QLineEdit*>("VFO")->text(), QStringLiteral("14.031 00"));
    auto* told = view->findChild<QLabel*>("lblTuneInfo");
    ASSERT_NE(told, nullptr);
    EXPECT_FALSE(told->isVisible());
    // A click in the remarks column tunes nothing.
    const qsizetype afterTune = radio.heard().size();
    {
        QTableView* grid = view->MSFlexGrid1();
        const QModelIndex remarks = view->model()->index(35, BandMatrixModel::ColRemarks);
        grid->scrollTo(remarks);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(remarks).center());
    }
    QTest::qWait(300);
    for (const QString& f : radio.heard().mid(afterTune))
        EXPECT_NE(f.mid(12, 2), QStringLiteral("05")) << f.toStdString();

    // A beacon double-clicked in the beacon list: its frequency and CW, no details.
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuBeacons"));
    auto* beacons = frame->findChild<BeaconsWindow*>("frmBeacons");
    ASSERT_NE(beacons, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(beacons));
    ASSERT_NO_FATAL_FAILURE(clickButton(beacons, "Command1_1"));      // 20m
    ASSERT_NO_FATAL_FAILURE(clickButton(beacons, "btnContinent_1"));  // Europe: OH2B
    BeaconDetails details;
    details.arm();
    ASSERT_NO_FATAL_FAILURE(doubleClickBeacon(beacons, "OH2B"));
    ASSERT_TRUE(waitFor([&] { return radio.frequency() == 14100000 && radio.mode() == 0x03; }, 5000))
        << radio.frequency() << " mode " << int(radio.mode());
    QTest::qWait(500);
    EXPECT_FALSE(details.seen) << "the rig took the tune: no details";
    EXPECT_EQ(icom->findChild<QLineEdit*>("VFO")->text(), QStringLiteral("14.100 00"));

    // No rig window open: the band view says so and the beacon's details are
    // shown; nothing reaches the radio.
    icom->close();
    ASSERT_TRUE(waitFor([&] { return !rig::RigContext::instance().anyOpen(); }, 3000));
    QTest::qWait(200);
    const qsizetype closed = radio.heard().size();
    ASSERT_NO_FATAL_FAILURE(clickBandRow(view, 31));
    ASSERT_TRUE(waitFor([&] { return told->isVisible(); }, 2000));
    EXPECT_EQ(told->text(), QStringLiteral("No rig window open: nothing tuned"));
    details.arm();
    ASSERT_NO_FATAL_FAILURE(doubleClickBeacon(beacons, "OH2B"));
    ASSERT_TRUE(waitFor([&] { return details.seen; }, 3000));
    EXPECT_TRUE(details.text.contains("OH2B")) << details.text.toStdString();
    QTest::qWait(300);
    EXPECT_EQ(radio.heard().size(), closed) << "nothing sent without a rig window";
    EXPECT_EQ(radio.frequency(), 14100000);

    // Open again, then the line pulled away while a tune is on its way: the
    // rig window says the line is lost, the band view tells which rig did not
    // answer, and both keep answering clicks.
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuRigType0"));
    icom = frame->findChild<QWidget*>("frmRigControl");
    ASSERT_NE(icom, nullptr);
    ASSERT_TRUE(waitFor([&] { return icom->findChild<QLineEdit*>("VFO")->text() == "14.100 00"; }, 5000));
    test::Heartbeat beat;
    ASSERT_NO_FATAL_FAILURE(clickBandRow(view, 31));
    line.close();
    ASSERT_TRUE(waitFor([&] { return icom->windowTitle().contains("Line lost"); }, 5000)) << icom->windowTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(clickBandRow(view, 45));
    EXPECT_EQ(view->model()->markerRow(), 45);
    ASSERT_TRUE(waitFor([&] { return told->isVisible(); }, 2000));
    EXPECT_TRUE(told->text().startsWith("Icom #1 not answering")) << told->text().toStdString();
    EXPECT_EQ(rig::RigContext::instance().RigLogFreq, 0.0) << "a dead rig's frequency is never logged";
    ASSERT_NO_FATAL_FAILURE(clickButton(beacons, "btnContinent_0"));
    EXPECT_LT(beat.longestGapMs(), 2000);
    RecordProperty("longest_gap_ms", int(beat.longestGapMs()));

    test::closeFrame(*frame);
}
