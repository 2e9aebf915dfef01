// A spot clicked in a cluster window tunes the Icom windows the cluster's rule
// picks, and the cluster's "Return Rig to Previous Freq." takes the rig back:
// the real frame, two Icom windows on pty lines with scripted radios, the
// cluster windows fed by the scripted node, all driven with real clicks.
#include "PtyPair.h"
#include "RigPortHands.h"
#include "ScriptedRadio.h"

#include "cluster/ClusterDriving.h"
#include "cluster/ScriptedNode.h"
#include "cluster/SpotLineFixture.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/SpotGridModel.h"
#include "cluster/ui/TelnetWindow.h"
#include "entry/EntryContext.h"
#include "entry/popups/PopMenu.h"
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "rig/frame/RigContext.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/Hands.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;
using qv::test::fixedSpotLine;
using qv::test::rowOf;
using qv::test::ScriptedNode;
using qv::test::waitFor;

namespace {

// The cluster's right-click menu on the frequency cell last picked,
// "Return Rig to Previous Freq.".
void returnFromMenu(ClusterWindow* w, const QString& call)
{
    QTableView* grid = w->spotGrid();
    const QModelIndex cell = w->spotModel()->index(rowOf(w->spotModel(), call), 1);
    ASSERT_EQ(grid->currentIndex(), cell);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->visualRect(cell).center());
    QMenu* pop = PopMenu::frmPop().mnuPop();
    ASSERT_TRUE(waitFor([&] { return pop->isVisible(); }, 3000));
    QAction* back = PopMenu::frmPop().item("mnuPopRigReturn");
    ASSERT_TRUE(back && back->isVisible() && back->isEnabled());
    QTest::mouseClick(pop, Qt::LeftButton, {}, pop->actionGeometry(back).center());
}

} // namespace

TEST(ClusterTuneEndToEnd, SpotClicksTuneTheWindowsEachClusterPicksAndReturnGoesBack)
{
    PtyPair line1, line2;
    ASSERT_TRUE(line1.ok() && line2.ok());
    ScriptedRadio radio1(line1.radioEnd(), 0x58), radio2(line2.radioEnd(), 0x94);
    radio1.setFrequency(7010000);
    radio2.setFrequency(21020000);

    ScriptedNode node({
        "EXPECT sh/fdx",
        "SEND " + fixedSpotLine("DL1ABC", "14025.0", "JA1XYZ", "CQ up 2", "1200", ""),
        "EXPECT sh/dx",
        "SEND " + fixedSpotLine("DL1ABC", "3573.0", "W1AW", "FT8", "1201", ""),
        "HOLD",
    });
    ASSERT_GT(node.port(), 0);

    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    test::addLoopbackSite(run.folder, node.port());
    auto frame = test::startProgram();
    ASSERT_FALSE(HasFailure());

    auto& ctx = rig::RigContext::instance();
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuRigType0"));
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuRigType1"));
    auto* w1 = frame->findChild<QWidget*>("frmRigControl");
    auto* w2 = frame->findChild<QWidget*>("frmRigControl2");
    ASSERT_TRUE(w1 && w2);
    // The operator's rig set-up in each window's Port tab: the lines of COM3
    // and COM4, and the second radio's CI-V address.
    ASSERT_NO_FATAL_FAILURE(test::choosePortDevice(w1, 3, line1.rigEnd()));
    ASSERT_NO_FATAL_FAILURE(test::retypePortBox(w2, "RigAddress", "94"));
    ASSERT_NO_FATAL_FAILURE(test::choosePortDevice(w2, 4, line2.rigEnd()));
    ASSERT_NO_FATAL_FAILURE(test::initializeRig(w1));
    ASSERT_NO_FATAL_FAILURE(test::initializeRig(w2));
    ASSERT_TRUE(waitFor([&] {
        return w1->findChild<QLineEdit*>("VFO")->text() == "7.010 00" && w2->findChild<QLineEdit*>("VFO")->text() == "21.020 00";
    }, 5000));

    // Both cluster windows, connected to the node through the telnet window.
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuDXClusterOpen"));
    ClusterWindow* one = nullptr;
    ASSERT_NO_FATAL_FAILURE(test::spotsFromLoopbackSite(*run.prompter, "20", "JA1XYZ", one));
    ClusterSession& s = ClusterSession::instance();
    TelnetWindow* telnet = s.telnet;
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuDXCluster2Start"));
    ASSERT_TRUE(s.clusterTwo);
    ClusterWindow* two = s.clusterTwo;
    auto* cmd = telnet->findChild<QLineEdit*>("Text2");
    QTest::keyClicks(cmd, "sh/dx");
    QTest::keyClick(cmd, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return rowOf(two->spotModel(), "W1AW") >= 0 && rowOf(one->spotModel(), "W1AW") >= 0; }));

    // Icom #3 opened and closed: every window still open is active again.
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuRigType2"));
    auto* w3 = frame->findChild<QWidget*>("frmRigControl3");
    ASSERT_NE(w3, nullptr);
    w3->close();
    ASSERT_TRUE(ctx.RigWindowActive(0) && ctx.RigWindowActive(1));

    // Cluster-1's run ends at Icom #1: only the first radio moves.
    ASSERT_NO_FATAL_FAILURE(test::clickSpotFrequency(one, "JA1XYZ"));
    ASSERT_TRUE(waitFor([&] { return radio1.frequency() == 14025000; }, 5000)) << radio1.frequency();
    QTest::qWait(300);
    EXPECT_EQ(radio2.frequency(), 21020000);

    // Cluster-2's run goes on past the Icom windows: both radios move.
    ASSERT_NO_FATAL_FAILURE(test::clickSpotFrequency(two, "W1AW"));
    ASSERT_TRUE(waitFor([&] { return radio1.frequency() == 3573000 && radio2.frequency() == 3573000; }, 5000))
        << radio1.frequency() << " / " << radio2.frequency();

    // Cluster-1's return takes Icom #1 back to where its tune found it.
    returnFromMenu(one, "JA1XYZ");
    ASSERT_TRUE(waitFor([&] { return radio1.frequency() == 7010000; }, 5000)) << radio1.frequency();
    EXPECT_EQ(radio2.frequency(), 3573000);

    test::closeFrame(*frame);
}
